#pragma once

#include <cstdint>
#include <vector>

#include "platform/scene/scene_pool.h"

namespace OrvixLogic {

/// Inactive copies of templates kept for reuse, one stack for each template, apart from the scene's own pool: the
/// projectile and summon views and the towers' hit effects show and hide their objects here many times a second. A
/// pool is made on first use and lives for the rest of the run.
///
/// A copy given back that is not out of that pool (given back twice, or another template's) is logged and left as
/// it is, so that no two spawns can ever hand out the same copy.
class SimpleObjPool {
public:
    /// One template's stack.
    class ObjPool : public Object {
    public:
        /// Makes `initSize` copies at once.
        ObjPool(const Ref<SceneObject>& prefab, int initSize, int initCap);

        const Ref<SceneObject>& Prefab() const { return m_pool->Prefab(); }
        /// How many copies wait in the stack.
        int Count() const { return m_pool->KeptCount(); }
        /// How many copies it made in all.
        int MadeCount() const { return m_pool->MadeCount(); }
        /// How many copies are out and have not come back.
        int OutCount() const { return m_pool->OutCount(); }

        /// Active, at the world's origin. Null, with an error line, once the template is
        /// destroyed.
        Ref<SceneObject> Spawn();
        /// Without a parent, in world space unless `space` is `Local`.
        Ref<SceneObject> Spawn(Vector3 position, Rotation rotation, PoseSpace space);
        /// Below `parent`; the pose in its space when `space` is `Local`, else in the world.
        Ref<SceneObject> Spawn(Transform& parent, Vector3 position, Rotation rotation, PoseSpace space);
        /// At the origin of the world with no rotation; with `resetScale`, at scale 1.
        Ref<SceneObject> SpawnAndReset(bool resetScale);
        /// At the parent's origin with no rotation.
        Ref<SceneObject> SpawnAndReset(Transform& parent, bool resetScale);

        /// Inactive and without parent, in the stack. False, with an error line, for a copy that is not out of it.
        bool Despawn(SceneObject& copy);
        /// Only while the copy is out from the spawn that gave `ticket` (`TemplatePool::TicketOf`); false without a
        /// line otherwise, as when the copy went back with its parent already.
        bool Despawn(SceneObject& copy, std::uint64_t ticket);

    private:
        Ref<TemplatePool> m_pool;
    };

    /// Made on first use; the sizes of a later call are ignored. Throws `std::invalid_argument` without a template.
    static ObjPool& GetPool(const Ref<SceneObject>& prefab, int initSize, int initCap);
    /// Every template's pool, in the order of their first use.
    static std::vector<Ref<ObjPool>> Pools();

    static Ref<SceneObject> Spawn(const Ref<SceneObject>& prefab);
    static Ref<SceneObject> Spawn(const Ref<SceneObject>& prefab, Vector3 position, Rotation rotation, PoseSpace space);
    static Ref<SceneObject> Spawn(const Ref<SceneObject>& prefab, Transform& parent, Vector3 position,
                                  Rotation rotation, PoseSpace space);
    static Ref<SceneObject> SpawnAndReset(const Ref<SceneObject>& prefab, bool resetScale);
    static Ref<SceneObject> SpawnAndReset(const Ref<SceneObject>& prefab, Transform& parent, bool resetScale);
    static bool Despawn(const Ref<SceneObject>& prefab, SceneObject& copy);

    /// The pool's size for a template first met in a spawn or despawn.
    static constexpr int DEFAULT_CAPACITY = 8;

private:
    static ObjPool& PoolOf(const Ref<SceneObject>& prefab) { return GetPool(prefab, 0, DEFAULT_CAPACITY); }
};

}  // namespace OrvixLogic
