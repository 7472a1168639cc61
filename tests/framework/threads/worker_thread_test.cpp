/*
 * Checks three ways to run work off the main thread: a thread that repeats its work until stopped,
 * a pool of reusable threads, and Loom with its limited number of workers. End calls and queued
 * results come back on the main thread while timers are ticked and frames run. A waiting test must
 * therefore keep both going, and RunUntil does that. Many counters add 1 on the main thread and
 * 100 elsewhere, so one total shows both the number of calls and the thread.
 */
#include <latch>

#include <gmock/gmock.h>

#include "framework/threads/loom.h"
#include "framework/threads/thread_pool.h"
#include "framework/timers/timer_mgr.h"
#include "platform/scene/scenes.h"
#include "support/frames.h"
#include "support/log_capture.h"

namespace {

const std::thread::id mainThread = std::this_thread::get_id();

bool OnMainThread() {
    return std::this_thread::get_id() == mainThread;
}

/// Runs frames and the unscaled timers for as long as the workers take.
void RunUntil(const std::function<bool()>& condition) {
    // There is no time limit, so a condition that never becomes true hangs the test here.
    while (!condition()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        TimerMgr::Instance().UnScaleTick(0);
        RunFrames();
    }
}

class Worker : public CustomThread {
public:
    // The thread starts in the constructor body, when the members that Execute uses have been
    // initialized.
    Worker(int& ends, std::function<void(Worker&)> work) : m_ends(ends), m_work(std::move(work)) { Start(); }

    std::atomic<int> calls = 0;

private:
    void Execute() override {
        ++calls;
        m_work(*this);
    }
    void End() override { m_ends += OnMainThread() ? 1 : 100; }

