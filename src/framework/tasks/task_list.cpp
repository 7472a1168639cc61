/*
 * Works through a queue of tasks from the front. `mTaskList` keeps the order and `mTaskIDs` the
 * generation each task was added with; both change together, and a task whose generation has moved
 * on counts as gone. `StepFirst` drops such an entry, or polls the task and, once it is done,
 * reports and removes it. `Process` takes one such step, and `ProcessDoneContinue` repeats it
 * until a task is still running or none is left.
 */
#include "framework/tasks/task_list.h"

#include <algorithm>
#include <utility>

#include "platform/core/scope_exit.h"

void TaskList::AddTask(const Ref<ITask>& task, bool isOwner) {
    if (!task || Contains(task.get())) return;
    RemoveTask(task.get());  // An earlier use of a pooled task may still be listed.
    // `emplace` keeps an existing entry, so an old generation left here would make the new use
    // look gone.
    mTaskIDs.emplace(task->InstanceId(), task->Generation());
    mTaskList.push_back(task);
    if (isOwner) task->SetOwner(Share(this));
}

bool TaskList::Contains(const ITask* task) const {
    if (!task) return false;
    const auto entry = mTaskIDs.find(task->InstanceId());
    return entry != mTaskIDs.end() && entry->second == task->Generation();
}

void TaskList::RemoveTask(const ITask* task) {
    if (!task || mTaskIDs.erase(task->InstanceId()) == 0) return;
    const auto entry = std::ranges::find(mTaskList, task, &Ref<ITask>::get);
    const Ref<ITask> removed = std::move(*entry);  // Freed only once the list is whole again.
    mTaskList.erase(entry);
}

void TaskList::Process(const ValidityCheck& check) {
    const Ref<TaskList> self = Share(this);
    StepFirst(check);
}

void TaskList::ProcessDoneContinue(const ValidityCheck& check) {
    const Ref<TaskList> self = Share(this);
    // NOLINTNEXTLINE(performance-unnecessary-copy-initialization): a listener may drop the caller's.
    const ValidityCheck heldCheck = check;
    while (StepFirst(heldCheck)) {
    }
}

void TaskList::TaskProcess(ITask& task) {
    if (Owns(task)) task.Process();
}

void TaskList::TaskEnd(ITask& task) {
    if (!task.IsDone() || !Owns(task) || task.OnResult().Empty()) return;
    const Ref<ITask> held = Share(&task);
    const std::uint32_t generation = task.Generation();
    task.OnResult().Raise(task);
    // A listener may have released the task itself, which moves a pooled task's generation on; a
    // second release would then hit its next use.
    if (task.Generation() == generation) task.Release();
}

void TaskList::Clear() {
    const Ref<void> self = Lifetime().lock();
    mTaskIDs.clear();
    // The list is emptied first, so a `Release` that calls back finds no tasks here.
    for (const Ref<ITask>& task : std::exchange(mTaskList, {})) {
        if (Owns(*task)) task->Release();
    }
}

bool TaskList::StepFirst(const ValidityCheck& check) {
    if (mTaskList.empty()) return false;
    const Ref<ITask> task = mTaskList.front();
    if (!Contains(task.get()) || (check && !check(*task))) {
        RemoveTask(task.get());
        return true;
    }

    if (!task->IsDone()) TaskProcess(*task);
    // The task is still running, or another list owns it and it was not polled here.
    if (!task->IsDone()) return false;

    // Also when a listener throws, or the task would be reported again at every step.
    const ScopeExit remove([&, generation = task->Generation()] { RemoveUse(*task, generation); });
    TaskEnd(*task);
    return true;
}

void TaskList::RemoveUse(const ITask& task, std::uint32_t generation) {
    const auto entry = mTaskIDs.find(task.InstanceId());
    if (entry != mTaskIDs.end() && entry->second == generation) RemoveTask(&task);
}
