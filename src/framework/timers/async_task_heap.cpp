/*
 * Keeps callbacks in a heap with the earliest flag on top and runs those that are due. An update
 * pops a task, runs it, and pushes it back with a later flag if it has runs left. A task taken out
 * for its run is still listed in `m_running`, where removal and clearing find it and end its loop,
 * so the update does not push it back.
 */
#include "framework/timers/async_task_heap.h"

#include <algorithm>
#include <typeinfo>
#include <utility>

#include "platform/core/scope_exit.h"
#include "platform/frame/frame_loop.h"

namespace {

Ref<AsyncTaskBase> FindTask(const std::vector<Ref<AsyncTaskBase>>& tasks, int sequence) {
    const auto task = std::ranges::find_if(tasks, [=](const auto& held) { return held->IsSequenceMatched(sequence); });
    return task == tasks.end() ? nullptr : *task;
}

/// `other` as a task; throws `std::bad_cast` for another class. The heap holds only tasks, so the exact class is
/// checked first, which spares the cast its walk through the class tree.
const AsyncTaskBase& AsTask(const Object& other) {
    // Compares addresses only. A miss does no harm, as the cast below still decides.
    if (&typeid(other) == &typeid(AsyncTaskBase)) return static_cast<const AsyncTaskBase&>(other);
    return dynamic_cast<const AsyncTaskBase&>(other);
}

}  // namespace

AsyncTaskBase::AsyncTaskBase(std::int64_t curFlag, int interval, int loopCount, int sequence, TimerAction action,
                             Ref<Object> belongObj)
    : m_loopCount(loopCount),
      m_sequence(sequence),
      m_executeFlag(curFlag + interval),
      m_interval(interval),
      m_action(std::move(action)),
      m_belongObj(std::move(belongObj)) {}

void AsyncTaskBase::Execute() {
    if (m_action) FrameLoop::Guard([this] { m_action(m_sequence); });
    // Counted after the callback: 3 goes to 2, 1 and 0. If the callback removed its own task, the
    // count is already 0 and stays there. A negative count is left as it is.
    if (m_loopCount > 0) --m_loopCount;
}

void AsyncTaskBase::UpdateExecuteFlag() {
    // An endless task has to move on, or the update that runs it would never end.
    m_executeFlag += m_loopCount < 0 ? std::max(m_interval, 1) : m_interval;
}

int AsyncTaskBase::CompareTo(const Object& other) const {
    const std::int64_t otherFlag = AsTask(other).m_executeFlag;
    if (m_executeFlag == otherFlag) return 0;
    // Reversed on purpose, as the heap keeps the greatest on top: flag 100 compared with 200 gives
    // 1.
    return m_executeFlag < otherFlag ? 1 : -1;
}

bool AsyncTaskBase::FindTo(const Object& other) const {
    return AsTask(other).IsSequenceMatched(m_sequence);
}

void AsyncTaskHeap::Update(std::int64_t curTime) {
    // The top is read anew each time, since a callback may have changed the heap. With an interval
    // of 10 and a first flag of 10, an update at 35 runs the task for 10, 20 and 30 and leaves it
    // at 40.
    while (!isEmpty() && _dataArray.front()->GetExecuteFlag() <= curTime) {
        const Ref<AsyncTaskBase> task = getTop();
        pop();
        Run(task);
        if (task->IsLoop()) {
            task->UpdateExecuteFlag();
            push(task);
        }
    }
}

Ref<AsyncTaskBase> AsyncTaskHeap::Remove(int sequence, bool bInvoke) {
    // Looked up first, so a callback that removes its own task with `bInvoke` does not start
    // itself again.
    if (Ref<AsyncTaskBase> running = FindTask(m_running, sequence)) {
        running->EndLoop();
        return running;
    }

    Ref<AsyncTaskBase> task = FindTask(_dataArray, sequence);
    if (!task) return nullptr;
    if (bInvoke) Run(task);
    if (FindTask(_dataArray, sequence)) delete_(*task);  // The callback may have cleared the heap.
    return task;
}

void AsyncTaskHeap::Clear() {
    for (const Ref<AsyncTaskBase>& running : m_running) {
        running->EndLoop();
    }
    // The array is emptied before its tasks are freed, so a destructor that calls back into the
    // heap finds it empty.
    const auto dropped = std::exchange(_dataArray, {});
}

std::vector<int> AsyncTaskHeap::Sequences() const {
    std::vector<int> sequences;
    // While `Remove` runs a waiting task, that task is in both lists and its id is given twice.
    for (const auto* tasks : {&_dataArray, &m_running}) {
        for (const Ref<AsyncTaskBase>& task : *tasks) {
            sequences.push_back(task->Sequence());
        }
    }
    return sequences;
}

void AsyncTaskHeap::Run(const Ref<AsyncTaskBase>& task) {
    m_running.push_back(task);
    // Runs nest like calls, so the last entry is this task's, also when the callback ran others.
    const ScopeExit finished([this] { m_running.pop_back(); });
    task->Execute();
}
