/*
 * Keeps one record per shown monster, keyed by its instance id, with a pooled root and the model
 * hung below it. Show fills the record on spawn, and Update makes the root follow the living
 * monster. A death sets a delay in the record, and the monster's destruction then either removes
 * the view at once or starts a timer for it. Both ways end in RemoveView, which undoes what Show
 * registered and returns the copies to the pool. A map change or the manager's end clears
 * everything through RemoveAll.
 */
#include "presentation/views/monster_view_manager.h"

#include <fmt/format.h>

#include "battle/game_manager.h"
#include "combat/monsters/monster_behavior.h"
#include "combat/monsters/monster_health.h"
#include "config/records/monster_data.h"
#include "config/role_data.h"
#include "effects/buffs/monster_buff_controller.h"
#include "framework/common_method_static.h"
#include "framework/timers/timer_manager.h"
#include "platform/animation/animator.h"
#include "platform/scene/scene_pool.h"
#include "presentation/animation/monster_animator.h"
#include "presentation/views/buff_view_manager.h"
#include "presentation/views/monster_root_pack.h"
#include "presentation/views/view_helpers.h"
#include "resources/orvix_resource_mgr.h"

namespace OrvixLogic {

void MonsterViewManager::Login_Sycn_Phase([[maybe_unused]] RoleData& role) {}

void MonsterViewManager::Login_Apply_Phase() {}

void MonsterViewManager::LoginEnd() {}

void MonsterViewManager::Logout() {}

void MonsterViewManager::OnGameSpeedChanged([[maybe_unused]] float speed) {}

void MonsterViewManager::Start() {}

void MonsterViewManager::Awake(GameManager& manager) {
    m_manager = &manager;
    m_buffViewManager = Share(manager.Get<BuffViewManager>());
    MonsterManager::OnSpawnMonster.Add({this, &MonsterViewManager::OnSpawnMonster});
    MonsterManager::OnMonsterDead.Add({this, &MonsterViewManager::OnMonsterDead});
    m_mapEvents = manager.FindManager<IMapEvents>().get();
    if (m_mapEvents) m_mapEvents->PreLoadMapEvent().Add({this, &MonsterViewManager::OnPreLoadMap});
    m_monsterRootPrefab =
        OrvixResourceMgr::Instance().LoadResource<SceneObject>(MONSTER_ROOT, ResourceCacheType::rctRefAdd);
    // Without this template monsters still get a record and their registrations, but no root and
    // no model.
    if (!m_monsterRootPrefab) ReportMissing(MONSTER_ROOT);
}

// The subscriptions go first, so no new view is made during the clearing. The buff view manager is
// let go last, because RemoveView still needs it.
void MonsterViewManager::OnDestroy() {
    MonsterManager::OnSpawnMonster.Remove({this, &MonsterViewManager::OnSpawnMonster});
    MonsterManager::OnMonsterDead.Remove({this, &MonsterViewManager::OnMonsterDead});
    if (m_mapEvents) m_mapEvents->PreLoadMapEvent().Remove({this, &MonsterViewManager::OnPreLoadMap});
    RemoveAll();
    m_buffViewManager = nullptr;
}

void MonsterViewManager::Update(float deltaTime, [[maybe_unused]] float gameSpeed) {
    // Every root is in the map by its object: with none, as in a battle without models, there is nothing to turn.
    if (m_objectToBehaviorMap.empty()) return;
    for (const auto& [id, store] : m_monsterDataStores) {
        const MonsterBehavior& monster = *store.m_monster;
        // A dead monster's root is left where it is, so the body stays in place while the removal
        // delay runs.
        if (!store.m_root || !monster.IsValid() || !monster.m_health ||
            monster.m_health->HealthStatus() != EHealthStatus::Alive)
            continue;
        Transform& root = *store.m_root;
        root.SetPosition(monster.position);
        const Vector3 angles = root.LocalEulerAngles();
        // The position is copied outright, but the heading moves by a fraction of the gap,
        // deltaTime * TURN_RATE, so the model turns gradually. The root's other two angles are
        // kept.
        const float heading = LerpAngle(angles.y, monster.eulerAngles().y, deltaTime * TURN_RATE);
        root.SetLocalEulerAngles({angles.x, heading, angles.z});
    }
}

void MonsterViewManager::OnSpawnMonster(MonsterBehavior& monster,
                                        [[maybe_unused]] MonsterManager::ESpawnMonsterType spawnType) {
    Show(monster);
}

void MonsterViewManager::Show(MonsterBehavior& monster) {
    UMonsterDataStore& store = m_monsterDataStores[monster.InstanceId()];
    store.m_monster = Share(&monster);
    if (m_monsterRootPrefab) {
        if (const Ref<SceneObject> root = ScenePool::Spawn(m_monsterRootPrefab, monster.position, monster.rotation)) {
            root->GetTransform().SetPosition(monster.position);
            store.m_root = Share(&root->GetTransform());
            // This reverse entry lets Item lead from a scene object back to its monster.
            m_objectToBehaviorMap[root->InstanceId()] = monster.InstanceId();
            ShowModel(store);
        }
    }
    monster.RegisterBeforeDestroyCallback({this, &MonsterViewManager::MonsterDestroyed});
    if (monster.m_animator) monster.m_animator->Register(*this);
    // The buff views register after the model is in place, since they change and hang things on
    // it.
    if (m_buffViewManager && monster.m_buffController) monster.m_buffController->Regist(m_buffViewManager.get());
}

// An early return leaves the remaining fields null, and the getters and animation setters cope
// with that. A missing anchor pack, for instance, still leaves a visible, animated model.
void MonsterViewManager::ShowModel(UMonsterDataStore& store) {
    const MonsterBehavior& monster = *store.m_monster;
    const Ref<MonsterData> row = monster.Data();
    if (!row) return ReportMissing(fmt::format("monster row {}", monster.m_id));
    const Ref<SceneObject> prefab = CommonMethodStatic::GetMonsterPrefab(row->m_sPrefab);
    if (!prefab) return ReportMissing(fmt::format("monster model \"{}\"", row->m_sPrefab));
    store.m_model = ScenePool::Spawn(prefab, store.m_root.get());
    if (!store.m_model) return;
    const bool enlarged = InWorldBoss() && row->m_iType == EMonsterType::Boss;
    // The scale is set for ordinary monsters too, because a pooled copy may have been enlarged in
    // an earlier use.
    store.m_model->GetTransform().SetLocalScale(Vector3::ONE * (enlarged ? WORLD_BOSS_SCALE : 1));
    store.m_animator = store.m_model->FindComponentBelow<Animator>(Inactive::Include);
    store.m_monsterRootPack = store.m_model->FindComponent<MonsterRootPack>();
    if (!store.m_monsterRootPack)
        return ReportMissing(fmt::format("anchor pack on monster model \"{}\"", row->m_sPrefab));
    store.m_hitPoint = store.m_monsterRootPack->m_hitPoint;
    store.m_healthPoint = store.m_monsterRootPack->m_healthPoint;
}

void MonsterViewManager::OnMonsterDead(MonsterBehavior& monster, [[maybe_unused]] const Ref<UnitEntity>& murder,
                                       [[maybe_unused]] Value coin) {
    const auto store = m_monsterDataStores.find(monster.InstanceId());
    if (store == m_monsterDataStores.end()) return;
    if (monster.m_animator) monster.m_animator->TrySetAnimation(MonsterAnim::Dead);
    // Nothing is removed yet: MonsterDestroyed reads this delay later. A monster that goes without
    // dying keeps a zero there and loses its view at once.
    store->second.m_iDelayDestroyedTime = DEAD_VIEW_MILLISECONDS;
}

void MonsterViewManager::MonsterDestroyed(UnitEntity& unit) {
    const auto store = m_monsterDataStores.find(unit.InstanceId());
    if (store == m_monsterDataStores.end()) return;
    if (store->second.m_iDelayDestroyedTime == 0) {
        RemoveView(unit.InstanceId());
        return;
    }
    // The record keeps its reference to the monster meanwhile, so RemoveView can still reach the
    // buff controller and animator when the time is up.
    const int timer = InnerTimerHelper::AddTimer(TimerManager::Instance(), store->second.m_iDelayDestroyedTime,
                                                 {this, &MonsterViewManager::RemoveAfterDelay}, this);
    // The callback receives just the timer's id, so the monster is looked up by it.
    m_destroyDelayList[timer] = unit.InstanceId();
}

void MonsterViewManager::RemoveAfterDelay(int timer) {
    const auto pending = m_destroyDelayList.find(timer);
    if (pending == m_destroyDelayList.end()) return;
    const ObjectId monster = pending->second;
    // The entry goes before the view does, which tells RemoveAll that this timer's work was done.
    m_destroyDelayList.erase(pending);
    RemoveView(monster);
}

void MonsterViewManager::RemoveView(ObjectId monster, bool clearBuffs) {
    const auto found = m_monsterDataStores.find(monster);
    if (found == m_monsterDataStores.end()) return;
    // The copy holds its own references, so the monster, root and model stay usable whatever the
    // calls below do to the map.
    const UMonsterDataStore store = found->second;
    MonsterBehavior& unit = *store.m_monster;
    if (clearBuffs && unit.m_buffController) unit.m_buffController->ClearAllBuff(true);
    if (m_buffViewManager) {
        // Buff views are taken off before the model is despawned, so that the pooled copy does not
        // carry them to its next monster.
        m_buffViewManager->RemoveAllUBuffViewItem(unit);
        if (unit.m_buffController) unit.m_buffController->Deregist(m_buffViewManager.get());
    }
    if (unit.m_animator) unit.m_animator->Deregist(*this);
    if (store.m_root) m_objectToBehaviorMap.erase(store.m_root->Owner().InstanceId());
    // The model hangs below the root and goes back first, leaving the root bare for its next use.
    if (store.m_model) ScenePool::Despawn(*store.m_model);
    if (store.m_root) ScenePool::Despawn(store.m_root->Owner());
    m_monsterDataStores.erase(monster);
}

void MonsterViewManager::OnPreLoadMap([[maybe_unused]] EMapChangedType mapChangedType, [[maybe_unused]] int mapId) {
    RemoveAll();
}

void MonsterViewManager::RemoveAll() {
    while (!m_destroyDelayList.empty()) {
        const int timer = m_destroyDelayList.begin()->first;
        // Passing true runs the pending callback now, so RemoveAfterDelay erases the entry and
        // removes the view. Either that or the lines below shorten the list, so the loop ends.
        InnerTimerHelper::RemoveTimer(TimerManager::Instance(), timer, true);
        // A timer that was no longer pending ran nothing: its view goes here.
        const auto left = m_destroyDelayList.find(timer);
        if (left == m_destroyDelayList.end()) continue;
        const ObjectId monster = left->second;
        m_destroyDelayList.erase(left);
        RemoveView(monster);
    }
    // Monsters that still live, at a logout: their copies go back, and their buffs stay theirs.
    while (!m_monsterDataStores.empty()) {
        RemoveView(m_monsterDataStores.begin()->first, false);
    }
    m_objectToBehaviorMap.clear();
}

// The pointer leads into the map, so it must not be kept past a RemoveView of that monster.
const MonsterViewManager::UMonsterDataStore* MonsterViewManager::Find(const UnitEntity& unit) const {
    const auto found = m_monsterDataStores.find(unit.InstanceId());
    return found == m_monsterDataStores.end() ? nullptr : &found->second;
}

// Two lookups lead from the root's object to the monster's id and on to its record. Just the root
// itself matches; a child of the model gives null.
Ref<MonsterBehavior> MonsterViewManager::Item(const Transform& root) const {
    const auto found = m_objectToBehaviorMap.find(root.Owner().InstanceId());
    if (found == m_objectToBehaviorMap.end()) return nullptr;
    const auto store = m_monsterDataStores.find(found->second);
    return store == m_monsterDataStores.end() ? nullptr : store->second.m_monster;
}

// Null means either that the monster has no record or that its record has no root.
Ref<Transform> MonsterViewManager::Item(const MonsterBehavior& monster) const {
    const UMonsterDataStore* store = Find(monster);
    return store ? store->m_root : nullptr;
}

Ref<SceneObject> MonsterViewManager::GetModel(const MonsterBehavior& monster) const {
    const UMonsterDataStore* store = Find(monster);
    return store ? store->m_model : nullptr;
}

Ref<MonsterRootPack> MonsterViewManager::GetPack(const MonsterBehavior& monster) const {
    const UMonsterDataStore* store = Find(monster);
    return store ? store->m_monsterRootPack : nullptr;
}

// A swapped model's hit point comes before the model's own, and the monster's position stands in
// when neither is set. A unit without a record gives zero, which callers cannot tell from a real
// point at the origin.
Vector3 MonsterViewManager::GetHitPointPosition(UnitEntity& unit) {
    const UMonsterDataStore* store = Find(unit);
    if (!store) return Vector3::ZERO;
    if (store->m_otherHitPoint) return store->m_otherHitPoint->Position();
    return store->m_hitPoint ? store->m_hitPoint->Position() : unit.position;
}

Vector3 MonsterViewManager::GetHealthPointPosition(UnitEntity& unit) {
    const UMonsterDataStore* store = Find(unit);
    if (!store) return Vector3::ZERO;
    return store->m_healthPoint ? store->m_healthPoint->Position() : unit.position;
}

// A null point brings the model's own hit point back into use.
void MonsterViewManager::SetHitPoint(MonsterBehavior& monster, const Ref<Transform>& point) {
    const auto store = m_monsterDataStores.find(monster.InstanceId());
    if (store != m_monsterDataStores.end()) store->second.m_otherHitPoint = point;
}

bool MonsterViewManager::IsShown(const MonsterBehavior& monster) const {
    // A record is enough, even if its root or model could not be made.
    return Find(monster) != nullptr;
}

void MonsterViewManager::SetAnimationTrigger(UnitEntity& unit, const std::string& triggerName) {
    const UMonsterDataStore* store = Find(unit);
    if (store && store->m_animator) store->m_animator->SetTrigger(triggerName);
}

void MonsterViewManager::SetAnimationFloat(UnitEntity& unit, const std::string& floatName, float value) {
    const UMonsterDataStore* store = Find(unit);
    if (store && store->m_animator) store->m_animator->SetFloat(floatName, value);
}

bool MonsterViewManager::InWorldBoss() const {
    const Ref<RoleData> role = m_manager ? m_manager->m_role : nullptr;
    // The role's in_world_boss is itself something to call and may be unset, so it is tested
    // before the call; without it the answer is false.
    return role && role->in_world_boss && role->in_world_boss();
}

}  // namespace OrvixLogic
