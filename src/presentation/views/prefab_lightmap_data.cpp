/*
 * Adds the component's baked lightmaps to the scene's list when an object starts, then points its
 * renderers at them through an offset and batches one named child. The field descriptions supply
 * the renderer records and textures that the start step reads, so these must be filled before it
 * runs.
 */
#include "presentation/views/prefab_lightmap_data.h"

#include <fmt/format.h>

#include "framework/logging/odebug.h"
#include "platform/render/lightmaps.h"
#include "platform/render/renderable.h"
#include "platform/render/static_batching.h"
#include "platform/scene/field_visitor.h"
#include "platform/scene/scene_object.h"

namespace OrvixLogic {
namespace {

const ComponentRegistration<PrefabLightmapData> registration;

}  // namespace

void PrefabLightmapData::RendererInfo::DescribeFields(FieldVisitor& fields) {
    fields.Field("renderer", renderer);
    fields.Field("lightmapIndex", lightmapIndex);
    fields.Field("lightmapOffsetScale", lightmapOffsetScale);
}

void PrefabLightmapData::DescribeFields(FieldVisitor& fields) {
    fields.Field("rendererInfo", m_RendererInfo);
    fields.Field("lightmaps", m_Lightmaps);
}

void PrefabLightmapData::OnStart() {
    // Without renderer records nothing happens at all: no lightmap is added and the child is not
    // batched.
    if (m_RendererInfo.empty()) return;
    std::vector<LightmapData> lightmaps = Lightmaps::Get();
    const int first = static_cast<int>(lightmaps.size());
    for (const Ref<Texture>& texture : m_Lightmaps) {
        lightmaps.push_back({texture});
    }
    for (const RendererInfo& info : m_RendererInfo) {
        if (!info.renderer || info.lightmapIndex < 0 || info.lightmapIndex >= std::ssize(m_Lightmaps)) {
            ODebug::LogError(fmt::format("{} names no renderer, or lightmap {} of its {}", Owner().Name(),
                                         info.lightmapIndex, m_Lightmaps.size()));
            continue;
        }
        // Added maps follow those present, so with 3 in the scene a local index of 1 becomes 3 + 1
        // = 4, and earlier indices keep their meaning.
        info.renderer->SetLightmapIndex(first + info.lightmapIndex);
        info.renderer->SetLightmapScaleOffset(info.lightmapOffsetScale);
    }
    Lightmaps::Set(std::move(lightmaps));
    if (const Ref<Transform> root = GetTransform().FindChild(BATCHED_CHILD)) StaticBatching::Combine(root->Owner());
}

}  // namespace OrvixLogic
