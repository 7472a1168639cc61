/*
 * Keeps one pool per template in a map shared by the whole program and hands out copies from it.
 * The static calls look up the pool by the template's instance id, making it if needed, and pass
 * the work to it; the pool passes it on to its own TemplatePool, which tracks the copies. A copy
 * must go back under the template it was spawned from, since another template leads to another
 * pool.
 */
#include "presentation/views/simple_obj_pool.h"

#include <stdexcept>

#include "framework/logging/odebug.h"
#include "platform/core/ordered_map.h"
#include "platform/core/process_state.h"

namespace OrvixLogic {

namespace {

/// By the template's `InstanceId`.
OrderedMap<ObjectId, Ref<SimpleObjPool::ObjPool>> m_cachePool;

// After this a template gets a new pool on its next use; a holder of an old pool's Ref still keeps
// that one alive.
const ResetHook forgetPools(ResetStage::Scenes, [] { m_cachePool.clear(); });

}  // namespace

SimpleObjPool::ObjPool::ObjPool(const Ref<SceneObject>& prefab, [[maybe_unused]] int initSize,
                                [[maybe_unused]] int initCap)
    : m_pool(Make<TemplatePool>(prefab)) {
    m_pool->Prefill(initSize);
}

Ref<SceneObject> SimpleObjPool::ObjPool::Spawn() {
    return m_pool->Spawn(nullptr);
}

Ref<SceneObject> SimpleObjPool::ObjPool::Spawn(Vector3 position, Rotation rotation, PoseSpace space) {
    return m_pool->Spawn(nullptr, position, rotation, space == PoseSpace::Local ? PoseSpace::Local : PoseSpace::World);
}

Ref<SceneObject> SimpleObjPool::ObjPool::Spawn(Transform& parent, Vector3 position, Rotation rotation,
                                               PoseSpace space) {
    return m_pool->Spawn(&parent, position, rotation, space == PoseSpace::Local ? PoseSpace::Local : PoseSpace::World);
}

Ref<SceneObject> SimpleObjPool::ObjPool::SpawnAndReset(bool resetScale) {
    const Ref<SceneObject> copy = m_pool->Spawn(nullptr);
    // Spawn gives null once the template is destroyed, hence the check; without resetScale the
    // scale is left as the inner pool set it.
    if (copy && resetScale) copy->GetTransform().SetLocalScale(Vector3::ONE);
    return copy;
}

Ref<SceneObject> SimpleObjPool::ObjPool::SpawnAndReset(Transform& parent, bool resetScale) {
    const Ref<SceneObject> copy = m_pool->Spawn(&parent);
    if (copy && resetScale) copy->GetTransform().SetLocalScale(Vector3::ONE);
    return copy;
}

bool SimpleObjPool::ObjPool::Despawn(SceneObject& copy) {
    if (m_pool->Despawn(copy)) return true;
    ODebug::LogError("'" + copy.Name() + "' is not out of the pool of '" + Prefab()->Name() + "'");
    return false;
}

// The ticket keeps a delayed return from taking back a copy that has since been spawned again.
bool SimpleObjPool::ObjPool::Despawn(SceneObject& copy, std::uint64_t ticket) {
    return m_pool->Despawn(copy, ticket);
}

SimpleObjPool::ObjPool& SimpleObjPool::GetPool(const Ref<SceneObject>& prefab, int initSize, int initCap) {
    if (!prefab) throw std::invalid_argument("A pool needs a template");
    // A new key starts as a null entry, and the reference lets the pool made next fill it. A
    // template first asked for with 32 copies keeps that pool when a later call passes 0.
    Ref<ObjPool>& pool = m_cachePool[prefab->InstanceId()];
    if (!pool) pool = Make<ObjPool>(prefab, initSize, initCap);
    return *pool;
}

std::vector<Ref<SimpleObjPool::ObjPool>> SimpleObjPool::Pools() {
    std::vector<Ref<ObjPool>> all;
    all.reserve(m_cachePool.size());
    for (const auto& [id, pool] : m_cachePool) {
        all.push_back(pool);
    }
    return all;
}

Ref<SceneObject> SimpleObjPool::Spawn(const Ref<SceneObject>& prefab) {
    return PoolOf(prefab).Spawn();
}

Ref<SceneObject> SimpleObjPool::Spawn(const Ref<SceneObject>& prefab, Vector3 position, Rotation rotation,
                                      PoseSpace space) {
    return PoolOf(prefab).Spawn(position, rotation, space);
}

Ref<SceneObject> SimpleObjPool::Spawn(const Ref<SceneObject>& prefab, Transform& parent, Vector3 position,
                                      Rotation rotation, PoseSpace space) {
    return PoolOf(prefab).Spawn(parent, position, rotation, space);
}

Ref<SceneObject> SimpleObjPool::SpawnAndReset(const Ref<SceneObject>& prefab, bool resetScale) {
    return PoolOf(prefab).SpawnAndReset(resetScale);
}

Ref<SceneObject> SimpleObjPool::SpawnAndReset(const Ref<SceneObject>& prefab, Transform& parent, bool resetScale) {
    return PoolOf(prefab).SpawnAndReset(parent, resetScale);
}

// For a template never used before, this makes an empty pool, which then refuses the copy.
bool SimpleObjPool::Despawn(const Ref<SceneObject>& prefab, SceneObject& copy) {
    return PoolOf(prefab).Despawn(copy);
}

}  // namespace OrvixLogic
