/*
 * Checks the clock's three kinds of time, the order and isolation of callbacks in the frame loop,
 * and the random draws. Clock and loop are reached through static functions, so the tests set them
 * up by calls and then drive them with RunFrames.
 */
#include <gmock/gmock.h>

#include "platform/frame/frame_clock.h"
#include "platform/frame/frame_loop.h"
#include "platform/frame/random.h"
#include "support/frames.h"
#include "support/log_capture.h"

namespace {

TEST(FrameClock, TheTimeScaleLeavesUnscaledAndRealTimeAlone) {
    // Two frames of 0.25 seconds make 0.5 unscaled and 1 scaled. The frame with a length of NAN is
    // counted but adds no time, and the last 10 seconds reach real time alone. All these are exact
    // in binary, so they can be compared with ==.
    FrameClock::SetTimeScale(2);
    RunFrames(2, 0.25f);
    RunFrames(1, NAN);
    FrameClock::PassRealTime(10);

    EXPECT_EQ(FrameClock::Time(), 1);
    EXPECT_EQ(FrameClock::UnscaledTime(), 0.5f);
    EXPECT_EQ(FrameClock::RealTime(), 10.5f);
    EXPECT_EQ(FrameClock::FrameCount(), 3);
}

TEST(FrameLoop, AnExceptionEndsOnlyItsOwnCallback) {
    const LogCapture log;
    std::string calls;
    // Render is added first and still runs after Input, since the phase decides and not the order
    // of adding.
    FrameLoop::Add(FramePhase::Render, [&] { calls += "render"; });
    // Running frames from within a frame throws. The next callback of the same phase must run all
    // the same.
    FrameLoop::Add(FramePhase::Input, [] { RunFrames(); });
    FrameLoop::Add(FramePhase::Input, [&] { calls += "input "; });

    RunFrames();

    EXPECT_EQ(calls, "input render");
    EXPECT_EQ(FrameLoop::ExceptionCount(), 1);
    EXPECT_TRUE(log.Has("inside a frame"));
}

TEST(FrameLoop, ACallbackRemovedEarlierInTheFrameIsNotCalled) {
    const Action removed = [] { ADD_FAILURE(); };
    int calls = 0;
    // The loop is changed while it is going through this very phase. The removed callback must be
    // skipped, and the one after it must not be skipped along with it.
    FrameLoop::Add(FramePhase::Input, [&] { FrameLoop::Remove(FramePhase::Input, removed); });
    FrameLoop::Add(FramePhase::Input, removed);
    FrameLoop::Add(FramePhase::Input, [&] { ++calls; });
    RunFrames(2);
    EXPECT_EQ(calls, 2);
}

TEST(Random, ASeedGivesTheSameDrawsInEveryBuild) {
    Random::Seed(5);
    // A draw that the second seeding has to make forgotten.
    Random::Unit();
    Random::Seed(0);
    // The algorithm's published first outputs are 0xE220A8397B1DCDAF and 0x6E789E6AA1B965F4.
    EXPECT_EQ(Random::Unit(), 0xE220A8 / 16777216.0f);
    // The draw before took the top 24 bits of the first output, as many as a float holds exactly.
    // This one gives the low 16 bits of the second.
    EXPECT_EQ(Random::Range(0, 65536), 0x65F4);
}

TEST(Random, IntegerRangesLeaveOutTheirLimit) {
    std::set<int> up;
    std::set<int> down;
    for (int i = 0; i < 200; ++i) {
        up.insert(Random::Range(-1, 2));
        down.insert(Random::Range(2, -1));
        // The distance between these limits does not fit into an int, so a range computed in int
        // would overflow.
        EXPECT_NE(Random::Range(INT_MIN, INT_MAX), INT_MAX);
    }
    EXPECT_THAT(up, testing::ElementsAre(-1, 0, 1));
    // With the limits the wrong way round, the second is still the one left out.
    EXPECT_THAT(down, testing::ElementsAre(0, 1, 2));
    // An empty range gives its start.
    EXPECT_EQ(Random::Range(4, 4), 4);
}

}  // namespace
