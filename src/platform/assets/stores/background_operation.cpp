/*
 * Drives the background operations from the frame loop and runs their work on one thread, which
 * the first `Post` starts. An operation joins the queue in its constructor, and the queue holds it
 * until it is done. `m_working` says whose turn it is: `Post` sets it, the thread clears it after
 * the job, and `RunFrame` calls `Advance` only while it is clear. Being atomic, it also makes what
 * the job wrote visible to that `Advance`.
 */
#include "platform/assets/stores/background_operation.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/core/process_state.h"
#include "platform/frame/frame_loop.h"

namespace detail {

/// The operations that are under way, and the thread that works for them.
class LoadQueue {
public:
    static LoadQueue& Get() {
        static LoadQueue queue;
        return queue;
    }

    void Add(Ref<BackgroundOperation> operation) { m_operations.push_back(std::move(operation)); }
    void SetLockstep(bool lockstep) { m_lockstep = lockstep; }

    void Post(BackgroundOperation& operation, std::function<void()> work) {
        if (!m_thread.joinable()) m_thread = std::jthread([this](std::stop_token stop) { Work(stop); });
        const std::scoped_lock lock(m_mutex);
        ++operation.m_handovers;
        operation.m_working = true;
        m_jobs.push_back({&operation, std::move(work)});
        m_changed.notify_all();
    }

    void RunFrame() {
        // Goes over a copy, since `Advance` may construct operations, which adds to
        // `m_operations`. Those get their first turn in the next frame.
        for (const Ref<BackgroundOperation>& operation : std::vector(m_operations)) {
            // In lockstep, work handed over in this frame is waited for, even when it ended before it was looked at.
            bool handedOver = false;
            // Outside lockstep this runs once. In lockstep, if `Advance` posts a second job, the
            // count goes from 1 to 2, and the loop waits for that job and advances again in the
            // same frame.
            do {
                if (m_lockstep) WaitFor(*operation);
                const unsigned handovers = operation->m_handovers;
                if (!operation->m_working) Advance(*operation);
                handedOver = operation->m_handovers != handovers;
            } while (m_lockstep && handedOver);
        }
        std::erase_if(m_operations, [](const auto& operation) { return operation->IsDone(); });
    }

    /// What has not ended by now never does.
    void Reset() {
        // Assigning an empty thread asks the old one to stop and joins it, so a job that is
        // running is finished first. After that nobody else touches the jobs, and they can be
        // cleared without the lock.
        m_thread = {};
        m_jobs.clear();
        m_operations.clear();
        m_lockstep = false;
    }

private:
    struct Job {
        BackgroundOperation* operation;  ///< Held by `m_operations` while it is working.
        std::function<void()> work;
    };

    static void Advance(BackgroundOperation& operation) {
        // Stays true when `Advance` throws, so that a failed operation ends instead of being tried
        // in each frame.
        bool done = true;
        FrameLoop::Guard([&] { done = operation.Advance(); });
        // An operation that has work under way is kept even if it says it is done, because the job
        // points to it.
        if (!done || operation.m_working) return;
        operation.m_progress = 1;
        operation.m_done = true;
    }

    void WaitFor(const BackgroundOperation& operation) {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return !operation.m_working; });
    }

    void Work(std::stop_token stop) {
        std::unique_lock lock(m_mutex);
        // The wait also gives true when a stop is requested while jobs are left, so the second
        // test is needed to leave those unrun.
        while (m_changed.wait(lock, stop, [this] { return !m_jobs.empty(); }) && !stop.stop_requested()) {
            // Of equals this gives the first, which is the oldest: with priorities 0, 5, 5 the
            // second job is taken. Priorities are read at this moment, so a change made while a
            // job waits still counts.
            const auto next =
                std::ranges::max_element(m_jobs, {}, [](const Job& job) { return job.operation->Priority(); });
            Job job = std::move(*next);
            m_jobs.erase(next);

            lock.unlock();
            // The exchange destroys the work, with all it captured, before `m_working` is cleared.
            // From then on the main thread may let go of the operation.
            RunGuarded(std::exchange(job.work, nullptr));
            lock.lock();
            job.operation->m_working = false;
            m_changed.notify_all();
        }
    }

    std::vector<Ref<BackgroundOperation>> m_operations;
    bool m_lockstep = false;

    std::mutex m_mutex;  ///< Guards the jobs.
    std::condition_variable_any m_changed;
    std::deque<Job> m_jobs;
    std::jthread m_thread;  ///< Last, so that it is joined before the rest goes.
};

}  // namespace detail

namespace {

using detail::LoadQueue;

const FrameHook advanceLoads(FramePhase::Background, [] { LoadQueue::Get().RunFrame(); });
const ResetHook stopLoads(ResetStage::Threads, [] { LoadQueue::Get().Reset(); });
// A queue that was reset takes operations again, so a single reset would miss those begun after
// it.
const ResetHook stopLateLoads(ResetStage::Platform, [] { LoadQueue::Get().Reset(); });

}  // namespace

BackgroundOperation::BackgroundOperation() {
    // The queue holds the operation before the derived constructor has run, so that constructor
    // can already post work. It should do so once the members that the work uses exist.
    LoadQueue::Get().Add(Share(this));
}

void BackgroundOperation::SetLockstep(bool lockstep) {
    LoadQueue::Get().SetLockstep(lockstep);
}

void BackgroundOperation::RunOnLoadingThread(std::function<void()> work) {
    LoadQueue::Get().Post(*this, std::move(work));
}
