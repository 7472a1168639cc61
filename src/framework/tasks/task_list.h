#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "framework/containers/linked_list.h"
#include "framework/tasks/task.h"

/// Runs tasks one after the other, in the order they were added. A task that another list owns is only waited for.
/// Tasks and their listeners may change, clear or drop the list while it runs them.
class TaskList : public Object {
public:
    /// Whether a task is still wanted. One that is not leaves the list unreported and unreleased.
    using ValidityCheck = Delegate<bool(ITask&)>;

    /// Nothing for null or for a task that is listed already.
    void AddTask(const Ref<ITask>& task, bool isOwner);
    void AddTask(const ListNode<ITask>& node, bool isOwner) { AddTask(Share(node.Item()), isOwner); }

    bool Contains(const ITask* task) const;

    /// Neither reports nor releases the task.
    void RemoveTask(const ITask* task);
    void RemoveTask(const ListNode<ITask>& node) { RemoveTask(node.Item()); }

    /// One step on the first task.
    void Process(const ValidityCheck& check = nullptr);
    /// Goes on to the next task for as long as tasks finish.
    void ProcessDoneContinue(const ValidityCheck& check = nullptr);

    /// Polls the task if this list owns it.
    void TaskProcess(ITask& task);
    /// Reports and releases a finished task that this list owns. One without listeners is left to whoever polls it.
    void TaskEnd(ITask& task);

    /// Releases the tasks that this list owns. No listener runs.
    void Clear();

    bool IsEmpty() const { return mTaskList.empty(); }
    int Count() const { return static_cast<int>(mTaskList.size()); }
    const Any& UserData() const { return mUserData; }
    void SetUserData(Any value) { mUserData = std::move(value); }

private:
    bool Owns(const ITask& task) const { return task.Owner().get() == this; }
    /// False when there is no task, or the first one is still running.
    bool StepFirst(const ValidityCheck& check);
    /// Leaves alone a task that has been recycled and added again since `generation`.
    void RemoveUse(const ITask& task, std::uint32_t generation);

    Any mUserData;
    std::vector<Ref<ITask>> mTaskList;
    std::unordered_map<ObjectId, std::uint32_t> mTaskIDs;  ///< Each listed task's generation when it was added.
};
