/*
 * Takes a snapshot of the tuning numbers at program start and writes it back at the game stage of
 * a reset, so that values overwritten during play do not carry over. `Remember` turns a list of
 * fields into a closure with their current values, the table holds one closure per group of
 * fields, and the hook runs them all. This depends on static initialization order: the fields come
 * first, through the header, then the table, then the hook.
 */
#include "config/constants/common_config.h"

#include <functional>
#include <tuple>

#include "platform/core/process_state.h"

namespace {

/// A function that gives the fields the values back that they have now.
template <class... Fields>
std::function<void()> Remember(Fields&... fields) {
    // The fields are captured by reference and their values by copy; the references stay valid
    // because the fields are static. The closure's tuple is const, so a restore copies out of it
    // and can run any number of times. If `s_maxAutoCombineNum` is 1 at start and is later set to
    // 5, each run puts 1 back.
    return [&fields..., values = std::tuple(fields...)] { std::tie(fields...) = values; };
}

using C = CommonConfig;

// One entry per class of fields. `std::function` hides the differing tuple types, so that they fit
// one array. A field that is left out still compiles, but keeps its overwritten value across a
// reset. Arrays are saved and restored whole.
const std::function<void()> RESTORE_GROUPS[] = {
    Remember(C::s_debugMode, C::VALID_STAGE_TOWER_ITEM, C::VALID_STAGE_STORE, C::VALID_STAGE_AUTO_COMBINE,
             C::VALID_STAGE_DAMAGE_METER, C::VALID_STAGE_DAILY_SEVEN_SIGN_IN, C::VALID_STAGE_SIGN_IN,
             C::VALID_STAGE_SEASON, C::VALID_STAGE_CHALLENGE, C::VALID_STAGE_VIP, C::VALID_LEVEL_SCIENCE,
             C::VALID_STAGE_RUNE_STONE, C::VALID_STAGE_WORLD_BOSS, C::VALID_STAGE_RESEARCH,
             C::VALID_RELICTOR_MAX_LEVEL_RESEARCH, C::VALID_STAGE_CYCLE_CHALLENGE, C::s_offlineIncomeCoef1,
             C::s_offlineIncomeCoef2, C::s_itemOverTotalLevelEach, C::s_itemOverAdditiveEach, C::s_unlockStageArray,
             C::s_unlockFactoryArray, C::s_maxAutoCombineNum, C::s_itemAttackAdditiveCoef),
    Remember(C::BuilderInfo::s_builderLevelUpExp, C::BuilderInfo::s_defaultBuildPrice,
             C::BuilderInfo::s_fRecoverTowerValue, C::BuilderInfo::s_towerCoinCostLevelCoef),
    Remember(C::CycleChallenge::m_monsterCount, C::CycleChallenge::m_cycleChallengeInitCoin,
             C::CycleChallenge::m_cycleChallengeDuration, C::CycleChallenge::m_maxLevel,
             C::CycleChallenge::m_startLevel),
    Remember(C::MonsterEffect::s_monsterEffectChangeFrequency, C::MonsterEffect::s_monsterEffectLevelArray,
             C::MonsterEffect::s_monsterValidEffectArray),
    Remember(C::MonsterInfo::s_normalMonsterExp, C::MonsterInfo::s_bossMonsterExpFirstly,
             C::MonsterInfo::s_bossMonsterExpRepeat, C::MonsterInfo::s_monsterIncomeCoef1,
             C::MonsterInfo::s_monsterIncomeCoef2, C::MonsterInfo::s_monsterIncomeCoef3,
             C::MonsterInfo::s_monsterIncomeCoef4, C::MonsterInfo::s_monsterHealthCoef1,
             C::MonsterInfo::s_monsterHealthCoef2, C::MonsterInfo::s_monsterHealthCoef3),
    Remember(C::MonsterSpawn::s_bossSpawnFrequency, C::MonsterSpawn::s_monsterChangeFrequency,
             C::MonsterSpawn::s_monsterValidCount, C::MonsterSpawn::s_bossChangeFrequency,
             C::MonsterSpawn::s_bossValidCount, C::MonsterSpawn::s_monsterSpawnInterval,
             C::MonsterSpawn::s_cycleChallengeMonsterSpawnInterval, C::MonsterSpawn::s_monsterImmediateSpawnTime,
             C::MonsterSpawn::s_prepareSpawnTime),
    Remember(C::PetInfo::s_petDamageLevelCoef, C::PetInfo::s_petTotalLevelCoef_Normal,
             C::PetInfo::s_petTotalLevelCoef_Rare, C::PetInfo::s_petTotalLevelCoef_Epic,
             C::PetInfo::s_petTotalLevelCoef_Legend),
    Remember(C::Relictor::s_breakthroughCostCoef1, C::Relictor::s_breakthroughCostCoef2,
             C::Relictor::s_breakthroughCostCoef3, C::Relictor::s_relictorUpgradeLevelArr,
             C::Relictor::s_lockAttrCostArr, C::Relictor::s_enchantMaxSlot, C::Relictor::s_enchantMaxSlotMask,
             C::Relictor::s_enchantDivValue),
    Remember(C::RuneStone::s_runeStoneCooldown, C::RuneStone::s_runeStoneQualityDamageCoef,
             C::RuneStone::s_runeStoneExpCoef),
    Remember(C::TowerInfo::s_towerDamageLevelCoef, C::TowerInfo::s_defaultCheckHeight,
             C::TowerInfo::s_defaultThroughAttackCheckInterval, C::TowerInfo::s_defaultSpellAttackValidWidth,
             C::TowerInfo::s_defaultSpellAttackDamageInterval, C::TowerInfo::s_defaultSummonDamageInterval),
    Remember(C::WorldBoss::s_worldBossMonsterHealthRate, C::WorldBoss::s_worldBossPetDamageRate,
             C::WorldBoss::s_worldBossInitCoin),
};

// Must stay below the table: within one source file, objects are initialized in the order of their
// definitions, so the closures exist before the hook that uses them.
const ResetHook RESET(ResetStage::Game, [] {
    for (const auto& restore : RESTORE_GROUPS) {
        restore();
    }
});

}  // namespace
