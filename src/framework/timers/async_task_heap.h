#pragma once

#include <cstdint>
#include <vector>

#include "framework/containers/orvix_heap.h"
#include "platform/core/delegate.h"

/// Gets the id of the timer or frame task that runs.
using TimerAction = Delegate<void(int sequence)>;

/// A callback that is due at a flag, which is a time in milliseconds or a frame number, and may repeat. Flags have 64
/// bits, so that a game left running for a month keeps its timers in order.
class AsyncTaskBase : public Object, public ICompareFind {
public:
    /// A `loopCount` of 0 or 1 runs once, a greater one that many times, and a negative one until the task is removed.
    /// The task holds `belongObj`.
    AsyncTaskBase(std::int64_t curFlag, int interval, int loopCount, int sequence, TimerAction action,
                  Ref<Object> belongObj);

    const Ref<Object>& GetBelongObj() const { return m_belongObj; }
    std::int64_t GetExecuteFlag() const { return m_executeFlag; }
    int Sequence() const { return m_sequence; }
    bool IsSequenceMatched(int sequence) const { return m_sequence == sequence; }
    bool IsLoop() const { return m_loopCount != 0; }
    void EndLoop() { m_loopCount = 0; }

    /// The callback's exception is logged, and the run counts.
    void Execute();
    void UpdateExecuteFlag();

    /// The earliest flag is the greatest.
    int CompareTo(const Object& other) const override;
    bool FindTo(const Object& other) const override;

private:
    int m_loopCount;
    int m_sequence;
    std::int64_t m_executeFlag;
    int m_interval;
    TimerAction m_action;
    Ref<Object> m_belongObj;
};

/// Runs tasks as they fall due. Their callbacks may add, remove and clear tasks, their own included.
class AsyncTaskHeap : public OrvixHeap<AsyncTaskBase> {
public:
    /// Earliest first, equal flags in heap order. A repeating task runs as often as it takes to catch up.
    void Update(std::int64_t curTime);

    /// The removed task, or null for an unknown id. With `bInvoke` it runs first, unless it is running already.
    Ref<AsyncTaskBase> Remove(int sequence, bool bInvoke);
    void Clear();

    /// The ids of the tasks that wait or are running.
    std::vector<int> Sequences() const;

private:
    void Run(const Ref<AsyncTaskBase>& task);

    std::vector<Ref<AsyncTaskBase>> m_running;  ///< Those whose callbacks are on the stack.
};
