#pragma once

#include <cstdint>
#include <vector>

#include "battle/economy/economy_links.h"
#include "battle/manager_interfaces.h"
#include "battle/map/map_partners.h"
#include "battle/map_events.h"
#include "battle/move_tower_result.h"
#include "battle/power_callback.h"
#include "battle/stage/phase_callbacks.h"
#include "combat/monsters/monster_links.h"
#include "combat/monsters/monster_manager_callbacks.h"
#include "combat/towers/tower_links.h"
#include "combat/towers/tower_manager_callback.h"
#include "platform/core/any.h"
#include "platform/core/ordered_map.h"
#include "progression/inventory/inventory_links.h"

class SpawnSequence;

namespace Drovik {
class KeyValue;
class RewardValue;
}  // namespace Drovik

namespace OrvixLogic {

class GameSaveManager;
class IGameMapManager;
class ITowerManager;
class MonsterManager;
class TowerManager;

/// The stage flow as the module, the towers, the monsters and the progression read and steer it.
class IPhaseManager {
public:
    virtual ~IPhaseManager() = default;

    /// The player's best level as the server reports it, raised at a rebirth by the record of the map left.
    virtual int MaxLevel() const = 0;
    /// At least 1 once the login has read it.
    virtual int CurrentMapLevel() const = 0;
    /// The level before the last completion or failure.
    virtual int LastMapLevel() const = 0;
    /// The best level completed on the current map.
    virtual int CurrentMapMaxLevel() const = 0;
    /// The best level completed on a season map while the player takes part in the season; 0 otherwise.
    virtual int SeasonMaxLevel() const = 0;
    /// The larger of `MaxLevel` and the record of the current map.
    virtual int MaxLevel_Real() const = 0;
    virtual bool IsBossLevel() const = 0;
    /// The next level to beat on this map is a boss: the player is held before it until `TryRechallengeBoss`.
    virtual bool ChallengeBossFail() const = 0;
    virtual bool CanRechallengeBoss() const = 0;
    /// The first boss level above the current level.
    virtual int ChallengeBossLevel() const = 0;
    virtual int GetCurrentSequence() const = 0;
    /// A positive multiple of the boss frequency.
    virtual bool CheckBossLevel(int level) const = 0;
    virtual void TryRechallengeBoss(float difCoef) = 0;
    /// The spawn sequence of the level's waves: 1 and on for normal levels, 1001 and on for bosses, 0 for level 0.
    virtual int GetSequenceByLevel(int level) const = 0;
    /// Below 1 counts as 1. Announced with `OnLevelChanged`, and saved outside the challenges.
    virtual void SetCurrentLevel(int level) = 0;
    /// The best level recorded on the map; 0 for none.
    virtual int GetMaxLevelByMap(int mapId) const = 0;
    /// The largest map that a rebirth may go to; -1 for none.
    virtual int GetNewMap() const = 0;
    /// Every map that a rebirth may go to, the largest first.
    virtual std::vector<int> GetNewMapList() const = 0;
    /// Sets and prepares the level and starts it after `prepareTime` milliseconds of game time, in place of any start
    /// that is still pending.
    virtual void SetCurrentLevelAndStartSpawn(int level, int prepareTime) = 0;
    /// The wave is cleared: the level is won.
    virtual void CompleteLevel() = 0;
    /// Records a completed level as the best of the current map where it is.
    virtual void RefreshRecord(int level) = 0;
};

/// The stage manager: the current level of the current map, the best levels of this map and of every map played,
/// and the cycle of a level. It prepares a level (announcing it and its spawn sequence), starts it after a delay on
/// the battle timers, which stand still while the game is paused and are shortened by the game speed, and moves the
/// player on when the wave is cleared, or back one level when a monster gets through, but never back onto a boss
/// level. Every `s_bossSpawnFrequency`-th level is a boss; a player who lost to a boss replays the level before it
/// until they challenge the boss again. The first clear of a boss waits for the server's answer before the next
/// level is prepared.
///
/// Listens to the monsters (arrivals), the towers (the first tower on a stage slot, the restored layout) and the maps
/// (loads and switches). Outside the two challenges the levels and the per-map records are saved at every change.
/// In the challenges the role's mode flags, asked at every decision, keep the normal map's values as they were.
/// Main thread only.
class PhaseManager : public PowerCallback<IPhaseCallback, IPhaseOtherCallback>,
                     public IPhaseManager,
                     public IManager,
                     public IMonsterManagerCallback,
                     public ITowerManagerCallback,
                     public IEconomyStage,
                     public IMapStageFlow,
                     public IInventoryStage,
                     public IMonsterStageFlow,
                     public ITowerStageFlow {
public:
    // IPhaseManager: the levels.
    int MaxLevel() const override { return m_maxLevel; }
    int CurrentMapLevel() const override { return m_currentMapLevel; }
    int LastMapLevel() const override { return m_lastMapLevel; }
    int CurrentMapMaxLevel() const override { return m_currentMapMaxLevel; }
    int SeasonMaxLevel() const override { return m_seasonMaxLevel; }
    int MaxLevel_Real() const override;
    bool IsBossLevel() const override;
    bool ChallengeBossFail() const override;
    bool CanRechallengeBoss() const override;
    int ChallengeBossLevel() const override;
    int GetCurrentSequence() const override;
    bool CheckBossLevel(int level) const override;
    int GetSequenceByLevel(int level) const override;
    int GetMaxLevelByMap(int mapId) const override;

    // IPhaseManager: the maps a rebirth may go to.
    int GetNewMap() const override;
    std::vector<int> GetNewMapList() const override;
    /// Not a season map, not the current map, open to a challenge and without a record.
    bool CheckValidNewMap(int id) const;

    // IPhaseManager: the cycle of a level.
    void SetCurrentLevel(int level) override;
    void SetCurrentLevelAndStartSpawn(int level, int prepareTime) override;
    /// Nothing in a world boss. A boss's first clear above every record waits for "ntfBossReward".
    void CompleteLevel() override;
    /// Nothing in the challenges.
    void RefreshRecord(int level) override;
    /// Nothing in debug mode or unless `ChallengeBossFail`. The factor is at least 0.1.
    void TryRechallengeBoss(float difCoef) override;

    // IMonsterManagerCallback: an arrival loses the level.
    void OnBeginSpawnMonster(const Ref<SpawnSequence>& sequence) override;
    void OnMonsterArrive() override;
    void OnClearMonster() override;

    // ITowerManagerCallback: the first wave of a map waits for a tower on a stage slot.
    void OnSpawnTower(TowerBehavior& tower, SpawnTowerType spawnTowerType) override;
    void OnSellTower(TowerBehavior& tower, Value coin) override;
    void OnDragTower(TowerBehavior& tower, EMoveTowerResult result) override;
    void OnTowerDataChanged(TowerData& towerData) override;
    void OnFinishInitTower() override;
    void OnSetStageLock(int id, bool isLock) override;
    void OnUnlockStage(int id) override;

    // The maps' events.
    /// Drops the pending start; a map other than the login's waits for its first stage tower.
    void OnPreLoadMap(EMapChangedType type, int mapId);
    void OnMapChanging(EMapChangedType type, Any data);

    // The server's messages, under their names.
    /// The best level of each map, taken only when nothing was saved locally. Unknown maps are logged and skipped.
    void ntfMapHistoryStage(const std::vector<Ref<Drovik::KeyValue>>& history);
    /// The answer to a boss's first clear, whatever its error code: the waiting completion goes on.
    void ntfBossReward(std::uint32_t errorCode, const std::vector<Ref<Drovik::RewardValue>>& rewards);

    // IManager.
    void Login_Sycn_Phase(RoleData& role) override;
    void Login_Apply_Phase() override;
    /// Announces the level; the first wave waits for the towers.
    void LoginEnd() override;
    void Logout() override;
    void OnGameSpeedChanged(float speed) override;
    void Awake(GameManager& manager) override;
    void Start() override;
    void OnDestroy() override;

private:
    void Complete(int oldLevel, int newLevel);
    /// The pending start timer's handler.
    void StartSpawn(int timerId);
    void RemovePendingStart();
    void NotifyMaxLevelChange();
    void SaveLevelInfo();
    void LoadLevelInfo();
    void SaveSpawnAlready(bool already);
    void SendPassStage(int level);
    bool InWorldBoss() const;
    bool InCycleChallenge() const;
    bool JoinSeason() const;
    bool OnSeasonMap() const;
    int CurrentMap() const;
    bool HasStageTowers() const;
    /// `s_bossSpawnFrequency`, never below 1.
    static int BossFrequency();

    bool m_waittingForNoticeHistory = false;
    OrderedMap<int, int> m_recordMaxLevelMap;  ///< Map id to its best completed level; normal play only.
    bool m_completeCache = false;              ///< A boss clear waits for the server's answer.
    int m_completeCache_old = 0;
    int m_completeCache_new = 0;
    int m_maxLevel = 0;
    int m_currentMapLevel = 0;
    int m_lastMapLevel = 0;
    int m_currentMapMaxLevel = 0;
    int m_seasonMaxLevel = 0;
    int m_iLastSpawnSeqId = 0;  ///< The pending start on the battle timers; 0 or a stale id for none.
    bool m_bWaittingTower = false;
    GameManager* m_manager = nullptr;
    // The other managers of the login, which outlive every `OnDestroy`; null where the login has none.
    ITowerManager* m_towerManager = nullptr;
    TowerManager* m_towerListeners = nullptr;  ///< Whose listener this is, while registered.
    MonsterManager* m_monsterManager = nullptr;
    IGameMapManager* m_gameMapManager = nullptr;
    IMapEvents* m_mapEvents = nullptr;
    GameSaveManager* m_gameSaveManager = nullptr;
};

}  // namespace OrvixLogic
