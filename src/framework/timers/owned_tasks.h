#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "framework/timers/async_task_heap.h"

/// Adds tasks to a heap and removes them from it, and so knows the ids of each owner's tasks.
class OwnedTasks {
public:
    explicit OwnedTasks(AsyncTaskHeap& heap) : m_heap(heap) {}

    void Add(const Ref<AsyncTaskBase>& task);
    void Remove(int sequence, bool bInvoke);
    /// False when nothing was added for the owner since its tasks were last removed this way.
    bool RemoveAllOf(const Object* owner);
    void Clear();

private:
    struct OwnerEntry {
        Weak<void> lifetime;
        std::vector<int> sequences;
    };

    static constexpr std::size_t MIN_ADDS_BETWEEN_SWEEPS = 64;

    /// Forgets finished tasks and freed owners, which would otherwise pile up for as long as the game runs.
    void Sweep();

    AsyncTaskHeap& m_heap;
    std::unordered_map<ObjectId, OwnerEntry> m_owners;
    std::size_t m_addsUntilSweep = MIN_ADDS_BETWEEN_SWEEPS;
};
