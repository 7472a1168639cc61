/*
 * Moves the player through the levels of a map: a level is set and announced, a timer starts its
 * waves, and a clear or an arriving monster picks the next level and begins again. The current
 * level, the best level of this map and the season's best are saved together, while the records
 * per map are saved separately. Login first reads and reconciles these values without telling
 * listeners, then announces the level, and the restored or first placed stage tower lets the waves
 * start. In the world boss and the cycle challenge the same fields hold temporary values that are
 * not saved, so leaving can load the normal ones again.
 */
#include "battle/stage/phase_manager.h"

#include <algorithm>
#include <climits>
#include <stdexcept>
#include <string_view>

#include <fmt/format.h>

#include "battle/economy/big_value_cache_manager.h"
#include "battle/game_manager.h"
#include "battle/map/game_map_manager.h"
#include "battle/map/map_switch_data.h"
#include "battle/saves/game_save_manager.h"
#include "battle/saves/save_keys.h"
#include "combat/monsters/monster_manager.h"
#include "combat/towers/tower_manager.h"
#include "config/constants/common_config.h"
#include "config/indexer_static.h"
#include "config/records/map_data.h"
#include "config/role_data.h"
#include "framework/logging/odebug.h"
#include "framework/timers/timer_manager.h"
#include "platform/core/numbers.h"
#include "presentation/ui_manager.h"
#include "server_client/event.h"
#include "server_client/server_records.h"

