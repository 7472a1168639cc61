#include "platform/ui/ui_graphic.h"

#include "platform/scene/field_visitor.h"

void UiGraphic::DescribeFields(FieldVisitor& fields) {
    fields.Field("color", m_color);
    fields.Field("material", m_material);
    fields.Field("touchable", m_touchable);
}
