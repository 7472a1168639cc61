#include "platform/assets/plain_assets.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>

#include "platform/text/unicode.h"

TextFile::TextFile(std::string name, Bytes content)
    : Asset(std::move(name)), m_content(content.size(), std::move(content)) {}

std::string TextFile::Text() const {
    return DecodeText(WithoutByteOrderMark(AsText(Content())));
}

Font::Font(std::string name, Bytes file) : Asset(std::move(name)), m_file(file.size(), std::move(file)) {}

SoundClip::SoundClip(std::string name, Samples samples)
    : Asset(std::move(name)), m_samples(std::span(samples.values).size_bytes(), std::move(samples)) {}

float SoundClip::Length() const {
    const Samples& samples = GetSamples();
    // Values count every channel, so 88200 of them in 2 channels at 44100 a second last 1 second.
    return static_cast<float>(samples.values.size()) / samples.channels / samples.rate;
}

void SoundClip::Dismantle() {
    m_samples.Clear();
    m_state = SoundState::Unloaded;
}

Mesh::Mesh(std::string name, Geometry geometry)
    : Asset(std::move(name)), m_geometry(geometry.SizeInBytes(), std::move(geometry)) {
    // The parameter has been moved from by now, so the vertices are read back from the payload.
    const std::vector<Vertex>& vertices = GetGeometry().vertices;
    if (vertices.empty()) return;
    // Starting from a real vertex keeps the origin out of the box of a mesh that lies away from
    // it.
    m_lowest = m_highest = vertices.front().position;
    for (const Vertex& vertex : vertices) {
        const Vector3 point = vertex.position;
        m_lowest = {std::min(m_lowest.x, point.x), std::min(m_lowest.y, point.y), std::min(m_lowest.z, point.z)};
        m_highest = {std::max(m_highest.x, point.x), std::max(m_highest.y, point.y), std::max(m_highest.z, point.z)};
    }
    if (GetGeometry().convex) FindEdges();
}

// Places are compared on a grid much finer than the mesh, since a seam's two copies of a vertex may differ by a
// rounding step.
Ref<Mesh> Mesh::StandInAt(float pixelsPerUnit) const {
    // Limits rise from coarsest to finest, so the first that fits is the coarsest. With limits of
    // about 5.3, 11.7 and 20.8, a scale of 10 passes over the first and takes the second, while 30
    // gives null.
    for (const MeshStandIn& standIn : m_standIns) {
        if (pixelsPerUnit <= standIn.pixelsPerUnit) return standIn.mesh;
    }
    return nullptr;
}

void Mesh::FindEdges() {
    constexpr float GRID_STEPS = 1 << 20;
    const Geometry& geometry = GetGeometry();
    const Vector3 size = m_highest - m_lowest;
    const float step = std::max({size.x, size.y, size.z}) / GRID_STEPS;
    using Place = std::array<std::int64_t, 3>;
    const auto place = [&](std::uint32_t vertex) {
        // A mesh whose vertices all share one place has a step of 0; dividing by 1 instead avoids
        // a division by zero.
        const Vector3 offset = (geometry.vertices.at(vertex).position - m_lowest) / (step > 0 ? step : 1);
        return Place{std::llround(offset.x), std::llround(offset.y), std::llround(offset.z)};
    };

    std::map<std::pair<Place, Place>, std::size_t> open;  // An edge's places, in the order its second side has them.
    for (std::size_t corner = 0; corner + 2 < geometry.indices.size(); corner += 3) {
        const auto triangle = static_cast<std::int32_t>(corner / 3);
        const std::uint32_t a = geometry.indices[corner], b = geometry.indices[corner + 1],
                            c = geometry.indices[corner + 2];
        // One normal is added for each triangle, even one without area, so that the triangle
        // numbers in `m_edges` also index this list.
        m_faceNormals.push_back(Cross(geometry.vertices.at(b).position - geometry.vertices.at(a).position,
                                      geometry.vertices.at(c).position - geometry.vertices.at(a).position));
        // Neighbours with the same winding run along their common edge in opposite directions. If
        // triangle 0 goes from P to Q, the edge is filed under (Q, P); when triangle 1 goes from Q
        // to P it finds that entry and becomes its `right`.
        for (const auto& [from, to] : {std::pair{a, b}, {b, c}, {c, a}}) {
            // An edge whose ends fall on one grid place has no length and would add nothing to an
            // outline.
            if (place(from) == place(to)) continue;
            const auto other = open.find({place(from), place(to)});
            if (other != open.end() && m_edges[other->second].right < 0) {
                m_edges[other->second].right = triangle;
                open.erase(other);
            } else {
                // The number of the edge about to be added. `emplace` keeps an entry already under
                // this key, so a second edge running the same way is listed but stays a border.
                open.emplace(std::pair{place(to), place(from)}, m_edges.size());
                m_edges.push_back({from, to, triangle, -1});
            }
        }
    }
}
