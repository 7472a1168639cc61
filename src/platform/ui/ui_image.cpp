#include "platform/ui/ui_image.h"

#include "platform/scene/field_visitor.h"
#include "platform/scene/scene_object.h"

namespace {

const ComponentRegistration<UiImage> registration;

}  // namespace

void UiImage::DescribeFields(FieldVisitor& fields) {
    UiGraphic::DescribeFields(fields);
    fields.Field("sprite", m_sprite);
    fields.Field("radius", m_radius);
}
