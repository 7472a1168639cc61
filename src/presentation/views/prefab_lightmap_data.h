#pragma once

#include <vector>

#include "platform/assets/texture.h"
#include "platform/math/vector.h"
#include "platform/scene/scene_component.h"

class Renderable;

namespace OrvixLogic {

/// Brings baked lighting along with a template: its own lightmaps, and which of them lights each of its renderers.
/// When a copy starts, its lightmaps join the scene's after those already there, its renderers take them, and its
/// child "Root", if it has one, is batched as still.
class PrefabLightmapData : public SceneComponent {
public:
    struct RendererInfo {
        Ref<Renderable> renderer;
        int lightmapIndex = 0;  ///< Into this component's own lightmaps.
        Vector4 lightmapOffsetScale = {1, 1, 0, 0};

        void DescribeFields(FieldVisitor& fields);
    };

    static constexpr const char* BATCHED_CHILD = "Root";

    void DescribeFields(FieldVisitor& fields) override;

    std::vector<RendererInfo> m_RendererInfo;
    std::vector<Ref<Texture>> m_Lightmaps;

protected:
    void OnStart() override;
};

}  // namespace OrvixLogic