    int& m_ends;
    std::function<void(Worker&)> m_work;
};

TEST(CustomThreads, DisposalStopsTheWorkerAndEndsEachRunOnce) {
    int ends = 0;
    const Ref<Worker> worker = Make<Worker>(ends, [](Worker&) {});
    RunUntil([&] { return worker->calls >= 3; });
    worker->Dispose();
    // The second call must not run End again.
    worker->Dispose();
    EXPECT_EQ(worker->LocalThreadState(), ThreadState::Aborted);
    EXPECT_EQ(ends, 1);

    worker->Start();
    EXPECT_TRUE(worker->IsThreadRuning());
    // Abort leaves End to the main-thread updates, so the test waits for it. The Dispose that
    // follows finds the run already ended, and the total stays at 2.
    worker->Abort();
    RunUntil([&] { return ends > 1; });
    worker->Dispose();
    EXPECT_EQ(ends, 2);
}

TEST(CustomThreads, DroppedWorkerLivesUntilItEndsFailsOrTheProcessQuits) {
    const LogCapture log;
    int ends = 0;
    // Nothing but weak references remain here, so a running worker has to keep itself alive. One
    // stops itself, one fails and one goes on until the process state is reset.
    const Weak<Worker> finishing = Make<Worker>(ends, [](Worker& self) { self.Abort(); });
    const Weak<Worker> failing = Make<Worker>(ends, [](Worker&) { throw std::runtime_error("jammed"); });
    const Weak<Worker> endless = Make<Worker>(ends, [](Worker&) {});
    RunUntil([&] { return finishing.expired() && failing.expired(); });
    EXPECT_EQ(ends, 2);
    EXPECT_EQ(log.Count("jammed"), 1);

    // Stops the endless worker while the local counter it refers to still exists.
    ResetProcessState();
    EXPECT_EQ(ends, 3);
    EXPECT_TRUE(endless.expired());
}

TEST(PoolThreads, EndCallbackMayRecycleTheThreadForTheNextItem) {
    ThreadPool& pool = ThreadPool::MainThreadPool();
    std::string done;
    // The second item is started from the end callback of the first, so the two never write to
    // done at the same time.
    const ThreadPoolThread::Work work = [&](const Any& state) { done += OnMainThread() ? '?' : *state.Get<char>(); };
    bool finished = false;
    pool.CreateThread(work, 'a', [&](ThreadPoolThread* thread) {
        pool.DestroyThread(thread);
        // Getting the same thread back shows that it is ready for new work even before its own end
        // callback has returned.
        EXPECT_EQ(pool.CreateThread(work, 'b', [&](ThreadPoolThread*) { finished = true; }).get(), thread);
    });
    RunUntil([&] { return finished; });
    EXPECT_EQ(done, "ab");
}

TEST(PoolThreads, ThreadsDestroyedEarlyAreStoredOnceAndReusedLastFirst) {
    ThreadPool& pool = ThreadPool::MainThreadPool();
    const auto create = [&] { return pool.CreateThread(nullptr, nullptr, &ThreadPool::OnMainThreadEnd); };
    const Ref<ThreadPoolThread> first = create(), second = create();
    pool.DestroyThread(first.get());
    pool.DestroyThread(second.get());
    // The thread stored last comes out first. Had one been stored twice, two users would share it.
    EXPECT_EQ(create(), second);
    EXPECT_EQ(create(), first);
    EXPECT_THAT(create(), testing::Not(testing::AnyOf(first, second)));
}

TEST(LoomThreads, ResultsReachTheMainThreadAndFailuresFreeTheirPlace) {
    const LogCapture log;
    // More items than places: if a failed item kept its place, RunAsync would soon wait for ever.
    const int items = 2 * Loom::maxThreads + 1;
    int results = 0;
    for (int item = 0; item < items; ++item) {
        Loom::RunAsync([&] {
            Loom::QueueOnMainThread([&] { results += OnMainThread() ? 1 : 100; });
            throw std::runtime_error("jammed");
        });
    }
    // Results may arrive before the workers have finished failing, so the test also waits for the
    // count of running threads to reach zero.
    RunUntil([&] { return results >= items && Loom::numThreads == 0; });
    EXPECT_EQ(results, items);
    EXPECT_EQ(log.Count("jammed"), items);
}

TEST(LoomThreads, ItemBeyondTheLimitWaitsForAnother) {
    std::latch allRunning(Loom::maxThreads);
    std::atomic<int> finished = 0;
    for (int item = 0; item < Loom::maxThreads; ++item) {
        Loom::RunAsync([&] {
            // Each worker waits until all places are taken. The short sleep keeps them taken while
            // the main thread asks for one more.
            allRunning.arrive_and_wait();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            ++finished;
        });
    }
    Loom::RunAsync([] {});
    // The extra call could return only after a worker had given up its place, so at least one has
    // counted itself.
    EXPECT_GT(finished, 0);
    // The workers refer to the latch and the counter, so they must be gone before this function
    // returns.
    RunUntil([] { return Loom::numThreads == 0; });
}

TEST(LoomThreads, WorkerThatQueuesFirstLeavesTheSceneToTheMainThread) {
    bool ran = false;
    // The worker may queue its action but must not create the scene object. Initialize does that
    // on the main thread, and the next frame runs the action.
    std::thread([&] { Loom::QueueOnMainThread([&] { ran = true; }); }).join();
    EXPECT_EQ(Scenes::FindObject("Loom"), nullptr);
    Loom::Initialize();
    RunFrames();
    EXPECT_TRUE(ran);
}

TEST(Loom, RunsCallbacksInTheirFrameAcrossScenesWhateverOthersThrow) {
    const LogCapture log;
    std::string ran;
    const Action delayed = [&] { ran += 'd'; };
    // The same action is queued twice and must run twice, once half a second has passed.
    Loom::QueueOnMainThread(delayed, 0.5f);
    Loom::QueueOnMainThread(delayed, 0.5f);
    Loom::QueueOnMainThread([] { throw std::runtime_error("jammed"); });
    Loom::QueueOnMainThread([&] {
        ran += 'a';
        // Queued during a frame, so it waits for the next one. The second frame also completes the
        // half second, and its record is "b" followed by "dd".
        Loom::QueueOnMainThread([&] { ran += 'b'; });
    });
    Scenes::Load("Next", {});
    RunFrames(1, 0.25f);
    EXPECT_EQ(ran, "a");
    RunFrames(1, 0.25f);
    EXPECT_EQ(ran, "abdd");
}

TEST(Loom, DisabledDispatcherIsNotMadeAgain) {
    const LogCapture log;
    // Once disabled, the dispatcher stays away. The queueing call and the request for the current
    // one leave a single warning between them.
    Loom::Current()->SetEnabled(false);
    Loom::QueueOnMainThread([] {});
    EXPECT_EQ(Loom::Current(), nullptr);
    EXPECT_EQ(log.Lines(LogLevel::Warning).size(), 1u);
}

}  // namespace
