/*
 * Drives the monsters of a battle from spawn to death or arrival. Preparing a level picks its
 * spawn sequence, starting it works out the health of each monster id, and each update moves the
 * live monsters and then spawns the next entry once the timer has run out. A death is paid and may
 * complete the level, while an arrival empties the map and stops the wave. The live list, the
 * spawn index and timer, and the health map are shared by all these steps; a spawn is refused
 * unless the id's health is already in the map. The world boss and the cycle challenge branch off
 * where health, spawning and deaths are decided.
 */
#include "combat/monsters/monster_manager.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <utility>

#include <fmt/format.h>

#include "battle/economy/big_value_cache_manager.h"
#include "battle/economy/resource_manager.h"
#include "battle/entity_manager.h"
#include "battle/game_manager.h"
#include "battle/map/game_map_manager.h"
#include "battle/map/game_util.h"
#include "battle/map/path_simulation.h"
#include "battle/saves/game_save_manager.h"
#include "battle/stage/phase_manager.h"
#include "combat/monsters/monster_behavior.h"
#include "combat/monsters/monster_behavior_manager.h"
#include "combat/monsters/monster_health.h"
#include "combat/monsters/monster_links.h"
#include "combat/towers/tower_behavior.h"
#include "combat/towers/tower_manager.h"
#include "config/constants/common_config.h"
#include "config/constants/common_dic_config.h"
#include "config/indexer_static.h"
#include "config/records/monster_data.h"
#include "config/records/spawn_data.h"
#include "config/records/tower_data.h"
#include "config/role_data.h"
#include "effects/buffs/monster_buff_controller.h"
#include "effects/effectors/unit_effector.h"
#include "framework/game_extensions.h"
#include "framework/logging/odebug.h"
#include "platform/core/process_state.h"
#include "presentation/animation/monster_animator.h"
#include "progression/inventory/inventory_manager.h"

namespace OrvixLogic {

namespace {

/// Each monster's listener: hands its death and arrival to the manager, while the manager lives.
class MonsterListener : public Object, public IMonsterBehaviorCallback {
public:
    using Dead = Delegate<void(MonsterBehavior&, const Ref<UnitEntity>&)>;
    using Arrive = Delegate<void(MonsterBehavior&)>;

    // The manager makes one listener in its constructor and registers it with every monster it
    // spawns, so the monster passed to each call is what tells them apart.
    MonsterListener(Dead dead, Arrive arrive) : m_dead(std::move(dead)), m_arrive(std::move(arrive)) {}

