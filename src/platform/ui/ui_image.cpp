#include "platform/ui/ui_image.h"

#include "platform/render/flat_mesh.h"
#include "platform/scene/field_visitor.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/ui_rect.h"

namespace {

const ComponentRegistration<UiImage> registration;

}  // namespace

void UiImage::DescribeFields(FieldVisitor& fields) {
    UiGraphic::DescribeFields(fields);
    fields.Field("sprite", m_sprite);
    fields.Field("radius", m_radius);
}

void UiImage::FillMesh(FlatMesh& mesh) {
    const Rect area = GetRect().Area();
    Exists(m_sprite) ? mesh.AddSprite(*m_sprite, area, 1) : mesh.AddRoundedBox(area, m_radius);
}
