/*
 * Runs `Execute` in a loop on a worker and ends the run on the main thread. `Abort` only changes
 * the status, which the worker reads between calls. The worker's last act is to set `Aborted`; the
 * frame timer made by `Start` sees that, joins the worker and calls `End`. Disposal joins and ends
 * the run directly, without waiting for the timer.
 */
#include "framework/threads/custom_thread.h"

#include <chrono>
#include <utility>

#include "framework/timers/timer_mgr.h"
#include "platform/core/log_sink.h"
#include "platform/core/process_state.h"

namespace {

constexpr std::chrono::milliseconds PAUSE_BETWEEN_CALLS(1);

LinkedList<CustomThread> runningThreads;

void DisposeRunningThreads() {
    for (const Ref<CustomThread>& thread : runningThreads.Walk()) {
        RunGuarded([&] { thread->Dispose(); });
    }
}

const ResetHook resetThreads(ResetStage::Threads, &DisposeRunningThreads);

}  // namespace

CustomThread::~CustomThread() {
    StopWorker();  // Only a process that exits without a reset still has a worker here.
}

void CustomThread::Start() {
    if (!m_Time) m_Time = TimerMgr::Instance().EveryFrame({this, &CustomThread::OnCheckEndStatus}, true);
    m_IsDispose = false;
    if (m_Thread) return;

    m_IsCallEnd = false;
    // This precedes the worker, whose loop tests the status at once and could otherwise quit
    // without a single `Execute`.
    SetLocalThreadState(ThreadState::Running);
    m_Thread.emplace(&CustomThread::ThreadProc, this);
    runningThreads.AddLast(m_RunningNode);
}

void CustomThread::Abort() {
    const std::scoped_lock lock(m_Mutex);
    // Only a running thread is changed, so `Aborted` stays for the timer to find.
    if (m_ThreadStatus == ThreadState::Running) m_ThreadStatus = ThreadState::AbortRequested;
}

ThreadState CustomThread::LocalThreadState() const {
    const std::scoped_lock lock(m_Mutex);
    return m_ThreadStatus;
}

void CustomThread::SetLocalThreadState(ThreadState value) {
    const std::scoped_lock lock(m_Mutex);
    m_ThreadStatus = value;
}

void CustomThread::OnFree([[maybe_unused]] bool isManual) {
    StopWorker();
    if (std::exchange(m_Thread, std::nullopt)) CallEnd();
}

void CustomThread::ThreadProc() {
    RunGuarded([this] {
        while (IsThreadRuning()) {
            Execute();
            std::this_thread::sleep_for(PAUSE_BETWEEN_CALLS);
        }
    });
    SetLocalThreadState(ThreadState::Aborted);
}

void CustomThread::OnCheckEndStatus([[maybe_unused]] Timer& timer, [[maybe_unused]] float elapsed) {
    if (LocalThreadState() != ThreadState::Aborted) return;
    StopWorker();  // Before `End`, which may recycle the object and start its next run.
    CallEnd();
}

void CustomThread::StopWorker() {
    Abort();
    // `Abort` has let go of the mutex by now; the worker needs it to finish.
    if (m_Thread && m_Thread->joinable()) m_Thread->join();
    DisposeTimer(m_Time);
    m_RunningNode.Unlink();
}

void CustomThread::CallEnd() {
    // The flag is set before `End` runs, so a disposal from inside `End` does not call it again.
    if (!std::exchange(m_IsCallEnd, true)) End();
}
