/*
 * Merges the running mesh displays of a subtree into one mesh for each set of equal settings. A
 * first pass groups them by key, appends their geometry in the root's space and disables them; a
 * second creates one child display for each group, with settings from the group's first member.
 */
#include "platform/render/static_batching.h"

#include <map>
#include <tuple>
#include <vector>

#include "platform/render/displays.h"
#include "platform/scene/scene_object.h"

namespace {

/// What the displays of one combined mesh share.
using BatchKey = std::tuple<Material*, bool, int, int, float, float, float, float>;

struct Batch {
    Ref<MeshDisplay> model;  ///< The first display, whose settings the combined one takes.
    Geometry geometry;
};

void Append(Geometry& into, const Geometry& part, const Matrix4& pose) {
    // Taken before any vertex is added, since the part's indices count from its own start: after 4
    // vertices, its 0, 1, 2 become 4, 5, 6. Under a mirroring pose they become 4, 6, 5.
    const auto first = static_cast<std::uint32_t>(into.vertices.size());
    for (const Vertex& vertex : part.vertices) {
        into.vertices.push_back(
            {pose.ApplyToPoint(vertex.position), pose.ApplyToVector(vertex.normal).Normalized(), vertex.uv});
    }
    // A mirroring pose turns the triangles' fronts away; the corners swap to keep them.
    const bool mirrors = pose.Mirrors();
    for (std::size_t i = 0; i + 2 < part.indices.size(); i += 3) {
        into.indices.push_back(first + part.indices[i]);
        into.indices.push_back(first + part.indices[mirrors ? i + 2 : i + 1]);
        into.indices.push_back(first + part.indices[mirrors ? i + 1 : i + 2]);
    }
}

}  // namespace

int StaticBatching::Combine(SceneObject& root) {
    const Matrix4 toRoot = root.GetTransform().LocalToWorld().Inverse();
    std::map<BatchKey, Batch> batches;
    // The map sorts by material address first, which may differ between runs; this list keeps the
    // order in which the groups were found.
    std::vector<BatchKey> order;
    for (const Ref<MeshDisplay>& display : root.FindComponentsBelow<MeshDisplay>()) {
        if (!display->IsRunning() || !Exists(display->GetMesh())) continue;
        const auto [scaleX, scaleY, offsetX, offsetY] = display->LightmapScaleOffset();
        // The material counts by identity, not by content, and displays without one share the null
        // key.
        const BatchKey key{display->SharedMaterial().get(),
                           display->CastsShadow(),
                           display->Order(),
                           display->LightmapIndex(),
                           scaleX,
                           scaleY,
                           offsetX,
                           offsetY};
        // For a known key this leaves the batch as it is, so the first display found remains the
        // model.
        auto [batch, added] = batches.try_emplace(key, Batch{display, {}});
        if (added) order.push_back(key);
        Append(batch->second.geometry, display->GetMesh()->GetGeometry(),
               toRoot * display->GetTransform().LocalToWorld());
        // Once disabled, an original is passed over by the running check if Combine is called
        // again.
        display->SetEnabled(false);
    }

    for (const BatchKey& key : order) {
        Batch& batch = batches.at(key);
        const Ref<MeshDisplay> combined = root.CreateChild("Combined Mesh")->AddComponent<MeshDisplay>();
        combined->SetMesh(Make<Mesh>("Combined Mesh", std::move(batch.geometry)));
        combined->SetSharedMaterial(batch.model->SharedMaterial());
        combined->SetCastsShadow(batch.model->CastsShadow());
        combined->SetOrder(batch.model->Order());
        combined->SetLightmapIndex(batch.model->LightmapIndex());
        combined->SetLightmapScaleOffset(batch.model->LightmapScaleOffset());
        combined->Overrides() = batch.model->Overrides();
    }
    return static_cast<int>(order.size());
}
