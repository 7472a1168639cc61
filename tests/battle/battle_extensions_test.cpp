/*
 * Pins the small helpers that battle code shares: the ticking clock, server time, range and flag
 * checks, pet rules, number conversion, shuffling and list insertion. The clock tests advance
 * simulated frames, and the server time test needs a logged-in `BattleFixture`; the others call
 * the helpers directly. Several expectations fix behaviour that looks odd but must stay, such as
 * the biased shuffle and the eight hour shift.
 */
#include <map>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "battle/battle_extensions.h"
#include "battle/time_clock.h"
#include "config/records/tower_data.h"
#include "config/rows/tower_rows.h"
#include "support/battle_fixture.h"
#include "support/frames.h"

namespace OrvixLogic {
namespace {

using testing::ElementsAre;

TEST(TimeClockTest, RatesThatAgreeToAThousandthShareAClock) {
    EXPECT_EQ(TimeClock::GetClock(1), TimeClock::GetClock(1));
    EXPECT_EQ(TimeClock::GetClock(0.5f), TimeClock::GetClock(0.5004f));
    EXPECT_NE(TimeClock::GetClock(0.5f), TimeClock::GetClock(2));
}

// A step of 1/64 s is exact in binary, so 64 frames add up to one second without drift and the
// frame numbers can be compared exactly. The clock ticks once a second at rate 1 and fires on
// ticks 2, 4 and 6.
TEST(TimeClockTest, FiresOnEvenTicksForEveryCallerOfThatFrame) {
    const Ref<TimeClock> clock = TimeClock::GetClock(1);
    std::vector<int> firedAtFrame;
    for (int frame = 1; frame <= 6 * 64; ++frame) {
        RunFrames(1, 1.0f / 64);
        if (clock->IsTimeUp()) {
            firedAtFrame.push_back(frame);
            // Asking must not use the tick up, because callers with the same rate share one clock.
            EXPECT_TRUE(TimeClock::GetClock(1)->IsTimeUp()) << "a second caller in the frame";
        }
    }
    EXPECT_THAT(firedAtFrame, ElementsAre(2 * 64, 4 * 64, 6 * 64));
}

TEST(TimeClockTest, TickThatMovedOnToAnOddNumberDoesNotFire) {
    const Ref<TimeClock> clock = TimeClock::GetClock(1);
    RunSeconds(1.5f);
    EXPECT_FALSE(clock->IsTimeUp());
    // The time goes from 1.5 s to 3.2 s, so tick 2 passes between two questions. It is not made up
    // for at tick 3; the next firing is at 4.2 s, in tick 4.
    RunSeconds(1.7f);
    EXPECT_FALSE(clock->IsTimeUp()) << "tick 3";
    RunSeconds(1);
    EXPECT_TRUE(clock->IsTimeUp()) << "tick 4";
}

TEST(BattleExtensionsTest, ServerTimeCountsFromEightInTheMorningOf1970) {
    BattleFixture battle;
    battle.state->serverMilliseconds = 1'700'000'000'999;
    battle.Login();
    // The 999 ms are cut off; rounding would give a second more.
    EXPECT_EQ(BattleExtensions::NowTimeStamp(), 1'700'000'000);
    // Despite its name the function gives a time eight hours ahead of UTC, so stamp 0 is 08:00 and
    // the evening hour below falls on the next day.
    EXPECT_EQ(BattleExtensions::GetUTCTimeByTimeStamp(0), DateTime::Of(1970, 1, 1, 8));
    EXPECT_EQ(BattleExtensions::GetUTCTimeByMSTimeStamp(1500), DateTime::Of(1970, 1, 1, 8, 0, 1, 500));
    // 1,700,000,000 s after the start of 1970 was 2023-11-14 22:13:20 UTC.
    EXPECT_EQ(BattleExtensions::Now(), DateTime::Of(2023, 11, 15, 6, 13, 20));
}

TEST(BattleExtensionsTest, ServerTimeNeedsALogin) {
    EXPECT_THROW(BattleExtensions::NowTimeStamp(), std::logic_error);
}

TEST(BattleExtensionsTest, RangesIncludeTheirBoundsAndFlagsMatchAnyShared) {
    // The same four values go through the integer and the float overload, just outside and exactly
    // on both bounds.
    for (const auto& [v, inside] : std::map<int, bool>{{0, false}, {1, true}, {5, true}, {6, false}}) {
        EXPECT_EQ(BattleExtensions::Contains(Vector2Int{1, 5}, v), inside) << v;
        EXPECT_EQ(BattleExtensions::Contains(Vector2{1, 5}, static_cast<float>(v)), inside) << v;
    }
    using enum EMoveTowerResult;
    // One shared bit is enough, whichever of the two arguments holds the larger set.
    EXPECT_TRUE(BattleExtensions::Contains(F2S, S2S | F2S));
    EXPECT_FALSE(BattleExtensions::Contains(Move, S2S | F2S));
    EXPECT_TRUE(BattleExtensions::Contains(Upgrade | S2S, Upgrade));
}

TEST(BattleExtensionsTest, PetRarityCoefficientsAndStatusKinds) {
    // The coefficient is a float widened to double, which differs slightly from the double 1.2, so
    // the exact comparison needs the cast. 1.5 and 2.0 are exact in both types.
    EXPECT_EQ(BattleExtensions::GetCoef(EPetRarity::Normal), static_cast<double>(1.2f));
    EXPECT_EQ(BattleExtensions::GetCoef(EPetRarity::Rare), static_cast<double>(1.3f));
    EXPECT_EQ(BattleExtensions::GetCoef(EPetRarity::Epic), 1.5);
    EXPECT_EQ(BattleExtensions::GetCoef(EPetRarity::Legendary), 2.0);
    // Values outside the four rarities, below and above, leave a product unchanged.
    EXPECT_EQ(BattleExtensions::GetCoef(static_cast<EPetRarity>(0)), 1);
    EXPECT_EQ(BattleExtensions::GetCoef(EPetRarity::Count), 1);

    using enum ETowerAdditiveStatus;
    for (const ETowerAdditiveStatus status : {DamageCount, SharpPenetration, BlastPenetration, MagicPenetration}) {
        EXPECT_TRUE(BattleExtensions::IsInt(status));
    }
    for (const ETowerAdditiveStatus status : {Invalid, CooldownPercent, CoinAdditive, RepeatChance}) {
        EXPECT_FALSE(BattleExtensions::IsInt(status));
    }
}

TEST(BattleExtensionsTest, PetIsATowerWithNeitherPriorityNorOrder) {
    const auto row = Make<TowerDataItem>();
    EXPECT_TRUE(BattleExtensions::IsPet(*Make<TowerData>(*row)));
    row->tower_order = 1;
    EXPECT_FALSE(BattleExtensions::IsPet(*Make<TowerData>(*row)));
    // Set back to 0 so that the priority alone decides the last case.
    row->tower_order = 0;
    row->tower_priority = 2;
    EXPECT_FALSE(BattleExtensions::IsPet(*Make<TowerData>(*row)));
}

TEST(BattleExtensionsTest, ToValueRoundsTheExponentHalfToEvenAndDoesNotNormalise) {
    // 2.5 becomes 2 where rounding half up would give 3, and 3.5 becomes 4 where cutting off would
    // give 3. The 1500 stays as it is instead of becoming 1.5 with a larger exponent.
    const Value big = BattleExtensions::ToValue({1500, 2.5f});
    EXPECT_EQ(big.m_innerValue, 1500);
    EXPECT_EQ(big.BaseNum(), 2);
    EXPECT_EQ(BattleExtensions::ToValue({3, 3.5f}).BaseNum(), 4);
    EXPECT_EQ(BattleExtensions::ToValue({3, 1.4f}).BaseNum(), 1);
}

TEST(BattleExtensionsTest, ShuffleReturnsACopyWithTheSwapAnyPlaceBias) {
    const std::vector<int> empty;
    EXPECT_TRUE(BattleExtensions::Shuffle(empty).empty());

    // Each of the 27 ways to draw swaps three places leads to one order: three orders take five ways each and the
    // other three four, where an even shuffle would give every order one sixth.
    const std::vector<int> list = {1, 2, 3};
    std::map<std::vector<int>, int> counts;
    constexpr int SHUFFLES = 27000;
    // A fixed seed makes the counts the same on every run.
    Random::Seed(1);
    for (int shuffle = 0; shuffle < SHUFFLES; ++shuffle)
        ++counts[BattleExtensions::Shuffle(list)];
    EXPECT_EQ(list, (std::vector<int>{1, 2, 3}));
    // An order that never came up would be absent from the map, and the loop below would not
    // notice it.
    ASSERT_EQ(counts.size(), 6u);
    for (const auto& [order, count] : counts) {
        const bool favoured =
            order == std::vector{1, 3, 2} || order == std::vector{2, 1, 3} || order == std::vector{2, 3, 1};
        // 27000 shuffles over 27 ways are 1000 a way, so 5000 or 4000 are expected. An even
        // shuffle would give 4500, which lies outside both margins of 250.
        EXPECT_NEAR(count, (favoured ? 5 : 4) * 1000, 250) << testing::PrintToString(order);
    }
}

TEST(BattleExtensionsTest, AddIfNoExistAddsOnlyWhatIsMissing) {
    // The 4 is there already and is not doubled; the 5 goes to the end.
    std::vector<int> list = {4};
    BattleExtensions::AddIfNoExist(list, 4);
    BattleExtensions::AddIfNoExist(list, 5);
    EXPECT_THAT(list, ElementsAre(4, 5));
}

}  // namespace
}  // namespace OrvixLogic
