#pragma once

#include <cstdint>

#include "framework/timers/owned_tasks.h"

/// Runs timers after some milliseconds of its own clock, and frame tasks after some of its updates. Both get their ids
/// from one counter, which never gives 0, so 0 can stand for "none pending".
///
/// A pending task holds its owner. A callback bound to the owner therefore always runs, even after everyone else has
/// let go, and an endless task has to be removed before its owner can be freed.
class InnerTimer : public Object {
public:
    /// Runs what was due before this update, timers first, and then advances the clocks. The part of `deltaTime`
    /// (seconds) that is less than a millisecond is lost.
    void Update(float deltaTime);

    /// `time` is in milliseconds. A `loop` of 0 or 1 runs once, and a negative one until the timer is removed. Throws
    /// `std::invalid_argument` without an owner.
    int AddTimer(int time, int loop, TimerAction action, Object* owner);
    /// With `bInvoke` the callback runs first. Nothing for an id that is not pending.
    void RemoveTimer(int id, bool bInvoke);
    /// Also leaves 0 in the caller's variable.
    void RemoveTimerByRef(int& id, bool bInvoke);
    void RemoveTimersByClass(const Object* owner);
    void RemoveAllTimer() { m_timerSeqDic.Clear(); }

    /// An interval of 0 runs in the next update.
    int AddFrameTask(int intervalFrame, int loop, TimerAction action, Object* owner);
    void RemoveFrameTask(int id, bool bInvoke);
    void RemoveFrameTasksByObject(const Object* owner);
    void RemoveAllAsyncTask() { m_frameSeqDic.Clear(); }

    /// How many timers wait or are running.
    int TimerCount() const { return static_cast<int>(m_timerTaskHeap.Sequences().size()); }
    /// How many frame tasks wait or are running.
    int FrameTaskCount() const { return static_cast<int>(m_frameTaskHeap.Sequences().size()); }

private:
    int Add(OwnedTasks& tasks, std::int64_t curFlag, int interval, int loop, TimerAction action, Object* owner);

    AsyncTaskHeap m_timerTaskHeap;
    AsyncTaskHeap m_frameTaskHeap;
    OwnedTasks m_timerSeqDic{m_timerTaskHeap};
    OwnedTasks m_frameSeqDic{m_frameTaskHeap};
    int m_currentSequence = 0;
    std::int64_t m_curTime = 0;  ///< Milliseconds.
    std::int64_t m_curFrame = 0;
};
