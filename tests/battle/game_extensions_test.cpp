/*
 * Checks the small helpers of GameExtensions on their own, without a battle: ranges and flags, pet
 * factors, status kinds, the conversion to Value, and list helpers. Most tests pick values on both
 * sides of a rule's edge; the shuffle is judged by its counts over many runs.
 */
#include <map>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "battle/move_tower_result.h"
#include "battle/vector2_int.h"
#include "config/enums/pet_enums.h"
#include "config/records/tower_data.h"
#include "config/rows/tower_rows.h"
#include "framework/game_extensions.h"
#include "platform/frame/random.h"

namespace OrvixLogic {
namespace {

using testing::ElementsAre;

TEST(GameExtensionsTest, RangesIncludeTheirBoundsAndFlagsMatchAnyShared) {
    // 0 and 6 lie just outside the range, and 1 and 5 are its bounds.
    for (const auto& [v, inside] : std::map<int, bool>{{0, false}, {1, true}, {5, true}, {6, false}}) {
        EXPECT_EQ(GameExtensions::Contains(Vector2Int{1, 5}, v), inside) << v;
        EXPECT_EQ(GameExtensions::Contains(Vector2{1, 5}, static_cast<float>(v)), inside) << v;
    }
    using enum EMoveTowerResult;
    EXPECT_TRUE(GameExtensions::Contains(F2S, S2S | F2S));
    EXPECT_FALSE(GameExtensions::Contains(Move, S2S | F2S));
    // One shared flag is enough: S2S is missing from the second set, and the answer is still true.
    EXPECT_TRUE(GameExtensions::Contains(Upgrade | S2S, Upgrade));
}

TEST(GameExtensionsTest, PetRarityCoefficientsAndStatusKinds) {
    // The factor is a float widened to double, so 1.2f differs slightly from the double 1.2 and
    // the cast is needed for an exact match. 1.5 and 2 are the same in both types.
    EXPECT_EQ(GameExtensions::GetCoef(EPetRarity::Normal), static_cast<double>(1.2f));
    EXPECT_EQ(GameExtensions::GetCoef(EPetRarity::Rare), static_cast<double>(1.3f));
    EXPECT_EQ(GameExtensions::GetCoef(EPetRarity::Epic), 1.5);
    EXPECT_EQ(GameExtensions::GetCoef(EPetRarity::Legendary), 2.0);
    // Values outside the four rarities give 1, which changes nothing in a product.
    EXPECT_EQ(GameExtensions::GetCoef(static_cast<EPetRarity>(0)), 1);
    EXPECT_EQ(GameExtensions::GetCoef(EPetRarity::Count), 1);

    using enum ETowerAdditiveStatus;
    for (const ETowerAdditiveStatus status : {DamageCount, SharpPenetration, BlastPenetration, MagicPenetration}) {
        EXPECT_TRUE(GameExtensions::IsInt(status));
    }
    for (const ETowerAdditiveStatus status : {Invalid, CooldownPercent, CoinAdditive, RepeatChance}) {
        EXPECT_FALSE(GameExtensions::IsInt(status));
    }
}

TEST(GameExtensionsTest, PetIsATowerWithNeitherPriorityNorOrder) {
    const auto row = Make<TowerDataItem>();
    EXPECT_TRUE(GameExtensions::IsPet(*Make<TowerData>(*row)));
    row->tower_order = 1;
    EXPECT_FALSE(GameExtensions::IsPet(*Make<TowerData>(*row)));
    // The order goes back to 0 so that the priority alone decides the last check.
    row->tower_order = 0;
    row->tower_priority = 2;
    EXPECT_FALSE(GameExtensions::IsPet(*Make<TowerData>(*row)));
}

TEST(GameExtensionsTest, ToValueRoundsTheExponentHalfToEvenAndDoesNotNormalise) {
    // 2.5 goes down to 2 and 3.5 up to 4. Both are needed, because rounding halves up would also
    // make 4 of 3.5. The 1500 stays as it is and is not turned into 1.5 with a higher exponent.
    const Value big = GameExtensions::ToValue({1500, 2.5f});
    EXPECT_EQ(big.m_innerValue, 1500);
    EXPECT_EQ(big.BaseNum(), 2);
    EXPECT_EQ(GameExtensions::ToValue({3, 3.5f}).BaseNum(), 4);
    EXPECT_EQ(GameExtensions::ToValue({3, 1.4f}).BaseNum(), 1);
}

TEST(GameExtensionsTest, ShuffleReturnsACopyWithTheSwapAnyPlaceBias) {
    const std::vector<int> empty;
    EXPECT_TRUE(GameExtensions::Shuffle(empty).empty());

    // Each of the 27 ways to draw swaps three places leads to one order: three orders take five ways each and the
    // other three four, where an even shuffle would give every order one sixth.
    const std::vector<int> list = {1, 2, 3};
    std::map<std::vector<int>, int> counts;
    constexpr int SHUFFLES = 27000;
    // A fixed seed makes the counts the same in every run.
    Random::Seed(1);
    for (int shuffle = 0; shuffle < SHUFFLES; ++shuffle)
        ++counts[GameExtensions::Shuffle(list)];
    EXPECT_EQ(list, (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(counts.size(), 6u);
    for (const auto& [order, count] : counts) {
        const bool favoured =
            order == std::vector{1, 3, 2} || order == std::vector{2, 1, 3} || order == std::vector{2, 3, 1};
        // 27000 runs give 1000 for each of the 27 ways, hence 5000 or 4000 for an order. An even
        // shuffle would give 4500, which is outside the tolerance of 250 for both.
        EXPECT_NEAR(count, (favoured ? 5 : 4) * 1000, 250) << testing::PrintToString(order);
    }
}

TEST(GameExtensionsTest, AddIfNoExistAddsOnlyWhatIsMissing) {
    std::vector<int> list = {4};
    // The 4 is already there, so the list stays as it is; the 5 is put at the end.
    GameExtensions::AddIfNoExist(list, 4);
    GameExtensions::AddIfNoExist(list, 5);
    EXPECT_THAT(list, ElementsAre(4, 5));
}

}  // namespace
}  // namespace OrvixLogic
