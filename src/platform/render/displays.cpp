#include "platform/render/displays.h"

#include "platform/scene/field_visitor.h"
#include "platform/scene/scene_object.h"

namespace {

const ComponentRegistration<MeshDisplay> meshDisplay;
const ComponentRegistration<SpriteDisplay> spriteDisplay;
const ComponentRegistration<TextDisplay> textDisplay;

}  // namespace

void MeshDisplay::DescribeFields(FieldVisitor& fields) {
    fields.Field("mesh", m_mesh);
    Renderable::DescribeFields(fields);
}

void SpriteDisplay::DescribeFields(FieldVisitor& fields) {
    fields.Field("sprite", m_sprite);
    fields.Field("color", m_color);
    Renderable::DescribeFields(fields);
}

void TextDisplay::DescribeFields(FieldVisitor& fields) {
    fields.Field("text", m_text);
    fields.Field("font", m_font);
    fields.Field("size", m_size);
    fields.Field("color", m_color);
    Renderable::DescribeFields(fields);
}
