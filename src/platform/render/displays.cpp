/*
 * Draws a mesh, a sprite or a text through the `Painter`, each with a look from `LookWith`. The
 * setters only store values, so geometry and text layout are worked out from the current fields at
 * each draw. `DescribeFields` gives a visitor the class's own fields first and then those of
 * `Renderable`.
 */
#include "platform/render/displays.h"

#include "platform/drawing/painter.h"
#include "platform/scene/field_visitor.h"
#include "platform/scene/scene_object.h"

namespace {

const ComponentRegistration<MeshDisplay> meshDisplay;
const ComponentRegistration<SpriteDisplay> spriteDisplay;
const ComponentRegistration<TextDisplay> textDisplay;

}  // namespace

void MeshDisplay::Draw(Painter& painter) {
    painter.DrawMesh(m_mesh, LookWith(Color::WHITE));
}

void MeshDisplay::DescribeFields(FieldVisitor& fields) {
    fields.Field("mesh", m_mesh);
    Renderable::DescribeFields(fields);
}

void SpriteDisplay::Draw(Painter& painter) {
    if (!Exists(m_sprite)) return;
    const SpriteCut& cut = m_sprite->Cut();
    const Vector2 size = cut.rect.Size() / cut.pixelsPerUnit;
    // Puts the pivot at the object's origin: 200 by 100 pixels at 100 per unit measure 2 by 1, and
    // a pivot of (0.5, 0.5) gives the corner (-1, -0.5).
    const Vector2 corner = -Scaled(size, cut.pivot);
    painter.BeginFlat().AddSprite(*m_sprite, Rect::FromCorners(corner, corner + size), 0);
    painter.DrawFlat(LookWith(m_color));
}

void SpriteDisplay::DescribeFields(FieldVisitor& fields) {
    fields.Field("sprite", m_sprite);
    fields.Field("color", m_color);
    Renderable::DescribeFields(fields);
}

void TextDisplay::Draw(Painter& painter) {
    m_layout.Set(m_text, m_font, 0);
    // The layout has to be set first, as its line height gives the scale: a height of 20 and a
    // size of 2 scale by 0.1.
    painter.DrawText(m_layout, {{}, {0.5f, 0.5f}, m_size / m_layout.LineHeight()}, LookWith(m_color));
}

void TextDisplay::DescribeFields(FieldVisitor& fields) {
    fields.Field("text", m_text);
    fields.Field("font", m_font);
    fields.Field("size", m_size);
    fields.Field("color", m_color);
    Renderable::DescribeFields(fields);
}
