#include "platform/render/flat_mesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

namespace {

constexpr int MAX_CORNER_SEGMENTS = 8;
/// How far, in pixels, the straight pieces of a rounded corner may stray inside its arc.
constexpr float CORNER_TOLERANCE = 0.1f;

/// The two ends of a stretch and, between them, the inner edges of its borders.
using Cuts = std::array<float, 4>;

Cuts CutAt(float start, float length, float firstBorder, float lastBorder) {
    const float borders = firstBorder + lastBorder;
    const float fit = borders > length ? length / borders : 1;
    return {start, start + firstBorder * fit, start + length - lastBorder * fit, start + length};
}

/// As few as keep a corner of this radius round to within the tolerance.
int CornerSegments(float radiusPixels) {
    if (!(radiusPixels > CORNER_TOLERANCE)) return 1;
    const float widest = 2 * std::acos(1 - CORNER_TOLERANCE / radiusPixels);
    return Clamp(static_cast<int>(std::ceil(PI / 2 / widest)), 1, MAX_CORNER_SEGMENTS);
}

/// As fractions of a texture's side. The ends keep half a pixel inside, so that no neighbour on a sheet shows.
Cuts InTexture(Cuts pixels, int side) {
    const float first = pixels.front() + 0.5f, last = pixels.back() - 0.5f;
    for (float& cut : pixels) {
        cut = Clamp(cut, first, last) / static_cast<float>(side);
    }
    return pixels;
}

}  // namespace

void FlatMesh::Begin(float pixelsPerUnit) {
    m_vertices.clear();
    m_indices.clear();
    m_texture.reset();
    m_pixelsPerUnit = pixelsPerUnit;
}

int FlatMesh::AddVertex(FlatVertex vertex) {
    m_vertices.push_back(vertex);
    return static_cast<int>(m_vertices.size()) - 1;
}

void FlatMesh::AddTriangle(int a, int b, int c) {
    if (std::min({a, b, c}) < 0 || std::max({a, b, c}) >= std::ssize(m_vertices)) {
        throw std::out_of_range("A triangle names a vertex that its mesh does not have");
    }
    for (const int corner : {a, b, c}) {
        m_indices.push_back(static_cast<std::uint32_t>(corner));
    }
}

void FlatMesh::AddBox(Rect area, Rect uv) {
    if (area.width <= 0 || area.height <= 0) return;
    const int first = static_cast<int>(m_vertices.size());
    for (const Vector2 corner : {Vector2{0, 0}, {0, 1}, {1, 1}, {1, 0}}) {
        AddVertex({area.Min() + Scaled(area.Size(), corner), uv.Min() + Scaled(uv.Size(), {corner.x, 1 - corner.y})});
    }
    AddQuad(first, first + 1, first + 2, first + 3);
}

void FlatMesh::AddRoundedBox(Rect area, float radius) {
    const float halfPixel = 0.5f / m_pixelsPerUnit;
    radius = std::min({radius, area.width / 2, area.height / 2});
    if (radius <= halfPixel) return AddBox(area);

    // Each point of the outline has a solid vertex half a pixel inside it and a clear one half a pixel outside.
    const int center = AddVertex({area.Center(), {}});
    const Vector2 reach = area.Size() / 2 - Vector2::ONE * radius;
    const int segments = CornerSegments(radius * m_pixelsPerUnit);
    float angle = 0;
    for (const Vector2 corner : {Vector2{1, 1}, {-1, 1}, {-1, -1}, {1, -1}}) {
        const Vector2 hub = area.Center() + Scaled(reach, corner);
        for (int i = 0; i <= segments; ++i) {
            const float turn = angle + PI / 2 * static_cast<float>(i) / segments;
            const Vector2 outwards{std::cos(turn), std::sin(turn)};
            AddVertex({hub + outwards * (radius - halfPixel), {}});
            AddVertex({hub + outwards * (radius + halfPixel), {}, Color::WHITE.WithAlpha(0)});
        }
        angle += PI / 2;
    }

    const int end = static_cast<int>(m_vertices.size());
    for (int previous = end - 2, solid = center + 1; solid < end; previous = solid, solid += 2) {
        AddTriangle(center, previous, solid);
        AddQuad(previous, previous + 1, solid + 1, solid);
    }
}

void FlatMesh::AddSprite(const Sprite& sprite, Rect area, float borderScale) {
    if (!Exists(sprite.GetTexture())) return;
    m_texture = sprite.GetTexture();

    const Rect& source = sprite.Cut().rect;
    const auto [left, top, right, bottom] = sprite.Cut().border * (borderScale > 0 ? 1 : 0);
    const Cuts xs = CutAt(area.x, area.width, left * borderScale, right * borderScale);
    const Cuts ys = CutAt(area.y, area.height, bottom * borderScale, top * borderScale);
    const Cuts us = InTexture(CutAt(source.x, source.width, left, right), m_texture->Width());
    const Cuts vs = InTexture(CutAt(source.y, source.height, top, bottom), m_texture->Height());
    for (std::size_t row = 0; row < 3; ++row) {
        for (std::size_t column = 0; column < 3; ++column) {
            AddBox(Rect::FromCorners({xs[column], ys[row]}, {xs[column + 1], ys[row + 1]}),
                   Rect::FromCorners({us[column], vs[2 - row]}, {us[column + 1], vs[3 - row]}));
        }
    }
}

void FlatMesh::AddQuad(int a, int b, int c, int d) {
    AddTriangle(a, b, c);
    AddTriangle(a, c, d);
}
