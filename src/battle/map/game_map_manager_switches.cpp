/*
 * Moves the battle between maps for the world boss and the cycle challenge. The four start and end
 * calls look up a target map and build a payload, then hand both to `RunSwitch`, which loads the
 * new map at once, leaves the old scene showing and puts the rest on two timers. The first runs
 * `SwapMaps`, which drops the old map and shows the new scene; the second runs `FinishSwitch`,
 * which raises the closing event. Pending timer ids sit in `m_timerList`, those of swaps in
 * `m_swapTimerList` as well, and the callbacks take their own ids out.
 */
#include <algorithm>

#include <fmt/format.h>

#include "battle/economy/big_value_cache_manager.h"
#include "battle/game_manager.h"
#include "battle/map/game_map_manager.h"
#include "battle/map/map_switch_data.h"
#include "battle/map/path_simulation.h"
#include "combat/summons/summon_path_controller.h"
#include "config/records/map_data.h"
#include "config/role_data.h"
#include "framework/common_method_static.h"
#include "framework/logging/odebug.h"
#include "framework/timers/timer_manager.h"
#include "platform/assets/stores/asset_request.h"
#include "platform/scene/scene_object.h"

// The map manager's switches: into and out of the world boss's and the cycle challenge's maps, and the swap of the
// maps' scenes that a switch waits for.

