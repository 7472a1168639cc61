#pragma once

#include <mutex>
#include <optional>
#include <thread>

#include "framework/containers/linked_list.h"
#include "framework/dispose_object.h"

class ITimer;
class Timer;

enum class ThreadState { Running = 0, Unstarted = 8, AbortRequested = 128, Aborted = 256 };

/// A worker thread that calls `Execute` until it is told to stop. Its end is noticed on the main thread, by an
/// unscaled frame timer, and `End` then runs there once. `Dispose` stops the worker, waits for it and ends the run.
///
/// From `Start` to `End` the object keeps itself alive, so the worker never runs in a half-destroyed object and
/// dropping the last handle stops nothing. Whatever still runs at quit is disposed.
class CustomThread : public DisposeObject {
public:
    ~CustomThread() override;

    /// Main thread only. A new run can begin only after the last one has been disposed.
    void Start();

    /// Asks the worker to stop once its current `Execute` has returned. Any thread may call this and the next three.
    void Abort();
    bool IsThreadRuning() const { return LocalThreadState() == ThreadState::Running; }
    ThreadState LocalThreadState() const;
    void SetLocalThreadState(ThreadState value);

protected:
    void OnFree(bool isManual) override;

    virtual void End() {}
    /// Runs on the worker, with a millisecond's sleep between calls. An exception is logged and ends the run.
    virtual void Execute() {}

private:
    void ThreadProc();
    void OnCheckEndStatus(Timer& timer, float elapsed);
    /// Stops the worker, waits for it, and gives up the watch and the hold on this object.
    void StopWorker();
    void CallEnd();

    std::optional<std::thread> m_Thread;  ///< From `Start` to disposal, also after the worker has ended.
    ThreadState m_ThreadStatus = ThreadState::Unstarted;
    mutable std::mutex m_Mutex;  ///< Guards `m_ThreadStatus`.
    Ref<ITimer> m_Time;
    bool m_IsCallEnd = false;
    ListNode<CustomThread> m_RunningNode{this};
};
