/*
 * Checks the economy's price formulas against numbers worked out by hand, without a login. The
 * fixture loads the sample tables and makes a fresh `ResourceManager` for each test, so a discount
 * set in one test does not reach the next. Within a test the order matters, because a discount
 * applies to the calls after it.
 */
#include <climits>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "battle/economy/resource_manager.h"
#include "progression/inventory/item_data.h"
#include "support/config_tables.h"
#include "support/log_capture.h"

namespace OrvixLogic {
namespace {

/// The prices need no login: only the economy's discounts and the item qualities of the sample.
class CostFormulasTest : public ::testing::Test {
protected:
    CostFormulasTest() {
        tables.LoadSample();
        tables.FillLookupMaps();
    }

    ConfigTables tables;
    const Ref<ResourceManager> economy = Make<ResourceManager>();
};

TEST_F(CostFormulasTest, RelicDrawCostsGrowWithTheCountAndStepUpEveryTwentyRelics) {
    struct Case {
        int count;
        std::uint64_t cost;
    };
    // 1.3ⁿ × (n + 9), nearest; 1.325 from n = 21.
    for (const Case& c : {Case{1, 13}, Case{2, 19}, Case{10, 262}, Case{20, 5511}, Case{21, 11057}}) {
        SCOPED_TRACE(c.count);
        // Drawing, the repository and taking apart must agree on one price. For n = 2 it is 1.69 ×
        // 11 = 18.59, thus 19.
        EXPECT_EQ(economy->CalculateRelicCostByDrawRelictor(c.count), c.cost);
        EXPECT_EQ(economy->CalculateRelicCostByRepoRelictor(c.count), c.cost);
        EXPECT_EQ(economy->CalculateRelicByExplodedRelictor(c.count), c.cost);
    }
}

TEST_F(CostFormulasTest, RelicLevelAndStarCostsTakeTheDiscountAndNeverFallBelowOne) {
    EXPECT_EQ(economy->CalculateRelicCostByUpgradeRelictor(0, 0.5f), 1u) << "0.5 is raised to 1";
    // The level counts from 0, so level 9 gives 10 × 10 × 2 = 200, and the discount of 0.5 below
    // halves it.
    EXPECT_EQ(economy->CalculateRelicCostByUpgradeRelictor(9, 2), 200u);
    EXPECT_EQ(economy->CalculateRelicCostByBreakRelictor(0, 1), 363u) << "3 × 11 × 11";
    economy->SetRelictorUpgradePriceIncomeCoef(0.5f);
    EXPECT_EQ(economy->CalculateRelicCostByUpgradeRelictor(9, 2), 100u);
    // Rounding comes before the factor 3: tripling first would give 661.5, which can't end at 660.
    EXPECT_EQ(economy->CalculateRelicCostByBreakRelictor(1, 1), 660u) << "21 × 21 × 0.5 = 220.5 is 220, then × 3";
}

TEST_F(CostFormulasTest, DiamondAndBreakthroughCosts) {
    // 75 for every ten begun: 1 and 10 cost the same, 11 starts the second ten.
    EXPECT_EQ(economy->CalculateDiamondCostByExplodedRelictor(1), 75);
    EXPECT_EQ(economy->CalculateDiamondCostByExplodedRelictor(10), 75);
    EXPECT_EQ(economy->CalculateDiamondCostByExplodedRelictor(11), 150);
    EXPECT_EQ(economy->CalculateBreakthroughCostRelic(1), 3u);
    EXPECT_EQ(economy->CalculateBreakthroughCostRelic(2), 11u);
    EXPECT_EQ(economy->CalculateBreakthroughCostRelic(10), 250u);
}

TEST_F(CostFormulasTest, ItemExperienceAndDebris) {
    EXPECT_EQ(economy->CalculateItemExpByExplodedItem(1), 6u);
    EXPECT_EQ(economy->CalculateItemExpByExplodedItem(2), 30u);
    // 6 × (1² + 2² + … + 10²) = 6 × 385 = 2310, so the return adds up over the levels.
    EXPECT_EQ(economy->CalculateItemExpByExplodedItem(10), 2310u);
    // 30 × n² would be 0 here; the price is raised to 1.
    EXPECT_EQ(economy->CalculateItemExpByUpgradeItem(0), 1u);
    EXPECT_EQ(economy->CalculateItemExpByUpgradeItem(1), 30u);
    EXPECT_EQ(economy->CalculateItemExpByUpgradeItem(10), 3000u);
    economy->SetItemUpgradePriceIncomeCoef(0.5f);
    EXPECT_EQ(economy->CalculateItemExpByUpgradeItem(10), 1500u);

    // The sample's qualities give 1, 3, 9, 27, 81 debris back and cost 5, 15, 45, 135, 405.
    economy->SetLegendaryItemMergeCostReduce(10);
    // 135 less the reduction of 10. The Epic price below stays at 45, since the reduction is for
    // Legendary alone.
    EXPECT_EQ(economy->CalculateDebrisBySynthesisItem(EItemQuality::Legendary), 125);
    EXPECT_EQ(economy->CalculateDebrisBySynthesisItem(EItemQuality::Epic), 45);
    EXPECT_EQ(economy->CalculateDebrisByExplodedItem(EItemQuality::Epic), 9);
    const auto item = Make<ItemData>(1, nullptr, 2, EItemQuality::Epic, std::vector<Ref<ItemRandomStatus>>{});
    EXPECT_EQ(economy->CalculateItemExpByExplodedItem(*item), 30u);
    EXPECT_EQ(economy->CalculateDebrisByExplodedItem(*item), 9);
    // Begins only here, so that the one failure counted is that of the quality without a price.
    LogCapture log;
    EXPECT_EQ(economy->CalculateDebrisBySynthesisItem(EItemQuality::Random), 0);
    EXPECT_EQ(log.Failures().size(), 1u);
}

TEST_F(CostFormulasTest, PricesBeyondTheRangeSaturateAtTheLargest) {
    // 111 is the last count that fits: about 1.42 × 10¹⁹ against a limit of about 1.84 × 10¹⁹. The
    // next price is 1.425 × 121 / 120 times as high, about 2.04 × 10¹⁹.
    EXPECT_GT(economy->CalculateRelicCostByDrawRelictor(111), 10'000'000'000'000'000'000u) << "1.425¹¹¹ × 120";
    EXPECT_LT(economy->CalculateRelicCostByDrawRelictor(111), UINT64_MAX);
    EXPECT_EQ(economy->CalculateRelicCostByDrawRelictor(112), UINT64_MAX);
    EXPECT_EQ(economy->CalculateRelicCostByDrawRelictor(INT_MAX), UINT64_MAX);
    EXPECT_EQ(economy->CalculateItemExpByUpgradeItem(INT_MAX), UINT64_MAX);
    EXPECT_EQ(economy->CalculateRelicCostByUpgradeRelictor(INT_MAX, 1e30f), UINT64_MAX);
    EXPECT_EQ(economy->CalculateRelicCostByBreakRelictor(INT_MAX / 2, 1), UINT64_MAX);
    EXPECT_EQ(economy->CalculateBreakthroughCostRelic(INT_MAX), UINT64_MAX);
    // This price is an `int`, so it stops at the limit of that type.
    EXPECT_EQ(economy->CalculateDiamondCostByExplodedRelictor(INT_MAX), INT_MAX);
}

}  // namespace
}  // namespace OrvixLogic
