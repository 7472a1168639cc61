/*
 * Checks the growth factors that BigValueCacheManager derives from the builder level, the map
 * level and the pets' levels. The fixture loads the sample tables and notes each update event in
 * `raised`. The tests then report a new level through the On...Changed calls and compare the
 * static caches and the noted events, or ask the Calculate functions directly.
 */
#include <cmath>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "battle/economy/big_value_cache_manager.h"
#include "config/constants/common_config.h"
#include "support/config_tables.h"

namespace OrvixLogic {
namespace {

using ::testing::ElementsAre;
using Cache = BigValueCacheManager;
using Type = BigValueCacheManager::EValueCacheType;

/// The sample's health table ends at stage 1000, and its factor is 1 at every level.
class GrowthCachesTest : public ::testing::Test {
protected:
    GrowthCachesTest() {
        tables.LoadSample();
        tables.FillLookupMaps();
        // Types are kept in the order of the events, so a test sees both which cache changed and
        // how often.
        Cache::onValueCacheUpdateEvent.Add([this](Type type) { raised.push_back(type); });
    }

    static double Health(int level) { return Cache::CalculateMonsterHealth(level).ToDouble(); }

    ConfigTables tables;
    std::vector<Type> raised;
};

TEST_F(GrowthCachesTest, BuilderCachesGrowFromOneAndRecomputeOnlyOnAChangeOrWhenForced) {
    EXPECT_TRUE(Cache::s_towerDamageCoefCache.Equals(Value::ZERO)) << "nothing before the first level";
    EXPECT_DOUBLE_EQ(Cache::s_petLevelDamageCache.ToDouble(), 1);

    EXPECT_TRUE(Cache::OnBuilderLevelChanged(1, false));
    EXPECT_DOUBLE_EQ(Cache::s_towerDamageCoefCache.ToDouble(), 1);
    EXPECT_DOUBLE_EQ(Cache::s_buildPriceCoefCache.ToDouble(), 1);
    // At level 3 the factors have grown twice: 1.5² = 2.25 for the damage and 2² = 4 for the
    // price.
    EXPECT_TRUE(Cache::OnBuilderLevelChanged(3, false));
    EXPECT_DOUBLE_EQ(Cache::s_towerDamageCoefCache.ToDouble(), 2.25);
    EXPECT_DOUBLE_EQ(Cache::s_buildPriceCoefCache.ToDouble(), 4);
    // The same level again does nothing unless forced, so four calls raise three events.
    EXPECT_FALSE(Cache::OnBuilderLevelChanged(3, false));
    EXPECT_TRUE(Cache::OnBuilderLevelChanged(3, true));
    EXPECT_THAT(raised, ElementsAre(Type::BuilderLevel, Type::BuilderLevel, Type::BuilderLevel));
}

TEST_F(GrowthCachesTest, MapLevelCachesIgnoreANewBestLevelAlone) {
    EXPECT_TRUE(Cache::OnCurrentMapLevelChanged(1, 0, false));
    EXPECT_DOUBLE_EQ(Cache::s_monsterHealthCoefCache.ToDouble(), 1.2999999523162842) << "1.3 to the table's 1";
    EXPECT_DOUBLE_EQ(Cache::s_monsterGainCoefCache.ToDouble(), 1);
    CommonConfig::MonsterInfo::s_monsterIncomeCoef3 = 1;  // Would change the gain, if it were recomputed.
    // Only the best level differs from the first call, so nothing is recomputed and no second
    // event is raised.
    EXPECT_FALSE(Cache::OnCurrentMapLevelChanged(1, 50, false));
    EXPECT_DOUBLE_EQ(Cache::s_monsterGainCoefCache.ToDouble(), 1);
    EXPECT_THAT(raised, ElementsAre(Type::MapLevel));
}

TEST_F(GrowthCachesTest, HealthBasesTakeTurnsAtLevel176AndTheTableFactorGrowsPastItsLastStage) {
    // Ratios of neighbouring levels cancel what both share and leave one step of growth: about
    // 1.104 up to level 176 and 1.069 after it.
    const double firstStep = std::pow(2.0999999046325684, 1 / 7.5);
    const double secondStep = std::pow(1.649999976158142, 1 / 7.5);
    EXPECT_NEAR(Health(176) / Health(175), firstStep, 1e-5);
    EXPECT_NEAR(Health(177) / Health(176), secondStep, 1e-5);
    EXPECT_NEAR(Health(1049) / Health(1048), secondStep, 1e-5);
    // The table ends at 1000, so level 1050 gets one more factor of 1.3 on top of its usual step,
    // and 1049 does not have it yet.
    EXPECT_NEAR(Health(1050) / Health(1049), secondStep * 1.2999999523162842, 1e-5) << "50 past stage 1000";
}

TEST_F(GrowthCachesTest, CoinGainSlowsPastLevel61) {
    // 1.85⁸ × 2^(20 / 7.5) ÷ (0.15 × 20 / 20 + 1), the constants as the floats that they are.
    const double expected =
        std::pow(1.850000023841858, 8) * std::pow(2.0, static_cast<double>(20 / 7.5f)) / (0.15000000596046448 + 1);
    // Level 61 is 60 steps above level 1, and 60 / 7.5 = 8 gives the exponent of 1.85. The other
    // 20 levels grow with base 2 and are divided by 1.15. The quotient is compared with 1 so that
    // the tolerance is relative.
    EXPECT_NEAR(Cache::CalculateMonsterGain(81, 0).ToDouble() / expected, 1, 1e-9);
    EXPECT_NEAR(Cache::CalculateMonsterGain(61, 0).ToDouble() / std::pow(1.850000023841858, 8), 1, 1e-9);
}

TEST_F(GrowthCachesTest, PetFactorStartsAtOneOnEveryCallAndUnknownRaritiesCountOne) {
    // Two Normal levels multiply the factor twice, and the 40 levels of Count leave it alone.
    Cache::OnPetTotalLevelChanged({{EPetRarity::Normal, 2}, {EPetRarity::Count, 40}});
    const double normal = CommonConfig::PetInfo::s_petTotalLevelCoef_Normal;
    EXPECT_NEAR(Cache::s_petLevelDamageCache.ToDouble(), normal * normal, 1e-9);
    // An empty list gives 1 again, so nothing of the last product is carried over, and the event
    // is raised all the same.
    Cache::OnPetTotalLevelChanged({});
    EXPECT_DOUBLE_EQ(Cache::s_petLevelDamageCache.ToDouble(), 1);
    EXPECT_THAT(raised, ElementsAre(Type::PetLevel, Type::PetLevel));
}

}  // namespace
}  // namespace OrvixLogic
