/*
 * Pushes tasks with hand-picked due times into the heap, moves its time on with Update and
 * compares which callbacks ran. A task made by the fixture's helper notes its number in `ran`
 * before its extra callback runs, so a run that throws is noted too. Refused calls and exceptions
 * are read from the captured log.
 */
#include <gmock/gmock.h>

#include "framework/timers/async_task_heap.h"
#include "support/log_capture.h"

namespace {

using testing::ElementsAre;

class AsyncTaskHeapTest : public testing::Test {
protected:
    Ref<AsyncTaskBase> Task(int id, int interval, int loopCount = 1, std::function<void()> then = nullptr) {
        const TimerAction action = [this, then](int sequence) {
            ran.push_back(sequence);
            if (then) then();
        };
        return Make<AsyncTaskBase>(0, interval, loopCount, id, action, nullptr);
    }

    AsyncTaskHeap heap;
    std::vector<int> ran;
    LogCapture log;
};

// Equal flags don't run first come, first served: once 2 is popped, the last item, 3, takes the
// root, and 1 with the same flag doesn't displace it.
TEST_F(AsyncTaskHeapTest, EqualFlagsRunInHeapOrder) {
    heap.push(Task(1, 100));
    heap.push(Task(2, 50));
    heap.push(Task(3, 100));
    heap.push(Task(4, 101));
    heap.Remove(4, false);
    heap.Update(100);
    EXPECT_THAT(ran, ElementsAre(2, 3, 1));
}

TEST_F(AsyncTaskHeapTest, StaysOrderedWhenBuiltFromAnArrayAndAfterDeletions) {
    std::vector<Ref<AsyncTaskBase>> tasks;
    for (const int flag : {7, 3, 9, 1, 8, 2, 6, 4, 5}) {
        tasks.push_back(Task(flag, flag));
    }
    OrvixHeap<AsyncTaskBase> built(tasks);
    EXPECT_TRUE(built.delete_(*tasks[1]));
    EXPECT_FALSE(built.delete_(*tasks[1]));
    while (const Ref<AsyncTaskBase> top = built.getTop()) {
        top->Execute();
        built.pop();
    }
    built.pop();
    EXPECT_THAT(ran, ElementsAre(1, 2, 4, 5, 6, 7, 8, 9));
    EXPECT_EQ(log.Count("OrvixHeap: 删除不存在的item."), 1);
    EXPECT_EQ(log.Count("OrvixHeap: 重复清空Heap."), 1);
}

TEST_F(AsyncTaskHeapTest, RepeatingTaskCatchesUpUntilItsRunsAreUsed) {
    // With interval 10, Update(45) reaches 10, 20, 30 and 40, so nine loops give 4 runs; a loop
    // count of 0 still runs once. The endless task with interval 0 runs 46 times, which fits one
    // run per millisecond from 0 to 45.
    const struct {
        int interval, loopCount;
        std::size_t runs;
    } cases[] = {{10, 0, 1}, {10, 1, 1}, {10, 3, 3}, {10, 9, 4}, {10, -1, 4}, {0, 3, 3}, {0, -1, 46}};
    for (const auto& [interval, loopCount, runs] : cases) {
        heap.push(Task(1, interval, loopCount));
        heap.Update(45);
        EXPECT_EQ(std::exchange(ran, {}).size(), runs) << interval << " ms, " << loopCount << " loops";
        heap.Clear();
    }
}

TEST_F(AsyncTaskHeapTest, CallbackMayEndItsOwnRepeatingTask) {
    heap.push(Task(1, 1, -1, [&] { heap.Remove(1, true); }));
    heap.push(Task(2, 5, -1, [&] { heap.Clear(); }));
    heap.Update(100);
    EXPECT_THAT(ran, ElementsAre(1, 2));
    EXPECT_TRUE(heap.isEmpty());
}

TEST_F(AsyncTaskHeapTest, RemovalWithInvokeSurvivesWhatTheCallbackDoesToTheHeap) {
    heap.push(Task(1, 10, -1, [&] {
        heap.push(Task(2, 5));
        heap.Remove(1, true);
    }));
    // Task 1 runs once, although its callback removes it with invoke again; the task 2 it pushes
    // stays for the Update below.
    EXPECT_NE(heap.Remove(1, true), nullptr);
    heap.Update(100);
    heap.push(Task(3, 10, -1, [&] { heap.Clear(); }));
    heap.Remove(3, true);
    EXPECT_EQ(heap.Remove(3, true), nullptr);
    EXPECT_THAT(ran, ElementsAre(1, 2, 3));
    EXPECT_THAT(log.Failures(), testing::IsEmpty());
}

TEST_F(AsyncTaskHeapTest, FailingCallbackStopsNeitherItsTaskNorTheOthers) {
    heap.push(Task(1, 10, 2, [] { throw std::runtime_error("jammed"); }));
    heap.push(Task(2, 15));
    heap.Update(100);
    // Task 1 throws at 10 and at 20; task 2 runs between them at 15.
    EXPECT_THAT(ran, ElementsAre(1, 2, 1));
    EXPECT_EQ(log.Count("jammed"), 2);
}

}  // namespace
