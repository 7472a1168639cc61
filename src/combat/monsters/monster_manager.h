#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "battle/manager_interfaces.h"
#include "battle/map_events.h"
#include "battle/power_callback.h"
#include "battle/stage/phase_callbacks.h"
#include "combat/monsters/monster_manager_callbacks.h"
#include "combat/towers/tower_links.h"
#include "combat/towers/tower_manager_callback.h"
#include "effects/targets/effect_services.h"
#include "framework/value/value.h"
#include "platform/core/any.h"
#include "platform/core/ordered_map.h"
#include "platform/core/signal.h"

class EffectData;
class MonsterData;
class SpawnSequence;
class TowerData;

namespace OrvixLogic {

class GameSaveManager;
class IGameMapManager;
class IInventoryManager;
class IMapEvents;
class IMonsterBehaviorCallback;
class IMonsterProjectiles;
class IMonsterStageFlow;
class ITowerManager;
class MonsterBehavior;
class MonsterBehaviorManager;
class PathSimulation;
class ResourceManager;
class UnitEntity;

/// What towers, effects, views and the module ask of the monsters.
class IMonsterManager : public IDynamicManager {
public:
    enum class ESpawnMonsterType : std::int32_t {
        Stage,   ///< By a wave.
        Manual,  ///< By an effect, such as a split.
    };

