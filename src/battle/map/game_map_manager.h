#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "battle/manager_interfaces.h"
#include "battle/map_events.h"
#include "battle/saves/map_save_source.h"
#include "combat/towers/tower_links.h"
#include "framework/value/value.h"
#include "platform/math/vector.h"
#include "platform/text/date_time.h"

class MapData;
class SceneObject;
class Transform;

namespace OrvixLogic {

class GameSaveManager;
class IMapStageFlow;
class MapViewController;
class PathSimulation;
class SummonPathController;

/// What the towers, monsters, summons, pets and the module ask of the maps.
class IGameMapManager : public IManager {
public:
    /// Seconds since the current map began, on the server's clock.
    virtual double MapTime() const = 0;
    virtual DateTime MapStartTime() const = 0;
    virtual int CurrentMap() const = 0;
    /// Null before the first load.
    virtual Ref<MapData> CurrentMapData() const = 0;
    /// The level of the current map from which its challenge opens; 0 before the first load.
    virtual int ChallengeLevel() const = 0;
    virtual bool CanChallenge() const = 0;
    virtual float HelloWorldBetterCoef() const = 0;
    virtual void SetHelloWorldBetterCoef(float value) = 0;
    virtual int ExtraRebornCount() const = 0;
    virtual void SetExtraRebornCount(int value) = 0;
    virtual bool SpeedUpIgnoreMaxStage() const = 0;
    virtual void SetSpeedUpIgnoreMaxStage(bool value) = 0;
    virtual bool CanChallengeByMap(int mapId) const = 0;
    virtual bool Challenge(int mapId) = 0;
    virtual int FactoryLocationCount() const = 0;
    virtual Vector3 GetFactoryLocation(int id) const = 0;
    virtual Ref<SceneObject> GetFactoryLockObj(int id) const = 0;
    virtual Ref<SceneObject> GetFactoryLockObj_Unlock(int id) const = 0;
    virtual int StageLocationCount() const = 0;
    virtual Vector3 GetStageLocation(int id) const = 0;
    virtual Ref<SceneObject> GetStageLockObj(int id) const = 0;
    virtual Vector3 GetCustomLocation(std::string_view name) const = 0;
    virtual std::vector<Ref<PathSimulation>> GetMonsterPath(int id, int index) const = 0;
    virtual Ref<PathSimulation> GetSummonPath() const = 0;
    virtual Ref<SummonPathController> GetSummonPathController() const = 0;
    virtual void StartChallengeWorldBoss(int mapId, int stage, Value maxHealth) = 0;
    virtual void EndChallengeWorldBoss() = 0;
    virtual void StartCycleChallenge(int mapId, int buffId) = 0;
    virtual void EndCycleChallenge() = 0;
    virtual void LoadMapInfo(const Ref<MapData>& mapData, EMapChangedType changedType) = 0;
};

/// The scene side of the maps: the map root with the bench (factory) slots that every map shares, and one built map
/// per map id, with its terrain, ground and layout of stage slots, named points and paths. It answers the lookups of
/// the current map, raises the map events and runs the switches between maps.
///
/// A switch other than the login's loads the new map while the old one stays on screen, raises `OnMapChanging`, swaps
/// the maps and drops the old one after `CommonMethodStatic::s_closeCloudTime` and raises `OnMapChangeFinish` after
/// the open time as well, all on the frame-clock timers, which run on while the battle is paused. A load while a
/// switch has not swapped yet swaps it first.
///
/// Every template is loaded with a reference. A map that cannot be built, for a template or node that is missing or
/// bad, raises an error naming it and is not kept. Main thread only.
class GameMapManager : public Object,
                       public IGameMapManager,
                       public IMapEvents,
                       public IMapSaveSource,
                       public ITowerMap {
public:
    /// How long the bench's full-slot effects show.
    static constexpr int FULL_EFFECT_MILLISECONDS = 2000;
    static constexpr float PET_RAY_HEIGHT = 100;
    static constexpr int PET_GROUND_LAYERS = 0x1000000;
    static constexpr int GROUND_LAYERS = 0x800000;

    /// The handlers run in the order they were added.
    Signal<EMapChangedType, int> OnPreLoadMap;
    Signal<EMapChangedType, int> OnPostLoadMap;
    Signal<EMapChangedType, Any> OnMapChanging;
    Signal<EMapChangedType, Any> OnMapChangeFinish;

    Signal<EMapChangedType, int>& PreLoadMapEvent() override { return OnPreLoadMap; }
    Signal<EMapChangedType, Any>& MapChangingEvent() override { return OnMapChanging; }
    Signal<EMapChangedType, Any>& MapChangeFinishEvent() override { return OnMapChangeFinish; }

    double MapTime() const override;
    DateTime MapStartTime() const override { return m_mapStartTime; }
    int CurrentMap() const override { return m_iCurrentMap; }
    Ref<MapData> CurrentMapData() const override { return m_currentMapData; }
    int ChallengeLevel() const override;
    bool CanChallenge() const override;
    float HelloWorldBetterCoef() const override { return m_fHelloWorldBetterCoef; }
    void SetHelloWorldBetterCoef(float value) override { m_fHelloWorldBetterCoef = value; }
    int ExtraRebornCount() const override { return m_extraRebornCount; }
    void SetExtraRebornCount(int value) override { m_extraRebornCount = value; }
    bool SpeedUpIgnoreMaxStage() const override { return m_speedUpIgnoreMaxStage; }
    void SetSpeedUpIgnoreMaxStage(bool value) override { m_speedUpIgnoreMaxStage = value; }

    /// Whether the map's prerequisite map has reached the level that the map asks; false for an unknown map.
    bool CanChallengeByMap(int mapId) const override;
    /// Asks the server for a rebirth onto the map. False, and nothing asked, inside a challenge, while the current
    /// map's challenge is closed, or when the map cannot be challenged.
    bool Challenge(int mapId) override;

    int FactoryLocationCount() const override { return m_factoryLocationCount; }
    /// The zero vector for an unknown slot.
    Vector3 GetFactoryLocation(int id) const override;
    /// Null for an unknown slot.
    Ref<SceneObject> GetFactoryLockObj(int id) const override;
    Ref<SceneObject> GetFactoryLockObj_Unlock(int id) const override;

    // The lookups of the current map throw `std::logic_error` before the first load.

    /// Of the current map.
    int StageLocationCount() const override { return m_stageLocationCount; }
    Vector3 GetStageLocation(int id) const override;
    Ref<SceneObject> GetStageLockObj(int id) const override;
    Vector3 GetCustomLocation(std::string_view name) const override;
    /// Variant `index` modulo the id's variants: the segments walked one after another. Empty for an unknown id.
    std::vector<Ref<PathSimulation>> GetMonsterPath(int id, int index) const override;
    Ref<PathSimulation> GetSummonPath() const override;
    Ref<SummonPathController> GetSummonPathController() const override;
    /// The first waypoint of the current map's summon path; false when it has none.
    bool GetSummonPathStart(Vector3& point) const override;
    /// Whether the rays straight down through the point, from `PET_RAY_HEIGHT` above it, meet both the ground that a
    /// pet may stand on and the ground under it.
    bool IsPetGround(Vector3 point) const override;

    // The challenges, which the module starts and ends. An unknown map is logged and changes nothing.

    void StartChallengeWorldBoss(int mapId, int stage, Value maxHealth) override;
    void EndChallengeWorldBoss() override;
    void StartCycleChallenge(int mapId, int buffId) override;
    void EndCycleChallenge() override;

    /// Shows the map alone, building it first unless it is kept. A switch that has not swapped its maps yet swaps them
    /// first. Throws when the map cannot be built; the current map then stays as it was.
    void LoadMapInfo(const Ref<MapData>& mapData, EMapChangedType changedType) override;

    /// Shows every bench slot's full-slot effect for `FULL_EFFECT_MILLISECONDS` of battle time from now.
    void ShowLocationFull() override;
    /// Switches every light under the map root on or off.
    void TestTurnLight();
    /// While set, terrains are hidden.
    void SetTestSwitch(bool isTest);

    // The server's messages. An unknown map is logged and changes nothing.

    void ntfCurrentMapLoad(int mapId);
    void respReborn(std::uint32_t errorCode, std::uint8_t mapId, std::uint32_t level, std::uint32_t talentPoints,
                    std::uint64_t relicAmount);

    /// The map root's transform; null when its template is missing.
    Ref<Transform> GameMapRoot() const { return m_gameMapRoot; }

    /// The view of the map's feedback to the player, from waking to the end; the module reaches it here.
    Ref<MapViewController> m_mapViewController;
    /// Whether a built map is kept under the id.
    bool IsMapCached(int mapId) const { return m_mapCacheMap.contains(mapId); }
    /// The scene object of a kept map; null for one that is not kept.
    Ref<SceneObject> MapObject(int mapId) const;

    void Login_Sycn_Phase(RoleData& role) override;
    void Login_Apply_Phase() override;
    void LoginEnd() override;
    void Logout() override;
    void OnGameSpeedChanged(float speed) override;
    void Awake(GameManager& manager) override;
    void Start() override;
    void OnDestroy() override;

private:
    /// One built map: all of it lies below its object.
    class MapCache : public Object {
    public:
        explicit MapCache(const Ref<SceneObject>& mapObj);

        Ref<SceneObject> m_mapObj;  ///< Named with the map's id, below the map root.
        std::map<int, Vector3> m_towerLocationMap;
        std::map<int, Ref<SceneObject>> m_towerLockObjMap;
        std::map<std::string, Vector3, std::less<>> m_customLocationMap;
        /// Per path id its variants in build order, each the segments walked one after another.
        std::map<int, std::vector<std::vector<Ref<PathSimulation>>>> m_monsterPathMap;
        Ref<PathSimulation> m_summonPath;
        Ref<SummonPathController> m_SummonPathController;
    };

    /// One switch between maps, from `OnMapChanging` to `OnMapChangeFinish`.
    struct MapSwitch {
        EMapChangedType changedType = EMapChangedType::Init;
        Any payload;
        int builderLevel = 1;
        int mapLevel = 1;
        int cachedMaxLevel = 0;
        int openTime = 0;
    };

    void BuildFactory(Transform& factory);
    void SqueezeFactoryRows(Transform& factory);
    Ref<MapCache> CreateMap(int id, const std::string& terrain, const std::string& ground, const std::string& location,
                            const std::string& finishDoor);
    void BuildMapParts(MapCache& map, const std::string& terrain, const std::string& ground,
                       const std::string& location, const std::string& finishDoor);
    void BuildMonsterPaths(MapCache& map, Transform& paths);
    void BuildSummonPath(MapCache& map, Transform& paths);
    void BuildStageSlots(MapCache& map, Transform& slots);
    void ShowOnly(const MapCache& shown);
    void SetFog(const MapData& mapData);
    /// The kept map of the current id.
    const MapCache& CurrentCache() const;

    /// Loads the new map and begins the switch's timers.
    void RunSwitch(const Ref<MapData>& newMap, const MapSwitch& mapSwitch);
    void SwapMaps(int oldMap, int newMap, int timerId);
    void FinishSwitch(const MapSwitch& mapSwitch, int timerId);
    void FinishPendingSwaps();
    void DropMap(int mapId);
    void HideFullEffects();
    void OnFullEffectTimer(int timerId);
    /// The row of a map id from the server or the module; null, with an error line, for an unknown one.
    Ref<MapData> FindMap(int mapId, std::string_view source) const;
    bool InChallenge() const;

    Ref<SceneObject> LoadTemplate(const std::string& path) const;
    Ref<SceneObject> RequireTemplate(const std::string& path) const;
    /// Each effect's template is loaded once, with one reference.
    Ref<SceneObject> LoadEffect(const std::string& name);

    int m_extraRebornCount = 0;
    float m_fHelloWorldBetterCoef = 0;
    bool m_speedUpIgnoreMaxStage = false;
    std::vector<int> m_timerList;      ///< The pending switch timers, on the frame clock.
    std::vector<int> m_swapTimerList;  ///< Those of them that swap maps.
    std::map<int, Vector3> m_factoryLocationMap;
    std::map<int, Ref<SceneObject>> m_factoryLockObjMap;
    std::map<int, Ref<SceneObject>> m_factoryUnLockObjMap;
    std::vector<Ref<SceneObject>> m_fullEffectObjList;
    std::map<int, Ref<MapCache>> m_mapCacheMap;
    std::vector<Ref<MapCache>> m_mapCacheList;  ///< In build order.
    int m_iCurrentMap = 0;
    Ref<MapData> m_currentMapData;
    DateTime m_mapStartTime;
    Ref<Transform> m_gameMapRoot;
    GameManager* m_manager = nullptr;
    IMapStageFlow* m_phaseManager = nullptr;  ///< These two live as long as this, to the end of every `OnDestroy`.
    GameSaveManager* m_saveStore = nullptr;
    int m_factoryLocationCount = 0;
    int m_stageLocationCount = 0;
    int m_iFullTmerId = 0;      ///< On the battle timers; 0 when none is pending.
    Ref<Transform> m_mapTrans;  ///< The terrain of the map built last.
    bool m_bOnTestSwitch = false;
    std::map<std::string, Ref<SceneObject>> m_effectTemplates;
};

}  // namespace OrvixLogic
