#pragma once

#include <cstdint>
#include <vector>

#include "platform/assets/texture.h"
#include "platform/math/color.h"

struct FlatVertex {
    Vector2 position;
    Vector2 uv;  ///< (0, 0) is the top left of the texture.
    Color color = Color::WHITE;
};

/// Triangles in an object's x-y plane that are made anew for each frame, and seen from both sides.
class FlatMesh {
public:
    /// Empties it for an object that is shown this large.
    void Begin(float pixelsPerUnit);

    /// Of the object that it is made for, as shown.
    float PixelsPerUnit() const { return m_pixelsPerUnit; }

    /// Null, the default, for colour alone.
    const Ref<Texture>& GetTexture() const { return m_texture; }
    void SetTexture(Ref<Texture> texture) { m_texture = std::move(texture); }

    /// Gives its index; they count from 0.
    int AddVertex(FlatVertex vertex);
    /// Throws `std::out_of_range` for a vertex that has not been added.
    void AddTriangle(int a, int b, int c);

    /// `uv` runs from the top left of `area`.
    void AddBox(Rect area, Rect uv = {0, 0, 1, 1});
    /// With an outline that is round at the size it is shown.
    void AddRoundedBox(Rect area, float radius);
    /// Takes the sprite's texture too. A pixel of its border is `borderScale` units wide, or less if there is no room;
    /// at 0 the borders stretch with the rest.
    void AddSprite(const Sprite& sprite, Rect area, float borderScale);

    const std::vector<FlatVertex>& Vertices() const { return m_vertices; }
    const std::vector<std::uint32_t>& Indices() const { return m_indices; }

private:
    void AddQuad(int a, int b, int c, int d);

    std::vector<FlatVertex> m_vertices;
    std::vector<std::uint32_t> m_indices;
    Ref<Texture> m_texture;
    float m_pixelsPerUnit = 1;
};
