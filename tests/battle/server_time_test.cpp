/*
 * Checks that server time is read as whole seconds after a login and turned into dates eight hours
 * ahead of UTC.
 */
#include <stdexcept>

#include <gtest/gtest.h>

#include "framework/common_method_static.h"
#include "support/battle_fixture.h"

namespace OrvixLogic {
namespace {

TEST(CommonMethodStaticTest, ServerTimeCountsFromEightInTheMorningOf1970) {
    BattleFixture battle;
    // The 999 ms are cut off, not rounded up, so the stamp stays 1,700,000,000.
    battle.state->serverMilliseconds = 1'700'000'000'999;
    battle.Login();
    EXPECT_EQ(CommonMethodStatic::NowTimeStamp(), 1'700'000'000);
    EXPECT_EQ(CommonMethodStatic::GetUTCTimeByTimeStamp(0), DateTime::Of(1970, 1, 1, 8));
    EXPECT_EQ(CommonMethodStatic::GetUTCTimeByMSTimeStamp(1500), DateTime::Of(1970, 1, 1, 8, 0, 1, 500));
    // 1,700,000,000 s after the start of 1970 was 2023-11-14 22:13:20 UTC.
    EXPECT_EQ(CommonMethodStatic::Now(), DateTime::Of(2023, 11, 15, 6, 13, 20));
}

// No BattleFixture is made here, so nobody is logged in.
TEST(CommonMethodStaticTest, ServerTimeNeedsALogin) {
    EXPECT_THROW(CommonMethodStatic::NowTimeStamp(), std::logic_error);
}

}  // namespace
}  // namespace OrvixLogic
