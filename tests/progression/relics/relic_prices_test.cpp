/*
 * Pins relic prices down as exact numbers. The fixture writes two config tables, logs in with
 * three managers, and the tests ask ResourceManager for single prices and RelictorManager for the
 * cost of several steps, which sums level and star prices under the coefficient of the level
 * range. Changed tables take effect with a new login, but upgrade prices kept from earlier calls
 * outlive a logout until a discount is set.
 */
#include <cstdint>
#include <limits>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "battle/economy/resource_manager.h"
#include "battle/saves/game_save_manager.h"
#include "config/rows/relic_rows.h"
#include "progression/relics/relic_records.h"
#include "progression/relics/relictor_manager.h"
#include "support/battle_fixture.h"

namespace OrvixLogic {
namespace {

constexpr std::uint64_t MOST = std::numeric_limits<std::uint64_t>::max();

// Relic 1 has the level coefficient 1, relic 2 0.5. Breakthrough levels 1, 2 and 3 cap the relics at 10, 20 and 30,
// and the upgrade steps that start up to level 10 cost 1 time their price, up to 20 1.5 times and above 2 times.
class RelicPriceTest : public testing::Test {
protected:
    RelicPriceTest() {
        // level_coef counts in ten-thousandths, so 5000 is 0.5. A level_max of 100 lies above the
        // breakthrough caps, which leaves the caps to limit the steps.
        battle.tables.Set<RelictorDataItem>(R"([
            {"id": 1, "level_coef": 10000, "damage": 1000, "effect": 24, "effect_params": 1, "level_max": 100},
            {"id": 2, "level_coef": 5000, "damage": 1000, "effect": 24, "effect_params": 1, "level_max": 100}])");
        SetLevels(10000, 15000, 20000);
        // Breakthrough level 2 gives the cap 20, on which the expected realNum of 1 from level 19
        // and 0 from level 20 rests.
        battle.state->artifactLevel = 2;
        GameManager::OnBeforeInitManager = [] {
            BattleFixture::KeepOnlyManagers<GameSaveManager, ResourceManager, RelictorManager>();
        };
        LogIn();
    }

    void SetLevels(int coef1, int coef2, int coef3) {
        battle.tables.Set<RelictorLevelDataItem>(fmt::format(R"([
            {{"id": 1, "relic_count": 2, "relic_level": 10, "additive": 1, "upgrade_cost_coef": {}}},
            {{"id": 2, "relic_count": 2, "relic_level": 20, "additive": 1, "upgrade_cost_coef": {}}},
            {{"id": 3, "relic_count": 3, "relic_level": 30, "additive": 1, "upgrade_cost_coef": {}}}])",
                                                             coef1, coef2, coef3));
    }
    void LogIn() {
        // Logging in again goes through here as well, so that both pointers come from the current
        // game.
        battle.Login();
        economy = battle.Game().Get<ResourceManager>();
        relics = battle.Game().Get<RelictorManager>();
    }
    /// Relic `id` at the level and star.
    RelictorData& Owned(int id, int level, int star) {
        // A relic that is already owned ignores a further load, so a second call for the same id
        // needs a new login to change its level or star.
        battle.Deliver("ntfAllRelictorLoad", {testing_relics::Artifacts({{id, level, star, 1}})});
        return *relics->GetRelictor(id);
    }

    BattleFixture battle;
    ResourceManager* economy = nullptr;
    RelictorManager* relics = nullptr;
};

