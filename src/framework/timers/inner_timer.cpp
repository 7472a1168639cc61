/*
 * Drives two task heaps, one by a millisecond clock and one by a count of updates. New tasks and
 * removals go through the owner records, which pass them on to the heaps, while an update runs the
 * heaps directly and moves the clocks afterwards.
 */
#include "framework/timers/inner_timer.h"

#include <limits>
#include <stdexcept>
#include <utility>

#include "framework/logging/odebug.h"
#include "platform/core/numbers.h"

namespace {

/// A float, so that 0.02 s are 20 ms. In double they would be 19.
constexpr float MILLISECONDS_PER_SECOND = 1000;

}  // namespace

void InnerTimer::Update(float deltaTime) {
    // A callback may drop the last outside reference to this object, which must outlive the
    // update.
    const Ref<InnerTimer> self = Share(this);
    m_timerTaskHeap.Update(m_curTime);
    // Runs before the count moves on. A frame task added between updates at count 5 with interval
    // 1 gets flag 6, so the coming update skips it and the one after runs it.
    m_frameTaskHeap.Update(m_curFrame);
    m_curTime += SaturatingCast<int>(deltaTime * MILLISECONDS_PER_SECOND);
    ++m_curFrame;
}

int InnerTimer::AddTimer(int time, int loop, TimerAction action, Object* owner) {
    return Add(m_timerSeqDic, m_curTime, time, loop, std::move(action), owner);
}

void InnerTimer::RemoveTimer(int id, bool bInvoke) {
    // Held because the callback, or freeing the task's owner, may release this object during the
    // removal.
    const Ref<void> self = Lifetime().lock();
    m_timerSeqDic.Remove(id, bInvoke);
}

void InnerTimer::RemoveTimerByRef(int& id, bool bInvoke) {
    // Zeroed first: the callback may store a new id there, and the removal may free the variable's object.
    if (id > 0) RemoveTimer(std::exchange(id, 0), bInvoke);
}

void InnerTimer::RemoveTimersByClass(const Object* owner) {
    if (!m_timerSeqDic.RemoveAllOf(owner)) ODebug::Log("未能移除任何timer, 对应obj的所有timer已经移除。");
}

int InnerTimer::AddFrameTask(int intervalFrame, int loop, TimerAction action, Object* owner) {
    return Add(m_frameSeqDic, m_curFrame, intervalFrame, loop, std::move(action), owner);
}

void InnerTimer::RemoveFrameTask(int id, bool bInvoke) {
    const Ref<void> self = Lifetime().lock();
    m_frameSeqDic.Remove(id, bInvoke);
}

void InnerTimer::RemoveFrameTasksByObject(const Object* owner) {
    if (!m_frameSeqDic.RemoveAllOf(owner)) ODebug::Log("未能移除任何AsyncTask, 对应obj的所有AsyncTask已经移除。");
}

int InnerTimer::Add(OwnedTasks& tasks, std::int64_t curFlag, int interval, int loop, TimerAction action,
                    Object* owner) {
    // Checked here because the owner records dereference the owner.
    if (!owner) throw std::invalid_argument("A timer or frame task needs an owner");
    // Ids run from 1 to the largest int and then start at 1 again: the remainder of the largest is
    // 0, so adding 1 cannot overflow.
    m_currentSequence = m_currentSequence % std::numeric_limits<int>::max() + 1;
    tasks.Add(Make<AsyncTaskBase>(curFlag, interval, loop, m_currentSequence, std::move(action), Share(owner)));
    return m_currentSequence;
}
