#include "platform/ui/ui_graphic.h"

#include "platform/drawing/painter.h"
#include "platform/scene/field_visitor.h"
#include "platform/ui/ui_rect.h"

void UiGraphic::Draw(Painter& painter) {
    FillMesh(painter.BeginFlat());
    painter.DrawFlat(GetLook());
}

void UiGraphic::DescribeFields(FieldVisitor& fields) {
    fields.Field("color", m_color);
    fields.Field("material", m_material);
    fields.Field("touchable", m_touchable);
}

void UiGraphic::FillMesh(FlatMesh& mesh) {
    mesh.AddBox(GetRect().Area());
}

Look UiGraphic::GetLook() const {
    return {.material = m_material.get(), .color = m_color * m_tint};
}
