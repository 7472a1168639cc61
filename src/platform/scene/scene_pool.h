#pragma once

#include <cstdint>
#include <vector>

#include "platform/scene/scene_object.h"

/// Where a spawn's position and rotation hold.
enum class PoseSpace : std::int32_t { World = 0, Local = 1 };

/// A component whose state outlasts its object's switch-off, which a pool asks to start afresh when it hands the
/// object's copy out again, so that a reused copy begins as a new one would.
class IPooledComponent {
public:
    virtual ~IPooledComponent() = default;

    /// Before the reused copy is placed and switched on; never for a new copy.
    virtual void OnReuse() = 0;
};

/// Copies of one template kept for reuse. A spawn takes a kept copy, or makes one when none is left, places it and
/// switches it on; a despawn switches it off and keeps it, without a parent, until the next spawn. Kept copies that a
/// scene took along when it went are passed over.
///
/// A copy knows the pool it came from, and each spawn gives it a new ticket, so that a late despawn of an earlier
/// spawn (a timer that outlived its view) cannot take away the copy's next user's. Despawning a copy first gives back
/// the pooled copies that hang below it, each to its own pool, so that a timed effect under a view root does not go
/// into the root's pool with it.
///
/// A reused copy starts as a new one would: the tweens bound to anything in it are killed, and its
/// `IPooledComponent`s start afresh (animators at their first states; particle systems lose their particles when they
/// are switched off).
class TemplatePool : public Object {
public:
    explicit TemplatePool(Ref<SceneObject> prefab) : m_prefab(std::move(prefab)) {}

    const Ref<SceneObject>& Prefab() const { return m_prefab; }

    /// Makes copies until `count` are kept.
    void Prefill(int count);

    /// Below `parent`, or a root of the current scene; the pose is in the world or in the parent's space. The scale
    /// is the template's for a new copy and the last one for a kept copy. Null, with an error line, once the template
    /// is destroyed.
    Ref<SceneObject> Spawn(Transform* parent, Vector3 position, Rotation rotation, PoseSpace space);
    /// Below `parent` at its origin with no rotation, keeping the scale.
    Ref<SceneObject> Spawn(Transform* parent = nullptr);

    /// False, with nothing done, for a copy that is not out of this pool: given back already, or another's.
    bool Despawn(SceneObject& copy);
    /// Only while the copy is out from the spawn that gave `ticket`.
    bool Despawn(SceneObject& copy, std::uint64_t ticket);

    /// How many copies wait to be spawned.
    int KeptCount() const { return static_cast<int>(m_kept.size()); }
    /// How many copies it made in all.
    int MadeCount() const { return m_made; }
    /// How many copies are out and have not come back, also those destroyed meanwhile.
    int OutCount() const { return m_out; }

    /// The pool that a copy came from, while it is out of it; null for anything else.
    static Ref<TemplatePool> PoolOf(const SceneObject& copy);
    /// The ticket of a copy's current spawn; 0 while it is not out of a pool.
    static std::uint64_t TicketOf(const SceneObject& copy);

private:
    Ref<SceneObject> TakeOrMake(Transform* parent);
    Ref<SceneObject> MakeCopy(Transform* parent);
    void Keep(SceneObject& copy);
    static void Reuse(SceneObject& copy);

    Ref<SceneObject> m_prefab;
    std::vector<Ref<SceneObject>> m_kept;  ///< Used from the back.
    int m_made = 0;
    int m_out = 0;
};

/// The scene's pool of template copies: one `TemplatePool` for each template, made on first use, and despawns that
/// wait some seconds of the scaled frame clock. The views of monsters, towers and effects take their copies here.
class ScenePool {
public:
    static TemplatePool& PoolFor(const Ref<SceneObject>& prefab);
    /// Every template's pool, in the order of their first use.
    static std::vector<Ref<TemplatePool>> Pools();

    static Ref<SceneObject> Spawn(const Ref<SceneObject>& prefab, Vector3 position, Rotation rotation,
                                  Transform* parent = nullptr) {
        return PoolFor(prefab).Spawn(parent, position, rotation, PoseSpace::World);
    }
    static Ref<SceneObject> Spawn(const Ref<SceneObject>& prefab, Transform* parent = nullptr) {
        return PoolFor(prefab).Spawn(parent);
    }

    /// Gives a copy back to the pool it came from, which may be any `TemplatePool`. False for anything else.
    static bool Despawn(SceneObject& copy);
    /// After `seconds` of the scaled frame clock, unless it has been given back meanwhile. False, with nothing done,
    /// for what is not out of a pool.
    static bool Despawn(SceneObject& copy, float seconds);

    /// Despawns whose time has come: the animation phase of every frame calls this.
    static void DespawnDue();
};