    virtual const std::vector<int>& CurrentEffectList() const = 0;
    virtual int EffectSkipCount() const = 0;
    virtual int LastMonsterEffectChangeLevel() const = 0;
    virtual const OrderedMap<int, std::vector<int>>& CurrentMonsterToEffectListMap() const = 0;
    virtual Value TotalMonsterHealth() const = 0;
    virtual Value RemainingMonsterHealth() const = 0;
    /// The map itself.
    virtual OrderedMap<int, Value>& MonsterIdToMaxHealthMap() = 0;
    virtual bool IsSpawning() const = 0;
    virtual void ClearAndStopSpawn() = 0;
    virtual void StopSpawn() = 0;
    virtual void SetDiffCoef(float coef) = 0;
    virtual Ref<MonsterBehavior> Spawn(ESpawnMonsterType spawnType) = 0;
    virtual Ref<MonsterBehavior> Spawn(int monsterId, const std::vector<Ref<PathSimulation>>& paths, float distance,
                                       ESpawnMonsterType spawnType) = 0;
    /// The live list itself, in spawn order.
    virtual std::vector<Ref<MonsterBehavior>>& GetAllMonster() = 0;
    virtual Ref<MonsterBehavior> GetFirstMonster() const = 0;
    virtual Value CalculateMonsterHealth(const MonsterData& monsterData) = 0;
};

/// Owns the battle's monsters. From the spawn sequence of the level that the stage flow prepares it builds a wave:
/// the maximum health of each monster id, the affixes placed on them, and one spawn every 0.6 s of game time. Each
/// frame it walks every live monster; an arrival loses the level, and the kill that leaves no monster after the last
/// spawn wins it. In the world boss and the cycle challenge, told apart by the role's flags at every decision, the
/// waves come in their own patterns (world boss: boss wave, then escort waves for as long as the boss lives; cycle
/// challenge: a normal and a boss wave per level, a pause, a new draw) and the monsters loop on their paths.
///
/// Bad tables are logged, not thrown into the stage flow: a level whose sequence is missing gets no wave, an entry
/// that cannot be spawned is skipped (and when it was the last and nothing lives, the level is won), and a cycle
/// challenge whose draw finds no wave brings its last waves again.
///
/// Ticked once a rendered frame. A monster's death and arrival reach it inside the hit or the move that caused
/// them, and it destroys the monster there; every walk of the live list re-reads its length.
class MonsterManager : public PowerCallback<IMonsterManagerCallback, IMonsterEffectCallback>,
                       public IMonsterManager,
                       public IPhaseCallback,
                       public IMonsterRangeQuery,
                       public ITowerMonsters,
                       public ITowerManagerCallback {
public:
    using ESpawnMonsterType = IMonsterManager::ESpawnMonsterType;

    MonsterManager();

    /// At the end of every spawn.
    static inline Signal<MonsterBehavior&, ESpawnMonsterType> OnSpawnMonster;
    /// When a killed monster has been paid, before it is destroyed: the monster, its killer or null, the coins.
    static inline Signal<MonsterBehavior&, const Ref<UnitEntity>&, Value> OnMonsterDead;

    // IManager.
    void Login_Sycn_Phase(RoleData& role) override;
    void Login_Apply_Phase() override;
    void LoginEnd() override;
    void Logout() override;
    void OnGameSpeedChanged(float speed) override;
    void Awake(GameManager& manager) override;
    void Start() override;
    /// Also drops every handler of the two static events.
    void OnDestroy() override;
    void Update(float deltaTime, float gameSpeed) override;

    // IPhaseCallback: the stage flow's levels.
    void OnLevelPrepare(int newLevel, int monsterSeq) override;
    void OnLevelStart(int newLevel, int monsterSeq) override;
    void OnLevelComplete(int oldLevel, int newLevel) override;
    void OnLevelFail(int oldLevel, int newLevel) override;
    void OnLevelChanged(int oldLevel, int newLevel) override;
    /// Clears the map; the next wave has `difCoef` times the health.
    void RechallengeBoss(float difCoef) override;

    // ITowerManagerCallback: a change of a class's battle tower clears the monsters' debuffs.
    void OnSpawnTower(TowerBehavior& tower, SpawnTowerType spawnTowerType) override;
    void OnSellTower(TowerBehavior& tower, Value coin) override;
    void OnDragTower(TowerBehavior& tower, EMoveTowerResult result) override;
    void OnTowerDataChanged(TowerData& towerData) override;
    void OnFinishInitTower() override;
    void OnSetStageLock(int id, bool isLock) override;
    void OnUnlockStage(int id) override;

    // The map's events.
    void OnPreLoadMap(EMapChangedType mapChangedType, int mapId);
    void OnMapChanging(EMapChangedType mapChangedType, Any data);

    // IMonsterManager.
    const std::vector<int>& CurrentEffectList() const override { return m_currentEffectList; }
    int EffectSkipCount() const override { return m_effectSkipCount; }
    int LastMonsterEffectChangeLevel() const override { return m_lastEffectChangeLevel; }
    const OrderedMap<int, std::vector<int>>& CurrentMonsterToEffectListMap() const override {
        return m_monsterIdToEffectListMap;
    }
    Value TotalMonsterHealth() const override { return m_totalMonsterHealth; }
    /// The health that was left on the map when a monster last arrived.
    Value RemainingMonsterHealth() const override { return m_remainingMonsterHealth; }
    OrderedMap<int, Value>& MonsterIdToMaxHealthMap() override { return m_monsterIdToMaxHealthMap; }
    bool IsSpawning() const override { return m_bBeginSpawn; }
    /// Destroys every live monster and stops spawning; tells the listeners when there were any.
    void ClearAndStopSpawn() override;
    void StopSpawn() override;
    /// The factor of the next wave's health; negative for none.
    void SetDiffCoef(float coef) override { m_fDiffCoef = coef; }
    /// The next entry of the current sequence, which it does not list: the caller does. An entry that cannot be
    /// spawned (unknown monster, path or affix, or no health for its id) is logged and skipped, and gives null.
    Ref<MonsterBehavior> Spawn(ESpawnMonsterType spawnType) override;
    /// One monster `distance` along the path segments, with the health of its id in this wave and its affixes.
    /// Throws `std::invalid_argument`, before any unit is made, for a monster, path or affix that is unknown, or an
    /// id without wave health.
    Ref<MonsterBehavior> Spawn(int monsterId, const std::vector<Ref<PathSimulation>>& paths, float distance,
                               ESpawnMonsterType spawnType) override;
    std::vector<Ref<MonsterBehavior>>& GetAllMonster() override { return m_monsterBehaviors; }
    /// The furthest along its path; the earliest spawned among equals. Null when none lives.
    Ref<MonsterBehavior> GetFirstMonster() const override;
    /// The least far along its path.
    Ref<MonsterBehavior> GetLastMonster() const;
    /// The maximum health of a monster of that row in the current mode.
    Value CalculateMonsterHealth(const MonsterData& monsterData) override;

    int OverlapSphere_Monster(Vector3 point, float radius, RangeQueryBuffer& results) override;
    int OverlapSphere_Monster(Vector3 point, float radius, TowerRangeBuffer& results) override;
    int OverlapSphere_Targets(Vector3 point, float radius, TowerRangeBuffer& results,
                              TowerTargetBuffer& targets) override;
    int MonsterCount() const override { return static_cast<int>(m_monsterBehaviors.size()); }

    // The cycle challenge, as the module reads and steers it.
    /// The short pause (1 s) or the long one (5 s) between two levels.
    void CycleChallengeSkipLevelInterval(bool isSkip);
    /// Seconds left while too many monsters live; 5 at rest.
    std::uint8_t CycleChallengeFinishTime() const { return m_cycleChallengeFinishTime; }
    /// Seconds shown before the next level's waves.
    std::uint8_t CycleChallengeSpawnTime() const { return m_cycleChallengeSpawnTime; }

    /// Chooses the active affixes at a level and saves them.
    void UpdateEffect(int currentLevel);
    /// Draws the cycle challenge's next normal and boss waves; nothing outside one.
    void RefreshCycleChallengeSpawnSequence();

    /// 1.3: the cycle challenge's health growth per level.
    static inline double m_cycleChallengeHealthCoefCache = 1.3;
    /// 20: the exponent of its base factor 1.5.
    static inline double m_cycleChallengeInitHealthCoefCache = 20;

private:
    bool InWorldBoss() const;
    bool InCycleChallenge() const;
    int CurrentMapLevel() const;

    void MoveMonsters(float deltaTime, float gameSpeed);
    void SpawnStep();
    /// Spawns entry `m_iSpawnIndex` of the current sequence as a stage monster and lists it; null when skipped.
    Ref<MonsterBehavior> SpawnAndList();
    /// Throws for what would keep the monster from being made whole.
    void CheckSpawn(int monsterId, const std::vector<Ref<PathSimulation>>& paths) const;
    std::vector<Ref<EffectData>> SpawnEffects(int monsterId) const;
    void DestroyCallback(UnitEntity& entity);
    void MonsterDead(MonsterBehavior& monster, const Ref<UnitEntity>& murder);
    void MonsterArrive(MonsterBehavior& monster);
    Value PayKill(MonsterBehavior& monster, const Ref<UnitEntity>& murder);
    /// The health map and the totals of the current sequence, in normal play.
    void CalculateWaveHealth();
    Value NormalMonsterHealth(const MonsterData& monsterData);
    static Ref<SpawnSequence> SequenceOf(int key);

    // The affixes.
    void ResetEffects();
    void TrimEffectsToLevel();
    void PlaceEffects();
    int EffectChangeLevel(int currentLevel) const;
    void ChangeEffects(int changeLevel);
    void SaveEffects();
    std::int64_t EffectSeed(int level) const;

    // The challenges.
    void EnterWorldBoss(const Any& data);
    void EnterCycleChallenge(const Any& data);
    /// False when the wave has ended and the spawn timer must not be wound up.
    bool WorldBossSpawnStep();
    bool CycleChallengeSpawnStep();
    void WorldBossMonsterDead();
    void CycleChallengeMonsterDead(MonsterBehavior& monster);
    void CycleChallengeFinishCountdown(float deltaTime, float gameSpeed);
    void CycleChallengeLevelInterval(float deltaTime, float gameSpeed);
    Value WorldBossMonsterHealth(const MonsterData& monsterData) const;
    Value CycleChallengeMonsterHealth(const MonsterData& monsterData) const;
    void StoreHealthOf(const SpawnSequence& sequence);

    std::uint8_t m_cycleChallengeFinishTime = 5;
    float m_cycleChallengeLogicTimer = 1;
    std::uint8_t m_cycleChallengeSpawnTime = 0;
    float m_cycleChallengeLevelTntervalTimer = 1;
    Ref<SpawnSequence> m_worldBossSpawnSequence_Boss;
    Ref<SpawnSequence> m_worldBossSpawnSequence_Normal;
    Value m_worldBossHealthCoefCache;
    bool m_worldBossSpawnAlready = false;
    Ref<SpawnSequence> m_cycleChallengeSpawnSequence_Normal;
    Ref<SpawnSequence> m_cycleChallengeSpawnSequence_Boss;
    bool m_cycleChallengeSpawnBossAlready = false;
    Ref<EffectData> m_cycleChallengeBuffData;
    float m_cycleChallengeLevelInterval;  ///< Seconds.
    float m_cycleChallengeLevelIntervalIntity = 0;
    bool m_isSkipLevel = false;
    Ref<MonsterBehaviorManager> m_monsterBehaviorManager;
    int m_cycleChallengeSequence = 0;
    bool m_cycleChallengeSpawn = false;
    std::vector<Ref<MonsterBehavior>> m_monsterBehaviors;
    std::vector<int> m_currentEffectList;
    int m_effectSkipCount = 0;
    int m_lastEffectChangeLevel = -1;
    bool m_bBeginSpawn = false;
    Ref<SpawnSequence> m_currentSequence;
    int m_iSpawnIndex = 0;
    float m_fSpawnTimer = 0;  ///< Seconds of game time.
    OrderedMap<int, std::vector<int>> m_monsterIdToEffectListMap;
    float m_fDiffCoef = -1;
    Value m_totalMonsterHealth;
    Value m_remainingMonsterHealth;
    OrderedMap<int, Value> m_monsterIdToMaxHealthMap;

    GameManager* m_manager = nullptr;
    // The other managers of the login, which outlive this one's calls; null where the login has none.
    ITowerManager* m_towerManager = nullptr;
    IMonsterStageFlow* m_phaseManager = nullptr;
    IGameMapManager* m_gameMapManager = nullptr;
    IMapEvents* m_mapEvents = nullptr;
    GameSaveManager* m_gameSaveManager = nullptr;
    ResourceManager* m_resourceManager = nullptr;
    IMonsterProjectiles* m_projectileManager = nullptr;
    IInventoryManager* m_inventoryManager = nullptr;
    /// What each monster calls when it dies or arrives.
    Ref<IMonsterBehaviorCallback> m_listener;
};

}  // namespace OrvixLogic
