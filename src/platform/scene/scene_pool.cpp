/*
 * Hands out copies of template objects and takes them back for reuse. Each copy carries a
 * `PoolMembership`, whose ticket is nonzero exactly while the copy is out, and this decides
 * whether a despawn is accepted. A spawn takes or makes a copy that is switched off, poses it,
 * gives it a ticket and switches it on; a despawn clears the ticket and puts it back on the list.
 * `ScenePool` finds the pool by template and queues the timed despawns, which a frame hook works
 * off.
 */
#include "platform/scene/scene_pool.h"

#include <map>

#include "platform/animation/tween.h"
#include "platform/core/log_sink.h"
#include "platform/core/ordered_map.h"
#include "platform/core/process_state.h"
#include "platform/frame/frame_clock.h"
#include "platform/frame/frame_loop.h"
#include "platform/scene/scene_component.h"

namespace {

/// Marks a copy that a pool made: which pool, and whether and under which ticket it is out.
class PoolMembership : public SceneComponent {
public:
    // Weak, because the pool holds its kept copies strongly, and a strong link back would keep
    // both alive.
    Weak<TemplatePool> pool;
    std::uint64_t ticket = 0;  ///< 0 while kept.
};

// Shared by all pools, so that a ticket names one spawn of one copy. It is raised before use, so
// the first is 1 and 0 stays free for kept copies.
std::uint64_t lastTicket = 0;

struct DueDespawn {
    Weak<SceneObject> copy;
    std::uint64_t ticket;
};

OrderedMap<ObjectId, Ref<TemplatePool>> pools;  ///< By the template's `InstanceId`.
std::multimap<double, DueDespawn> due;          ///< By the scaled time at which each is due.

const FrameHook despawnDue(FramePhase::Animation, &ScenePool::DespawnDue);
const ResetHook forgetPools(ResetStage::Scenes, [] {
    pools.clear();
    due.clear();
});

Ref<PoolMembership> MembershipOf(const SceneObject& copy) {
    return copy.FindComponent<PoolMembership>();
}

}  // namespace

void TemplatePool::Prefill(int count) {
    // `MakeCopy` does not list the copy; only `Keep` raises the count. Without the return on null,
    // a destroyed template would make this loop endless.
    while (KeptCount() < count) {
        const Ref<SceneObject> copy = MakeCopy(nullptr);
        if (!copy) return;
        Keep(*copy);
    }
}

Ref<SceneObject> TemplatePool::Spawn(Transform* parent, Vector3 position, Rotation rotation, PoseSpace space) {
    Ref<SceneObject> copy = TakeOrMake(parent);
    if (!copy) return nullptr;
    Transform& transform = copy->GetTransform();
    if (space == PoseSpace::World) {
        transform.SetPosition(position);
        transform.SetRotation(rotation);
    } else {
        transform.SetLocalPosition(position);
        transform.SetLocalRotation(rotation);
    }
    // Given before the switch-on, so that code run by it already sees the copy as out. After
    // ticket 6 the copy gets 7, and a timer still holding 4 from an earlier spawn no longer
    // matches.
    MembershipOf(*copy)->ticket = ++lastTicket;
    ++m_out;
    copy->SetActive(true);
    return copy;
}

Ref<SceneObject> TemplatePool::Spawn(Transform* parent) {
    return Spawn(parent, Vector3::ZERO, Rotation::IDENTITY, PoseSpace::Local);
}

bool TemplatePool::Despawn(SceneObject& copy) {
    const Ref<PoolMembership> membership = MembershipOf(copy);
    if (!membership || membership->ticket == 0 || membership->pool.lock().get() != this) return false;
    // The pooled copies below it go back first, each where it came from.
    for (const Ref<PoolMembership>& below : copy.FindComponentsBelow<PoolMembership>(Inactive::Include)) {
        if (below == membership || below->ticket == 0) continue;
        if (const Ref<TemplatePool> pool = below->pool.lock()) pool->Despawn(below->Owner());
    }
    // Cleared before `Keep`, so that a second despawn from within the switch-off is refused and
    // the copy is not listed twice.
    membership->ticket = 0;
    --m_out;
    Keep(copy);
    return true;
}

