#include "presentation/views/monster_view_manager.h"

#include "battle/game_manager.h"
#include "combat/monsters/monster_behavior.h"
#include "effects/buffs/monster_buff_controller.h"
#include "framework/timers/timer_manager.h"

namespace OrvixLogic {

void MonsterViewManager::Login_Sycn_Phase([[maybe_unused]] RoleData& role) {}

void MonsterViewManager::Login_Apply_Phase() {}

void MonsterViewManager::LoginEnd() {}

void MonsterViewManager::Logout() {}

void MonsterViewManager::OnGameSpeedChanged([[maybe_unused]] float speed) {}

void MonsterViewManager::Start() {}

void MonsterViewManager::Update([[maybe_unused]] float deltaTime, [[maybe_unused]] float gameSpeed) {}

void MonsterViewManager::Awake(GameManager& manager) {
    MonsterManager::OnSpawnMonster.Add({this, &MonsterViewManager::OnSpawnMonster});
    MonsterManager::OnMonsterDead.Add({this, &MonsterViewManager::OnMonsterDead});
    m_mapEvents = manager.FindManager<IMapEvents>().get();
    if (m_mapEvents) m_mapEvents->PreLoadMapEvent().Add({this, &MonsterViewManager::OnPreLoadMap});
}

void MonsterViewManager::OnDestroy() {
    MonsterManager::OnSpawnMonster.Remove({this, &MonsterViewManager::OnSpawnMonster});
    MonsterManager::OnMonsterDead.Remove({this, &MonsterViewManager::OnMonsterDead});
    if (m_mapEvents) m_mapEvents->PreLoadMapEvent().Remove({this, &MonsterViewManager::OnPreLoadMap});
    RemoveAll();
}

void MonsterViewManager::OnSpawnMonster(MonsterBehavior& monster,
                                        [[maybe_unused]] MonsterManager::ESpawnMonsterType spawnType) {
    UMonsterDataStore& store = m_monsterDataStores[monster.InstanceId()];
    store.m_monster = Share(&monster);
    monster.RegisterBeforeDestroyCallback({this, &MonsterViewManager::MonsterDestroyed});
}

void MonsterViewManager::OnMonsterDead(MonsterBehavior& monster, [[maybe_unused]] const Ref<UnitEntity>& murder,
                                       [[maybe_unused]] Value coin) {
    const auto store = m_monsterDataStores.find(monster.InstanceId());
    if (store != m_monsterDataStores.end()) store->second.m_iDelayDestroyedTime = DEAD_VIEW_MILLISECONDS;
}

void MonsterViewManager::MonsterDestroyed(UnitEntity& unit) {
    const auto store = m_monsterDataStores.find(unit.InstanceId());
    if (store == m_monsterDataStores.end()) return;
    if (store->second.m_iDelayDestroyedTime == 0) {
        RemoveView(unit.InstanceId());
        return;
    }
    const int timer = InnerTimerHelper::AddTimer(TimerManager::Instance(), store->second.m_iDelayDestroyedTime,
                                                 {this, &MonsterViewManager::RemoveAfterDelay}, this);
    m_destroyDelayList[timer] = unit.InstanceId();
}

void MonsterViewManager::RemoveAfterDelay(int timer) {
    const auto pending = m_destroyDelayList.find(timer);
    if (pending == m_destroyDelayList.end()) return;
    const ObjectId monster = pending->second;
    m_destroyDelayList.erase(pending);
    RemoveView(monster);
}

void MonsterViewManager::RemoveView(ObjectId monster) {
    const auto store = m_monsterDataStores.find(monster);
    if (store == m_monsterDataStores.end()) return;
    const Ref<MonsterBehavior> unit = store->second.m_monster;
    m_monsterDataStores.erase(store);
    if (unit && unit->m_buffController) unit->m_buffController->ClearAllBuff(true);
}

void MonsterViewManager::OnPreLoadMap([[maybe_unused]] EMapChangedType mapChangedType, [[maybe_unused]] int mapId) {
    RemoveAll();
}

void MonsterViewManager::RemoveAll() {
    while (!m_destroyDelayList.empty()) {
        const int timer = m_destroyDelayList.begin()->first;
        InnerTimerHelper::RemoveTimer(TimerManager::Instance(), timer, true);
        m_destroyDelayList.erase(timer);  // Should the timer have gone already.
    }
    m_monsterDataStores.clear();
}

Vector3 MonsterViewManager::GetHitPointPosition(UnitEntity& unit) {
    const auto store = m_monsterDataStores.find(unit.InstanceId());
    if (store == m_monsterDataStores.end()) return Vector3::ZERO;
    const UMonsterDataStore& view = store->second;
    if (view.m_otherHitPoint) return *view.m_otherHitPoint;
    return unit.position + unit.rotation * view.m_hitPoint;
}

void MonsterViewManager::SetHitPoint(MonsterBehavior& monster, std::optional<Vector3> point) {
    const auto store = m_monsterDataStores.find(monster.InstanceId());
    if (store != m_monsterDataStores.end()) store->second.m_otherHitPoint = point;
}

bool MonsterViewManager::IsShown(const MonsterBehavior& monster) const {
    return m_monsterDataStores.contains(monster.InstanceId());
}

}  // namespace OrvixLogic
