/*
 * Feeds the millisecond timer service with seconds and checks in which update its timers and frame
 * tasks run. Both kinds call the view, which notes their id in `ran`; UpdatesUntilRun counts
 * updates until that list grows and gives up after 99. Timers follow a clock of whole
 * milliseconds, frame tasks count updates.
 */
#include <gmock/gmock.h>

#include "framework/timers/timer_manager.h"
#include "support/log_capture.h"

namespace {

using testing::ElementsAre;

class View : public Object {
public:
    explicit View(std::vector<int>& ran) : m_ran(ran) {}
    void OnTimer(int id) { m_ran.push_back(id); }

private:
    std::vector<int>& m_ran;
};

class MillisecondTimerTest : public testing::Test {
protected:
    int AddTimer(int time) { return InnerTimerHelper::AddTimer(service, time, Note(), view.get()); }
    int AddFrameTask(int frames) { return InnerTimerHelper::AddFrameTask(service, frames, Note(), view.get()); }
    TimerAction Note() { return {view.get(), &View::OnTimer}; }

    /// How many updates it takes until a task runs; 0 if none does.
    int UpdatesUntilRun(float delta) {
        const std::size_t before = ran.size();
        for (int updates = 1; updates < 100; ++updates) {
            InnerTimerHelper::Update(service, delta);
            if (ran.size() > before) return updates;
        }
        return 0;
    }

    ITimerManager& service = GameTimerManager::Instance();
    std::vector<int> ran;
    Ref<View> view = Make<View>(ran);
};

TEST_F(MillisecondTimerTest, ClockGainsWholeMillisecondsAfterEachUpdate) {
    AddTimer(99);
    EXPECT_EQ(UpdatesUntilRun(0.0166f), 8);  // 16 ms each: the eighth starts at 112.
    AddTimer(100);
    EXPECT_EQ(UpdatesUntilRun(0.02f), 6);
    AddTimer(1);
    // Each update's 0.9 ms is cut to 0 and the rest isn't kept, so the clock stands still.
    EXPECT_EQ(UpdatesUntilRun(0.0009f), 0);
}

TEST_F(MillisecondTimerTest, PauseStopsTimersButNotFrameTasks) {
    EXPECT_EQ(AddTimer(1), 1);
    EXPECT_EQ(AddFrameTask(2), 2);
    // Timers and frame tasks of one manager share a run of ids, while the other manager counts its
    // own from 1.
    EXPECT_EQ(InnerTimerHelper::AddTimer(TimerManager::Instance(), 0, Note(), view.get()), 1);
    EXPECT_EQ(UpdatesUntilRun(0), 3);
    EXPECT_THAT(ran, ElementsAre(2));
}

TEST_F(MillisecondTimerTest, WhatATimerAddsWithoutDelayRunsInTheSameUpdate) {
    const TimerAction addMore = [&](int) {
        AddFrameTask(0);
        AddTimer(0);
    };
    InnerTimerHelper::AddTimer(service, 0, addMore, view.get());
    InnerTimerHelper::Update(service, 0);
    // The timer with id 3 runs before the frame task with id 2, though it was added later: an
    // update finishes its timers before it turns to frame tasks.
    EXPECT_THAT(ran, ElementsAre(3, 2));
}

TEST_F(MillisecondTimerTest, RemovalByReferenceClearsTheId) {
    int id = AddTimer(10);
    InnerTimerHelper::RemoveTimerByRef(service, id, true);
    EXPECT_EQ(id, 0);
    InnerTimerHelper::RemoveFrameTask(service, AddFrameTask(1), false);
    EXPECT_EQ(UpdatesUntilRun(1), 0);
    EXPECT_THAT(ran, ElementsAre(1));
}

TEST_F(MillisecondTimerTest, RemovalByOwnerFindsPendingTasksAmongManyFinishedOnes) {
    const LogCapture log;
    AddTimer(5000);
    for (int finished = 0; finished < 200; ++finished) {
        AddTimer(0);
        InnerTimerHelper::Update(service, 0);
    }
    ran.clear();
    const int frameTask = AddFrameTask(1);
    const int foreign = InnerTimerHelper::AddTimer(service, 9000, Note(), Make<View>(ran).get());

    // Removal goes by the owner passed to AddTimer, not by the action's target: `foreign` calls
    // the same view but belongs to another and stays. Frame tasks stay as well. The 5000 ms timer,
    // if it were left, would run between the two ids expected below.
    service.GetInnerTimer().RemoveTimersByClass(view.get());
    EXPECT_TRUE(log.Lines().empty());
    service.GetInnerTimer().RemoveTimersByClass(view.get());
    EXPECT_TRUE(log.Has("未能移除任何timer, 对应obj的所有timer已经移除。"));
    UpdatesUntilRun(1);
    UpdatesUntilRun(1);
    EXPECT_THAT(ran, ElementsAre(frameTask, foreign));
}

TEST_F(MillisecondTimerTest, PendingTimerKeepsItsOwnerUntilItHasRun) {
    AddTimer(10);
    // The fixture's reference ends with this statement, so only the pending timer keeps the view
    // alive.
    const Weak<View> dropped = std::exchange(view, nullptr);
    EXPECT_EQ(UpdatesUntilRun(1), 2);
    EXPECT_TRUE(dropped.expired());
}

TEST_F(MillisecondTimerTest, TimersStayInOrderWhereAnIntOfMillisecondsWouldWrap) {
    const float days24 = 24 * 24 * 3600;
    InnerTimerHelper::Update(service, days24);
    AddTimer(std::numeric_limits<int>::max());
    // The clock stands at 2,073,600,000 ms, so the timer is due at 4,221,083,647. The second
    // update starts at 4,147,200,000, just short of it, and the third is past it. In 32 bits the
    // due time would wrap to a negative number and run at once.
    EXPECT_EQ(UpdatesUntilRun(days24), 3);
}

}  // namespace