bool TemplatePool::Despawn(SceneObject& copy, std::uint64_t ticket) {
    return ticket != 0 && TicketOf(copy) == ticket && Despawn(copy);
}

Ref<TemplatePool> TemplatePool::PoolOf(const SceneObject& copy) {
    const Ref<PoolMembership> membership = MembershipOf(copy);
    return membership && membership->ticket != 0 ? membership->pool.lock() : nullptr;
}

std::uint64_t TemplatePool::TicketOf(const SceneObject& copy) {
    const Ref<PoolMembership> membership = MembershipOf(copy);
    return membership ? membership->ticket : 0;
}

Ref<SceneObject> TemplatePool::TakeOrMake(Transform* parent) {
    while (!m_kept.empty()) {
        Ref<SceneObject> copy = std::move(m_kept.back());
        m_kept.pop_back();
        // A destroyed copy is dropped from the list here, and the next one is tried.
        if (!Exists(copy)) continue;
        Reuse(*copy);
        copy->GetTransform().SetParent(parent, KeepPose::Local);
        return copy;
    }
    return MakeCopy(parent);
}

Ref<SceneObject> TemplatePool::MakeCopy(Transform* parent) {
    if (!Exists(m_prefab)) {
        LogSink::Error("A pool's template is gone: '" + m_prefab->Name() + "'");
        return nullptr;
    }
    const Ref<SceneObject> copy = m_prefab->Instantiate(parent);
    // Switched off like a kept copy, so that `Spawn` can pose either kind before it switches it
    // on.
    copy->SetActive(false);
    copy->AddComponent<PoolMembership>()->pool = Share(this);
    ++m_made;
    return copy;
}

void TemplatePool::Keep(SceneObject& copy) {
    copy.SetActive(false);
    // Without a parent, the copy survives the destruction of the one it hung below. Keeping the
    // local pose saves its scale: a copy of scale 1 below a parent of scale 2 stays at 1, where
    // `KeepPose::World` would leave 2.
    copy.GetTransform().SetParent(nullptr, KeepPose::Local);
    m_kept.push_back(Share(&copy));
}

void TemplatePool::Reuse(SceneObject& copy) {
    Tween::KillBoundTo(copy);
    for (const Ref<IPooledComponent>& component : copy.FindComponentsBelow<IPooledComponent>(Inactive::Include)) {
        component->OnReuse();
    }
}

TemplatePool& ScenePool::PoolFor(const Ref<SceneObject>& prefab) {
    // The lookup inserts an empty entry for a new template, which the next line fills. The
    // returned reference holds until the reset clears the map.
    Ref<TemplatePool>& pool = pools[prefab->InstanceId()];
    if (!pool) pool = Make<TemplatePool>(prefab);
    return *pool;
}

std::vector<Ref<TemplatePool>> ScenePool::Pools() {
    std::vector<Ref<TemplatePool>> all;
    all.reserve(pools.size());
    for (const auto& [id, pool] : pools) {
        all.push_back(pool);
    }
    return all;
}

bool ScenePool::Despawn(SceneObject& copy) {
    const Ref<TemplatePool> pool = TemplatePool::PoolOf(copy);
    return pool && pool->Despawn(copy);
}

bool ScenePool::Despawn(SceneObject& copy, float seconds) {
    const std::uint64_t ticket = TemplatePool::TicketOf(copy);
    if (ticket == 0) return false;
    // A negative delay counts as 0. At time 10, a delay of 2.5 is filed under 12.5, with the
    // ticket of the present spawn, so a respawn before then makes the entry void.
    due.emplace(FrameClock::ExactTime() + (seconds > 0 ? seconds : 0), DueDespawn{Share(&copy), ticket});
    return true;
}

void ScenePool::DespawnDue() {
    while (!due.empty() && due.begin()->first <= FrameClock::ExactTime()) {
        // The entry leaves the queue before the despawn runs, so it is not tried twice, and code
        // called by the despawn may queue more. The loop looks at the front afresh each time.
        const DueDespawn despawn = due.extract(due.begin()).mapped();
        const Ref<SceneObject> copy = despawn.copy.lock();
        if (!copy) continue;
        FrameLoop::Guard([&] {
            if (const Ref<TemplatePool> pool = TemplatePool::PoolOf(*copy)) pool->Despawn(*copy, despawn.ticket);
        });
    }
}
