// The monster manager's steps in the world boss and the cycle challenge.

#include <algorithm>
#include <cstddef>
#include <exception>

#include <fmt/format.h>

#include "battle/economy/big_value_cache_manager.h"
#include "battle/map/map_switch_data.h"
#include "combat/monsters/monster_behavior.h"
#include "combat/monsters/monster_behavior_manager.h"
#include "combat/monsters/monster_links.h"
#include "combat/monsters/monster_manager.h"
#include "config/constants/common_config.h"
#include "config/constants/common_dic_config.h"
#include "config/indexer_static.h"
#include "config/records/monster_data.h"
#include "config/records/spawn_data.h"
#include "framework/logging/odebug.h"
#include "platform/frame/random.h"

namespace OrvixLogic {

namespace {

// Entering either mode picks two waves and fills one table of maximum health, keyed by monster id;
// the spawn steps then work through those waves, with a flag telling which one is current. The
// world boss brings the boss wave once and afterwards repeats the escort wave when no escort is
// left. The cycle challenge runs a normal wave and then a boss wave, and a pause timer draws a
// fresh pair for the next level. Both modes share m_iSpawnIndex and m_bBeginSpawn, so a wave is
// started again by resetting those two, and the entry method has to run before the spawn steps.
constexpr float MILLISECONDS = 1000;
// The factor WorldBossMonsterHealth starts from when s_unlockStageArray is empty; every entry adds
// s_monsterHealthCoef2 to it.
constexpr double HEALTH_BASE = 0.75;
constexpr int MAX_GROWTH_LEVELS = 500;  ///< The cycle challenge's health stops growing past this many levels.
// Start value of two separate counts: the one that runs while the map is too full, and the one
// towards the next level.
constexpr std::uint8_t COUNTDOWN_SECONDS = 5;
constexpr float COUNTDOWN_TICK = 1;  ///< Seconds of game time per count.

float Seconds(int milliseconds) {
    return static_cast<float>(milliseconds) / MILLISECONDS;
}

}  // namespace

// The type held in the data depends on the change, so each entry method unpacks its own record and
// gives up with a log line if it is absent.
void MonsterManager::OnMapChanging(EMapChangedType mapChangedType, Any data) {
    try {
        if (mapChangedType == EMapChangedType::InWorldBoss) EnterWorldBoss(data);
        if (mapChangedType == EMapChangedType::InCycleChallenge) EnterCycleChallenge(data);
    } catch (const std::exception& error) {
        // The other managers still have their turn at the switch.
        ODebug::LogError(fmt::format("the monsters cannot enter the challenge: {}", error.what()));
    }
}

// The record's stage selects the boss wave and the stage before it selects the escorts: stage 12
// takes the sequence of level 12 for the boss and that of level 11 for the escorts. Without a
// phase manager both keys are 0.
void MonsterManager::EnterWorldBoss(const Any& data) {
    const Ref<UWorldBossData> boss = data.AsObject<UWorldBossData>();
    if (!boss) {
        ODebug::LogError("a world boss came without its record");
        return;
    }
    const int bossKey = m_phaseManager ? m_phaseManager->GetSequenceByLevel(boss->m_iBossStage) : 0;
    const int escortKey = m_phaseManager ? m_phaseManager->GetSequenceByLevel(boss->m_iBossStage - 1) : 0;
    // Both lookups finish before either member is assigned. If one throws, the previous pair stays
    // whole instead of being half replaced.
    Ref<SpawnSequence> bossWave = SequenceOf(bossKey);
    Ref<SpawnSequence> escortWave = SequenceOf(escortKey);
    m_worldBossSpawnSequence_Boss = std::move(bossWave);
    m_worldBossSpawnSequence_Normal = std::move(escortWave);
    // WorldBossMonsterHealth multiplies by this cache, so it must belong to the new stage before
    // health is worked out from it.
    m_worldBossHealthCoefCache = BigValueCacheManager::CalculateMonsterHealth(boss->m_iBossStage);
    m_worldBossSpawnAlready = false;
    m_monsterIdToMaxHealthMap.clear();
    m_totalMonsterHealth = Value::ZERO;
    const float rate = CommonConfig::WorldBoss::s_worldBossMonsterHealthRate;
    for (const int id : m_worldBossSpawnSequence_Boss->m_validMonsterIDArray) {
        const Ref<MonsterData> monster = IndexerStatic::GetMonster(id);
        if (!monster) {
            ODebug::LogError(fmt::format("the world boss's wave names monster {}, which has no row", id));
            continue;
        }
        // Boss rows take the record's health unchanged and are the only ones added to the total.
        // Other monsters of the wave get their computed health divided by the rate: 900 at a rate
        // of 3 is stored as 300.
        if (monster->m_iType == EMonsterType::Boss) {
            m_monsterIdToMaxHealthMap[id] = boss->m_maxHealth;
            m_totalMonsterHealth = m_totalMonsterHealth + boss->m_maxHealth;
        } else {
            m_monsterIdToMaxHealthMap[id] = CalculateMonsterHealth(*monster) / rate;
        }
    }
    // The table has one entry per id, so for an id that stands in both waves the value written
    // here is the one that stays. Escorts do not add to the total.
    for (const int id : m_worldBossSpawnSequence_Normal->m_validMonsterIDArray) {
        const Ref<MonsterData> monster = IndexerStatic::GetMonster(id);
        if (!monster) {
            ODebug::LogError(fmt::format("the world boss's escort names monster {}, which has no row", id));
            continue;
        }
        m_monsterIdToMaxHealthMap[id] = CalculateMonsterHealth(*monster) / rate;
    }
}

void MonsterManager::EnterCycleChallenge(const Any& data) {
    const Ref<UCycleChallengeData> challenge = data.AsObject<UCycleChallengeData>();
    if (!challenge) {
        ODebug::LogError("a cycle challenge came without its record");
        return;
    }
    const auto& effects = CommonConfig::MonsterEffect::s_monsterValidEffectArray;
    const int buffId = challenge->m_buffId;
    // The record counts effects from 1 while the array counts from 0: with 8 effects, 1 reads
    // index 0, 8 reads index 7, and 0 or 9 is refused before any member changes.
    if (buffId < 1 || buffId > static_cast<int>(effects.size())) {
        ODebug::LogError(fmt::format("the cycle challenge's effect {} is not one of 1 to {}", buffId, effects.size()));
        return;
    }
    Ref<EffectData> effect = IndexerStatic::GetEffect(effects[static_cast<std::size_t>(buffId - 1)]);
    if (!effect) {
        ODebug::LogError(fmt::format("the cycle challenge's effect {} has no row", effects[buffId - 1]));
        return;
    }
    m_cycleChallengeBuffData = std::move(effect);
    // The refresh below raises this by one, so the first pair of waves is number 1.
    m_cycleChallengeSequence = 0;
    m_cycleChallengeLevelIntervalIntity = m_cycleChallengeLevelInterval;
    RefreshCycleChallengeSpawnSequence();
    m_cycleChallengeSpawn = false;
    m_isSkipLevel = false;
    m_cycleChallengeFinishTime = COUNTDOWN_SECONDS;
    // The behavior manager is kept between challenges; Init runs at every entry, whether it was
    // just made or is being reused.
    if (!m_monsterBehaviorManager) m_monsterBehaviorManager = Make<MonsterBehaviorManager>();
    m_monsterBehaviorManager->Init();
}

// Draws the pair of waves for one level, points the spawn step back at the normal wave and
// rebuilds the health table. Outside the cycle challenge it changes nothing.
void MonsterManager::RefreshCycleChallengeSpawnSequence() {
    if (!InCycleChallenge()) return;
    const CommonDicConfig& config = CommonDicConfig::Instance();
    const int normalCount = static_cast<int>(config.m_cycleChallengeMonsterSequenceMap.size());
    const int bossCount = static_cast<int>(config.m_cycleChallengeMonsterBossSequencMap.size());
    Ref<SpawnSequence> normal = config.GetCycleChallengeMonsterSpawnSequence(Random::Range(1, normalCount));
    // Boss waves are looked up under keys offset by 1000, so a draw of 3 asks for 1003. Both waves
    // are fetched into locals first: CycleChallengeLevelInterval counts on a failed lookup leaving
    // the old pair in place.
    Ref<SpawnSequence> boss = config.GetCycleChallengeMonsterBossSpawnSequence(1000 + Random::Range(1, bossCount));
    m_cycleChallengeSpawnSequence_Normal = std::move(normal);
    m_cycleChallengeSpawnSequence_Boss = std::move(boss);
    m_cycleChallengeSpawnBossAlready = false;
    m_monsterIdToMaxHealthMap.clear();
    StoreHealthOf(*m_cycleChallengeSpawnSequence_Normal);
    StoreHealthOf(*m_cycleChallengeSpawnSequence_Boss);
    ++m_cycleChallengeSequence;
}

// Adds to the table without clearing it, which lets the caller store two waves in turn. A monster
// without a row is logged and gets no entry.
void MonsterManager::StoreHealthOf(const SpawnSequence& sequence) {
    for (const int id : sequence.m_validMonsterIDArray) {
        const Ref<MonsterData> monster = IndexerStatic::GetMonster(id);
        if (!monster) {
            ODebug::LogError(fmt::format("the wave \"{}\" names monster {}, which has no row", sequence.m_rawStr, id));
            continue;
        }
        m_monsterIdToMaxHealthMap[id] = CalculateMonsterHealth(*monster);
    }
}

// Changes only the length that later pauses are loaded with. A pause already running in
// m_cycleChallengeLevelIntervalIntity keeps its remaining time.
void MonsterManager::CycleChallengeSkipLevelInterval(bool isSkip) {
    m_isSkipLevel = isSkip;
    m_cycleChallengeLevelInterval = isSkip ? Seconds(CommonConfig::MonsterSpawn::s_monsterImmediateSpawnTime)
                                           : Seconds(CommonConfig::MonsterSpawn::s_prepareSpawnTime);
}

// Returns true while there is more to spawn. The end of the boss wave also returns true, because
// the escort wave follows on the next step.
bool MonsterManager::WorldBossSpawnStep() {
    m_currentSequence = m_worldBossSpawnAlready ? m_worldBossSpawnSequence_Normal : m_worldBossSpawnSequence_Boss;
    if (!m_currentSequence) {
        ODebug::LogError("the world boss has no wave to spawn");
        m_bBeginSpawn = false;
        return false;
    }
    SpawnAndList();
    if (m_iSpawnIndex < static_cast<int>(m_currentSequence->m_spawnMonsterIDArray.size())) return true;
    if (m_worldBossSpawnAlready) {
        m_bBeginSpawn = false;
        return false;
    }
    // The index must go back to 0 together with the flag, or the escort wave would start at the
    // place where the boss wave ended. The flag then stays set, so every later restart brings
    // escorts and not a second boss.
    m_iSpawnIndex = 0;
    m_worldBossSpawnAlready = true;
    return true;
}

// Works like WorldBossSpawnStep with the order turned round: the normal wave comes first. The flag
// m_cycleChallengeSpawnBossAlready means that the normal wave is done and the boss wave is
// current, not that the boss is already on the map.
bool MonsterManager::CycleChallengeSpawnStep() {
    m_cycleChallengeSpawn = true;
    m_currentSequence =
        m_cycleChallengeSpawnBossAlready ? m_cycleChallengeSpawnSequence_Boss : m_cycleChallengeSpawnSequence_Normal;
    if (!m_currentSequence) {
        ODebug::LogError("the cycle challenge has no wave to spawn");
        m_bBeginSpawn = false;
        return false;
    }
    // A step that yields no monster adds nothing to the behavior manager, but the index check
    // below still runs.
    if (const Ref<MonsterBehavior> monster = SpawnAndList(); monster && m_monsterBehaviorManager) {
        m_monsterBehaviorManager->Add(*monster);
    }
    if (m_iSpawnIndex < static_cast<int>(m_currentSequence->m_spawnMonsterIDArray.size())) return true;
    if (m_cycleChallengeSpawnBossAlready) {
        m_bBeginSpawn = false;
        // Starts the count towards the next level at 5. When levels are skipped it is left alone,
        // as CycleChallengeLevelInterval does not count it down then either.
        if (!m_isSkipLevel) m_cycleChallengeSpawnTime = COUNTDOWN_SECONDS;
        return false;
    }
    m_iSpawnIndex = 0;
    m_cycleChallengeSpawnBossAlready = true;
    return true;
}

void MonsterManager::WorldBossMonsterDead() {
    // Until the boss is out, the wave that brings it is still running and must not start again.
    if (!m_worldBossSpawnAlready) return;
    // Looks at the list as it is now, so an escort that just died must already be off it, or the
    // next wave is not started.
    const bool escortLeft = std::ranges::any_of(m_monsterBehaviors, [](const Ref<MonsterBehavior>& monster) {
        return monster && monster->MonsterType() != EMonsterType::Boss;
    });
    if (escortLeft) return;
    m_iSpawnIndex = 0;
    m_bBeginSpawn = true;
    m_fSpawnTimer = Seconds(CommonConfig::MonsterSpawn::s_prepareSpawnTime);
}

void MonsterManager::CycleChallengeMonsterDead(MonsterBehavior& monster) {
    if (CommonConfig::s_debugMode || !m_monsterBehaviorManager) return;
    // The monster is removed before the check, so that the check no longer counts it. The callback
    // holds a bare pointer to this manager and must not outlive it.
    m_monsterBehaviorManager->Remove(monster);
    m_monsterBehaviorManager->Check([this] {
        if (m_phaseManager) m_phaseManager->CompleteLevel();
    });
}

// Counts from 5 down to 0 while the map holds at least m_monsterCount monsters. Dropping below
// that number for a single call puts the full count back.
void MonsterManager::CycleChallengeFinishCountdown(float deltaTime, float gameSpeed) {
    if (static_cast<int>(m_monsterBehaviors.size()) < CommonConfig::CycleChallenge::m_monsterCount) {
        m_cycleChallengeLogicTimer = COUNTDOWN_TICK;
        m_cycleChallengeFinishTime = COUNTDOWN_SECONDS;
        return;
    }
    // The call that counts does not also subtract time. With frames of 0.25 seconds at speed 2 the
    // timer goes 1, 0.5, 0, -0.5, and the fourth call lowers the count. At 0 the count stays put.
    if (m_cycleChallengeLogicTimer < 0) {
        m_cycleChallengeLogicTimer = COUNTDOWN_TICK;
        if (m_cycleChallengeFinishTime > 0) --m_cycleChallengeFinishTime;
    } else {
        m_cycleChallengeLogicTimer -= deltaTime * gameSpeed;
    }
}

// Runs two timers side by side: a one-second tick that lowers the visible count in
// m_cycleChallengeSpawnTime, and the pause itself, whose end starts the next level. At speed 2 a
// pause of 5 seconds is over after about 1.25.
void MonsterManager::CycleChallengeLevelInterval(float deltaTime, float gameSpeed) {
    // The pause runs at the square of the game speed; the module's timings rely on it.
    const float pause = deltaTime * gameSpeed * gameSpeed;
    if (!m_isSkipLevel && m_cycleChallengeLevelTntervalTimer < 0) {
        m_cycleChallengeLevelTntervalTimer = COUNTDOWN_TICK;
        if (m_cycleChallengeSpawnTime > 0) --m_cycleChallengeSpawnTime;
    }
    m_cycleChallengeLevelTntervalTimer -= pause;
    if (m_cycleChallengeLevelIntervalIntity < 0) {
        try {
            RefreshCycleChallengeSpawnSequence();
        } catch (const std::exception& error) {
            // The draw changed nothing: the level brings the last waves again.
            ODebug::LogError(fmt::format("the cycle challenge keeps its last waves: {}", error.what()));
            // The refresh clears this flag only after its lookups succeed. Left set, it would make
            // the spawn step skip the normal wave and go straight to the boss.
            m_cycleChallengeSpawnBossAlready = false;
        }
        m_iSpawnIndex = 0;
        m_fSpawnTimer = 0;
        m_bBeginSpawn = true;
        m_cycleChallengeSpawnTime = 0;
        m_cycleChallengeLevelIntervalIntity = m_cycleChallengeLevelInterval;
    }
    m_cycleChallengeLevelIntervalIntity -= pause;
}

// The array size raises health linearly. With a coefficient of 0.05 and 5 entries the factor is
// 0.25 + 0.75 = 1, so the monster's own health is multiplied by the stage cache alone.
Value MonsterManager::WorldBossMonsterHealth(const MonsterData& monsterData) const {
    const double slots = static_cast<double>(CommonConfig::s_unlockStageArray.size());
    return m_worldBossHealthCoefCache * ((CommonConfig::MonsterInfo::s_monsterHealthCoef2 * slots + HEALTH_BASE) *
                                         static_cast<double>(monsterData.m_fHealth));
}

// The initial coefficient is an exponent of 1.5, while the other one is the base that grows per
// level. With 2 and 1.1, a monster of 100 health at level 3 gets 2.25 * 100 * 1.21 = 272.25. Level
// 1 has no growth, and from level 501 on the growth stays the same.
Value MonsterManager::CycleChallengeMonsterHealth(const MonsterData& monsterData) const {
    const int growth = std::min(CurrentMapLevel() - 1, MAX_GROWTH_LEVELS);
    return (Value::Pow(1.5, m_cycleChallengeInitHealthCoefCache) * static_cast<double>(monsterData.m_fHealth)) *
           Value::Pow(m_cycleChallengeHealthCoefCache, static_cast<double>(growth));
}

}  // namespace OrvixLogic
