#include "platform/ui/ui_text.h"

#include "platform/scene/field_visitor.h"
#include "platform/scene/scene_object.h"

namespace {

const ComponentRegistration<UiText> registration;

}  // namespace

void UiText::DescribeFields(FieldVisitor& fields) {
    fields.Field("text", m_text);
    fields.Field("font", m_font);
    fields.Field("size", m_size);
    fields.Field("align", m_alignment,
                 {"top-left", "top", "top-right", "left", "center", "right", "bottom-left", "bottom", "bottom-right"});
    fields.Field("wrap", m_wrapping);
    UiGraphic::DescribeFields(fields);
}
