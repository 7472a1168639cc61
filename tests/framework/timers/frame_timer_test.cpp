/*
 * Ticks the timer service by hand and reads off which timers fired, in what order, and how many
 * lie in the pool. Timers from the fixture's helper append their letter to `fired`, and Tick
 * returns and empties that string, so each expectation covers a single tick. The service is a
 * singleton shared through `timers`.
 */
#include <gmock/gmock.h>

#include "framework/timers/timer_mgr.h"
#include "support/log_capture.h"

namespace {

class FrameTimerTest : public testing::Test {
protected:
    /// A scaled timer that is due at every tick, notes its name and then runs `action`.
    Ref<Timer> Named(char name, std::function<void(Timer&)> action = nullptr, bool isOnce = false) {
        Ref<Timer> timer = timers.CreateTimer(isOnce, 0, true, false);
        timer->AddListener([this, name, action](Timer& self, float) {
            fired += name;
            if (action) action(self);
        });
        return timer;
    }

    std::string Tick() {
        timers.ScaleTick(0);
        return std::exchange(fired, "");
    }

    TimerMgr& timers = TimerMgr::Instance();
    std::string fired;
};

TEST_F(FrameTimerTest, RepeatsOnItsOwnClockWithoutCarryingTheOvershoot) {
    std::vector<std::pair<int, float>> firings;
    int tick = 0;
    timers.CreateTimer(1, true, true)->AddListener([&](Timer&, float elapsed) { firings.emplace_back(tick, elapsed); });
    // The scaled ticks of 5 don't move this timer. Three unscaled steps of 0.375 make 1.125, past
    // the interval of 1, and the count restarts from zero. Were the extra 0.125 carried over, the
    // sixth tick would report 1.25 and the eighth would fire too.
    for (tick = 1; tick <= 8; ++tick) {
        timers.ScaleTick(5);
        timers.UnScaleTick(0.375f);
    }
    EXPECT_THAT(firings, testing::ElementsAre(std::pair(3, 1.125f), std::pair(6, 1.125f)));
}

TEST_F(FrameTimerTest, LatestStartedFiresFirstAndOneStartedInATickWaits) {
    Named('a');
    Named(
        'b', [&](Timer&) { Named('c'); }, true);
    EXPECT_EQ(Tick(), "ba");
    EXPECT_EQ(Tick(), "ca");
}

TEST_F(FrameTimerTest, EveryWayOfEndingReturnsATimerToThePoolOnce) {
    const auto dispose = [](Timer& timer) { timer.Dispose(); };
    Named('a', nullptr, true);
    Named('b', dispose);
    Named('c', dispose, true);
    Named('d')->Dispose();
    const Ref<Timer> stopped = Named('e');
    stopped->Stop();
    stopped->Dispose();
    stopped->Dispose();
    stopped->Start();
    // Four of the fifty are out: a, b and c, still to fire, and d, disposed while running, which
    // comes back with a tick. The stopped e went back at its first Dispose; the second must not
    // add it again.
    EXPECT_EQ(timers.TimerPoolCount(), 46);

    EXPECT_EQ(Tick(), "cba");
    EXPECT_EQ(Tick(), "");
    EXPECT_EQ(timers.TimerPoolCount(), 50);
}

TEST_F(FrameTimerTest, ListenerMayEndTheNextTimerOfTheWalk) {
    Named('a');
    const Ref<Timer> disposed = Named('b');
    const Ref<Timer> stopped = Named('c');
    Named('d', [&](Timer&) {
        stopped->Stop();
        disposed->Dispose();
    });
    EXPECT_EQ(Tick(), "da");
}

TEST_F(FrameTimerTest, TimerReusedInsideItsOwnFiringIsLeftToItsNewUser) {
    const auto recycle = [&](Timer& self) {
        self.Stop();
        self.Dispose();
        // The pool hands out the very object whose listener is still running. The tick must not
        // finish off the one-shot a afterwards, or it would end b before its first firing.
        EXPECT_EQ(Named('b', nullptr, true).get(), &self);
    };
    Named('a', recycle, true);
    EXPECT_EQ(Tick(), "a");
    EXPECT_EQ(Tick(), "b");
}

TEST_F(FrameTimerTest, FailingListenerNeitherStopsTheTickNorFiresAgain) {
    const LogCapture log;
    Named('a');
    Named(
        'b', [](Timer&) { throw std::runtime_error("jammed"); }, true);
    EXPECT_EQ(Tick(), "ba");
    EXPECT_EQ(Tick(), "a");
    EXPECT_EQ(log.Count("jammed"), 1);
}

TEST_F(FrameTimerTest, TimerOutsideThePoolNeverEntersItNorPlaysAgain) {
    const Ref<Timer> timer = Make<Timer>(false, 0.0f, false);
    timer->Start();
    timer->Dispose();
    timer->Init(false, 0, false);
    timer->AddListener([&](Timer&, float) { fired += 'a'; });
    timer->Start();
    EXPECT_EQ(Tick(), "");
    EXPECT_EQ(timers.TimerPoolCount(), 50);
}

TEST_F(FrameTimerTest, HandleOutlivesTheService) {
    Ref<Timer> timer = Named('a', [](Timer&) { TimerMgr::DestroyInstance(); });
    EXPECT_EQ(Tick(), "a");
    // `timers` must not be used from here on, as its service is gone. Neither call on the handle
    // may bring the service back.
    timer->Stop();
    DisposeTimer(timer);
    EXPECT_FALSE(TimerMgr::HasInstance());
}

}  // namespace
