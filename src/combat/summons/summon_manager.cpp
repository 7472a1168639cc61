/*
 * Creates summons and tracks the live ones. Every spawn goes through Enlist, which lists the
 * summon, hooks its destruction and announces it, and the hook later removes the entry. A map load
 * empties the list at once.
 */
#include "combat/summons/summon_manager.h"

#include <algorithm>

#include "battle/game_manager.h"

namespace OrvixLogic {

Ref<UnitEntity> SummonManager::SpawnSummon(int summonId, const Ref<UnitEntity>& owner, Vector3 position,
                                           Rotation rotation) {
    return Spawn<SummonBehavior>(summonId, owner, position, rotation);
}

void SummonManager::Enlist(const Ref<SummonBehavior>& summon) {
    m_summonBehaviors.push_back(summon);
    // Must precede the announcement: a listener may destroy the summon right there, and the hook
    // then takes it off the list.
    summon->RegisterBeforeDestroyCallback({this, &SummonManager::OnSummonDestroy});
    NotifyBackward(&ISummonManagerCallback::OnSpawnSummon, *summon);
}

void SummonManager::OnSummonDestroy(UnitEntity& entity) {
    const auto found = std::find_if(m_summonBehaviors.begin(), m_summonBehaviors.end(),
                                    [&entity](const Ref<SummonBehavior>& summon) { return summon.get() == &entity; });
    // Nothing is found when a map load has already emptied the list.
    if (found != m_summonBehaviors.end()) m_summonBehaviors.erase(found);
}

void SummonManager::OnPreLoadMap([[maybe_unused]] EMapChangedType mapChangedType, [[maybe_unused]] int mapId) {
    m_summonBehaviors.clear();
}

void SummonManager::Login_Sycn_Phase([[maybe_unused]] RoleData& role) {}

void SummonManager::Login_Apply_Phase() {}

void SummonManager::LoginEnd() {}

void SummonManager::Logout() {}

void SummonManager::OnGameSpeedChanged([[maybe_unused]] float speed) {}

void SummonManager::Awake(GameManager& manager) {
    m_manager = &manager;
    m_mapEvents = manager.FindManager<IMapEvents>().get();
    if (m_mapEvents) m_mapEvents->PreLoadMapEvent().Add({this, &SummonManager::OnPreLoadMap});
}

void SummonManager::Start() {}

void SummonManager::OnDestroy() {
    // The same object and method as in Awake identify the subscription, and it has to go while the
    // pointer is still set.
    if (m_mapEvents) m_mapEvents->PreLoadMapEvent().Remove({this, &SummonManager::OnPreLoadMap});
    m_mapEvents = nullptr;
}

}  // namespace OrvixLogic