namespace OrvixLogic {

void GameMapManager::StartChallengeWorldBoss(int mapId, int stage, Value maxHealth) {
    ODebug::Log(fmt::format("挑战世界Boss: 地图 = {}, Boss关卡 = {}, Boss血量 = {}", mapId, stage, maxHealth.Dump()));
    const Ref<MapData> newMap = FindMap(mapId, "the world boss");
    if (!newMap) return;
    const Ref<UWorldBossData> boss = Make<UWorldBossData>();
    boss->m_iNewMap = mapId;
    boss->m_iBossStage = stage;
    boss->m_maxHealth = maxHealth;
    RunSwitch(newMap, {EMapChangedType::InWorldBoss, boss, 1, 1, 0, CommonMethodStatic::s_openCloudTime_short});
}

void GameMapManager::EndChallengeWorldBoss() {
    ODebug::Log("挑战世界Boss结束");
    // The way back is the role's current map, read at this moment; nothing is carried over from
    // the start call. If the lookup finds no map, no switch begins and neither event is raised.
    const Ref<MapData> newMap = FindMap(m_manager->m_role->cur_map(), "the world boss's end");
    if (newMap)
        RunSwitch(newMap, {EMapChangedType::OutWorldBoss, nullptr, 1, 1, 0, CommonMethodStatic::s_openCloudTime_short});
}

void GameMapManager::StartCycleChallenge(int mapId, int buffId) {
    ODebug::Log(fmt::format("开始循环挑战: 地图 = {}, Buff = {}", mapId, buffId));
    const Ref<MapData> newMap = FindMap(mapId, "the cycle challenge");
    if (!newMap) return;
    const Ref<UCycleChallengeData> challenge = Make<UCycleChallengeData>();
    challenge->m_buffId = buffId;
    RunSwitch(newMap,
              {EMapChangedType::InCycleChallenge, challenge, 1, 1, 0, CommonMethodStatic::s_openCloudTime_short});
}

void GameMapManager::EndCycleChallenge() {
    ODebug::Log("结束循环挑战");
    const Ref<MapData> newMap = FindMap(m_manager->m_role->cur_map(), "the cycle challenge's end");
    if (newMap)
        RunSwitch(newMap,
                  {EMapChangedType::OutCycleChallenge, nullptr, 1, 1, 0, CommonMethodStatic::s_openCloudTime_short});
}

void GameMapManager::RunSwitch(const Ref<MapData>& newMap, const MapSwitch& mapSwitch) {
    // Read before `LoadMapInfo`: from that call on, `m_iCurrentMap` can't be relied on to name the
    // map being left.
    const int oldMap = m_iCurrentMap;
    const int newId = newMap->ID;
    LoadMapInfo(newMap, mapSwitch.changedType);
    // While the switch waits, the new scene stays hidden and the old one visible. When both ids
    // are the same there is a single scene object, which must not be hidden.
    if (oldMap != newId) {
        if (const Ref<SceneObject> shown = MapObject(newId); Exists(shown)) shown->SetActive(false);
        if (const Ref<SceneObject> left = MapObject(oldMap); Exists(left)) left->SetActive(true);
    }
    // The levels are set before the event is raised, so its handlers run with the new ones in
    // place.
    BigValueCacheManager::OnBuilderLevelChanged(mapSwitch.builderLevel, true);
    BigValueCacheManager::OnCurrentMapLevelChanged(mapSwitch.mapLevel, mapSwitch.cachedMaxLevel, true);
    OnMapChanging.Raise(mapSwitch.changedType, mapSwitch.payload);

    TimerManager& clock = TimerManager::Instance();
    // The callback carries both map ids by value, because the old one is kept nowhere else once
    // this method returns.
    const int swap = InnerTimerHelper::AddTimer(
        clock, CommonMethodStatic::s_closeCloudTime,
        TimerAction(this, [this, oldMap, newId](int id) { SwapMaps(oldMap, newId, id); }), this);
    m_timerList.push_back(swap);
    // Listed a second time so that `FinishPendingSwaps` can find the swaps without touching the
    // finish timers.
    m_swapTimerList.push_back(swap);
    // The delay counts from now and not from the swap: with a close time of 0.5 and an open time
    // of 0.3, the swap is due at 0.5 and this at 0.8. The lambda copies `mapSwitch`, since the
    // callers pass a temporary that is gone by then.
    const int finish =
        InnerTimerHelper::AddTimer(clock, CommonMethodStatic::s_closeCloudTime + mapSwitch.openTime,
                                   TimerAction(this, [this, mapSwitch](int id) { FinishSwitch(mapSwitch, id); }), this);
    m_timerList.push_back(finish);
}

void GameMapManager::SwapMaps(int oldMap, int newMap, int timerId) {
    std::erase(m_timerList, timerId);
    std::erase(m_swapTimerList, timerId);
    // A switch to the same map must not destroy the scene it is about to show. The `contains` test
    // is needed because `DropMap` looks the id up with `at`, which throws for an unknown one.
    if (oldMap != newMap && m_mapCacheMap.contains(oldMap)) DropMap(oldMap);
    if (const Ref<SceneObject> shown = MapObject(newMap); Exists(shown)) shown->SetActive(true);
    // Comes after the drop, when the old map's record no longer holds on to its assets.
    UnloadUnheldAssets();
}

void GameMapManager::FinishSwitch(const MapSwitch& mapSwitch, int timerId) {
    std::erase(m_timerList, timerId);
    OnMapChangeFinish.Raise(mapSwitch.changedType, mapSwitch.payload);
}

void GameMapManager::FinishPendingSwaps() {
    // Loops over a copy, because `SwapMaps` erases its id from `m_swapTimerList`, which would
    // invalidate the iterators of a loop over the list itself.
    for (const int swap : std::vector(m_swapTimerList)) {
        InnerTimerHelper::RemoveTimer(TimerManager::Instance(), swap, true);
    }
}

void GameMapManager::DropMap(int mapId) {
    // A `Ref` of its own, not a reference into the map: the record has to outlive its erasure from
    // `m_mapCacheMap` to be found in `m_mapCacheList` on the last line.
    const Ref<MapCache> map = m_mapCacheMap.at(mapId);
    // Clearing `m_monsterPathMap` below only gives up the map's references. A segment that
    // something else still holds lives on, so its cached places are emptied here first.
    for (const auto& [id, variants] : map->m_monsterPathMap) {
        for (const std::vector<Ref<PathSimulation>>& variant : variants) {
            for (const Ref<PathSimulation>& segment : variant) {
                segment->ClearCache();
            }
        }
    }
    if (map->m_SummonPathController) map->m_SummonPathController->ClearCache();
    map->m_towerLocationMap.clear();
    map->m_towerLockObjMap.clear();
    map->m_customLocationMap.clear();
    map->m_monsterPathMap.clear();
    if (Exists(map->m_mapObj)) map->m_mapObj->Destroy();
    m_mapCacheMap.erase(mapId);
    std::erase(m_mapCacheList, map);
}

}  // namespace OrvixLogic
