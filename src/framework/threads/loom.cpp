/*
 * Passes callbacks between threads. Callers append to two lists guarded by one mutex, and a scene
 * component empties them once a frame, so the callbacks run where the scene may be touched. In the
 * other direction, work goes to the thread pool while an atomic count limits how many items run at
 * once. The component opens the lists when it is created and closes them when it is disabled.
 * `initialized` stays set after that, so no second component is made until the game reset.
 */
#include "framework/threads/loom.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "framework/threads/thread_pool.h"
#include "platform/core/process_state.h"
#include "platform/core/scope_exit.h"
#include "platform/frame/application.h"
#include "platform/frame/frame_clock.h"
#include "platform/frame/frame_loop.h"
#include "platform/scene/scenes.h"

namespace {

constexpr int DEFAULT_MAX_THREADS = 16;
constexpr std::chrono::milliseconds WAIT_FOR_A_FREE_THREAD(1);

struct DelayedQueueItem {
    float time;  ///< The scaled time at which it is due.
    Action action;
};

/// What the threads share. It lies outside the component, so that a worker never touches the scene.
struct Queues {
    std::vector<Action> actions;
    std::vector<DelayedQueueItem> delayed;
    bool isClosed = false;
};

std::mutex queuesMutex;
Queues queues;

// Read during static initialization, so it is the id of the thread that loads the program.
const std::thread::id mainThread = std::this_thread::get_id();
Weak<Loom> current;
bool initialized = false;

const ComponentRegistration<Loom> registration;

/// Callbacks are called and freed outside the lock, so `use` hands them out as its result.
template <class Function>
auto WithQueues(const Function& use) {
    // The result is built before the lock is released, and the caller uses and frees it
    // afterwards. The mutex is not recursive, so a callback that queued another one under the lock
    // would block itself.
    const std::scoped_lock lock(queuesMutex);
    return use(queues);
}

const ResetHook resetLoom(ResetStage::Game, [] {
    // The old callbacks die with the discarded result, after the unlock. The fresh value also has
    // `isClosed` false, so queuing is possible again.
    WithQueues([](Queues& shared) { return std::exchange(shared, {}); });
    current.reset();
    initialized = false;
    Loom::maxThreads = DEFAULT_MAX_THREADS;
    Loom::numThreads = 0;
});

std::vector<Action> TakeDue(Queues& shared) {
    // The clock is read once, so both passes pick the same items. At time 5, items due at 4 and 5
    // are moved out in the order they were queued, and one due at 5.5 stays.
    const auto isDue = [now = FrameClock::Time()](const DelayedQueueItem& item) { return item.time <= now; };
    std::vector<Action> due;
    for (DelayedQueueItem& item : shared.delayed) {
        if (isDue(item)) due.push_back(std::move(item.action));
    }
    std::erase_if(shared.delayed, isDue);
    return due;
}

void RunAll(const std::vector<Action>& actions) {
    for (const Action& action : actions) {
        FrameLoop::Guard(action);
    }
}

}  // namespace

int Loom::maxThreads = DEFAULT_MAX_THREADS;
std::atomic<int> Loom::numThreads = 0;

Ref<Loom> Loom::Current() {
    Initialize();
    return current.lock();
}

void Loom::Initialize() {
    // The thread is tested first, so a worker returns before it reads the plain bool
    // `initialized`.
    if (std::this_thread::get_id() != mainThread || initialized || !Application::IsPlaying()) return;
    const Ref<SceneObject> host = SceneObject::Create("Loom");
    Scenes::KeepAcrossLoads(*host);
    host->AddComponent<Loom>();
}

void Loom::QueueOnMainThread(Action action) {
    QueueOnMainThread(std::move(action), 0);
}

void Loom::QueueOnMainThread(Action action, float delay) {
    Initialize();
    const bool isQueued = WithQueues([&](Queues& shared) {
        if (shared.isClosed) return false;
        // A delay of exactly 0 needs no clock, which is what lets workers take this path.
        // Otherwise the due time is stored: a delay of 1.5 at time 12 gives 13.5.
        if (delay == 0) {
            shared.actions.push_back(std::move(action));
        } else {
            shared.delayed.push_back({FrameClock::Time() + delay, std::move(action)});
        }
        return true;
    });
    if (!isQueued) LogSink::Warning("Loom has been disabled: a callback for the main thread is dropped");
}

void Loom::RunAsync(Action action) {
    Initialize();
    // Workers lower the count themselves, so it can fall while the main thread sleeps here. Needs
    // a `maxThreads` of at least 1.
    while (numThreads >= maxThreads) {
        std::this_thread::sleep_for(WAIT_FOR_A_FREE_THREAD);
    }
    // Counted before the thread starts, so the next call sees this item even if its worker has not
    // begun.
    ++numThreads;
    ThreadPool::QueueUserWorkItem(&Loom::RunAction, std::move(action));
}

void Loom::RunAction(const Any& action) {
    // Lowers the count on every way out, also when the state holds no `Action`.
    const ScopeExit finished([] { --numThreads; });
    if (const Action* work = action.Get<Action>()) RunGuarded(*work);
}

void Loom::OnCreate() {
    current = Share(this);
    initialized = true;
    WithQueues([](Queues& shared) { shared.isClosed = false; });
}

void Loom::OnDisabled() {
    // After a reset `current` is empty or names a newer component, and an older one must not close
    // the queues then.
    if (current.lock().get() != this) return;
    current.reset();
    WithQueues([](Queues& shared) { shared.isClosed = true; });
}

void Loom::OnFrame() {
    // The list is swapped for an empty one, so a callback that queues another does not change the
    // vector being walked.
    RunAll(WithQueues([](Queues& shared) { return std::exchange(shared.actions, {}); }));
    RunAll(WithQueues(TakeDue));
}
