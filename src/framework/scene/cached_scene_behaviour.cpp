/*
 * Looks up the object, the transform and sibling components on first need, then answers from
 * members. The two pointers are fetched again once `Exists` no longer holds for them, whereas a
 * component search is made once per type.
 */
#include "framework/scene/cached_scene_behaviour.h"

namespace {

const ComponentRegistration<CachedSceneBehaviour> registration;

}  // namespace

SceneObject& CachedSceneBehaviour::CachedSceneObject() {
    if (!Exists(m_CachedSceneObj)) m_CachedSceneObj = &Owner();
    return *m_CachedSceneObj;
}

Transform& CachedSceneBehaviour::CachedTransform() {
    if (!Exists(m_CachedTransform)) m_CachedTransform = &GetTransform();
    return *m_CachedTransform;
}

Ref<SceneComponent> CachedSceneBehaviour::GetCachedComponentOfType(TypeId type) {
    if (m_CachedCompentMap && m_CachedCompentMap->contains(type)) return m_CachedCompentMap->at(type);
    // The type is marked before the search, so a miss is remembered too: a second request for an
    // absent type returns null without searching.
    if (IsDestroyed() || !m_CahcedCompentInitMap.insert(type).second) return nullptr;

    Ref<SceneComponent> component = CachedSceneObject().FindComponentOfType(type);
    if (!component) return nullptr;
    CheckCachedCompentMap();
    m_CachedCompentMap->emplace(type, component);
    return component;
}

void CachedSceneBehaviour::CheckCachedCompentMap() {
    if (!m_CachedCompentMap) m_CachedCompentMap.emplace();
}

void CachedSceneBehaviour::Dismantle() {
    SceneComponent::Dismantle();
    m_CachedCompentMap.reset();  // It may hold this component, or a sibling that holds it.
}
