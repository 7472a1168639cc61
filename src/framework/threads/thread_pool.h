#pragma once

#include <vector>

#include "framework/threads/custom_thread.h"
#include "platform/core/any.h"
#include "platform/core/delegate.h"

/// Runs one work item on a worker thread and reports its end on the main thread. Change it only between runs.
class ThreadPoolThread : public CustomThread {
public:
    using Work = Delegate<void(const Any& state)>;
    using EndCallback = Delegate<void(ThreadPoolThread* thread)>;

    ThreadPoolThread(Work onThreadProcess, Any state, EndCallback onMainThreadEnd);

    void Init(Work onThreadProcess, Any state, EndCallback onMainThreadEnd);

    const Work& OnThreadProcess() const { return m_OnThreadProcess; }
    void SetOnThreadProcess(Work value) { m_OnThreadProcess = std::move(value); }
    const Any& State() const { return m_State; }
    void SetState(Any value) { m_State = std::move(value); }
    const EndCallback& OnMainThreadEnd() const { return m_OnMainThreadEnd; }
    void SetOnMainThreadEnd(EndCallback value) { m_OnMainThreadEnd = std::move(value); }

protected:
    void End() override;
    void Execute() override;

private:
    Work m_OnThreadProcess;
    Any m_State;
    EndCallback m_OnMainThreadEnd;
};

/// Gives each work item a new thread, and recycles the objects that wrap them. Main thread only.
class ThreadPool : public Object {
public:
    static ThreadPool& MainThreadPool();

    /// Runs `work` on a thread of the main pool, which takes the thread back afterwards.
    static void QueueUserWorkItem(ThreadPoolThread::Work work, Any state);
    static void OnMainThreadEnd(ThreadPoolThread* thread);

    /// The thread is already started.
    Ref<ThreadPoolThread> CreateThread(ThreadPoolThread::Work work, Any state, ThreadPoolThread::EndCallback onEnd);
    /// Waits for the thread's work and keeps the object for the next item.
    void DestroyThread(ThreadPoolThread* thread);
    /// Drops the idle objects.
    void Clear() { m_Pool.clear(); }

private:
    static Ref<ThreadPool> m_MainThreadPool;

    std::vector<Ref<ThreadPoolThread>> m_Pool;  ///< Idle and disposed; the last one is used first.
};