namespace OrvixLogic {

namespace {

constexpr char BOSS_REWARD_EVENT[] = "ntfBossReward";
constexpr char MAP_HISTORY_EVENT[] = "ntfMapHistoryStage";
constexpr float MIN_DIFFICULTY = 0.1f;
constexpr int FIRST_BOSS_SEQUENCE = 1001;

using Spawn = CommonConfig::MonsterSpawn;

/// A frequency or count of the spawn constants, which the module may overwrite: one that is not positive would
/// divide by zero.
int Divisor(int value, std::string_view name) {
    // Checked at each use and not once at startup, because the constants can change while the game
    // runs.
    if (value < 1) throw std::logic_error(fmt::format("the spawn constant {} is {}, not positive", name, value));
    return value;
}

// The pointer owns nothing and may be null, so the users of these managers test it first.
template <class T>
T* FindIn(GameManager& manager) {
    return manager.FindManager<T>().get();
}

}  // namespace

int PhaseManager::BossFrequency() {
    return Divisor(Spawn::s_bossSpawnFrequency, "s_bossSpawnFrequency");
}

// The larger of the two is needed because m_maxLevel is raised only at login and at a rebirth,
// while the map's record grows with each better clear.
int PhaseManager::MaxLevel_Real() const {
    return std::max(m_maxLevel, GetMaxLevelByMap(CurrentMap()));
}

bool PhaseManager::IsBossLevel() const {
    return m_currentMapLevel % BossFrequency() == 0;
}

// With a boss every 10 levels, a best level of 9 gives true and 10 gives false, whatever level is
// being played now.
bool PhaseManager::ChallengeBossFail() const {
    return (m_currentMapMaxLevel + 1) % BossFrequency() == 0;
}

// Also asks that the player stands right before a boss: with a boss every 10 levels and a best of
// 9, level 9 passes and level 8 does not.
bool PhaseManager::CanRechallengeBoss() const {
    return ChallengeBossFail() && CheckBossLevel(m_currentMapLevel + 1);
}

// With a frequency of 10, level 7 gives 10, and level 10 gives 20 because a boss level itself
// looks to the next one.
int PhaseManager::ChallengeBossLevel() const {
    const int frequency = BossFrequency();
    return frequency * (m_currentMapLevel / frequency + 1);
}

int PhaseManager::GetCurrentSequence() const {
    return GetSequenceByLevel(m_currentMapLevel);
}

// The test for a positive level keeps out 0, which is a multiple of every frequency.
bool PhaseManager::CheckBossLevel(int level) const {
    return level > 0 && level % BossFrequency() == 0;
}

int PhaseManager::GetSequenceByLevel(int level) const {
    if (level == 0) return 0;
    const int frequency = BossFrequency();
    // Normal levels share a sequence in blocks and wrap around. With a boss every 10 levels, a
    // change every 5 and 8 valid sequences, level 12 gives 11 / 5 % 8 + 1 = 3, and level 41 gives
    // 40 / 5 % 8 + 1 = 1 again.
    if (level % frequency != 0) {
        return (level - 1) / Divisor(Spawn::s_monsterChangeFrequency, "s_monsterChangeFrequency") %
                   Divisor(Spawn::s_monsterValidCount, "s_monsterValidCount") +
               1;
    }
    // Subtracting the frequency makes the first boss start at 0. With a boss every 10 levels, a
    // change every 10 and 4 valid bosses, level 30 gives 20 / 10 % 4 + 1001 = 1003, and level 50
    // wraps to 1001.
    return (level - frequency) / Divisor(Spawn::s_bossChangeFrequency, "s_bossChangeFrequency") %
               Divisor(Spawn::s_bossValidCount, "s_bossValidCount") +
           FIRST_BOSS_SEQUENCE;
}

int PhaseManager::GetMaxLevelByMap(int mapId) const {
    const auto record = m_recordMaxLevelMap.find(mapId);
    return record == m_recordMaxLevelMap.end() ? 0 : record->second;
}

int PhaseManager::GetNewMap() const {
    const std::vector<int> valid = GetNewMapList();
    return valid.empty() ? -1 : valid.front();
}

std::vector<int> PhaseManager::GetNewMapList() const {
    std::vector<int> ids;
    for (const auto& [id, map] : IndexerStatic::GetMapInfoMap()) {
        ids.push_back(id);
    }
    // GetNewMap takes the front of this list, so the descending order decides which map it offers.
    std::ranges::sort(ids, std::greater<>());
    std::erase_if(ids, [this](int id) { return !CheckValidNewMap(id); });
    return ids;
}

bool PhaseManager::CheckValidNewMap(int id) const {
    const Ref<MapData> map = IndexerStatic::GetMapInfo(id);
    // Without a map manager no map is valid. A record above 0 means the map was already played and
    // rules it out.
    return map && !map->IsSeasonMap && id != CurrentMap() && m_gameMapManager &&
           m_gameMapManager->CanChallengeByMap(id) && GetMaxLevelByMap(id) == 0;
}

void PhaseManager::SetCurrentLevel(int level) {
    const int old = m_currentMapLevel;
    m_currentMapLevel = std::max(1, level);
    // The cache gets the new level before the listeners do, so whatever they compute from it in
    // OnLevelChanged uses the new level.
    BigValueCacheManager::OnCurrentMapLevelChanged(m_currentMapLevel, m_currentMapMaxLevel, false);
    Get<IPhaseCallback>().NotifyForward(&IPhaseCallback::OnLevelChanged, old, m_currentMapLevel);
    // Skipping the save in the challenges leaves the normal map's level in the save, where
    // OnMapChanging finds it on the way out.
    if (!InWorldBoss() && !InCycleChallenge()) SaveLevelInfo();
}

void PhaseManager::SetCurrentLevelAndStartSpawn(int level, int prepareTime) {
    SetCurrentLevel(level);
    Get<IPhaseCallback>().NotifyForward(&IPhaseCallback::OnLevelPrepare, level, GetCurrentSequence());
    // Comes after the announcement, so a start that a listener requested meanwhile is dropped too
    // and one pending start remains.
    RemovePendingStart();
    const float speed = m_manager ? m_manager->GameSpeed() : GameManager::s_defaultSpeed;
    // A preparation of 3000 at double speed waits 1500.
    const int delay = SaturatingCast<int>(static_cast<float>(prepareTime) / speed);
    m_iLastSpawnSeqId =
        InnerTimerHelper::AddTimer(GameTimerManager::Instance(), delay, {this, &PhaseManager::StartSpawn}, this);
}

// Announces the level that is current when the timer fires, not the one it was set for.
void PhaseManager::StartSpawn([[maybe_unused]] int timerId) {
    Get<IPhaseCallback>().NotifyForward(&IPhaseCallback::OnLevelStart, m_currentMapLevel, GetCurrentSequence());
}

// With a boss every 10 levels and a best of 8, clearing 9 leads on to 10. After losing to that
// boss the best is 9, so clearing 9 again repeats 9 until the boss is challenged.
void PhaseManager::CompleteLevel() {
    if (InWorldBoss()) return;
    const int old = m_currentMapLevel;
    m_lastMapLevel = old;
    int next = old + 1;
    if (!InCycleChallenge()) {
        // Held before a boss not yet beaten: the level before it is played again.
        if (ChallengeBossFail() && old + 1 == ChallengeBossLevel()) next = old;
        // With a best of 9, the first clear of boss 10 stops here and stores 10 and 11. Record,
        // announcement and next level all wait for ntfBossReward, which also hides the mask shown
        // here.
        if (CheckBossLevel(old) && MaxLevel_Real() < old) {
            UIManager::ShowBreakMask(UIManager::NetworkOpStatic::BossPass);
            SendPassStage(old);
            m_completeCache = true;
            m_completeCache_old = old;
            m_completeCache_new = next;
            return;
        }
        // Has to run before Complete, whose RefreshRecord raises the season's best and would make
        // this comparison fail.
        if (old == CommonConfig::VALID_STAGE_STORE || (JoinSeason() && OnSeasonMap() && m_seasonMaxLevel < old)) {
            SendPassStage(old);
        }
    }
    Complete(old, next);
}

void PhaseManager::Complete(int oldLevel, int newLevel) {
    // The record goes first, so listeners of OnLevelComplete and the save in SetCurrentLevel
    // already see the new best level.
    RefreshRecord(oldLevel);
    Get<IPhaseCallback>().NotifyForward(&IPhaseCallback::OnLevelComplete, oldLevel, newLevel);
    if (!InCycleChallenge()) {
        SetCurrentLevelAndStartSpawn(newLevel, Spawn::s_prepareSpawnTime);
    } else {
        // The module starts the next level of a cycle challenge itself.
        SetCurrentLevel(newLevel);
        Get<IPhaseCallback>().NotifyForward(&IPhaseCallback::OnLevelPrepare, newLevel, GetCurrentSequence());
    }
}

// Keeps three bests that can differ: the record by map id, the best of the current map and the
// season's best. The first has its own save and notification; the other two share one save at the
// end.
void PhaseManager::RefreshRecord(int level) {
    if (InWorldBoss() || InCycleChallenge()) return;
    const int map = CurrentMap();
    const auto record = m_recordMaxLevelMap.find(map);
    if (record == m_recordMaxLevelMap.end() || record->second < level) {
        m_recordMaxLevelMap.insert_or_assign(map, level);
        if (m_gameSaveManager) m_gameSaveManager->SaveLevelRecord(m_recordMaxLevelMap);
        NotifyMaxLevelChange();
    }
    bool changed = false;
    if (m_currentMapMaxLevel < level) {
        m_currentMapMaxLevel = level;
        changed = true;
    }
    if (m_seasonMaxLevel < level && OnSeasonMap() && JoinSeason()) {
        m_seasonMaxLevel = level;
        changed = true;
    }
    if (changed) SaveLevelInfo();
}

void PhaseManager::TryRechallengeBoss(float difCoef) {
    if (CommonConfig::s_debugMode || !ChallengeBossFail()) return;
    const float coef = std::max(MIN_DIFFICULTY, difCoef);  // In this order NaN gives the least factor too.
    // Sent before the boss level is prepared, so listeners know the health factor by the time
    // OnLevelPrepare reaches them.
    Get<IPhaseCallback>().NotifyForward(&IPhaseCallback::RechallengeBoss, coef);
    SetCurrentLevelAndStartSpawn(ChallengeBossLevel(), Spawn::s_prepareSpawnTime);
}

void PhaseManager::OnBeginSpawnMonster([[maybe_unused]] const Ref<SpawnSequence>& sequence) {}

// With a boss every 10 levels, losing 10 leads to 9, losing 11 repeats 11, and losing 1 repeats 1
// because 0 is a multiple of 10 as well.
void PhaseManager::OnMonsterArrive() {
    if (CommonConfig::s_debugMode) return;
    const int old = m_currentMapLevel;
    m_lastMapLevel = old;
    // One level back, but never onto a boss level and never onto 0.
    const int next = (old - 1) % BossFrequency() == 0 ? old : old - 1;
    // The level changes only after this call, so listeners that ask for the current level still
    // get the lost one.
    Get<IPhaseCallback>().NotifyForward(&IPhaseCallback::OnLevelFail, old, next);
    SetCurrentLevelAndStartSpawn(next, Spawn::s_prepareSpawnTime);
}

void PhaseManager::OnClearMonster() {}

void PhaseManager::OnSpawnTower([[maybe_unused]] TowerBehavior& tower, [[maybe_unused]] SpawnTowerType spawnTowerType) {
}

void PhaseManager::OnSellTower([[maybe_unused]] TowerBehavior& tower, [[maybe_unused]] Value coin) {}

void PhaseManager::OnDragTower([[maybe_unused]] TowerBehavior& tower, EMoveTowerResult result) {
    // Tests two bits at once: either kind of move onto a stage slot is enough.
    const bool ontoStage = (result & (EMoveTowerResult::S2S | EMoveTowerResult::F2S)) != EMoveTowerResult::Invalid;
    if (!ontoStage || CommonConfig::s_debugMode || InWorldBoss() || !m_bWaittingTower) return;
    // Clearing the flag makes this a one-time start; later moves on the same map do not restart
    // the level.
    m_bWaittingTower = false;
    SetCurrentLevelAndStartSpawn(m_currentMapLevel, Spawn::s_monsterImmediateSpawnTime);
    // Login_Sycn_Phase reads this value back, so the next login does not wait for a tower again.
    SaveSpawnAlready(true);
}

void PhaseManager::OnTowerDataChanged([[maybe_unused]] TowerData& towerData) {}

void PhaseManager::OnFinishInitTower() {
    // A map still waiting for its first tower starts here only if the restored layout has one on a
    // stage slot; otherwise OnDragTower starts it.
    if (CommonConfig::s_debugMode || InWorldBoss() || (m_bWaittingTower && !HasStageTowers())) return;
    SetCurrentLevelAndStartSpawn(m_currentMapLevel, Spawn::s_monsterImmediateSpawnTime);
    m_bWaittingTower = false;
}

void PhaseManager::OnSetStageLock([[maybe_unused]] int id, [[maybe_unused]] bool isLock) {}

void PhaseManager::OnUnlockStage([[maybe_unused]] int id) {}

void PhaseManager::OnPreLoadMap(EMapChangedType type, [[maybe_unused]] int mapId) {
    // A start left over from the old map would otherwise announce a level while the new one loads.
    RemovePendingStart();
    // The login's own map keeps the waiting flag that Login_Sycn_Phase took from the save.
    if (type == EMapChangedType::Init) return;
    m_bWaittingTower = true;
    SaveSpawnAlready(false);
}

void PhaseManager::OnMapChanging(EMapChangedType type, Any data) {
    using enum EMapChangedType;
    switch (type) {
        case Reborn:
        case SeasonReborn: {
            const Ref<UNewWorldData> world = RebirthWorldOf(data);
            if (!world) return;
            // Carries the record of the map being left into the overall best, since the current
            // map's record no longer covers it after the switch.
            if (m_recordMaxLevelMap.contains(world->m_iOldMap)) {
                m_maxLevel = std::max(m_maxLevel, GetMaxLevelByMap(world->m_iOldMap));
            }
            // Set before the level, because SetCurrentLevel saves both and hands both to the
            // cache. A new level of 21 gives a best of 20, so 21 is the next to beat.
            m_currentMapMaxLevel = world->m_iNewLevel - 1;
            SetCurrentLevel(world->m_iNewLevel);
            break;
        }
        // The using enum declaration above makes this name the enumerator inside this function and
        // hides the method InWorldBoss.
        case InWorldBoss:
        case InCycleChallenge:
            // These temporary values stay out of the save as long as the role's mode flag is
            // already set, since SetCurrentLevel asks it before saving.
            m_currentMapMaxLevel = 0;
            SetCurrentLevel(1);
            break;
        case OutWorldBoss:
        case OutCycleChallenge:
            // Undoes the wait that OnPreLoadMap sets for a switch: the player returns to a map
            // already in play, so its level starts without a new tower move.
            m_bWaittingTower = false;
            SaveSpawnAlready(true);
            // Has to come before the start, which would otherwise continue from the challenge's
            // level and save it over the normal one.
            LoadLevelInfo();
            SetCurrentLevelAndStartSpawn(m_currentMapLevel, Spawn::s_monsterImmediateSpawnTime);
            break;
        case Init: break;
    }
}

void PhaseManager::ntfMapHistoryStage(const std::vector<Ref<Drovik::KeyValue>>& history) {
    if (!m_waittingForNoticeHistory) return;
    for (const Ref<Drovik::KeyValue>& entry : history) {
        if (!entry) continue;
        // Clamped while still unsigned, because a value above INT_MAX would turn negative in the
        // cast.
        const int mapId = static_cast<int>(std::min<std::uint32_t>(entry->Key, INT_MAX));
        if (!IndexerStatic::GetMapInfo(mapId)) {
            ODebug::LogError(fmt::format("{} names no map {}", MAP_HISTORY_EVENT, entry->Key));
            continue;
        }
        m_recordMaxLevelMap.insert_or_assign(mapId, static_cast<int>(std::min<std::uint32_t>(entry->Value, INT_MAX)));
    }
    if (m_gameSaveManager) m_gameSaveManager->SaveLevelRecord(m_recordMaxLevelMap);
    // Only the first message after a login without records is taken; later ones return at the top.
    m_waittingForNoticeHistory = false;
}

void PhaseManager::ntfBossReward([[maybe_unused]] std::uint32_t errorCode,
                                 [[maybe_unused]] const std::vector<Ref<Drovik::RewardValue>>& rewards) {
    UIManager::HideMask(UIManager::NetworkOpStatic::BossPass);
    if (!m_completeCache) return;
    // Cleared before completing, so a repeated answer cannot complete the same level twice. The
    // stored levels are used because the current level may have changed during the wait.
    m_completeCache = false;
    Complete(m_completeCache_old, m_completeCache_new);
}

// Writes the fields directly, without notifying listeners; LoginEnd announces the result. The
// order matters: local values are loaded, corrected by the server's, saved, and only then are the
// map records read.
void PhaseManager::Login_Sycn_Phase(RoleData& role) {
    m_maxLevel = role.max_stage();
    m_bWaittingTower = !m_gameSaveManager || m_gameSaveManager->GetInt(SaveKeys::SPAWN_ALREADY) == 0;
    LoadLevelInfo();
    bool changed = false;
    const int serverMapMax = role.cur_map_stage_max();
    if (m_currentMapMaxLevel < serverMapMax) {
        // The local records are out of date: the server's history replaces them.
        m_currentMapMaxLevel = serverMapMax;
        // Emptying the saved records here makes the read at the end find none, which in turn lets
        // ntfMapHistoryStage accept the server's list.
        if (m_gameSaveManager) m_gameSaveManager->SaveLevelRecord({});
        changed = true;
    }
    // A beaten boss as best level moves the player past it: with a boss every 10 levels, best 20
    // and level 15 give 21. An empty save with no best on the server also lands here, as 0 is a
    // multiple of 10, and gives level 1.
    if (m_currentMapMaxLevel >= m_currentMapLevel && m_currentMapMaxLevel % BossFrequency() == 0) {
        m_currentMapLevel = m_currentMapMaxLevel + 1;
        changed = true;
    } else if (m_currentMapLevel == 0) {
        // Reached when no level was saved but the best is not a boss level; level and best then
        // both come from the server.
        m_currentMapLevel = std::max(role.cur_map_stage(), 1);
        m_currentMapMaxLevel = serverMapMax;
        changed = true;
    }
    if (role.join_season()) {
        // A saved season best of 0 counts as missing and is filled from the server; any other
        // saved value is kept.
        if (m_seasonMaxLevel == 0) {
            m_seasonMaxLevel = role.season_max_stage();
            SaveLevelInfo();
        } else if (changed) {
            SaveLevelInfo();
        }
    } else {
        m_seasonMaxLevel = 0;
        SaveLevelInfo();
    }
    // Emptied first so that no record of an earlier login mixes with the ones read now.
    m_recordMaxLevelMap = {};
    if (m_gameSaveManager) m_gameSaveManager->GetLevelRecord(m_recordMaxLevelMap);
    m_waittingForNoticeHistory = m_recordMaxLevelMap.empty();
}

void PhaseManager::Login_Apply_Phase() {}

void PhaseManager::LoginEnd() {
    // Setting the same level again is what brings the cache and the listeners up to date after
    // login. It starts no timer.
    SetCurrentLevel(m_currentMapLevel);
    if (!m_recordMaxLevelMap.empty()) NotifyMaxLevelChange();
}

void PhaseManager::Logout() {}

void PhaseManager::OnGameSpeedChanged([[maybe_unused]] float speed) {}

void PhaseManager::Awake(GameManager& manager) {
    m_manager = &manager;
    m_towerManager = FindIn<ITowerManager>(manager);
    m_monsterManager = manager.Get<MonsterManager>();
    m_gameMapManager = FindIn<IGameMapManager>(manager);
    m_mapEvents = FindIn<IMapEvents>(manager);
    m_gameSaveManager = manager.Get<GameSaveManager>();
    if (m_monsterManager) m_monsterManager->Regist<IMonsterManagerCallback>(this);
    if (m_mapEvents) {
        m_mapEvents->PreLoadMapEvent().Add({this, &PhaseManager::OnPreLoadMap});
        m_mapEvents->MapChangingEvent().Add({this, &PhaseManager::OnMapChanging});
    }
    // Kept in a member because OnDestroy has to deregister from the same tower manager.
    m_towerListeners = manager.Get<TowerManager>();
    if (m_towerListeners) m_towerListeners->Regist(this);
    Drovik::Event::registerOut(BOSS_REWARD_EVENT, this, BOSS_REWARD_EVENT);
    Drovik::Event::registerOut(MAP_HISTORY_EVENT, this, MAP_HISTORY_EVENT);
}

void PhaseManager::Start() {}

void PhaseManager::OnDestroy() {
    if (m_monsterManager) m_monsterManager->Deregist<IMonsterManagerCallback>(this);
    if (m_mapEvents) {
        m_mapEvents->PreLoadMapEvent().Remove({this, &PhaseManager::OnPreLoadMap});
        m_mapEvents->MapChangingEvent().Remove({this, &PhaseManager::OnMapChanging});
    }
    if (m_towerListeners) m_towerListeners->Deregist(this);
    m_towerListeners = nullptr;
    Drovik::Event::deregisterOut(this);
    // The timer's handler points at this object, so a start still pending must not outlive it.
    RemovePendingStart();
    m_recordMaxLevelMap = {};
}

// StartSpawn does not reset the id, so this is also called with the id of a timer that has already
// fired.
void PhaseManager::RemovePendingStart() {
    InnerTimerHelper::RemoveTimerByRef(GameTimerManager::Instance(), m_iLastSpawnSeqId, false);
}

void PhaseManager::NotifyMaxLevelChange() {
    Get<IPhaseOtherCallback>().NotifyForward(&IPhaseOtherCallback::OnNtfMaxLevelChange);
}

void PhaseManager::SaveLevelInfo() {
    if (m_gameSaveManager) {
        m_gameSaveManager->SaveCurrentLevelInfo(m_currentMapLevel, m_currentMapMaxLevel, m_seasonMaxLevel);
    }
}

void PhaseManager::LoadLevelInfo() {
    // Zeroed first, so that with no save manager the level stays 0, which login takes as no saved
    // level.
    m_currentMapLevel = 0;
    m_currentMapMaxLevel = 0;
    m_seasonMaxLevel = 0;
    if (m_gameSaveManager) {
        m_gameSaveManager->GetCurrentLevelInfo(m_currentMapLevel, m_currentMapMaxLevel, m_seasonMaxLevel);
    }
}

void PhaseManager::SaveSpawnAlready(bool already) {
    if (m_gameSaveManager) m_gameSaveManager->SetInt(SaveKeys::SPAWN_ALREADY, already ? 1 : 0);
}

void PhaseManager::SendPassStage(int level) {
    if (m_manager && m_manager->m_role) m_manager->m_role->ntfPassStage(static_cast<std::uint32_t>(level));
}

// Asked of the role each time and not stored, so a mode change takes effect at the next decision.
// Without a role it counts as normal play.
bool PhaseManager::InWorldBoss() const {
    return m_manager && m_manager->m_role && m_manager->m_role->in_world_boss();
}

bool PhaseManager::InCycleChallenge() const {
    return m_manager && m_manager->m_role && m_manager->m_role->in_cycle_challenge();
}

bool PhaseManager::JoinSeason() const {
    return m_manager && m_manager->m_role && m_manager->m_role->join_season();
}

bool PhaseManager::OnSeasonMap() const {
    const Ref<MapData> map = m_gameMapManager ? m_gameMapManager->CurrentMapData() : nullptr;
    return map && map->IsSeasonMap;
}

int PhaseManager::CurrentMap() const {
    return m_gameMapManager ? m_gameMapManager->CurrentMap() : 0;
}

// Without a tower manager there are no stage towers, so a waiting map goes on waiting.
bool PhaseManager::HasStageTowers() const {
    return m_towerManager && !m_towerManager->GetStageTowers().empty();
}

}  // namespace OrvixLogic
