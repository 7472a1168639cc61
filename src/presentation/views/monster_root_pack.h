#pragma once

#include <vector>

#include "platform/render/renderable.h"
#include "platform/scene/scene_component.h"

namespace OrvixLogic {

/// The anchors of a monster model, set in its template: where hits land and effects hang, where the health bar sits
/// and where the feet are, and the renderers whose look a buff changes. It holds data only.
class MonsterRootPack : public SceneComponent {
public:
    void DescribeFields(FieldVisitor& fields) override;

    Ref<Transform> m_hitPoint;
    Ref<Transform> m_healthPoint;
    Ref<Transform> m_footPoint;
    std::vector<Ref<Renderable>> m_skinMeshRenderers;  ///< The body's.
    std::vector<Ref<Renderable>> m_renderers;          ///< The others', such as a weapon's.
};

}  // namespace OrvixLogic
