#pragma once

#include <string>

#include "platform/assets/plain_assets.h"
#include "platform/drawing/text_layout.h"
#include "platform/render/renderable.h"

/// Draws a mesh.
class MeshDisplay : public Renderable {
public:
    const Ref<Mesh>& GetMesh() const { return m_mesh; }
    void SetMesh(Ref<Mesh> mesh) { m_mesh = std::move(mesh); }

    void Draw(Painter& painter) override;
    void DescribeFields(FieldVisitor& fields) override;

private:
    Ref<Mesh> m_mesh;
};

/// Draws a sprite in its object's x-y plane.
class SpriteDisplay : public Renderable {
public:
    const Ref<Sprite>& GetSprite() const { return m_sprite; }
    void SetSprite(Ref<Sprite> sprite) { m_sprite = std::move(sprite); }

    Color GetColor() const { return m_color; }
    void SetColor(Color color) { m_color = color; }

    void Draw(Painter& painter) override;
    void DescribeFields(FieldVisitor& fields) override;

private:
    Ref<Sprite> m_sprite;
    Color m_color = Color::WHITE;
};

/// Draws a text in its object's x-y plane, centred on it.
class TextDisplay : public Renderable {
public:
    const std::string& Text() const { return m_text; }
    void SetText(std::string text) { m_text = std::move(text); }

    /// Null stands for the default font.
    const Ref<Font>& GetFont() const { return m_font; }
    void SetFont(Ref<Font> font) { m_font = std::move(font); }

    /// The height of a line, in the object's units.
    float Size() const { return m_size; }
    void SetSize(float size) { m_size = size; }

    Color GetColor() const { return m_color; }
    void SetColor(Color color) { m_color = color; }

    void Draw(Painter& painter) override;
    void DescribeFields(FieldVisitor& fields) override;

private:
    std::string m_text;
    Ref<Font> m_font;
    float m_size = 1;
    Color m_color = Color::WHITE;
    TextLayout m_layout;
};
