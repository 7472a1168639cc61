/*
 * Keeps track of which map is current, answers lookups about it, and handles the server's map load
 * and rebirth messages. `Awake` must run first: it fetches the managers the other methods use,
 * registers the messages and builds the bench. A login or a load message goes through
 * `ntfCurrentMapLoad` to `LoadMapInfo`, which builds the map or takes it from the cache, makes it
 * current and shows it alone. A rebirth starts in `Challenge`, waits for the server, and continues
 * in `respReborn`, which hands the new map to `RunSwitch`. Lookups read the cache entry of
 * `m_iCurrentMap`.
 */
#include "battle/map/game_map_manager.h"

#include <algorithm>
#include <climits>
#include <stdexcept>

#include <fmt/format.h>

#include "battle/economy/big_value_cache_manager.h"
#include "battle/economy/resource_manager.h"
#include "battle/game_manager.h"
#include "battle/map/map_partners.h"
#include "battle/map/map_switch_data.h"
#include "battle/map/path_simulation.h"
#include "battle/saves/game_save_manager.h"
#include "combat/summons/summon_path_controller.h"
#include "config/indexer_static.h"
#include "config/records/map_data.h"
#include "config/role_data.h"
#include "framework/common_method_static.h"
#include "framework/logging/odebug.h"
#include "framework/timers/timer_manager.h"
#include "platform/physics/physics.h"
#include "platform/render/scene_camera.h"
#include "platform/render/scene_light.h"
#include "platform/scene/scene_object.h"
#include "presentation/ui_manager.h"
#include "presentation/views/map_view_controller.h"
#include "presentation/views/skill_view_manager.h"
#include "server_client/event.h"

