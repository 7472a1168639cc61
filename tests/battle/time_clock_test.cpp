/*
 * Checks which rates share a clock and on which ticks a clock reports its time as up. The frame
 * helpers move time on, and the tests then ask the clock.
 */
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "battle/time_clock.h"
#include "support/frames.h"

namespace OrvixLogic {
namespace {

using testing::ElementsAre;

TEST(TimeClockTest, RatesThatAgreeToAThousandthShareAClock) {
    EXPECT_EQ(TimeClock::GetClock(1), TimeClock::GetClock(1));
    EXPECT_EQ(TimeClock::GetClock(0.5f), TimeClock::GetClock(0.5004f));
    EXPECT_NE(TimeClock::GetClock(0.5f), TimeClock::GetClock(2));
}

TEST(TimeClockTest, FiresOnEvenTicksForEveryCallerOfThatFrame) {
    const Ref<TimeClock> clock = TimeClock::GetClock(1);
    std::vector<int> firedAtFrame;
    for (int frame = 1; frame <= 6 * 64; ++frame) {
        // A step of 1/64 second is exact in binary, so 128 frames make exactly two seconds.
        RunFrames(1, 1.0f / 64);
        if (clock->IsTimeUp()) {
            firedAtFrame.push_back(frame);
            EXPECT_TRUE(TimeClock::GetClock(1)->IsTimeUp()) << "a second caller in the frame";
        }
    }
    EXPECT_THAT(firedAtFrame, ElementsAre(2 * 64, 4 * 64, 6 * 64));
}

TEST(TimeClockTest, TickThatMovedOnToAnOddNumberDoesNotFire) {
    const Ref<TimeClock> clock = TimeClock::GetClock(1);
    RunSeconds(1.5f);
    EXPECT_FALSE(clock->IsTimeUp());
    // From 1.5 to 3.2 seconds, tick 2 goes by unasked and is not made up for at tick 3.
    RunSeconds(1.7f);
    EXPECT_FALSE(clock->IsTimeUp()) << "tick 3";
    RunSeconds(1);
    EXPECT_TRUE(clock->IsTimeUp()) << "tick 4";
}

}  // namespace
}  // namespace OrvixLogic
