#pragma once

#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "platform/scene/scene_object.h"

/// The base of components that look up their object, transform and sibling components once and keep them.
class CachedSceneBehaviour : public SceneComponent {
public:
    SceneObject& CachedSceneObject();
    Transform& CachedTransform();

    /// The first answer for a type stands, even if such a component is added or destroyed later.
    Ref<SceneComponent> GetCachedComponentOfType(TypeId type);

    template <class T>
    Ref<T> GetCachedComponent() {
        return As<T>(GetCachedComponentOfType(TypeId::Of<T>()));
    }

    void CheckCachedCompentMap();

protected:
    void Dismantle() override;

private:
    SceneObject* m_CachedSceneObj = nullptr;
    Transform* m_CachedTransform = nullptr;
    std::optional<std::unordered_map<TypeId, Ref<SceneComponent>>> m_CachedCompentMap;  ///< Made on the first find.
    std::unordered_set<TypeId> m_CahcedCompentInitMap;  ///< The types looked up, found or not.
};
