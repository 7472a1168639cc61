/*
 * Keeps, beside a heap, a list of task ids for each owner, so that all tasks of one owner can be
 * removed together. Tasks that finish by themselves leave their ids behind until a sweep.
 */
#include "framework/timers/owned_tasks.h"

#include <algorithm>

void OwnedTasks::Add(const Ref<AsyncTaskBase>& task) {
    const Object& owner = *task->GetBelongObj();
    m_heap.push(task);
    OwnerEntry& entry = m_owners[owner.InstanceId()];
    entry.lifetime = owner.Lifetime();
    entry.sequences.push_back(task->Sequence());
    if (--m_addsUntilSweep == 0) Sweep();
}

void OwnedTasks::Remove(int sequence, bool bInvoke) {
    // Comes before the lookup, since an invoked callback may add or remove owners.
    const Ref<AsyncTaskBase> task = m_heap.Remove(sequence, bInvoke);
    if (!task) return;
    const auto entry = m_owners.find(task->GetBelongObj()->InstanceId());
    if (entry != m_owners.end()) std::erase(entry->second.sequences, sequence);
}

bool OwnedTasks::RemoveAllOf(const Object* owner) {
    if (!owner) return false;
    // Taken out of the map first, so that destructors run by the removals cannot change the list
    // being walked. Ids of finished tasks are simply not found.
    const auto entry = m_owners.extract(owner->InstanceId());
    if (!entry) return false;
    for (const int sequence : entry.mapped().sequences) {
        m_heap.Remove(sequence, false);
    }
    return true;
}

void OwnedTasks::Clear() {
    m_owners.clear();
    m_heap.Clear();
}

void OwnedTasks::Sweep() {
    std::vector<int> pending = m_heap.Sequences();
    std::ranges::sort(pending);
    // Waiting tasks hold their owner, so an expired one has none left.
    std::erase_if(m_owners, [](const auto& entry) { return entry.second.lifetime.expired(); });
    for (auto& [id, entry] : m_owners) {
        std::erase_if(entry.sequences, [&](int sequence) { return !std::ranges::binary_search(pending, sequence); });
    }
    // Grows with what a sweep must walk: 100 pending ids and 20 owners give 184 adds.
    m_addsUntilSweep = MIN_ADDS_BETWEEN_SWEEPS + pending.size() + m_owners.size();
}
