/*
 * Hands out effect, model and material resources by name, each getter with its own map and folder.
 * The getters share `Cached`, which loads on the first request and stores the outcome. As a miss
 * is stored as null, a name that failed once stays null while its entry remains. Effects,
 * projectiles and summons use the same folder but separate maps, so one name may be loaded once
 * for each.
 */
#include <map>
#include <string>

#include "framework/common_method_static.h"
#include "platform/animation/animator.h"
#include "platform/assets/material.h"
#include "platform/scene/scene_object.h"
#include "resources/orvix_resource_mgr.h"

namespace OrvixLogic {
namespace {

/// The cached template or material of `name`, loaded from `path` on the first request; a miss is cached too.
template <class T>
Ref<T> Cached(std::map<std::string, Ref<T>>& cache, const std::string& name, const std::string& path) {
    const auto found = cache.find(name);
    if (found != cache.end()) return found->second;
    Ref<T> loaded = OrvixResourceMgr::Instance().LoadResource<T>(path, ResourceCacheType::rctRefAdd);
    cache.emplace(name, loaded);
    return loaded;
}

}  // namespace

Ref<SceneObject> CommonMethodStatic::GetEffect(const std::string& name) {
    return Cached(s_effectPrefabMap, name, "resources/@effect/" + name + ".prefab");
}

Ref<SceneObject> CommonMethodStatic::GetProjectilePrefab(const std::string& name) {
    return Cached(s_projectilePrefabCacheMap, name, "resources/@effect/" + name + ".prefab");
}

Ref<SceneObject> CommonMethodStatic::GetSummonModelPrefab(const std::string& name) {
    return Cached(s_summonPrefabCacheMap, name, "resources/@effect/" + name + ".prefab");
}

Ref<SceneObject> CommonMethodStatic::GetMonsterPrefab(const std::string& name) {
    return Cached(s_monsterPrefabCacheMap, name, "resources/@monstermodel/" + name + ".prefab");
}

Ref<SceneObject> CommonMethodStatic::GetTowerModelPrefab(const std::string& name, bool isPet) {
    // Must be read before `Cached`, which inserts the name even on a miss; read afterwards it
    // would be true every time and the position would never be reset.
    const bool known = s_towerPrefabCacheMap.contains(name);
    // The key is the name without its folder, so a pet and a tower need different names.
    const Ref<SceneObject> model =
        Cached(s_towerPrefabCacheMap, name, (isPet ? "resources/@Pet/" : "resources/@towermodel/") + name + ".prefab");
    // This moves the shared template itself, so it is done just once, on the first load.
    if (!known && model) model->GetTransform().SetPosition(Vector3::ZERO);
    return model;
}

Ref<Material> CommonMethodStatic::GetMaterial(const std::string& name) {
    return Cached(s_matPrefabMap, name, "resources/@monstermat/" + name + ".mat");
}

Ref<Material> CommonMethodStatic::GetOriginMaterial(const std::string& name) {
    return Cached(m_materialDic, name, "resources/@MonsterMat/" + name + ".mat");
}

float CommonMethodStatic::GetAnimationClipLengthByName(const Animator* animator, const std::string& name) {
    return animator ? animator->ClipLength(name) : 0;
}

}  // namespace OrvixLogic