// The expected values fit (count + 9) × base^count: for 2 that is 11 × 1.3² = 18.59, for 3 it is
// 12 × 1.3³ = 26.36, hence 26.
TEST_F(RelicPriceTest, DrawReobtainAndDissolvePricesFollowTheOwnedCount) {
    struct Case {
        int count;
        std::uint64_t price;
    };
    // 18.59 rounds to 19; the base steps from 1.3 to 1.325 at 21.
    for (const Case c : {Case{1, 13}, {2, 19}, {3, 26}, {10, 262}, {20, 5511}, {21, 11057}, {30, 180942}}) {
        EXPECT_EQ(economy->CalculateRelicCostByDrawRelictor(c.count), c.price) << c.count;
        EXPECT_EQ(economy->CalculateRelicCostByRepoRelictor(c.count), c.price) << c.count;
        EXPECT_EQ(economy->CalculateRelicByExplodedRelictor(c.count), c.price) << c.count;
    }
    // The fee grows by 75 with each started ten of relics: 10 still costs 75, 11 costs 150.
    for (const auto& [count, diamonds] : {std::pair{1, 75}, {10, 75}, {11, 150}, {21, 225}}) {
        EXPECT_EQ(economy->CalculateDiamondCostByExplodedRelictor(count), diamonds) << count;
    }
}

// A level step from n costs (n + 1)², a star step from s costs 3 × (10 (s + 1) + 1)², so 3 × 11² =
// 363 for the first star. Rounding comes before the tripling: 220.5 becomes 220 and then 660, not
// 661.5. A half-price step from 0 comes to 0.5, and the expected price is still 1, not 0.
TEST_F(RelicPriceTest, LevelAndStarStepsRoundHalvesToEvenAfterTheDiscount) {
    struct Case {
        int from;
        float coef;
        float discount;
        std::uint64_t level, star;
    };
    // Halves go to the even neighbour: 10 with 0.5 is 60.5, a star from 1 with 0.5 is 3 × 220.5, from 0 with half
    // off 3 × 60.5.
    for (const Case c : {Case{0, 1, 0, 1, 363},
                         {1, 1, 0, 4, 1323},
                         {9, 1, 0, 100, 30603},
                         {99, 1, 0, 10000, 3006003},
                         {1, 0.5f, 0, 2, 660},
                         {10, 0.5f, 0, 60, 18480},
                         {0, 1, 0.5f, 1, 180},
                         {9, 1, 0.5f, 50, 15300}}) {
        economy->SetRelictorUpgradePriceIncomeCoef(c.discount);
        EXPECT_EQ(economy->CalculateRelicCostByUpgradeRelictor(c.from, c.coef), c.level) << c.from << " " << c.coef;
        EXPECT_EQ(economy->CalculateRelicCostByBreakRelictor(c.from, c.coef), c.star) << c.from << " " << c.coef;
    }
}

TEST_F(RelicPriceTest, BreakthroughPricesTakeTheLevelCap) {
    for (const auto& [cap, price] : {std::pair{1, 3ull}, {2, 11ull}, {10, 250ull}, {20, 1124ull}, {100, 56410ull}}) {
        EXPECT_EQ(economy->CalculateBreakthroughCostRelic(cap), price) << cap;
    }
}

TEST_F(RelicPriceTest, PricesBeyondTheLargestCountStayAtIt) {
    // Even 1.3 to the power 5000 is beyond the range of a double, so the limit has to hold for an
    // infinite intermediate value too.
    EXPECT_EQ(economy->CalculateRelicCostByDrawRelictor(5000), MOST);
    EXPECT_EQ(economy->CalculateRelicCostByUpgradeRelictor(std::numeric_limits<int>::max(), 1e20f), MOST);
    EXPECT_EQ(economy->CalculateRelicCostByBreakRelictor(100'000'000, 1e3f), MOST) << "three times the largest";
    EXPECT_EQ(economy->CalculateBreakthroughCostRelic(std::numeric_limits<int>::max()), MOST);
    EXPECT_EQ(economy->CalculateDiamondCostByExplodedRelictor(std::numeric_limits<int>::max()),
              std::numeric_limits<int>::max());

    RelictorData& relic = Owned(1, 19, 1);
    int realNum = 0;
    // No single step comes near the limit here: the dearest level steps cost about 5,000,000² × 2
    // = 5 × 10¹³. Their sum of roughly 8 × 10¹⁹ does pass 1.8 × 10¹⁹ and would wrap around without
    // a check on each addition.
    EXPECT_EQ(relics->GetUpgradeCost(relic, 5'000'000, realNum, false), MOST) << "the sum stops at the largest";
}

