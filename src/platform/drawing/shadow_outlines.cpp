/*
 * Looks outlines up by mesh address and light direction, and marks each one asked for so that
 * `Sweep` can tell which to keep.
 */
#include "platform/drawing/shadow_outlines.h"

#include <bit>
#include <functional>

std::size_t ShadowOutlines::KeyHash::operator()(const Key& key) const {
    // FNV-1a over the words, which spreads directions that differ in their low bits only.
    constexpr std::uint64_t BASIS = 14695981039346656037ULL, PRIME = 1099511628211ULL;
    std::uint64_t hash = BASIS ^ std::hash<const Mesh*>()(key.mesh);
    for (const std::uint32_t word : key.light) {
        hash = (hash ^ word) * PRIME;
    }
    return static_cast<std::size_t>(hash);
}

ShadowOutlines::Entry& ShadowOutlines::EntryFor(const Ref<Mesh>& mesh, Vector3 lightInMesh) {
    // Comparing bits makes 0 and -0 different keys, which costs a second entry but never mixes up
    // outlines.
    const Key key{mesh.get(),
                  {std::bit_cast<std::uint32_t>(lightInMesh.x), std::bit_cast<std::uint32_t>(lightInMesh.y),
                   std::bit_cast<std::uint32_t>(lightInMesh.z)}};
    Entry& entry = m_entries[key];
    if (!entry.mesh) entry.mesh = mesh;
    entry.used = true;
    return entry;
}

void ShadowOutlines::Sweep() {
    // Erasing comes before clearing the marks; the other way round, every entry would go.
    std::erase_if(m_entries, [](const auto& pair) { return !pair.second.used; });
    for (auto& [key, entry] : m_entries) {
        entry.used = false;
    }
}
