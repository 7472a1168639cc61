/*
 * Answers lookups in maps that are filled elsewhere, and works out the item-level bonus. Most
 * keyed lookups go through `Require`, which turns a missing or null entry into an exception that
 * names the key. The item-level bonus comes from an ascending table as far as that reaches; beyond
 * it, `StepsPast` counts the further steps and `Extrapolate` computes their level and factor from
 * the table's last row.
 */
#include "config/constants/common_dic_config.h"

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>

#include "config/constants/common_config.h"
#include "platform/core/numbers.h"

namespace {

using ItemLevelAdditive = CommonDicConfig::ItemLevelAdditive;

constexpr int POWER_CHECKPOINTS = 3;

/// An entry that is null counts as missing.
template <class Mapped>
Mapped Require(const OrderedMap<int, Mapped>& map, int key, std::string_view what) {
    const Mapped* entry = FindValue(map, key);
    bool found = entry != nullptr;
    // Only shares are tested for null. A number is taken as it is, so a stored factor of 0 counts
    // as found.
    if constexpr (!std::is_arithmetic_v<Mapped>) found = found && *entry;
    if (!found) throw std::out_of_range(fmt::format("there is no {} {}", what, key));
    return *entry;
}

int ChannelByte(float channel) {
    // Clamping keeps the result within 0 to 255, and so within two hex digits. A channel of 0.5
    // gives 127.5, which rounds to the even 128 and prints as "80".
    return RoundHalfEven(Clamp01(channel) * 255);
}

ItemLevelAdditive LastStep(const std::vector<ItemLevelAdditive>& table) {
    if (table.empty()) throw std::out_of_range("the item-level table is empty");
    return table.back();
}

/// How many whole steps `totalLevel` lies past the table's last.
std::int64_t StepsPast(ItemLevelAdditive last, int totalLevel) {
    // The step size can be overwritten at run time, and zero would divide by zero below.
    if (CommonConfig::s_itemOverTotalLevelEach <= 0) throw std::out_of_range("the item-level step is not positive");
    // Widened to 64 bits so that the subtraction cannot overflow. With a last key of 1000 and
    // steps of 500, level 2100 gives 1100 / 500 = 2; a level below the last key gives 0 or less.
    return (std::int64_t{totalLevel} - last.key) / CommonConfig::s_itemOverTotalLevelEach;
}

void Extrapolate(ItemLevelAdditive last, std::int64_t steps, int& level, Value& additive) {
    // The product is 64 bits wide, since the step after a level near the top of `int` can lie
    // beyond its range. Two steps of 500 past key 1000 give level 2000, and at 1.5 per step a
    // factor of 2.25 times the last row's.
    level = SaturatingCast<int>(static_cast<double>(last.key + CommonConfig::s_itemOverTotalLevelEach * steps));
    additive = last.value * Value::Pow(Value::EPowSrcType::ItemLevel, CommonConfig::s_itemOverAdditiveEach,
                                       static_cast<double>(steps), POWER_CHECKPOINTS);
}

}  // namespace

CommonDicConfig::UEffectDataCache::UEffectDataCache(Color color, std::uint32_t nameId, std::uint32_t descId,
                                                    std::vector<int> enemyTower)
    : m_color(color), m_iNameId(nameId), m_iDescId(descId), m_enemyTower(std::move(enemyTower)) {}

std::string CommonDicConfig::UEffectDataCache::HtmlColor() const {
    return fmt::format("{:02X}{:02X}{:02X}", ChannelByte(m_color.r), ChannelByte(m_color.g), ChannelByte(m_color.b));
}

float CommonDicConfig::GetMonsterDebuffIncomeCoef(EMonsterType type) const {
    return Require(m_monsterDebuffIncomeCoefMap, static_cast<int>(type), "debuff factor for monster type");
}

Ref<CommonDicConfig::UQualityDataCache> CommonDicConfig::GetQualityDataCache(int quality) const {
    return Require(m_qualityDataCacheMap, quality, "item quality");
}

Ref<SpawnSequence> CommonDicConfig::GetMonsterSpawnSequence(int key) const {
    return Require(m_monsterSequenceMap, key, "spawn sequence");
}

Ref<SpawnSequence> CommonDicConfig::GetCycleChallengeMonsterSpawnSequence(int key) const {
    return Require(m_cycleChallengeMonsterSequenceMap, key, "cycle-challenge spawn sequence");
}

Ref<SpawnSequence> CommonDicConfig::GetCycleChallengeMonsterBossSpawnSequence(int key) const {
    return Require(m_cycleChallengeMonsterBossSequencMap, key, "cycle-challenge boss sequence");
}

Ref<CommonDicConfig::UEffectDataCache> CommonDicConfig::GetEffectDataCache(int effectId) const {
    return Require(m_effectDataCacheMap, effectId, "display data for effect");
}

// The result tells whether the level has an entry, not whether the effect is nonzero. `effectId`
// is written in either case.
bool CommonDicConfig::GetMonsterConstLevelToEffect(int level, int& effectId) const {
    const int* effect = FindValue(m_monsterConstLevelToEffect, level);
    effectId = effect ? *effect : 0;
    return effect != nullptr;
}

float CommonDicConfig::GetMonsterHealthCoefOfLevel(int level) const {
    for (const Ref<UMonsterHealthCoef>& range : m_monsterHealthCoefOfLevelList) {
        // The upper bound is exclusive, so ranges can meet without overlap: of 1 to 100 and 100 to
        // 200, level 100 belongs to the second. Null entries are skipped.
        if (range && range->m_levelBound.x <= level && level < range->m_levelBound.y) return range->m_coef;
    }
    return 0;
}

void CommonDicConfig::GetLevelAndAdditiveByItemLevel(int totalLevel, int& level, Value& additive) const {
    const ItemLevelAdditive last = LastStep(m_itemLevelAdditiveMap);
    // Less than one whole step past the end still counts as the last row: with a last key of 1000
    // and steps of 500, level 1400 gives 0 steps and falls through to the table. The step size is
    // checked even for levels inside the table.
    if (const std::int64_t steps = StepsPast(last, totalLevel); steps > 0) {
        Extrapolate(last, steps, level, additive);
        return;
    }
    ItemLevelAdditive reached = {0, 1};
    // Runs to the end without a break; the ascending order makes the last match the highest step
    // reached.
    for (const ItemLevelAdditive& step : m_itemLevelAdditiveMap) {
        if (step.key <= totalLevel) reached = step;
    }
    level = reached.key;
    additive = Value(reached.value, 0);
}

void CommonDicConfig::GetNextLevelAndAdditiveByItemLevel(int totalLevel, int& nextLevel, Value& nextAdditive) const {
    const ItemLevelAdditive last = LastStep(m_itemLevelAdditiveMap);
    // Equality belongs here, because no row follows the last. With a last key of 1000 and steps of
    // 500, levels 1000 and 1400 both give 0 + 1 steps, hence level 1500.
    if (totalLevel >= last.key) {
        Extrapolate(last, StepsPast(last, totalLevel) + 1, nextLevel, nextAdditive);
        return;
    }
    // Always finds a row, since `totalLevel` is below the last key here; that is why `next` is
    // used without a check.
    const auto next = std::ranges::find_if(m_itemLevelAdditiveMap,
                                           [&](const ItemLevelAdditive& step) { return step.key > totalLevel; });
    nextLevel = next->key;
    nextAdditive = Value(next->value, 0);
}