// A bound such as 10 or 20 still belongs to the range it closes. Levels outside the ranges, below
// 0 or from 100000000 on, fall back to the coefficient 1.
TEST_F(RelicPriceTest, TheRangeOfALevelBoundIsTheEarlierOne) {
    for (const auto& [level, coef] : {std::pair{-1, 1.0f},
                                      {0, 1.0f},
                                      {10, 1.0f},
                                      {11, 1.5f},
                                      {20, 1.5f},
                                      {21, 2.0f},
                                      {99999999, 2.0f},
                                      {100000000, 1.0f}}) {
        EXPECT_EQ(relics->GetBreakthroughLevelCostCoef(level), coef) << level;
    }
}

TEST_F(RelicPriceTest, AnUpgradePricesEveryStepAskedForWithTheCoefficientOfItsStartingLevel) {
    struct Case {
        int level, star, num;
        std::uint64_t price;
        int realNum;
    };
    // From 9: 100, then at 10 the star for 363, then 121. From 19, star 1: 400 × 1.5, at 20 the star 1323 × 1.5
    // (1984.5, truncated), 441 × 1.5 (661.5), then 484 × 2. Past the cap of 20 every step asked for is still priced.
    for (const Case c :
         {Case{9, 0, 1, 100, 1}, {9, 0, 2, 584, 2}, {19, 1, 3, 600 + 1984 + 661 + 968, 1}, {20, 2, 1, 661, 0}}) {
        // realNum counts the steps up to the cap, while the price covers the steps asked for. At
        // level 20 with star 2 the star is already paid, which leaves 441 × 1.5.
        RelictorData& relic = Owned(1, c.level, c.star);
        int realNum = -1;
        EXPECT_EQ(relics->GetUpgradeCost(relic, c.num, realNum, false), c.price) << c.level << " " << c.num;
        EXPECT_EQ(realNum, c.realNum) << c.level << " " << c.num;
        // Without a new login the next Owned call would leave relic 1 at this case's level and
        // star.
        battle.Logout();
        LogIn();
    }
}

TEST_F(RelicPriceTest, UpgradePricesAreKeptForTheProcessUntilTheDiscountIsSet) {
    int realNum = 0;
    EXPECT_EQ(relics->GetUpgradeCost(Owned(1, 9, 0), 1, realNum, true), 100u);
    EXPECT_EQ(relics->GetUpgradeCost(Owned(2, 9, 0), 1, realNum, true), 50u) << "the coefficient is part of the key";

    // With the coefficient now 3, a fresh price from level 9 is 100 × 3 = 300, which tells it
    // apart from the kept 100.
    battle.Logout();
    SetLevels(30000, 30000, 30000);
    LogIn();
    const RelictorData& first = Owned(1, 9, 0);
    const RelictorData& second = Owned(2, 9, 0);
    EXPECT_EQ(relics->GetUpgradeCost(first, 1, realNum, true), 100u) << "kept from the last login";
    EXPECT_EQ(relics->GetUpgradeCost(first, 1, realNum, false), 300u);
    EXPECT_EQ(relics->GetUpgradeCost(second, 1, realNum, true), 50u);

    economy->SetRelictorUpgradePriceIncomeCoef(0);
    EXPECT_EQ(relics->GetUpgradeCost(second, 1, realNum, true), 150u) << "emptied, also for the same discount";
    // 100 × 0.5 × 3 = 150 for relic 1; relic 2 reached the same number through its own coefficient
    // of 0.5.
    economy->SetRelictorUpgradePriceIncomeCoef(0.5f);
    EXPECT_EQ(relics->GetUpgradeCost(first, 1, realNum, true), 150u);
}

}  // namespace
}  // namespace OrvixLogic
