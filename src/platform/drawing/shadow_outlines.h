#pragma once

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/assets/plain_assets.h"

/// Which vertices of convex meshes outline their shadows, by the light's direction in the mesh's own space, kept from
/// one painting to the next: a caster that moves without turning, as most do, keeps its outline, which otherwise takes
/// a pass over the mesh's triangles and edges. One is used again only for the same mesh and bit for bit the same
/// direction, so that what is drawn does not depend on what was drawn before.
class ShadowOutlines {
public:
    /// The vertices that outline `mesh` in the light from `lightInMesh`; `find` works them out when they are not
    /// known. Good until the next `Sweep`.
    template <class Find>
    const std::vector<std::uint32_t>& Outline(const Ref<Mesh>& mesh, Vector3 lightInMesh, Find find) {
        Entry& entry = EntryFor(mesh, lightInMesh);
        if (!entry.known) {
            entry.vertices = find();
            entry.known = true;
        }
        return entry.vertices;
    }

    /// Forgets the outlines that were not asked for since the last sweep, and lets go of their meshes.
    void Sweep();

    std::size_t Count() const { return m_entries.size(); }

private:
    struct Key {
        const Mesh* mesh = nullptr;  ///< Held by the entry, so that no other mesh can take its place.
        std::array<std::uint32_t, 3> light{};

        bool operator==(const Key& other) const = default;
    };

    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };

    struct Entry {
        Ref<Mesh> mesh;
        std::vector<std::uint32_t> vertices;
        bool known = false;
        bool used = false;
    };

    Entry& EntryFor(const Ref<Mesh>& mesh, Vector3 lightInMesh);

    std::unordered_map<Key, Entry, KeyHash> m_entries;
};
