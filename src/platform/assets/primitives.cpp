#include "platform/assets/primitives.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

constexpr float RADIUS = 0.5f;
constexpr float RING_INNER_RADIUS = 0.47f;
constexpr int FLAT_SEGMENTS = 64;  ///< Discs and rings are drawn much larger than solids.

/// Corners clockwise.
void AddQuad(Geometry& geometry, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    geometry.indices.insert(geometry.indices.end(), {a, b, c, a, c, d});
}

/// A square of side 1 at `distance` from the origin.
void AddFace(Geometry& geometry, Vector3 normal, Vector3 up, float distance) {
    const Vector3 right = Cross(normal, up);
    const std::uint32_t first = geometry.vertices.size();
    for (const Vector2 uv : {Vector2{0, 0}, {1, 0}, {1, 1}, {0, 1}}) {
        geometry.vertices.push_back({normal * distance + right * (uv.x - 0.5f) + up * (0.5f - uv.y), normal, uv});
    }
    AddQuad(geometry, first, first + 1, first + 2, first + 3);
}

/// A point of an outline: x is the distance from the y axis.
struct OutlinePoint {
    Vector2 position;
    Vector2 normal;
};

/// Sweeps an outline round the y axis. It runs from the top, outwards and down. Where it touches the axis, its
/// points there are one, so the strip beside it is a fan of triangles rather than quads.
void AddSwept(Geometry& geometry, const std::vector<OutlinePoint>& outline, int segments) {
    for (std::size_t row = 0; row < outline.size(); ++row) {
        for (int column = 0; column <= segments; ++column) {
            const Vector2 uv{static_cast<float>(column) / segments, static_cast<float>(row) / (outline.size() - 1)};
            const Vector3 outwards{std::cos(2 * PI * uv.x), 0, std::sin(2 * PI * uv.x)};
            const auto place = [&](Vector2 point) { return outwards * point.x + Vector3::UP * point.y; };

            const std::uint32_t index = geometry.vertices.size();
            const std::uint32_t above = index - (segments + 1);
            geometry.vertices.push_back({place(outline[row].position), place(outline[row].normal), uv});
            if (row == 0 || column == 0) continue;
            if (outline[row - 1].position.x == 0) {
                geometry.indices.insert(geometry.indices.end(), {above - 1, index, index - 1});
            } else if (outline[row].position.x == 0) {
                geometry.indices.insert(geometry.indices.end(), {above - 1, above, index});
            } else {
                AddQuad(geometry, above - 1, above, index, index - 1);
            }
        }
    }
}

/// Sweeps a straight line.
void AddBand(Geometry& geometry, Vector2 from, Vector2 to, int segments) {
    const Vector2 normal = Vector2{from.y - to.y, to.x - from.x}.Normalized();
    AddSwept(geometry, {{from, normal}, {to, normal}}, segments);
}

void AddCube(Geometry& geometry, [[maybe_unused]] int segments) {
    for (const Vector3 side : {Vector3::BACK, Vector3::RIGHT, Vector3::FORWARD, Vector3::LEFT}) {
        AddFace(geometry, side, Vector3::UP, RADIUS);
    }
    AddFace(geometry, Vector3::UP, Vector3::FORWARD, RADIUS);
    AddFace(geometry, Vector3::DOWN, Vector3::BACK, RADIUS);
}

/// As many bands from pole to pole as half its segments about the axis, so that its steps are alike both ways.
void AddSphere(Geometry& geometry, int segments) {
    const int bands = segments / 2;
    std::vector<OutlinePoint> outline;
    for (int band = 0; band <= bands; ++band) {
        const float angle = PI * band / bands;
        // The sine of the float nearest to pi is not quite 0, and the bottom pole is on the axis like the top one.
        const Vector2 normal = band == bands ? Vector2{0, -1} : Vector2{std::sin(angle), std::cos(angle)};
        outline.push_back({normal * RADIUS, normal});
    }
    AddSwept(geometry, outline, segments);
}

/// A cylinder, or with a top radius of 0 a cone.
void AddColumn(Geometry& geometry, float topRadius, int segments) {
    if (topRadius > 0) AddBand(geometry, {0, RADIUS}, {topRadius, RADIUS}, segments);
    AddBand(geometry, {topRadius, RADIUS}, {RADIUS, -RADIUS}, segments);
    AddBand(geometry, {RADIUS, -RADIUS}, {0, -RADIUS}, segments);
}

/// The shapes that are convex solids.
constexpr std::string_view SOLIDS[] = {"cube", "sphere", "cylinder", "cone"};

/// Each with the segments of a round solid, which the flat shapes do not take.
constexpr std::pair<std::string_view, void (*)(Geometry&, int)> SHAPES[] = {
    {"cube", &AddCube},
    {"sphere", &AddSphere},
    {"cylinder", [](Geometry& geometry, int segments) { AddColumn(geometry, RADIUS, segments); }},
    {"cone", [](Geometry& geometry, int segments) { AddColumn(geometry, 0, segments); }},
    {"plane", [](Geometry& geometry, int) { AddFace(geometry, Vector3::UP, Vector3::FORWARD, 0); }},
    {"quad", [](Geometry& geometry, int) { AddFace(geometry, Vector3::BACK, Vector3::UP, 0); }},
    {"disc",
     [](Geometry& geometry, int) {
         AddBand(geometry, {0, 0}, {RADIUS, 0}, FLAT_SEGMENTS);
     }},
    {"ring",
     [](Geometry& geometry, int) {
         AddBand(geometry, {RING_INNER_RADIUS, 0}, {RADIUS, 0}, FLAT_SEGMENTS);
     }},
};

/// The shapes that the number of segments changes.
constexpr std::string_view ROUND_SOLIDS[] = {"sphere", "cylinder", "cone"};

}  // namespace

std::optional<Geometry> MakePrimitive(std::string_view name, int segments) {
    for (const auto& [shapeName, add] : SHAPES) {
        if (shapeName != name) continue;
        Geometry geometry;
        add(geometry, std::max(segments, MIN_ROUND_SEGMENTS) / 2 * 2);
        geometry.convex = std::ranges::find(SOLIDS, name) != std::end(SOLIDS);
        return geometry;
    }
    return std::nullopt;
}

bool IsRoundSolid(std::string_view name) {
    return std::ranges::find(ROUND_SOLIDS, name) != std::end(ROUND_SOLIDS);
}