    void OnMonsterDead(MonsterBehavior& monster, const Ref<UnitEntity>& murder) override { m_dead(monster, murder); }
    void OnMonsterArrive(MonsterBehavior& monster) override { m_arrive(monster); }

private:
    Dead m_dead;
    Arrive m_arrive;
};

// The configured times are in milliseconds and the timers here count seconds; for example, 600
// becomes 0.6.
constexpr float MILLISECONDS = 1000;
/// Of the best real level: replays keep three quarters of the health, and a boss level half.
constexpr double REPLAY_HEALTH_RATE = 0.75;
constexpr double REPLAY_BOSS_HEALTH_RATE = 0.5;
// The part of the health factor that does not depend on tower slots: with no slot unlocked, a
// monster still gets 0.75 of its row's health.
constexpr double HEALTH_BASE = 0.75;
/// Range queries reach this far past their radius.
constexpr float RANGE_QUERY_SLACK = 1;

// The static signals and coefficients outlive any one manager, so without this reset the handlers
// and values of one game would carry over into the next. The two numbers repeat the initial values
// in the class and must change together with them.
void ResetStatics() {
    MonsterManager::OnSpawnMonster.Clear();
    MonsterManager::OnMonsterDead.Clear();
    MonsterManager::m_cycleChallengeHealthCoefCache = 1.3;
    MonsterManager::m_cycleChallengeInitHealthCoefCache = 20;
}

// Nothing refers to this object by name; constructing it is what ties the function above to the
// Game reset stage.
const ResetHook resetStatics(ResetStage::Game, &ResetStatics);

/// Each valid and live monster within `radius` + 1 of `point`, in list order, into `results` from its start as far as
/// it holds.
/// With `targets`, each monster's target status at the same index.
template <class Buffer>
int Overlap(const std::vector<Ref<MonsterBehavior>>& monsters, Vector3 point, float radius, Buffer& results,
            TowerTargetBuffer* targets = nullptr) {
    // Both the number of hits so far and the next free place in the buffers.
    int count = 0;
    // A full buffer ends the search, so when there are more hits than places, the monsters later
    // in the list are left out, however near they are.
    for (std::size_t index = 0; index < monsters.size() && count < static_cast<int>(results.size()); ++index) {
        const Ref<MonsterBehavior>& monster = monsters[index];
        // Most monsters lie out of a tower's range, so the distance, read from the monster itself, comes before the
        // tests that reach into its health.
        if (!monster || !GameUtil::InRange(point, monster->position, radius + RANGE_QUERY_SLACK)) continue;
        // Validity is tested first, so that health is read only from a monster that is still
        // valid.
        if (!monster->IsValid() || !monster->m_health->IsAlive()) continue;
        // Written before the count goes up in the next statement, which keeps both buffers on the
        // same index. Only the size of the results bounds the loop, so the targets must have at
        // least as many places.
        if (targets) (*targets)[static_cast<std::size_t>(count)] = monster.get();
        results[static_cast<std::size_t>(count++)] = monster;
    }
    return count;
}

// Gives a plain pointer that owns nothing: the manager found must be kept alive by the login, and
// the pointer is null when there is none.
template <class T>
T* FindIn(GameManager& manager) {
    return manager.FindManager<T>().get();
}

}  // namespace

// The pause between cycle challenge levels starts out as the configured prepare time, converted to
// seconds once here.
MonsterManager::MonsterManager()
    : m_cycleChallengeLevelInterval(static_cast<float>(CommonConfig::MonsterSpawn::s_prepareSpawnTime) / MILLISECONDS),
      m_listener(Make<MonsterListener>(MonsterListener::Dead(this, &MonsterManager::MonsterDead),
                                       MonsterListener::Arrive(this, &MonsterManager::MonsterArrive))) {}

// Looks up the other managers, which may be missing, so their users test for null. Each
// subscription made here has its counterpart in OnDestroy, and the two must be kept in step.
void MonsterManager::Awake(GameManager& manager) {
    m_manager = &manager;
    m_towerManager = FindIn<ITowerManager>(manager);
    m_phaseManager = FindIn<IMonsterStageFlow>(manager);
    m_gameMapManager = FindIn<IGameMapManager>(manager);
    m_mapEvents = FindIn<IMapEvents>(manager);
    m_gameSaveManager = manager.Get<GameSaveManager>();
    m_resourceManager = manager.Get<ResourceManager>();
    m_projectileManager = FindIn<IMonsterProjectiles>(manager);
    m_inventoryManager = FindIn<IInventoryManager>(manager);
    if (m_mapEvents) {
        m_mapEvents->PreLoadMapEvent().Add({this, &MonsterManager::OnPreLoadMap});
        m_mapEvents->MapChangingEvent().Add({this, &MonsterManager::OnMapChanging});
    }
    // This registration is what brings in the level callbacks, such as OnLevelPrepare and
    // OnLevelStart.
    if (PhaseManager* phases = manager.Get<PhaseManager>()) phases->Regist<IPhaseCallback>(this);
    if (TowerManager* towers = manager.Get<TowerManager>()) towers->Regist(this);
}

void MonsterManager::Start() {}

// Undoes the subscriptions of Awake, since one left behind would call into a manager that is gone.
// The tests of the manager pointer cover a manager destroyed before it was ever awakened.
void MonsterManager::OnDestroy() {
    if (m_mapEvents) {
        m_mapEvents->PreLoadMapEvent().Remove({this, &MonsterManager::OnPreLoadMap});
        m_mapEvents->MapChangingEvent().Remove({this, &MonsterManager::OnMapChanging});
    }
    if (PhaseManager* phases = m_manager ? m_manager->Get<PhaseManager>() : nullptr) {
        phases->Deregist<IPhaseCallback>(this);
    }
    if (TowerManager* towers = m_manager ? m_manager->Get<TowerManager>() : nullptr) towers->Deregist(this);
    // Only the references are dropped: Destroy is not called on the monsters, and no listener
    // hears of a cleared map.
    m_monsterBehaviors.clear();
    m_currentEffectList.clear();
    OnSpawnMonster.Clear();
    OnMonsterDead.Clear();
}

void MonsterManager::LoginEnd() {}

void MonsterManager::Logout() {}

void MonsterManager::OnGameSpeedChanged([[maybe_unused]] float speed) {
    for (std::size_t index = 0; index < m_monsterBehaviors.size(); ++index) {
        if (const Ref<MonsterBehavior> monster = m_monsterBehaviors[index]; monster && monster->m_animator) {
            monster->m_animator->UpdateAnimSpeed();
        }
    }
}

// A role whose module left a flag unset is in neither mode.

bool MonsterManager::InWorldBoss() const {
    const RoleData* role = m_manager ? m_manager->m_role.get() : nullptr;
    return role && role->in_world_boss && role->in_world_boss();
}

bool MonsterManager::InCycleChallenge() const {
    const RoleData* role = m_manager ? m_manager->m_role.get() : nullptr;
    return role && role->in_cycle_challenge && role->in_cycle_challenge();
}

int MonsterManager::CurrentMapLevel() const {
    return m_phaseManager ? m_phaseManager->CurrentMapLevel() : 0;
}

Ref<SpawnSequence> MonsterManager::SequenceOf(int key) {
    return CommonDicConfig::Instance().GetMonsterSpawnSequence(key);
}

void MonsterManager::OnLevelPrepare(int newLevel, int monsterSeq) {
    // The cycle challenge draws its own waves, so the stage flow's key is ignored and the current
    // sequence stays as it is.
    if (InCycleChallenge()) return;
    m_worldBossSpawnAlready = false;
    ClearAndStopSpawn();
    // Emptied before the lookup, so that a key that throws leaves null behind; OnLevelStart
    // recognises a level without a wave by that.
    m_currentSequence = nullptr;
    try {
        m_currentSequence = SequenceOf(monsterSeq);
    } catch (const std::exception& error) {
        // The level gets no wave rather than the last one; the stage flow goes on around it.
        ODebug::LogError(fmt::format("level {} has no wave: {}", newLevel, error.what()));
        // PlaceEffects is not reached on this path, so the affixes placed for the previous wave
        // have to be removed here.
        m_monsterIdToEffectListMap.clear();
        return;
    }
    PlaceEffects();
}

// Starts spawning from the first entry. Normal play needs the sequence set by OnLevelPrepare,
// while the two challenge modes may start without one because their own spawn steps take over.
void MonsterManager::OnLevelStart(int newLevel, [[maybe_unused]] int monsterSeq) {
    if (!m_currentSequence && !InWorldBoss() && !InCycleChallenge()) {
        ODebug::LogError(fmt::format("level {} starts without a wave, and nothing spawns", newLevel));
        return;
    }
    m_bBeginSpawn = true;
    m_iSpawnIndex = 0;
    // With the timer at zero the first monster comes in the next update, not one interval later.
    m_fSpawnTimer = 0;
    // CheckSpawn refuses an id without health, so the map must be filled before the first spawn.
    // It also comes before the notification, so that listeners can already read the wave's total
    // health.
    if (!InWorldBoss() && !InCycleChallenge()) CalculateWaveHealth();
    Get<IMonsterManagerCallback>().NotifyBackward(&IMonsterManagerCallback::OnBeginSpawnMonster, m_currentSequence);
}

void MonsterManager::OnLevelComplete([[maybe_unused]] int oldLevel, [[maybe_unused]] int newLevel) {}

void MonsterManager::OnLevelFail([[maybe_unused]] int oldLevel, [[maybe_unused]] int newLevel) {}

void MonsterManager::OnLevelChanged([[maybe_unused]] int oldLevel, [[maybe_unused]] int newLevel) {}

// The factor is kept until the next OnLevelStart computes the wave's health: 0.5 halves it. It
// goes back to none after the wave's last spawn or when a monster arrives.
void MonsterManager::RechallengeBoss(float difCoef) {
    ClearAndStopSpawn();
    SetDiffCoef(difCoef);
}

void MonsterManager::OnSpawnTower([[maybe_unused]] TowerBehavior& tower,
                                  [[maybe_unused]] SpawnTowerType spawnTowerType) {}

void MonsterManager::OnSellTower([[maybe_unused]] TowerBehavior& tower, [[maybe_unused]] Value coin) {}

void MonsterManager::OnDragTower([[maybe_unused]] TowerBehavior& tower, [[maybe_unused]] EMoveTowerResult result) {}

void MonsterManager::OnFinishInitTower() {}

void MonsterManager::OnSetStageLock([[maybe_unused]] int id, [[maybe_unused]] bool isLock) {}

void MonsterManager::OnUnlockStage([[maybe_unused]] int id) {}

// Which tower changed makes no difference: debuffs are cleared from every listed monster that has
// a buff controller.
void MonsterManager::OnTowerDataChanged([[maybe_unused]] TowerData& towerData) {
    for (std::size_t index = 0; index < m_monsterBehaviors.size(); ++index) {
        if (const Ref<MonsterBehavior> monster = m_monsterBehaviors[index]; monster && monster->m_buffController) {
            monster->m_buffController->ClearBuffByType(EBuffType::Debuff, false);
        }
    }
}

// Unlike ClearAndStopSpawn, this drops the references without destroying the monsters one by one
// and sends no OnClearMonster.
void MonsterManager::OnPreLoadMap([[maybe_unused]] EMapChangedType mapChangedType, [[maybe_unused]] int mapId) {
    ResetEffects();
    m_monsterBehaviors.clear();
    StopSpawn();
}

// Fills the health map with one value per id, then adds up the whole wave. The current sequence
// must not be null, and the mode and difficulty factor must already be set, because the values are
// not computed again during the wave.
void MonsterManager::CalculateWaveHealth() {
    m_monsterIdToMaxHealthMap.clear();
    for (const int id : m_currentSequence->m_validMonsterIDArray) {
        const Ref<MonsterData> data = IndexerStatic::GetMonster(id);
        if (!data) {
            ODebug::LogError(
                fmt::format("the wave {} names monster {}, which has no row", m_currentSequence->m_rawStr, id));
            // The id stays out of the map, so its entries add nothing to the total and are later
            // skipped at their turn to spawn.
            continue;
        }
        m_monsterIdToMaxHealthMap[id] = CalculateMonsterHealth(*data);
    }
    m_totalMonsterHealth = Value::ZERO;
    // MonsterArrive adds to this value instead of replacing it, so each wave has to begin from
    // zero.
    m_remainingMonsterHealth = Value::ZERO;
    // Runs over the spawn entries, not the distinct ids, so repeats count each time: three
    // monsters of 100 and one of 500 give 800.
    for (const int id : m_currentSequence->m_spawnMonsterIDArray) {
        if (const auto health = m_monsterIdToMaxHealthMap.find(id); health != m_monsterIdToMaxHealthMap.end()) {
            m_totalMonsterHealth = m_totalMonsterHealth + health->second;
        }
    }
}

// The world boss is tested first and wins if both flags are set; SpawnStep and MonsterDead ask in
// the same order, so health, spawning and deaths agree on the mode.
Value MonsterManager::CalculateMonsterHealth(const MonsterData& monsterData) {
    if (InWorldBoss()) return WorldBossMonsterHealth(monsterData);
    if (InCycleChallenge()) return CycleChallengeMonsterHealth(monsterData);
    return NormalMonsterHealth(monsterData);
}

// Scales the row's health by unlocked tower slots, difficulty and replay rate, then by the cached
// coefficient. For example, with a health of 100, a coefficient of 0.25 and 4 slots, (0.25 * 4 +
// 0.75) * 100 gives 175; a replayed level that is not a boss level takes 0.75 of that, 131.25,
// before the cached coefficient is applied.
Value MonsterManager::NormalMonsterHealth(const MonsterData& monsterData) {
    const double health = static_cast<double>(monsterData.m_fHealth);
    const double c2 = CommonConfig::MonsterInfo::s_monsterHealthCoef2;
    // Only a negative factor means none; zero is applied as it stands and gives zero health.
    const double d = m_fDiffCoef < 0 ? 1.0 : static_cast<double>(m_fDiffCoef);
    const int maxLevel = m_phaseManager ? m_phaseManager->CurrentMapMaxLevel() : 0;
    // Slots are counted for the best level of the map, not the level being played, so replaying an
    // early level does not lower this part. Without a tower manager one slot is assumed.
    const int slots = m_towerManager ? m_towerManager->GetStageUnlockCountByLevel(maxLevel) : 1;
    const int level = CurrentMapLevel();
    double rate = 1;
    // The comparison is strict: with a best level of 30, level 30 keeps full health, while level
    // 29 is reduced.
    if (m_phaseManager && level < m_phaseManager->MaxLevel_Real()) {
        rate = m_phaseManager->CheckBossLevel(level) ? REPLAY_BOSS_HEALTH_RATE : REPLAY_HEALTH_RATE;
    }
    return BigValueCacheManager::s_monsterHealthCoefCache *
           (d * ((c2 * static_cast<double>(slots) + HEALTH_BASE) * health) * rate);
}

void MonsterManager::Update(float deltaTime, float gameSpeed) {
    if (InCycleChallenge()) CycleChallengeFinishCountdown(deltaTime, gameSpeed);
    // Moving comes before spawning, so a new monster takes its first step in the next update. An
    // arrival during the move stops the wave, which is why the spawning flag is read only
    // afterwards.
    MoveMonsters(deltaTime, gameSpeed);
    if (m_bBeginSpawn) {
        if (m_fSpawnTimer > 0) {
            // The update that brings the timer to zero or below only counts down; the spawn
            // follows in the next one, and no update spawns more than one entry of a normal wave.
            m_fSpawnTimer -= deltaTime * gameSpeed;
            return;
        }
        SpawnStep();
    } else if (InCycleChallenge() && m_cycleChallengeSpawn) {
        CycleChallengeLevelInterval(deltaTime, gameSpeed);
    }
}

void MonsterManager::MoveMonsters(float deltaTime, float gameSpeed) {
    for (std::size_t index = 0; index < m_monsterBehaviors.size(); ++index) {
        // The copied reference keeps the monster alive through its own move, which may end in an
        // arrival that destroys it and empties the list. The length is read again at each turn for
        // the same reason.
        const Ref<MonsterBehavior> monster = m_monsterBehaviors[index];
        if (monster && monster->m_controller) monster->m_controller->Move(deltaTime, gameSpeed);
    }
}

void MonsterManager::SpawnStep() {
    float interval = static_cast<float>(CommonConfig::MonsterSpawn::s_monsterSpawnInterval) / MILLISECONDS;
    if (InWorldBoss()) {
        // A false result means that the wave has ended, so the timer is not wound up for another
        // spawn.
        if (!WorldBossSpawnStep()) return;
    } else if (InCycleChallenge()) {
        if (!CycleChallengeSpawnStep()) return;
        interval = static_cast<float>(CommonConfig::MonsterSpawn::s_cycleChallengeMonsterSpawnInterval) / MILLISECONDS;
    } else {
        SpawnAndList();
        // Spawn has already advanced the index, for skipped entries too. In a wave of 10 entries
        // the index is 10 right after the last one, and the wave closes in that same step.
        if (m_iSpawnIndex >= static_cast<int>(m_currentSequence->m_spawnMonsterIDArray.size())) {
            m_bBeginSpawn = false;
            // The factor already went into the health map when the level started; resetting it
            // keeps it out of the next level.
            SetDiffCoef(-1);
            // When the entries that could not be spawned were the last ones, no kill is left to end the level.
            if (m_monsterBehaviors.empty() && !CommonConfig::s_debugMode && m_phaseManager) {
                m_phaseManager->CompleteLevel();
            }
            return;
        }
    }
    // Added rather than assigned, so that time overrun by a frame is not lost: a timer at -0.01
    // with an interval of 0.6 becomes 0.59.
    m_fSpawnTimer += interval;
}

Ref<MonsterBehavior> MonsterManager::SpawnAndList() {
    const Ref<MonsterBehavior> monster = Spawn(ESpawnMonsterType::Stage);
    // Listed only after Spawn has returned, so handlers of OnSpawnMonster run while the new
    // monster is not yet in the live list.
    if (monster) m_monsterBehaviors.push_back(monster);
    return monster;
}

Ref<MonsterBehavior> MonsterManager::Spawn(ESpawnMonsterType spawnType) {
    // A missing sequence or an index outside it is the caller's mistake and is thrown; trouble
    // with a single entry is caught below and costs only that entry.
    if (!m_currentSequence) throw std::logic_error("no wave to spawn from");
    const SpawnSequence& sequence = *m_currentSequence;
    const int index = m_iSpawnIndex;
    if (index < 0 || index >= static_cast<int>(sequence.m_spawnMonsterIDArray.size())) {
        throw std::out_of_range(fmt::format("the wave {} has no entry {}", sequence.m_rawStr, index));
    }
    ++m_iSpawnIndex;  // Before the spawn, so that an entry that cannot be spawned is skipped, not tried for ever.
    const int monsterId = sequence.m_spawnMonsterIDArray[static_cast<std::size_t>(index)];
    // The path array runs parallel to the id array and must have an entry for each spawn.
    const int pathId = sequence.m_spawnMonsterPathArray[static_cast<std::size_t>(index)];
    try {
        std::vector<Ref<PathSimulation>> paths;
        // Without a map manager the paths stay empty, which CheckSpawn rejects, so the entry is
        // skipped.
        if (m_gameMapManager) paths = m_gameMapManager->GetMonsterPath(pathId, index);
        return Spawn(monsterId, paths, 0, spawnType);
    } catch (const std::exception& error) {
        ODebug::LogError(fmt::format("entry {} of the wave {} (path {}) is skipped: {}", index, sequence.m_rawStr,
                                     pathId, error.what()));
        return nullptr;
    }
}

void MonsterManager::CheckSpawn(int monsterId, const std::vector<Ref<PathSimulation>>& paths) const {
    if (!IndexerStatic::GetMonster(monsterId)) throw std::invalid_argument(fmt::format("no monster {}", monsterId));
    // A single null segment spoils the whole path, just as an empty list does.
    if (paths.empty() || std::ranges::any_of(paths, [](const Ref<PathSimulation>& path) { return !path; })) {
        throw std::invalid_argument(fmt::format("no path for monster {}", monsterId));
    }
    // The later lookup of this health would throw for a missing id too, but only after the unit
    // had been made.
    if (!m_monsterIdToMaxHealthMap.contains(monsterId)) {
        throw std::invalid_argument(fmt::format("monster {} has no health in this wave", monsterId));
    }
}

// In the cycle challenge every monster gets the one effect of that challenge; otherwise the
// affixes placed on its id are looked up. An unknown affix fails the whole spawn, so that no
// monster appears with only some of its affixes.
std::vector<Ref<EffectData>> MonsterManager::SpawnEffects(int monsterId) const {
    if (InCycleChallenge()) {
        if (!m_cycleChallengeBuffData) throw std::invalid_argument("the cycle challenge has no effect to give");
        return {m_cycleChallengeBuffData};
    }
    std::vector<Ref<EffectData>> effects;
    const auto affixes = m_monsterIdToEffectListMap.find(monsterId);
    // An id without affixes is an ordinary case and gives an empty list.
    if (affixes == m_monsterIdToEffectListMap.end()) return effects;
    for (const int effectId : affixes->second) {
        Ref<EffectData> effect = IndexerStatic::GetEffect(effectId);
        if (!effect) throw std::invalid_argument(fmt::format("no affix effect {}", effectId));
        effects.push_back(std::move(effect));
    }
    return effects;
}

Ref<MonsterBehavior> MonsterManager::Spawn(int monsterId, const std::vector<Ref<PathSimulation>>& paths, float distance,
                                           ESpawnMonsterType spawnType) {
    CheckSpawn(monsterId, paths);
    // Resolved before the unit is made, because an unknown effect throws and would otherwise leave
    // a half-built monster behind.
    const std::vector<Ref<EffectData>> effects = SpawnEffects(monsterId);
    const Ref<MonsterBehavior> monster = EntityManager::Instantiate<MonsterBehavior>(monsterId, nullptr);
    for (const Ref<EffectData>& effect : effects) {
        monster->m_effector->TryAttachEffect(effect, monster, EEffectSourceType::Init);
    }
    monster->m_health->SetMaxHealth(m_monsterIdToMaxHealthMap.at(monsterId));
    monster->m_controller->SetPath(paths, distance);
    monster->m_controller->SetIsLoop(InWorldBoss() || InCycleChallenge());
    monster->Regist(m_listener.get());
    // However the monster comes to be destroyed, this callback takes it out of the live list; the
    // tests for an empty list elsewhere depend on it.
    monster->RegisterBeforeDestroyCallback({this, &MonsterManager::DestroyCallback});
    // Raised last, so that handlers meet a monster that already has its effects, health, path and
    // listener.
    OnSpawnMonster.Raise(*monster, spawnType);
    return monster;
}

// Finds the entry by address and does nothing for a monster that is not listed, such as one whose
// list was cleared beforehand.
void MonsterManager::DestroyCallback(UnitEntity& entity) {
    const auto found = std::ranges::find_if(
        m_monsterBehaviors, [&entity](const Ref<MonsterBehavior>& monster) { return monster.get() == &entity; });
    if (found != m_monsterBehaviors.end()) m_monsterBehaviors.erase(found);
}

// Rewinds to the first entry but keeps the sequence and its health map, so the same wave can be
// started again.
void MonsterManager::StopSpawn() {
    m_bBeginSpawn = false;
    m_iSpawnIndex = 0;
    m_fSpawnTimer = 0;
}

void MonsterManager::ClearAndStopSpawn() {
    const std::size_t count = m_monsterBehaviors.size();
    // Limited to the number of monsters at the start, so that any added while others are being
    // destroyed cannot keep the loop going.
    for (std::size_t cleared = 0; cleared < count && !m_monsterBehaviors.empty(); ++cleared) {
        // Held by copy, because Destroy normally removes the entry through DestroyCallback and the
        // comparison below still needs the monster.
        const Ref<MonsterBehavior> monster = m_monsterBehaviors.front();
        monster->Destroy();
        // A monster destroyed earlier is no longer in the way of the others.
        if (!m_monsterBehaviors.empty() && m_monsterBehaviors.front() == monster) {
            m_monsterBehaviors.erase(m_monsterBehaviors.begin());
        }
    }
    StopSpawn();
    // Sent after spawning has stopped, and based on the count taken at the start, since the list
    // may be empty by now.
    if (count > 0) Get<IMonsterManagerCallback>().NotifyForward(&IMonsterManagerCallback::OnClearMonster);
}

// Gathers the kill's base coins and bonuses and lets the resource manager work out and pay the
// sum. Without that manager or the monster's data nothing is paid and the result is zero.
Value MonsterManager::PayKill(MonsterBehavior& monster, const Ref<UnitEntity>& murder) {
    if (!m_resourceManager || !monster.m_data) return Value::ZERO;
    MonsterKill kill;
    kill.type = monster.m_data->m_iType;
    kill.coin = monster.m_data->m_iCoin;
    kill.monsterCoinAdditive =
        GameExtensions::Sum_Float(monster.MultiAdditive().m_list, EMonsterAdditiveStatus::CoinAdditive);
    // The killer may be null or something other than a tower; the item and tower bonuses then keep
    // their defaults, and only the monster's own coins and bonus count.
    const ITowerBehavior* tower = murder ? As<ITowerBehavior>(murder.get()) : nullptr;
    kill.byTowerUnit = tower != nullptr;
    if (tower) {
        const Ref<TowerData> data = tower->Data();
        if (data && m_inventoryManager) {
            if (const Ref<TowerAdditive> items = m_inventoryManager->GetTowerAdditive(*data)) {
                kill.itemCoinAdditive = items->m_coinAdditive;
            }
        }
        if (IEffectTower* unit = As<IEffectTower>(murder.get())) {
            kill.towerCoinAdditive =
                GameExtensions::Sum_Float(unit->MultiAdditive().m_list, ETowerAdditiveStatus::CoinAdditive);
        }
    }
    return m_resourceManager->MonsterDead(kill);
}

void MonsterManager::MonsterDead(MonsterBehavior& monster, const Ref<UnitEntity>& murder) {
    const Ref<MonsterBehavior> dead = Share(&monster);  // Held to the end, though its unit is destroyed.
    const Value coin = PayKill(monster, murder);
    // Handlers run between payment and destruction: the coins are known, and Destroy has not yet
    // been called on the monster.
    OnMonsterDead.Raise(monster, murder, coin);
    // Must come before the checks below, because it takes the monster out of the live list and the
    // last kill is recognised by that list being empty.
    monster.Destroy();
    if (InWorldBoss()) {
        WorldBossMonsterDead();
    } else if (InCycleChallenge()) {
        CycleChallengeMonsterDead(monster);
    } else if (!m_bBeginSpawn && m_monsterBehaviors.empty() && !CommonConfig::s_debugMode && m_phaseManager) {
        // An empty map wins only once the wave has finished spawning; before that it is just a gap
        // between two spawns. Debug mode never completes the level here.
        m_phaseManager->CompleteLevel();
    }
}

void MonsterManager::MonsterArrive([[maybe_unused]] MonsterBehavior& monster) {
    // Held to the end, because the loop below destroys the arriving monster along with the rest.
    const Ref<MonsterBehavior> arrived = Share(&monster);
    // What is left is summed before the listeners hear of the arrival: the stage flow clears the map in its call.
    for (const Ref<MonsterBehavior>& listed : m_monsterBehaviors) {
        // The arriving monster is normally still listed and counts too: with 40 health left on it
        // and two others at 100, this adds 240.
        if (listed && listed->m_health)
            m_remainingMonsterHealth = m_remainingMonsterHealth + listed->m_health->Health();
    }
    Get<IMonsterManagerCallback>().NotifyBackward(&IMonsterManagerCallback::OnMonsterArrive);
    // Listeners may already have cleared the list, in which case nothing is left to do. The front
    // entry is erased by hand only when destroying it did not remove it.
    while (!m_monsterBehaviors.empty()) {
        const Ref<MonsterBehavior> listed = m_monsterBehaviors.front();
        listed->Destroy();
        if (!m_monsterBehaviors.empty() && m_monsterBehaviors.front() == listed) {
            m_monsterBehaviors.erase(m_monsterBehaviors.begin());
        }
    }
    StopSpawn();
    // A lost attempt also uses up the difficulty factor, so it does not reach the next wave.
    SetDiffCoef(-1);
    if (m_projectileManager) m_projectileManager->DestroyAll();
}

Ref<MonsterBehavior> MonsterManager::GetFirstMonster() const {
    Ref<MonsterBehavior> first;
    float best = 0;
    for (const Ref<MonsterBehavior>& monster : m_monsterBehaviors) {
        if (!monster) continue;
        const float progress = monster->m_controller->Progress();
        // The first entry is taken whatever its progress, since a monster that has just spawned
        // may be at 0 and would not beat the starting value.
        if (!first || progress > best) {
            first = monster;
            best = progress;
        }
    }
    return first;
}

Ref<MonsterBehavior> MonsterManager::GetLastMonster() const {
    if (m_monsterBehaviors.empty()) return nullptr;
    Ref<MonsterBehavior> last = m_monsterBehaviors.back();
    float least = last->m_controller->Progress();
    for (const Ref<MonsterBehavior>& monster : m_monsterBehaviors) {
        const float progress = monster->m_controller->Progress();
        if (progress < least) {
            last = monster;
            least = progress;
        }
    }
    return last;
}

// Returns how many places were filled, in list order and not sorted by distance; places beyond
// that count keep whatever they held before.
int MonsterManager::OverlapSphere_Monster(Vector3 point, float radius, RangeQueryBuffer& results) {
    return Overlap(m_monsterBehaviors, point, radius, results);
}

int MonsterManager::OverlapSphere_Monster(Vector3 point, float radius, TowerRangeBuffer& results) {
    return Overlap(m_monsterBehaviors, point, radius, results);
}

// Does the same search and also fills the targets, so the returned count holds for both buffers.
int MonsterManager::OverlapSphere_Targets(Vector3 point, float radius, TowerRangeBuffer& results,
                                          TowerTargetBuffer& targets) {
    return Overlap(m_monsterBehaviors, point, radius, results, &targets);
}

}  // namespace OrvixLogic
