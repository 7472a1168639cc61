/*
 * Runs queued jobs on one shared pool of threads. `Add` queues a job under the lock, and a thread
 * in `Work` takes it, runs its routine and completion unlocked, and then counts it as finished.
 * The reset hook calls `Stop`, which signals the stop token, lets the queue drain and joins the
 * threads.
 */
#include "platform/net/blocking_work.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/core/log_sink.h"
#include "platform/core/process_state.h"

namespace {

thread_local std::stop_token currentStopToken;

struct Job {
    std::function<void()> routine;
    std::function<void()> completion;
};

class Pool {
public:
    ~Pool() { Stop(); }

    void Add(Job job) {
        const std::scoped_lock lock(m_mutex);
        // Unfinished jobs include the running ones, so at equality every thread is spoken for:
        // with two threads and two jobs, a third thread starts.
        if (m_unfinished >= m_liveThreads) {
            m_threads.emplace_back(&Pool::Work, this, m_stop.get_token());
            ++m_liveThreads;
        }
        m_jobs.push_back(std::move(job));
        ++m_unfinished;
        m_changed.notify_one();
    }

    /// Returns when every job has run, those that jobs add meanwhile too. The pool can be used again afterwards.
    void Stop() {
        m_stop.request_stop();
        std::unique_lock lock(m_mutex);
        // Notifying under the lock ensures that a worker which has just found nothing to do is
        // already waiting, and so wakes.
        m_changed.notify_all();
        while (!m_threads.empty()) {
            // Clearing the vector joins the threads, which need the lock to finish. Jobs may add
            // threads meanwhile, hence the loop.
            std::vector<std::jthread> threads = std::exchange(m_threads, {});
            lock.unlock();
            threads.clear();
            lock.lock();
        }
        // A stop request cannot be withdrawn, so later threads need a new source.
        m_stop = {};
    }

    std::size_t Unfinished() {
        const std::scoped_lock lock(m_mutex);
        return m_unfinished;
    }

private:
    void Work(const std::stop_token& stop) {
        currentStopToken = stop;
        std::unique_lock lock(m_mutex);
        while (true) {
            m_changed.wait(lock, [&] { return !m_jobs.empty() || stop.stop_requested(); });
            // Only an empty queue ends the thread, so jobs still queued at a stop are run.
            if (m_jobs.empty()) break;
            RunFirstJob(lock);
            --m_unfinished;
        }
        --m_liveThreads;
    }

    /// The job runs, and what it captured is freed, with the lock released.
    void RunFirstJob(std::unique_lock<std::mutex>& lock) {
        Job job = std::move(m_jobs.front());
        m_jobs.pop_front();
        lock.unlock();
        RunGuarded(job.routine);
        if (job.completion) RunGuarded(job.completion);
        // A captured object's destructor may call `Add`, which would deadlock under the lock.
        job = {};
        lock.lock();
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::stop_source m_stop;
    std::deque<Job> m_jobs;
    std::vector<std::jthread> m_threads;
    // Differs from the size of `m_threads` while `Stop` has taken the threads out to join them.
    std::size_t m_liveThreads = 0;
    std::size_t m_unfinished = 0;
};

Pool& ThePool() {
    static Pool pool;
    return pool;
}

const ResetHook stopPool(ResetStage::Threads, [] { ThePool().Stop(); });

}  // namespace

void BlockingWork::Run(std::function<void()> routine, std::function<void()> completion) {
    ThePool().Add({std::move(routine), std::move(completion)});
}

std::stop_token BlockingWork::StopToken() {
    return currentStopToken;
}

std::size_t BlockingWork::Unfinished() {
    return ThePool().Unfinished();
}
