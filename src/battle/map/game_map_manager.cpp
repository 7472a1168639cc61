#include "battle/map/game_map_manager.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <stdexcept>

#include <fmt/format.h>

#include "battle/economy/big_value_cache_manager.h"
#include "battle/economy/resource_manager.h"
#include "battle/game_manager.h"
#include "battle/map/map_partners.h"
#include "battle/map/map_switch_data.h"
#include "battle/map/path_data.h"
#include "battle/map/path_simulation.h"
#include "battle/saves/game_save_manager.h"
#include "combat/summons/summon_path_controller.h"
#include "config/indexer_static.h"
#include "config/records/map_data.h"
#include "config/role_data.h"
#include "framework/common_method_static.h"
#include "framework/logging/odebug.h"
#include "framework/timers/timer_manager.h"
#include "platform/assets/stores/asset_request.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics.h"
#include "platform/render/scene_camera.h"
#include "platform/render/scene_light.h"
#include "platform/scene/scene_object.h"
#include "presentation/ui_manager.h"
#include "presentation/views/map_view_controller.h"
#include "presentation/views/skill_view_manager.h"
#include "resources/orvix_resource_mgr.h"
#include "server_client/event.h"

namespace OrvixLogic {

namespace {

constexpr char MAP_ROOT[] = "resources/@prefab/MapRoot.prefab";
constexpr char FACTORY_FOUNDATION[] = "resources/@prefab/FactoryFoundation.prefab";
constexpr char RECOVER_FOUNDATION[] = "resources/@prefab/RecoverFoundation.prefab";
constexpr char STAGE_FOUNDATION[] = "resources/@prefab/StageFoundation.prefab";
constexpr char CURRENT_MAP_EVENT[] = "ntfCurrentMapLoad";
constexpr char REBORN_EVENT[] = "respReborn";

/// The bench was laid out for a screen of 16:9 and is squeezed sideways for the phones' 2.1653333:1.
constexpr float CURRENT_ASPECT = 2.1653333f;
constexpr float DESIGN_ASPECT = 1.7777778f;
constexpr float FACTORY_SQUEEZE = 0.8210181f;
/// The first fifteen bench slots are three rows of five around each row's middle slot.
constexpr int FACTORY_ROWS = 3;
constexpr int FACTORY_ROW_LENGTH = 5;
constexpr int FACTORY_ROW_MIDDLE = 2;
constexpr int FOG_ON = 1;

/// The server's unsigned numbers, kept within an int.
int Signed(std::uint32_t value) {
    return static_cast<int>(std::min<std::uint32_t>(value, INT_MAX));
}

std::uint32_t Unsigned(int value) {
    return static_cast<std::uint32_t>(std::max(value, 0));
}

/// The node at `path` below `parent`; throws, naming both, when there is none.
Ref<Transform> RequireChild(Transform& parent, std::string_view path) {
    Ref<Transform> child = parent.FindChild(path);
    if (!child) throw std::runtime_error(fmt::format("\"{}\" has no node \"{}\"", parent.Name(), path));
    return child;
}

/// The id in a monster path's name, "3" or "3_b"; throws for a name that does not begin with one.
int MonsterPathId(const std::string& name) {
    const std::string_view digits = std::string_view(name).substr(0, name.find('_'));
    int id = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
    if (error != std::errc{} || end != digits.data() + digits.size()) {
        throw std::runtime_error(fmt::format("the monster path \"{}\" does not begin with its id", name));
    }
    return id;
}

Ref<PathSimulation> MakePath(const Transform& node) {
    const Ref<PathData> data = node.Owner().FindComponent<PathData>();
    if (!data) throw std::runtime_error(fmt::format("the path \"{}\" has no path data", node.Name()));
    return Make<PathSimulation>(*data);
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

bool GameMapManager::CanChallenge() const {
    if (!m_currentMapData) return false;
    return (m_phaseManager ? m_phaseManager->CurrentMapMaxLevel() : 0) >= ChallengeLevel();
}

bool GameMapManager::CanChallengeByMap(int mapId) const {
    const Ref<MapData> row = FindMap(mapId, "a challenge");
    if (!row) return false;
    if (row->m_iNeedMapId <= 0) return true;
    return (m_phaseManager ? m_phaseManager->GetMaxLevelByMap(row->m_iNeedMapId) : 0) >= row->m_iNeedLevel;
}

bool GameMapManager::Challenge(int mapId) {
    if (InChallenge() || !CanChallenge() || !CanChallengeByMap(mapId)) return false;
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

void GameMapManager::LoadMapInfo(const Ref<MapData>& mapData, EMapChangedType changedType) {
    if (!mapData) throw std::invalid_argument("a map load needs the map's row");
    FinishPendingSwaps();
    const int id = mapData->ID;
    OnPreLoadMap.Raise(changedType, id);
    Ref<MapCache> map = m_mapCacheMap.contains(id) ? m_mapCacheMap.at(id) : nullptr;
    if (!map) {
        map = CreateMap(id, mapData->m_sTerrainPrefab, mapData->m_sPlatformPrefab, mapData->m_sLocationPrefab,
                        mapData->m_sFinishDoorPrefab);
        m_mapCacheMap.emplace(id, map);
        m_mapCacheList.push_back(map);
    }
    m_currentMapData = mapData;
    m_iCurrentMap = id;
    m_stageLocationCount = static_cast<int>(map->m_towerLocationMap.size());
    if (!Exists(map->m_mapObj)) {
        ODebug::LogError(fmt::format("不存在关卡信息: {}", id));
        return;
    }
    ShowOnly(*map);
    SetFog(*mapData);
    OnPostLoadMap.Raise(changedType, id);
}

Ref<GameMapManager::MapCache> GameMapManager::CreateMap(int id, const std::string& terrain, const std::string& ground,
                                                        const std::string& location, const std::string& finishDoor) {
    const std::string name = std::to_string(id);
    const Ref<SceneObject> mapObj =
        Exists(m_gameMapRoot) ? m_gameMapRoot->Owner().CreateChild(name) : SceneObject::Create(name);
    const Ref<MapCache> map = Make<MapCache>(mapObj);
    try {
        BuildMapParts(*map, terrain, ground, location, finishDoor);
    } catch (...) {
        mapObj->DestroyNow();
        throw;
    }
    return map;
}

void GameMapManager::BuildMapParts(MapCache& map, const std::string& terrain, const std::string& ground,
                                   const std::string& location, const std::string& finishDoor) {
    const Ref<SceneObject> terrainTemplate = RequireTemplate("resources/@Map/" + terrain + ".prefab");
    const Ref<SceneObject> groundTemplate = RequireTemplate("resources/@Ground/" + ground + ".prefab");
    const Ref<SceneObject> layoutTemplate = RequireTemplate("resources/@prefab/" + location + ".prefab");
    const Ref<SceneObject> door = LoadEffect("DoorEffect");
    const Ref<SceneObject> finish = LoadEffect(finishDoor);
    Transform& mapTransform = map.m_mapObj->GetTransform();

    const Ref<SceneObject> terrainObj = terrainTemplate->Instantiate(&mapTransform);
    terrainObj->SetActive(!m_bOnTestSwitch);
    door->Instantiate(RequireChild(terrainObj->GetTransform(), "EffectPoint").get());
    finish->Instantiate(RequireChild(terrainObj->GetTransform(), "FinishPoint").get());
    groundTemplate->Instantiate(&mapTransform);
    Transform& layout = layoutTemplate->Instantiate(&mapTransform)->GetTransform();

    if (const Ref<Transform> paths = layout.FindChild("MonsterPath")) BuildMonsterPaths(map, *paths);
    if (const Ref<Transform> summonPath = layout.FindChild("SummonPath")) BuildSummonPath(map, *summonPath);
    if (const Ref<Transform> slots = layout.FindChild("Location/Stage")) BuildStageSlots(map, *slots);
    if (const Ref<Transform> points = layout.FindChild("Location/Custom")) {
        for (const Ref<Transform>& point : std::vector(points->Children())) {
            if (!map.m_customLocationMap.emplace(point->Name(), point->Position()).second) {
                throw std::runtime_error(
                    fmt::format("the map {} has two points \"{}\"", map.m_mapObj->Name(), point->Name()));
            }
        }
    }
    m_mapTrans = Share(&terrainObj->GetTransform());
}

void GameMapManager::BuildMonsterPaths(MapCache& map, Transform& paths) {
    for (const Ref<Transform>& path : std::vector(paths.Children())) {
        std::vector<Ref<PathSimulation>> variant;
        if (path->ChildCount() == 0) {
            variant.push_back(MakePath(*path));
        } else {
            for (const Ref<Transform>& segment : path->Children()) {
                variant.push_back(MakePath(*segment));
            }
        }
        map.m_monsterPathMap[MonsterPathId(path->Name())].push_back(std::move(variant));
    }
}

void GameMapManager::BuildSummonPath(MapCache& map, Transform& paths) {
    for (const Ref<Transform>& path : paths.Children()) {
        const Ref<PathData> data = path->Owner().FindComponent<PathData>();
        if (!data) continue;
        map.m_summonPath = Make<PathSimulation>(*data);
        map.m_SummonPathController = Make<SummonPathController>(*map.m_summonPath);
        return;
    }
}

void GameMapManager::BuildStageSlots(MapCache& map, Transform& slots) {
    const Ref<SceneObject> foundation = RequireTemplate(STAGE_FOUNDATION);
    const std::vector<Ref<Transform>> children = slots.Children();
    for (int slot = 0; slot < static_cast<int>(children.size()); ++slot) {
        Transform& place = *children[static_cast<std::size_t>(slot)];
        map.m_towerLocationMap[slot] = place.Position();
        const Ref<SceneObject> built = foundation->Instantiate(&place);
        if (built->GetTransform().ChildCount() == 0) {
            throw std::runtime_error(fmt::format("\"{}\" has no lock object", STAGE_FOUNDATION));
        }
        map.m_towerLockObjMap[slot] = Share(&built->GetTransform().Child(0)->Owner());
    }
}

void GameMapManager::ShowOnly(const MapCache& shown) {
    for (const Ref<MapCache>& map : std::vector(m_mapCacheList)) {
        if (Exists(map->m_mapObj)) map->m_mapObj->SetActive(map.get() == &shown);
    }
}

void GameMapManager::SetFog(const MapData& mapData) {
    const Ref<SceneCamera> camera = SceneCamera::Main();
    if (!camera) return;
    const bool fogOn = mapData.m_iMapParams == FOG_ON;
    Ref<CameraFog> fog = camera->Owner().FindComponent<CameraFog>();
    if (!fog && fogOn) fog = camera->Owner().AddComponent<CameraFog>();
    if (fog) fog->SetEnabled(fogOn);
}

void GameMapManager::ShowLocationFull() {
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
    m_iFullTmerId = 0;
}

void GameMapManager::HideFullEffects() {
    for (const Ref<SceneObject>& effect : m_fullEffectObjList) {
        if (Exists(effect)) effect->SetActive(false);
    }
}

void GameMapManager::TestTurnLight() {
    if (!Exists(m_gameMapRoot)) return;
    for (const Ref<SceneLight>& light : m_gameMapRoot->Owner().FindComponentsBelow<SceneLight>(Inactive::Include)) {
        light->SetEnabled(!light->IsEnabled());
    }
}

void GameMapManager::SetTestSwitch(bool isTest) {
    m_bOnTestSwitch = isTest;
    if (Exists(m_mapTrans)) m_mapTrans->Owner().SetActive(!isTest);
}

void GameMapManager::ntfCurrentMapLoad(int mapId) {
    if (const Ref<MapData> row = FindMap(mapId, CURRENT_MAP_EVENT)) LoadMapInfo(row, EMapChangedType::Init);
}

void GameMapManager::respReborn(std::uint32_t errorCode, std::uint8_t mapId, std::uint32_t level,
                                std::uint32_t talentPoints, std::uint64_t relicAmount) {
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
    RunSwitch(newMap, {type, world, builderLevel, newLevel, newLevel - 1, CommonMethodStatic::s_openCloudTime_long});
}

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
    const int oldMap = m_iCurrentMap;
    const int newId = newMap->ID;
    LoadMapInfo(newMap, mapSwitch.changedType);
    if (oldMap != newId) {
        if (const Ref<SceneObject> shown = MapObject(newId); Exists(shown)) shown->SetActive(false);
        if (const Ref<SceneObject> left = MapObject(oldMap); Exists(left)) left->SetActive(true);
    }
    BigValueCacheManager::OnBuilderLevelChanged(mapSwitch.builderLevel, true);
    BigValueCacheManager::OnCurrentMapLevelChanged(mapSwitch.mapLevel, mapSwitch.cachedMaxLevel, true);
    OnMapChanging.Raise(mapSwitch.changedType, mapSwitch.payload);

    TimerManager& clock = TimerManager::Instance();
    const int swap = InnerTimerHelper::AddTimer(
        clock, CommonMethodStatic::s_closeCloudTime,
        TimerAction(this, [this, oldMap, newId](int id) { SwapMaps(oldMap, newId, id); }), this);
    m_timerList.push_back(swap);
    m_swapTimerList.push_back(swap);
    const int finish =
        InnerTimerHelper::AddTimer(clock, CommonMethodStatic::s_closeCloudTime + mapSwitch.openTime,
                                   TimerAction(this, [this, mapSwitch](int id) { FinishSwitch(mapSwitch, id); }), this);
    m_timerList.push_back(finish);
}

void GameMapManager::SwapMaps(int oldMap, int newMap, int timerId) {
    std::erase(m_timerList, timerId);
    std::erase(m_swapTimerList, timerId);
    if (oldMap != newMap && m_mapCacheMap.contains(oldMap)) DropMap(oldMap);
    if (const Ref<SceneObject> shown = MapObject(newMap); Exists(shown)) shown->SetActive(true);
    UnloadUnheldAssets();
}

void GameMapManager::FinishSwitch(const MapSwitch& mapSwitch, int timerId) {
    std::erase(m_timerList, timerId);
    OnMapChangeFinish.Raise(mapSwitch.changedType, mapSwitch.payload);
}

void GameMapManager::FinishPendingSwaps() {
    for (const int swap : std::vector(m_swapTimerList)) {
        InnerTimerHelper::RemoveTimer(TimerManager::Instance(), swap, true);
    }
}

void GameMapManager::DropMap(int mapId) {
    const Ref<MapCache> map = m_mapCacheMap.at(mapId);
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

Ref<MapData> GameMapManager::FindMap(int mapId, std::string_view source) const {
    Ref<MapData> row = IndexerStatic::GetMapInfo(mapId);
    if (!row) ODebug::LogError(fmt::format("{} names the map {}, which has no row", source, mapId));
    return row;
}

bool GameMapManager::InChallenge() const {
    const RoleData& role = *m_manager->m_role;
    return role.in_world_boss() || role.in_cycle_challenge();
}

Ref<SceneObject> GameMapManager::LoadTemplate(const std::string& path) const {
    return OrvixResourceMgr::Instance().LoadResource<SceneObject>(path, ResourceCacheType::rctRefAdd);
}

Ref<SceneObject> GameMapManager::RequireTemplate(const std::string& path) const {
    Ref<SceneObject> loaded = LoadTemplate(path);
    if (!loaded) throw std::runtime_error(fmt::format("there is no template \"{}\"", path));
    return loaded;
}

Ref<SceneObject> GameMapManager::LoadEffect(const std::string& name) {
    Ref<SceneObject>& effect = m_effectTemplates[name];
    if (!Exists(effect)) effect = RequireTemplate("resources/@effect/" + name + ".prefab");
    return effect;
}

void GameMapManager::Login_Sycn_Phase(RoleData& role) {
    ntfCurrentMapLoad(role.cur_map());
}

void GameMapManager::Login_Apply_Phase() {}

void GameMapManager::LoginEnd() {}

void GameMapManager::Logout() {}

void GameMapManager::OnGameSpeedChanged([[maybe_unused]] float speed) {}

void GameMapManager::Awake(GameManager& manager) {
    m_manager = &manager;
    m_phaseManager = manager.FindManager<IMapStageFlow>().get();
    m_saveStore = manager.Get<GameSaveManager>();
    Drovik::Event::registerOut(CURRENT_MAP_EVENT, this, CURRENT_MAP_EVENT);
    Drovik::Event::registerOut(REBORN_EVENT, this, REBORN_EVENT);
    m_mapViewController = Make<MapViewController>();
    m_mapViewController->Init(*this);
    if (const Ref<SceneObject> rootTemplate = LoadTemplate(MAP_ROOT)) {
        m_gameMapRoot = Share(&rootTemplate->Instantiate()->GetTransform());
        if (const Ref<Transform> factory = m_gameMapRoot->FindChild("Factory")) BuildFactory(*factory);
        if (SkillViewManager* skillViews = manager.Get<SkillViewManager>()) skillViews->SetRoot(*m_gameMapRoot);
    } else {
        ODebug::LogWarning(fmt::format("there is no template \"{}\": the maps have no bench", MAP_ROOT));
    }
    m_mapStartTime = m_saveStore ? m_saveStore->GetMapTime() : CommonMethodStatic::Now();
}

void GameMapManager::BuildFactory(Transform& factory) {
    const Ref<SceneObject> fullEffect = LoadEffect("FullEffect");
    const Ref<SceneObject> foundation = RequireTemplate(FACTORY_FOUNDATION);
    const Ref<SceneObject> recover = RequireTemplate(RECOVER_FOUNDATION);
    ODebug::Log(fmt::format("cur: {}, def: {}, scale: {}", CURRENT_ASPECT, DESIGN_ASPECT, FACTORY_SQUEEZE));
    SqueezeFactoryRows(factory);
    const std::vector<Ref<Transform>> children = factory.Children();
    for (int slot = 0; slot < static_cast<int>(children.size()); ++slot) {
        Transform& place = *children[static_cast<std::size_t>(slot)];
        if (slot + 1 == static_cast<int>(children.size())) {
            m_mapViewController->SetRecoverAnimator(recover->Instantiate(&place)->GetTransform());
            break;
        }
        m_factoryLocationMap[slot] = place.Position();
        Transform& built = foundation->Instantiate(&place)->GetTransform();
        const Ref<Transform> unlock = RequireChild(built, "Unlock");
        m_factoryLockObjMap[slot] = Share(&RequireChild(built, "Lock")->Owner());
        m_factoryUnLockObjMap[slot] = Share(&unlock->Owner());
        const Ref<SceneObject> effect = fullEffect->Instantiate(unlock.get());
        effect->GetTransform().SetLocalPosition(Vector3::ZERO);
        effect->SetActive(false);
        m_fullEffectObjList.push_back(effect);
    }
    m_factoryLocationCount = static_cast<int>(m_factoryLocationMap.size());
}

void GameMapManager::SqueezeFactoryRows(Transform& factory) {
    const auto squeezeCollider = [](Transform& slot) {
        const Ref<BoxCollider> collider = slot.Owner().FindComponent<BoxCollider>();
        if (!collider) throw std::runtime_error(fmt::format("the bench slot \"{}\" has no box collider", slot.Name()));
        const Vector3 size = collider->Size();
        collider->SetSize({size.x * FACTORY_SQUEEZE, size.y, size.z});
    };
    const int slots = factory.ChildCount() - 1;  // The last child is the recover point.
    for (int row = 0; row < FACTORY_ROWS; ++row) {
        const int first = row * FACTORY_ROW_LENGTH;
        if (slots < first + FACTORY_ROW_LENGTH) return;
        Transform& middle = *factory.Child(first + FACTORY_ROW_MIDDLE);
        squeezeCollider(middle);
        for (int place = first; place < first + FACTORY_ROW_LENGTH; ++place) {
            if (place == first + FACTORY_ROW_MIDDLE) continue;
            Transform& side = *factory.Child(place);
            side.SetPosition(middle.Position() + (side.Position() - middle.Position()) * FACTORY_SQUEEZE);
            squeezeCollider(side);
        }
    }
}

void GameMapManager::Start() {}

void GameMapManager::OnDestroy() {
    Drovik::Event::deregisterOut(this);
    if (m_mapViewController) m_mapViewController->UnInit();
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
    for (const int timer : std::vector(m_timerList)) {
        InnerTimerHelper::RemoveTimer(TimerManager::Instance(), timer, false);
    }
    m_timerList.clear();
    m_swapTimerList.clear();
    InnerTimerHelper::RemoveTimerByRef(GameTimerManager::Instance(), m_iFullTmerId, false);
}

}  // namespace OrvixLogic