namespace OrvixLogic {

namespace {

constexpr char MAP_ROOT[] = "resources/@prefab/MapRoot.prefab";
constexpr char CURRENT_MAP_EVENT[] = "ntfCurrentMapLoad";
constexpr char REBORN_EVENT[] = "respReborn";
constexpr int FOG_ON = 1;

/// The server's unsigned numbers, kept within an int.
int Signed(std::uint32_t value) {
    // The cast comes after the clamp, so 4294967295 becomes 2147483647 instead of a negative
    // number.
    return static_cast<int>(std::min<std::uint32_t>(value, INT_MAX));
}

// Negative input becomes 0; a plain cast would turn -1 into 4294967295.
std::uint32_t Unsigned(int value) {
    return static_cast<std::uint32_t>(std::max(value, 0));
}

}  // namespace

GameMapManager::MapCache::MapCache(const Ref<SceneObject>& mapObj) : m_mapObj(mapObj) {}

double GameMapManager::MapTime() const {
    return CommonMethodStatic::Now().SecondsSince(m_mapStartTime);
}

int GameMapManager::ChallengeLevel() const {
    const Ref<MapData> row = IndexerStatic::GetMapInfo(m_iCurrentMap);
    return row ? row->m_iChallengeLevel : 0;
}

// Compares the highest level reached on the current map with the level its row asks for. Without a
// stage manager the level reached counts as 0, so a map that asks for level 1 or more stays
// closed.
bool GameMapManager::CanChallenge() const {
    if (!m_currentMapData) return false;
    return (m_phaseManager ? m_phaseManager->CurrentMapMaxLevel() : 0) >= ChallengeLevel();
}

bool GameMapManager::CanChallengeByMap(int mapId) const {
    const Ref<MapData> row = FindMap(mapId, "a challenge");
    if (!row) return false;
    // A prerequisite id of 0 or below means that the map has none, so the level is not looked at.
    if (row->m_iNeedMapId <= 0) return true;
    return (m_phaseManager ? m_phaseManager->GetMaxLevelByMap(row->m_iNeedMapId) : 0) >= row->m_iNeedLevel;
}

bool GameMapManager::Challenge(int mapId) {
    // The checks run from left to right and stop at the first refusal, so an unknown `mapId` is
    // logged only when the player is outside a challenge and the current map's own condition is
    // met.
    if (InChallenge() || !CanChallenge() || !CanChallengeByMap(mapId)) return false;
    // The mask stays up while the request is under way; `respReborn` takes it down, whatever the
    // answer.
    UIManager::ShowBreakMask(UIManager::NetworkOpStatic::Reborn);
    const int level = m_phaseManager ? m_phaseManager->CurrentMapLevel() : 0;
    m_manager->m_role->reqReborn(Unsigned(mapId), Unsigned(level));
    return true;
}

Vector3 GameMapManager::GetFactoryLocation(int id) const {
    const auto found = m_factoryLocationMap.find(id);
    return found == m_factoryLocationMap.end() ? Vector3::ZERO : found->second;
}

Ref<SceneObject> GameMapManager::GetFactoryLockObj(int id) const {
    const auto found = m_factoryLockObjMap.find(id);
    return found == m_factoryLockObjMap.end() ? nullptr : found->second;
}

Ref<SceneObject> GameMapManager::GetFactoryLockObj_Unlock(int id) const {
    const auto found = m_factoryUnLockObjMap.find(id);
    return found == m_factoryUnLockObjMap.end() ? nullptr : found->second;
}

Vector3 GameMapManager::GetStageLocation(int id) const {
    const MapCache& map = CurrentCache();
    const auto found = map.m_towerLocationMap.find(id);
    return found == map.m_towerLocationMap.end() ? Vector3::ZERO : found->second;
}

Ref<SceneObject> GameMapManager::GetStageLockObj(int id) const {
    const MapCache& map = CurrentCache();
    const auto found = map.m_towerLockObjMap.find(id);
    return found == map.m_towerLockObjMap.end() ? nullptr : found->second;
}

Vector3 GameMapManager::GetCustomLocation(std::string_view name) const {
    const MapCache& map = CurrentCache();
    const auto found = map.m_customLocationMap.find(name);
    return found == map.m_customLocationMap.end() ? Vector3::ZERO : found->second;
}

std::vector<Ref<PathSimulation>> GameMapManager::GetMonsterPath(int id, int index) const {
    const MapCache& map = CurrentCache();
    const auto found = map.m_monsterPathMap.find(id);
    if (found == map.m_monsterPathMap.end() || found->second.empty()) return {};
    const int count = static_cast<int>(found->second.size());
    // Adding `count` before the second modulo brings a negative index into range. With 3 variants,
    // index 4 gives 1, and index -1 gives (-1 + 3) % 3 = 2, the last variant.
    return found->second[static_cast<std::size_t>((index % count + count) % count)];
}

Ref<PathSimulation> GameMapManager::GetSummonPath() const {
    return CurrentCache().m_summonPath;
}

Ref<SummonPathController> GameMapManager::GetSummonPathController() const {
    return CurrentCache().m_SummonPathController;
}

bool GameMapManager::GetSummonPathStart(Vector3& point) const {
    const Ref<PathSimulation> path = CurrentCache().m_summonPath;
    if (!path) return false;
    point = path->PathWps().front();
    return true;
}

bool GameMapManager::IsPetGround(Vector3 point) const {
    // The ray starts 100 above the point and is 200 long, so it covers heights from 100 above to
    // 100 below. Both casts use the same ray and differ only in the layers they test.
    const Ray down = {point + Vector3::UP * PET_RAY_HEIGHT, Vector3::DOWN};
    return Physics::Raycast(down, 2 * PET_RAY_HEIGHT, PET_GROUND_LAYERS) &&
           Physics::Raycast(down, 2 * PET_RAY_HEIGHT, GROUND_LAYERS);
}

Ref<SceneObject> GameMapManager::MapObject(int mapId) const {
    const auto found = m_mapCacheMap.find(mapId);
    return found == m_mapCacheMap.end() ? nullptr : found->second->m_mapObj;
}

const GameMapManager::MapCache& GameMapManager::CurrentCache() const {
    const auto found = m_mapCacheMap.find(m_iCurrentMap);
    if (found == m_mapCacheMap.end()) throw std::logic_error("no map has been loaded");
    return *found->second;
}

// The order matters here: handlers of `OnPreLoadMap` still see the old current map, while those of
// `OnPostLoadMap` see the new one, already shown and with its fog set. Loading a cached id builds
// nothing but raises both events all the same.
void GameMapManager::LoadMapInfo(const Ref<MapData>& mapData, EMapChangedType changedType) {
    if (!mapData) throw std::invalid_argument("a map load needs the map's row");
    FinishPendingSwaps();
    const int id = mapData->ID;
    OnPreLoadMap.Raise(changedType, id);
    Ref<MapCache> map = m_mapCacheMap.contains(id) ? m_mapCacheMap.at(id) : nullptr;
    if (!map) {
        // This can throw, so it runs before the cache and the current-map fields are touched; a
        // failed build leaves them as they were.
        map = CreateMap(id, mapData->m_sTerrainPrefab, mapData->m_sPlatformPrefab, mapData->m_sLocationPrefab,
                        mapData->m_sFinishDoorPrefab);
        m_mapCacheMap.emplace(id, map);
        m_mapCacheList.push_back(map);
    }
    m_currentMapData = mapData;
    m_iCurrentMap = id;
    m_stageLocationCount = static_cast<int>(map->m_towerLocationMap.size());
    // A cached map's scene object may have been destroyed since it was built. The current map has
    // already changed by then, but nothing is shown and `OnPostLoadMap` is not raised.
    if (!Exists(map->m_mapObj)) {
        ODebug::LogError(fmt::format("不存在关卡信息: {}", id));
        return;
    }
    ShowOnly(*map);
    SetFog(*mapData);
    OnPostLoadMap.Raise(changedType, id);
}

void GameMapManager::ShowOnly(const MapCache& shown) {
    // The loop walks a copy, so a change to the list while `SetActive` runs cannot invalidate the
    // iteration.
    for (const Ref<MapCache>& map : std::vector(m_mapCacheList)) {
        if (Exists(map->m_mapObj)) map->m_mapObj->SetActive(map.get() == &shown);
    }
}

void GameMapManager::SetFog(const MapData& mapData) {
    const Ref<SceneCamera> camera = SceneCamera::Main();
    if (!camera) return;
    const bool fogOn = mapData.m_iMapParams == FOG_ON;
    Ref<CameraFog> fog = camera->Owner().FindComponent<CameraFog>();
    // The component is added only when a map first needs fog. A map without fog switches an
    // existing component off and adds none.
    if (!fog && fogOn) fog = camera->Owner().AddComponent<CameraFog>();
    if (fog) fog->SetEnabled(fogOn);
}

void GameMapManager::ShowLocationFull() {
    // A second call restarts the display: the old timer goes, and the effects are switched off so
    // that they are switched on afresh below. Calls at 0 ms and 1500 ms therefore hide the effects
    // at 3500 ms, not at 2000 ms.
    if (m_iFullTmerId != 0) {
        InnerTimerHelper::RemoveTimer(GameTimerManager::Instance(), m_iFullTmerId, false);
        HideFullEffects();
    }
    for (const Ref<SceneObject>& effect : m_fullEffectObjList) {
        if (Exists(effect)) effect->SetActive(true);
    }
    m_iFullTmerId = InnerTimerHelper::AddTimer(GameTimerManager::Instance(), FULL_EFFECT_MILLISECONDS,
                                               {this, &GameMapManager::OnFullEffectTimer}, this);
}

void GameMapManager::OnFullEffectTimer([[maybe_unused]] int timerId) {
    HideFullEffects();
    // Clearing the id tells the next `ShowLocationFull` that there is no timer left to remove.
    m_iFullTmerId = 0;
}

void GameMapManager::HideFullEffects() {
    for (const Ref<SceneObject>& effect : m_fullEffectObjList) {
        if (Exists(effect)) effect->SetActive(false);
    }
}

void GameMapManager::TestTurnLight() {
    if (!Exists(m_gameMapRoot)) return;
    // Each light flips its own state, so a mix of lit and dark lights stays a mix. Lights on
    // inactive objects are flipped too.
    for (const Ref<SceneLight>& light : m_gameMapRoot->Owner().FindComponentsBelow<SceneLight>(Inactive::Include)) {
        light->SetEnabled(!light->IsEnabled());
    }
}

void GameMapManager::SetTestSwitch(bool isTest) {
    // The flag is kept because `BuildMapParts` reads it when it builds a later terrain; the line
    // below only reaches the terrain in `m_mapTrans`.
    m_bOnTestSwitch = isTest;
    if (Exists(m_mapTrans)) m_mapTrans->Owner().SetActive(!isTest);
}

void GameMapManager::ntfCurrentMapLoad(int mapId) {
    if (const Ref<MapData> row = FindMap(mapId, CURRENT_MAP_EVENT)) LoadMapInfo(row, EMapChangedType::Init);
}

// Handles the server's answer to `Challenge`. An error code or an unknown map returns before the
// start time, the saved map data or the current map is touched.
void GameMapManager::respReborn(std::uint32_t errorCode, std::uint8_t mapId, std::uint32_t level,
                                std::uint32_t talentPoints, std::uint64_t relicAmount) {
    // This comes before the error check, so that a refused rebirth does not leave the mask on
    // screen.
    UIManager::HideMask(UIManager::NetworkOpStatic::Reborn);
    if (errorCode != 0) {
        ODebug::LogError(fmt::format("重生回调：{}", errorCode));
        return;
    }
    const Ref<MapData> newMap = FindMap(mapId, REBORN_EVENT);
    if (!newMap) return;
    const int newLevel = Signed(level);
    int builderLevel = 0;
    int builderExp = 0;
    ResourceManager::CalculateBuilder(newLevel, 0, builderLevel, builderExp);
    ODebug::Log(
        fmt::format("重生：地图{}, 关卡{}, 建造器等级{}, 建造器经验{}", mapId, newLevel, builderLevel, builderExp));
    m_mapStartTime = CommonMethodStatic::Now();
    if (m_saveStore) m_saveStore->ClearMapData();

    const Ref<UNewWorldData> world = Make<UNewWorldData>();
    // The old map's id and levels are captured before `RunSwitch`, because it loads the new map
    // and `m_iCurrentMap` then names that one.
    world->m_iOldMap = m_iCurrentMap;
    world->m_iOldLevel = m_phaseManager ? m_phaseManager->CurrentMapLevel() : 0;
    world->m_iOldMaxLevel = m_phaseManager ? m_phaseManager->CurrentMapMaxLevel() : 0;
    world->m_iOldMaxLevelReal = m_phaseManager ? m_phaseManager->MaxLevel() : 0;
    world->m_iNewMap = newMap->ID;
    world->m_iNewLevel = newLevel;
    world->m_iNewBuilderLevel = builderLevel;
    world->m_iNewBuilderExp = builderExp;
    world->m_iScienceReward = Signed(talentPoints);
    world->m_iRelicReward = relicAmount;
    const EMapChangedType type = newMap->IsSeasonMap ? EMapChangedType::SeasonReborn : EMapChangedType::Reborn;
    // The highest level handed on is one below the starting level: a start at level 30 passes 29.
    RunSwitch(newMap, {type, world, builderLevel, newLevel, newLevel - 1, CommonMethodStatic::s_openCloudTime_long});
}

Ref<MapData> GameMapManager::FindMap(int mapId, std::string_view source) const {
    Ref<MapData> row = IndexerStatic::GetMapInfo(mapId);
    if (!row) ODebug::LogError(fmt::format("{} names the map {}, which has no row", source, mapId));
    return row;
}

bool GameMapManager::InChallenge() const {
    const RoleData& role = *m_manager->m_role;
    return role.in_world_boss() || role.in_cycle_challenge();
}

void GameMapManager::Login_Sycn_Phase(RoleData& role) {
    ntfCurrentMapLoad(role.cur_map());
}

void GameMapManager::Login_Apply_Phase() {}

void GameMapManager::LoginEnd() {}

void GameMapManager::Logout() {}

void GameMapManager::OnGameSpeedChanged([[maybe_unused]] float speed) {}

// The map view must exist before `BuildFactory` runs, since that hands it the recover point's
// transform, and `m_gameMapRoot` must be set before the bench is looked up below it.
void GameMapManager::Awake(GameManager& manager) {
    m_manager = &manager;
    m_phaseManager = manager.FindManager<IMapStageFlow>().get();
    m_saveStore = manager.Get<GameSaveManager>();
    Drovik::Event::registerOut(CURRENT_MAP_EVENT, this, CURRENT_MAP_EVENT);
    Drovik::Event::registerOut(REBORN_EVENT, this, REBORN_EVENT);
    m_mapViewController = Make<MapViewController>();
    m_mapViewController->Init(*this);
    // Without the root template the game still runs: the bench has no slots, and `CreateMap` makes
    // each map as an object without a parent.
    if (const Ref<SceneObject> rootTemplate = LoadTemplate(MAP_ROOT)) {
        m_gameMapRoot = Share(&rootTemplate->Instantiate()->GetTransform());
        if (const Ref<Transform> factory = m_gameMapRoot->FindChild("Factory")) BuildFactory(*factory);
        if (SkillViewManager* skillViews = manager.Get<SkillViewManager>()) skillViews->SetRoot(*m_gameMapRoot);
    } else {
        ODebug::LogWarning(fmt::format("there is no template \"{}\": the maps have no bench", MAP_ROOT));
    }
    // The saved start time lets `MapTime` carry on from an earlier session; without a save manager
    // the count begins now.
    m_mapStartTime = m_saveStore ? m_saveStore->GetMapTime() : CommonMethodStatic::Now();
}

void GameMapManager::Start() {}

void GameMapManager::OnDestroy() {
    // The messages are cut off first, so that none can load a map while the state below is being
    // cleared.
    Drovik::Event::deregisterOut(this);
    if (m_mapViewController) m_mapViewController->UnInit();
    // Maps built below the root are destroyed along with it; without a root each map object has to
    // be destroyed by itself.
    if (Exists(m_gameMapRoot)) {
        m_gameMapRoot->Owner().Destroy();
    } else {
        for (const Ref<MapCache>& map : m_mapCacheList) {
            if (Exists(map->m_mapObj)) map->m_mapObj->Destroy();
        }
    }
    m_factoryLocationMap.clear();
    m_factoryLockObjMap.clear();
    m_factoryUnLockObjMap.clear();
    m_fullEffectObjList.clear();
    m_effectTemplates.clear();
    m_mapCacheMap.clear();
    m_mapCacheList.clear();
    // The switch timers belong to `TimerManager`, while the full-effect timer removed last belongs
    // to `GameTimerManager`; each id has to go back to the manager that issued it.
    for (const int timer : std::vector(m_timerList)) {
        InnerTimerHelper::RemoveTimer(TimerManager::Instance(), timer, false);
    }
    m_timerList.clear();
    m_swapTimerList.clear();
    InnerTimerHelper::RemoveTimerByRef(GameTimerManager::Instance(), m_iFullTmerId, false);
}

}  // namespace OrvixLogic
