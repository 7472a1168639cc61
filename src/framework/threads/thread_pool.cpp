/*
 * Runs work items on thread objects that are used again. Queuing an item takes an idle object or
 * makes one, fills it and starts it. The end callback hands the object back to the pool, which
 * disposes it, empties it and stores it for the next item.
 */
#include "framework/threads/thread_pool.h"

#include <algorithm>
#include <utility>

#include "platform/core/process_state.h"

ThreadPoolThread::ThreadPoolThread(Work onThreadProcess, Any state, EndCallback onMainThreadEnd) {
    Init(std::move(onThreadProcess), std::move(state), std::move(onMainThreadEnd));
}

void ThreadPoolThread::Init(Work onThreadProcess, Any state, EndCallback onMainThreadEnd) {
    m_OnThreadProcess = std::move(onThreadProcess);
    m_State = std::move(state);
    m_OnMainThreadEnd = std::move(onMainThreadEnd);
}

void ThreadPoolThread::End() {
    if (m_OnMainThreadEnd) m_OnMainThreadEnd(this);
}

void ThreadPoolThread::Execute() {
    if (m_OnThreadProcess) m_OnThreadProcess(m_State);
    Abort();
}

Ref<ThreadPool> ThreadPool::m_MainThreadPool;

ThreadPool& ThreadPool::MainThreadPool() {
    if (!m_MainThreadPool) {
        m_MainThreadPool = Make<ThreadPool>();
        // The reset drops the pool, and the next use makes a new one.
        AtNextReset([] { m_MainThreadPool = nullptr; });
    }
    return *m_MainThreadPool;
}

void ThreadPool::QueueUserWorkItem(ThreadPoolThread::Work work, Any state) {
    MainThreadPool().CreateThread(std::move(work), std::move(state), &ThreadPool::OnMainThreadEnd);
}

void ThreadPool::OnMainThreadEnd(ThreadPoolThread* thread) {
    MainThreadPool().DestroyThread(thread);
}

Ref<ThreadPoolThread> ThreadPool::CreateThread(ThreadPoolThread::Work work, Any state,
                                               ThreadPoolThread::EndCallback onEnd) {
    if (m_Pool.empty()) m_Pool.push_back(Make<ThreadPoolThread>(nullptr, nullptr, nullptr));
    Ref<ThreadPoolThread> thread = std::move(m_Pool.back());
    m_Pool.pop_back();
    // Filled before the start, because the worker reads these fields.
    thread->Init(std::move(work), std::move(state), std::move(onEnd));
    thread->Start();
    return thread;
}

void ThreadPool::DestroyThread(ThreadPoolThread* thread) {
    // Holds the object through the disposal. The pool's own end callback comes back into this
    // method, and that inner call may store the object first. The check below then stops the outer
    // call from storing it twice, which would give one object to two items.
    const Ref<ThreadPoolThread> idle = Share(thread);
    if (!idle) return;
    idle->Dispose();
    // The disposal runs the end callback, which may have stored the object, or even started it again.
    if (!idle->IsDispose() || std::ranges::count(m_Pool, idle) > 0) return;
    // Lets go of the work, state and callback, so that an idle object keeps nothing of theirs
    // alive.
    idle->Init(nullptr, nullptr, nullptr);
    m_Pool.push_back(idle);
}
