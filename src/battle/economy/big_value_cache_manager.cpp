/*
 * Turns the builder level, the map level and the pets' total levels into multipliers and keeps
 * them in static fields. A change handler stores the new factors first and raises
 * onValueCacheUpdateEvent last, so that listeners read finished values. The Calculate methods
 * leave those factors alone, which lets ResourceManager ask about other levels. The monster
 * formulas join two growth curves at a turn level, and the coin formula also depends on the tower
 * manager's open slots. A process-state hook puts the fields back to their starting values.
 */
#include "battle/economy/big_value_cache_manager.h"

#include <algorithm>
#include <climits>

#include "battle/economy/economy_links.h"
#include "battle/game_manager.h"
#include "config/constants/common_config.h"
#include "config/constants/common_dic_config.h"
#include "config/rows/monster_rows.h"
#include "config/tables/config_finder.h"
#include "framework/game_extensions.h"
#include "platform/core/process_state.h"

namespace OrvixLogic {

namespace {

using Cache = BigValueCacheManager;

/// Checkpoints that `Value::Pow` keeps per growth curve.
constexpr int LEVEL_POINTS = 3;
constexpr int PET_POINTS = 1;
// Monster growth counts in steps of this many levels, fractions included: level 16 is (16 - 1) /
// 7.5 = 2 steps above level 1.
constexpr float LEVELS_PER_STEP = 7.5f;
/// The level from which the second health base takes over, and past which the coin growth changes.
constexpr int HEALTH_TURN_LEVEL = 176;
constexpr int GAIN_TURN_LEVEL = 61;
// The first curve's exponent stops here, at 175 / 7.5, about 23.33 steps; for coins the limit
// below is 60 / 7.5 = 8 steps.
constexpr float MAX_HEALTH_STEPS = (HEALTH_TURN_LEVEL - 1) / LEVELS_PER_STEP;
constexpr float MAX_GAIN_STEPS = (GAIN_TURN_LEVEL - 1) / LEVELS_PER_STEP;
/// The table's factor goes on rising by one every this many levels past its last stage.
constexpr int LEVELS_PER_EXTRA_HEALTH_STEP = 50;
// The float literal is widened to double, so the base is the float nearest to 1.3. Dropping the
// suffix would shift every health value slightly.
constexpr double HEALTH_TABLE_BASE = 1.3f;
constexpr int GAIN_LEVELS_PER_FALL = 20;

// Level 0 in the caches makes the first real level count as a change even without force. The pet
// factor goes back to 1 rather than zero because it is a multiplier.
void ResetCaches() {
    Cache::s_builderLevelCache = 0;
    Cache::s_buildPriceCoefCache = Value::ZERO;
    Cache::s_towerDamageCoefCache = Value::ZERO;
    Cache::s_currentMapLevelCache = 0;
    Cache::s_monsterHealthCoefCache = Value::ZERO;
    Cache::s_monsterGainCoefCache = Value::ZERO;
    Cache::s_petLevelDamageCache = Value(1.0);
    Cache::onValueCacheUpdateEvent.Clear();
    Cache::s_maxStageOfHealthCoef = -1;
}

const ResetHook resetCaches(ResetStage::Game, &ResetCaches);

/// The highest stage of the health table, or 0 while it has no rows; only a found one is kept.
int MaxStageOfHealthCoef() {
    if (Cache::s_maxStageOfHealthCoef != -1) return Cache::s_maxStageOfHealthCoef;
    const auto& rows = OrvixStatic::ConfigFinder<MonsterHealthCoefResItem>::GetAll();
    if (rows.empty()) return 0;
    std::uint32_t largest = 0;
    for (const auto& [stage, row] : rows) {
        largest = std::max(largest, stage);
    }
    // Stages are unsigned keys, so the largest is capped before the cast to keep it from turning
    // negative and passing for the "not yet looked up" mark of -1.
    Cache::s_maxStageOfHealthCoef = static_cast<int>(std::min<std::uint32_t>(largest, INT_MAX));
    return Cache::s_maxStageOfHealthCoef;
}

/// The open stage slots at the map's best level; the one slot that is always open while no tower manager runs.
int StageUnlockCount(int maxLevel) {
    // The formulas can run without a game manager, so its existence is checked before Instance is
    // called.
    if (!GameManager::HasInstance()) return 1;
    const Ref<IEconomyTowers> towers = GameManager::Instance().FindManager<IEconomyTowers>();
    return towers ? towers->GetStageUnlockCountByLevel(maxLevel) : 1;
}

}  // namespace

bool BigValueCacheManager::OnBuilderLevelChanged(int level, bool force) {
    if (level == s_builderLevelCache && !force) return false;
    s_builderLevelCache = level;
    // Both factors must be in place before the event below: ResourceManager answers it by reading
    // s_buildPriceCoefCache to work out its price.
    s_towerDamageCoefCache = CalculateTowerDamage(level);
    s_buildPriceCoefCache = CalculateBuilderPrice(level);
    onValueCacheUpdateEvent.Raise(EValueCacheType::BuilderLevel);
    return true;
}

bool BigValueCacheManager::OnCurrentMapLevelChanged(int level, int maxLevel, bool force) {
    if (level == s_currentMapLevelCache && !force) return false;
    s_currentMapLevelCache = level;
    s_monsterHealthCoefCache = CalculateMonsterHealth(level);
    s_monsterGainCoefCache = CalculateMonsterGain(level, maxLevel);
    onValueCacheUpdateEvent.Raise(EValueCacheType::MapLevel);
    return true;
}

void BigValueCacheManager::OnPetTotalLevelChanged(const OrderedMap<EPetRarity, int>& rarityTotalLevels) {
    s_petLevelDamageCache = Value(1.0);
    for (const auto& [rarity, totalLevel] : rarityTotalLevels) {
        // The rarities multiply rather than add up. A rarity that GetCoef does not know brings a
        // base of 1 and so has no effect.
        s_petLevelDamageCache *=
            Value::Pow(EPowSrcType::PetTotalLevel, GameExtensions::GetCoef(rarity), totalLevel, PET_POINTS);
    }
    onValueCacheUpdateEvent.Raise(EValueCacheType::PetLevel);
}

Value BigValueCacheManager::CalculateTowerDamage(int level) {
    // Level 1 gives exponent 0, the neutral factor; at a coefficient of 1.5, level 3 gives 1.5
    // squared, or 2.25.
    return Value::Pow(EPowSrcType::TowerDamage, CommonConfig::TowerInfo::s_towerDamageLevelCoef, level - 1.0,
                      LEVEL_POINTS);
}

Value BigValueCacheManager::CalculateBuilderPrice(int level) {
    return Value::Pow(EPowSrcType::BuilderPrice, CommonConfig::BuilderInfo::s_towerCoinCostLevelCoef, level - 1.0,
                      LEVEL_POINTS);
}

Value BigValueCacheManager::CalculateMonsterHealth(int level) {
    using Info = CommonConfig::MonsterInfo;
    const int maxStage = MaxStageOfHealthCoef();
    // The two exponents share the levels between them. At level 191 the first stays at its limit
    // of about 23.33 steps and the second is (191 - 176) / 7.5 = 2; up to level 176 the second is
    // 0.
    const float firstSteps = std::min(MAX_HEALTH_STEPS, static_cast<float>(level - 1) / LEVELS_PER_STEP);
    const Value a = Value::Pow(EPowSrcType::MonsterHealth, Info::s_monsterHealthCoef1, firstSteps, LEVEL_POINTS);
    const float secondSteps = std::max(0.0f, static_cast<float>(level - HEALTH_TURN_LEVEL) / LEVELS_PER_STEP);
    const Value b = Value::Pow(EPowSrcType::MonsterHealth, Info::s_monsterHealthCoef3, secondSteps, LEVEL_POINTS);
    const float tableFactor = CommonDicConfig::Instance().GetMonsterHealthCoefOfLevel(level);
    // Whole-number division, so only full blocks of 50 levels count: with a last stage of 500,
    // level 620 adds 120 / 50 = 2 steps. Levels within the table add none.
    const int extraSteps = std::max(0, (level - maxStage) / LEVELS_PER_EXTRA_HEALTH_STEP);
    const float tableSteps = tableFactor + static_cast<float>(extraSteps);
    const Value d = Value::Pow(EPowSrcType::MonsterHealth, HEALTH_TABLE_BASE, tableSteps, LEVEL_POINTS);
    return a * b * d;
}

Value BigValueCacheManager::CalculateMonsterGain(int level, int maxLevel) {
    using Info = CommonConfig::MonsterInfo;
    const float firstSteps = std::min(MAX_GAIN_STEPS, static_cast<float>(level - 1) / LEVELS_PER_STEP);
    const Value a = Value::Pow(EPowSrcType::MonsterGain, Info::s_monsterIncomeCoef1, firstSteps, LEVEL_POINTS);
    // Level 76 gives (76 - 61) / 7.5 = 2 steps on the second curve, while the first stays at 8.
    const float secondSteps = std::max(0.0f, static_cast<float>(level - GAIN_TURN_LEVEL) / LEVELS_PER_STEP);
    const Value b = Value::Pow(EPowSrcType::MonsterGain, Info::s_monsterIncomeCoef2, secondSteps, LEVEL_POINTS);
    const int openSlots = StageUnlockCount(maxLevel);
    // This is the only place where maxLevel matters: each open slot adds s_monsterIncomeCoef3 once
    // to a factor that starts at 1.
    const double slotFactor = Info::s_monsterIncomeCoef3 * openSlots + 1;
    // A divisor that slows the coin growth. It is 1 up to level 61, and at level 81 it is 1 +
    // s_monsterIncomeCoef4, since 20 levels make one full fall.
    const double fall = Info::s_monsterIncomeCoef4 * std::max(0, level - GAIN_TURN_LEVEL) / GAIN_LEVELS_PER_FALL + 1;
    return a * b * slotFactor / fall;
}

}  // namespace OrvixLogic
