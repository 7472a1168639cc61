/*
 * Mirrors the currency totals that the server sends, and turns counts, levels, stars and qualities
 * into prices and yields. Each total is logged and stored, and all but the reforge coin then go to
 * the resource listeners out of the stored field, so the store has to come first. The formulas are
 * const and spend nothing: they read their arguments, the configuration and the discount fields.
 * The relic and item-experience formulas work in float and turn into integers near the end, so
 * large results carry only float precision.
 */
#include <cmath>
#include <cstdint>

#include <fmt/format.h>

#include "battle/economy/resource_manager.h"
#include "config/constants/common_config.h"
#include "config/constants/common_dic_config.h"
#include "config/records/quality_data.h"
#include "framework/logging/odebug.h"
#include "platform/core/numbers.h"
#include "progression/inventory/item_data.h"

// The currencies that the game server holds, and the prices and yields of relics and items in them.

namespace OrvixLogic {

namespace {

constexpr float RELIC_DRAW_BASE = 1.3f;
constexpr float RELIC_DRAW_BASE_STEP = 0.025f;
constexpr int RELICS_PER_BASE_STEP = 20;
constexpr int RELIC_DRAW_COUNT_OFFSET = 9;
constexpr int STAR_COST_STEP = 10;
constexpr int STAR_COST_OFFSET = 11;
constexpr std::uint64_t STAR_COST_FACTOR = 3;
constexpr float RELICS_PER_DISSOLVE_PRICE_STEP = 10;
constexpr int DIAMONDS_PER_DISSOLVE_PRICE_STEP = 75;
constexpr int BREAKTHROUGH_LEVEL_FACTOR = 7;
constexpr float BREAKTHROUGH_LEVEL_DIVISOR = 5;
constexpr float ITEM_UPGRADE_COST_FACTOR = 30;
constexpr float ITEM_DISSOLVE_SQUARE_FACTOR = 3;

/// A price: the nearest whole number, halves to the even one; saturated at the largest, and 0 for NaN.
std::uint64_t Price(float value) {
    return RoundHalfEven<std::uint64_t>(value);
}

// The text arrives as a parameter, so fmt::runtime is needed and the placeholder is checked only
// when the call runs; a text that does not fit its value throws there.
template <class Amount>
void LogCurrency(const char* text, Amount value) {
    ODebug::Log(fmt::format(fmt::runtime(text), value));
}

// Gives a pointer that the configuration map owns, or null after logging an error. A missing key,
// an empty entry and an entry without its record all end in null, so a caller with a pointer may
// read `m_qualityData` without another check.
const CommonDicConfig::UQualityDataCache* QualityCache(EItemQuality quality) {
    const auto& map = CommonDicConfig::Instance().m_qualityDataCacheMap;
    const auto found = map.find(static_cast<int>(quality));
    if (found == map.end() || !found->second || !found->second->m_qualityData) {
        ODebug::LogError(fmt::format("no item quality {} is known", static_cast<int>(quality)));
        return nullptr;
    }
    return found->second.get();
}

}  // namespace

// The value is the new total, not a difference: 50 arriving after 80 leaves 50.
void ResourceManager::ntfDiamondLoad(std::uint32_t value) {
    LogCurrency("钻石变化: {0}", value);
    m_iDiamond = value;
    OnDiamondChanged();
}

// Stores without notifying, so a reader has to ask `ReforgeCoin()` for the new total.
void ResourceManager::ntfReforgeLoad(std::uint32_t value) {
    LogCurrency("重铸币变化: {0}", value);
    m_iReforgeCoin = value;
}

void ResourceManager::ntfRelicLoad(std::uint64_t value) {
    LogCurrency("圣物变化: {0}", value);
    m_relic = value;
    OnRelicChanged();
}

void ResourceManager::ntfItemExpLoad(std::uint64_t value) {
    LogCurrency("晶石变化: {0}", value);
    m_itemExp = value;
    OnItemExpChanged();
}

void ResourceManager::ntfDebrisLoad(std::uint32_t value) {
    LogCurrency("装备徽章变化: {0}", value);
    m_debris = value;
    OnDebrisChanged();
}

void ResourceManager::ntfEnchantStoneLoad(std::uint32_t value) {
    LogCurrency("附魔石变化: {0}", value);
    m_enchantStone = value;
    OnEnchantStoneChanged();
}

void ResourceManager::ntfEnchantEssenceLoad(std::uint64_t value) {
    LogCurrency("附魔精华变化: {0}", value);
    m_enchantEssence = value;
    OnEnchantEssenceChanged();
}

void ResourceManager::OnDiamondChanged() {
    Get<IResourceCallback>().NotifyForward(&IResourceCallback::OnDiamondChanged, m_iDiamond);
}

void ResourceManager::OnRelicChanged() {
    Get<IResourceCallback>().NotifyForward(&IResourceCallback::OnRelicChanged, m_relic);
}

void ResourceManager::OnItemExpChanged() {
    Get<IResourceCallback>().NotifyForward(&IResourceCallback::OnItemExpChanged, m_itemExp);
}

void ResourceManager::OnDebrisChanged() {
    Get<IResourceCallback>().NotifyForward(&IResourceCallback::OnDebrisChanged, m_debris);
}

void ResourceManager::OnEnchantStoneChanged() {
    Get<IResourceCallback>().NotifyForward(&IResourceCallback::OnEnchantStoneChanged, m_enchantStone);
}

void ResourceManager::OnEnchantEssenceChanged() {
    Get<IResourceCallback>().NotifyForward(&IResourceCallback::OnEnchantEssenceChanged, m_enchantEssence);
}

void ResourceManager::SetRelictorUpgradePriceIncomeCoef(float value) {
    // Upgrade costs depend on this coefficient, so cached ones go stale when it changes. The hook
    // may still be unset, hence the test. It runs before the store, so a cost computed inside it
    // would still use the old coefficient.
    if (s_clearRelictorUpgradeCostCache) s_clearRelictorUpgradeCostCache();
    m_fRelictorUpgradePriceIncomeCoef = value;
}

// The sources compound instead of adding up: 0.2 and 0.5 give 1.2 × 1.5 = 1.8, not 1.7. With no
// source stored the product stays 1.
float ResourceManager::RelicIncomeCoef() const {
    float product = 1;
    for (const float coef : m_relicIncomeCoefList) {
        product *= 1 + coef;
    }
    return product;
}

float ResourceManager::GetRelicIncomeCoef(ERelicIncomeCoefSource source) const {
    const auto index = static_cast<std::size_t>(source);
    // A source that was never set reads as 0, which matches its neutral factor of 1 in
    // `RelicIncomeCoef`.
    if (static_cast<int>(source) < 0 || index >= m_relicIncomeCoefList.size()) return 0;
    return m_relicIncomeCoefList[index];
}

void ResourceManager::SetRelicIncomeCoef(ERelicIncomeCoefSource source, float coef) {
    if (static_cast<int>(source) < 0) {
        ODebug::LogError(fmt::format("no relic-income bonus comes from source {}", static_cast<int>(source)));
        return;
    }
    const auto index = static_cast<std::size_t>(source);
    // Grows the list just far enough for this index; the slots in between are filled with 0 and so
    // change no product.
    if (m_relicIncomeCoefList.size() <= index) m_relicIncomeCoefList.resize(index + 1);
    m_relicIncomeCoefList[index] = coef;
}

std::uint64_t ResourceManager::CalculateItemExpByExplodedItem(const ItemData& itemData) const {
    return CalculateItemExpByExplodedItem(itemData.CurrentLevel());
}

int ResourceManager::CalculateDebrisByExplodedItem(const ItemData& itemData) const {
    return CalculateDebrisByExplodedItem(itemData.m_eQuality);
}

// Computes 2L³ + 3L² + L, which is a fifth of 30 × level² summed over levels 1 to L. Level 10
// gives 2000 + 300 + 10 = 2310, a fifth of 11550. A change to the upgrade factor alone would break
// that ratio.
std::uint64_t ResourceManager::CalculateItemExpByExplodedItem(int itemLevel) const {
    const auto level = static_cast<float>(itemLevel);
    const float cube = std::pow(level, 3.0f);
    return Price((cube + cube) + (level * level) * ITEM_DISSOLVE_SQUARE_FACTOR + level);
}

int ResourceManager::CalculateDebrisByExplodedItem(EItemQuality quality) const {
    const CommonDicConfig::UQualityDataCache* cache = QualityCache(quality);
    return cache ? cache->m_qualityData->m_iExplodedCount : 0;
}

std::uint64_t ResourceManager::CalculateItemExpByUpgradeItem(int level) const {
    const auto from = static_cast<float>(level);
    // Level 10 costs 30 × 100 = 3000, or 2250 with a reduction of 0.25. The floor of 1 keeps level
    // 0, or a reduction of 1 or more, from making the upgrade free.
    return Price(std::max(from * from * ITEM_UPGRADE_COST_FACTOR * (1 - m_fItemUpgradePriceIncomeCoef), 1.0f));
}

int ResourceManager::CalculateDebrisBySynthesisItem(EItemQuality quality) const {
    const CommonDicConfig::UQualityDataCache* cache = QualityCache(quality);
    if (!cache) return 0;
    const int count = cache->m_qualityData->m_iSynthesisCount;
    // The reduction is a flat count and touches legendary merges only: with a count of 50 and a
    // reduction of 5, a legendary merge costs 45 and another quality with the same count still 50.
    return quality == EItemQuality::Legendary ? count - m_legendaryItemMergeCostReduce : count;
}

// Grows exponentially with the count, and the base itself rises by 0.025 for every 20 relics. The
// first relic costs 1.3 × (1 + 9) = 13.
std::uint64_t ResourceManager::CalculateRelicCostByDrawRelictor(int relictorCount) const {
    // Subtracting 1 puts counts 1 to 20 in step 0, and 21 starts step 1 with base 1.325. The count
    // is widened first so that the subtraction cannot overflow.
    const std::int64_t steps = (std::int64_t{relictorCount} - 1) / RELICS_PER_BASE_STEP;
    const float base = RELIC_DRAW_BASE + RELIC_DRAW_BASE_STEP * static_cast<float>(steps);
    const auto count = static_cast<float>(relictorCount);
    return Price(std::pow(base, count) * (count + RELIC_DRAW_COUNT_OFFSET));
}

std::uint64_t ResourceManager::CalculateRelicCostByRepoRelictor(int relictorCount) const {
    // Shares the draw formula, as `CalculateRelicByExplodedRelictor` does, so a change there moves
    // all three amounts.
    return CalculateRelicCostByDrawRelictor(relictorCount);
}

// The price follows the square of the level being reached: level 4 with coefficient 2 and a
// reduction of 0.25 gives 25 × 2 × 0.75 = 37.5, which rounds to 38. The lowest price is 1.
std::uint64_t ResourceManager::CalculateRelicCostByUpgradeRelictor(int level, float coef) const {
    const auto next = static_cast<float>(std::int64_t{level} + 1);
    return Price(std::max(next * coef * (1 - m_fRelictorUpgradePriceIncomeCoef) * next, 1.0f));
}

// Squares 10 × star + 11, then triples: star 2 with coefficient 1 and no reduction gives 31² = 961
// and a cost of 2883. The same reduction applies as for upgrades.
std::uint64_t ResourceManager::CalculateRelicCostByBreakRelictor(int star, float coef) const {
    const auto a = static_cast<float>(STAR_COST_STEP * std::int64_t{star} + STAR_COST_OFFSET);
    const std::uint64_t cost = Price(std::max(a * coef * (1 - m_fRelictorUpgradePriceIncomeCoef) * a, 1.0f));
    // Rounding and the floor of 1 come before the tripling, so the lowest cost is 3. The
    // comparison by division finds an overflow before the multiplication could wrap.
    return cost > UINT64_MAX / STAR_COST_FACTOR ? UINT64_MAX : cost * STAR_COST_FACTOR;
}

// Charges 75 diamonds per step of ten relics, with the count shifted by 9: 1 relic gives 10 / 10 =
// 1 step and 75 diamonds, 11 relics give 2 steps and 150.
int ResourceManager::CalculateDiamondCostByExplodedRelictor(int relictorCount) const {
    const float steps =
        static_cast<float>(std::int64_t{relictorCount} + RELIC_DRAW_COUNT_OFFSET) / RELICS_PER_DISSOLVE_PRICE_STEP;
    const int whole = SaturatingCast<int>(steps);
    // Tested before multiplying, because overflow of a signed int is undefined behaviour.
    return whole > INT32_MAX / DIAMONDS_PER_DISSOLVE_PRICE_STEP ? INT32_MAX : whole * DIAMONDS_PER_DISSOLVE_PRICE_STEP;
}

std::uint64_t ResourceManager::CalculateRelicByExplodedRelictor(int relictorCount) const {
    return CalculateRelicCostByDrawRelictor(relictorCount);
}

std::uint64_t ResourceManager::CalculateBreakthroughCostRelic(int level) const {
    using Relic = CommonConfig::Relictor;
    // The product is formed in 64 bits, so a large level cannot overflow. Level 10 gives x = 70 /
    // 5 = 14.
    const float x = static_cast<float>(BREAKTHROUGH_LEVEL_FACTOR * std::int64_t{level}) / BREAKTHROUGH_LEVEL_DIVISOR;
    // The configured coefficients serve as exponent (1), slope per level (2) and overall scale
    // (3); the power runs on the scaled x, the slope on the plain level.
    const float cost =
        Relic::s_breakthroughCostCoef3 * (std::pow(x, Relic::s_breakthroughCostCoef1) *
                                          (Relic::s_breakthroughCostCoef2 * static_cast<float>(level) + 1));
    return SaturatingCast<std::uint64_t>(cost);
}

}  // namespace OrvixLogic
