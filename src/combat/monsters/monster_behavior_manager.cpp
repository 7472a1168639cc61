/*
 * Groups monsters into numbered batches and reports the batches that are completely dead. Add
 * fills the current batch and opens another when it is full, Remove empties slots, and Check
 * reports cleared batches and frees their ids for OpenBatch. Init must come before the first Add,
 * so that batch 0 stands in both the map and the id list.
 */
#include "combat/monsters/monster_behavior_manager.h"

#include <algorithm>

#include <fmt/format.h>

#include "combat/monsters/monster_behavior.h"
#include "framework/logging/odebug.h"

namespace OrvixLogic {

void MonsterBehaviorManager::Init() {
    m_allBatchList.clear();
    m_removedBatchList.clear();
    m_allMonsterMap.clear();
    m_monsterBatchs.clear();
    m_count = 0;
    m_currentBatch = 0;
    m_allMonsterMap[0] = {};
    m_allBatchList.push_back(0);
}

void MonsterBehaviorManager::Add(MonsterBehavior& monster) {
    ++m_count;
    // The next batch opens only when a monster needs it: the 15th still fits, the 16th sets the
    // count to 1 and opens one. Removals never lower the count.
    if (m_count > BATCH_SIZE) {
        m_count = 1;
        OpenBatch();
    }
    m_allMonsterMap[m_currentBatch].push_back(Share(&monster));
    m_monsterBatchs[monster.InstanceId()] = m_currentBatch;
}

void MonsterBehaviorManager::OpenBatch() {
    // Freed ids go first, the longest waiting one before the others.
    if (!m_removedBatchList.empty()) {
        m_currentBatch = m_removedBatchList.front();
        m_removedBatchList.erase(m_removedBatchList.begin());
        for (const auto& [batch, slots] : m_allMonsterMap) {
            ODebug::Log(fmt::format("key {}", batch));
        }
    } else if (m_allMonsterMap.contains(m_currentBatch)) {
        // Counts on from the last new id, not from the current one, which may be a reused one:
        // after 0, 1 and 2, with 0 in use again, the next is 3 and not the occupied 1.
        const std::uint8_t last = m_allBatchList.empty() ? m_currentBatch : m_allBatchList.back();
        m_currentBatch = static_cast<std::uint8_t>(last + 1);
        m_allBatchList.push_back(m_currentBatch);
    }
    m_allMonsterMap[m_currentBatch] = {};
}

void MonsterBehaviorManager::Remove(MonsterBehavior& monster) {
    const auto mapped = m_monsterBatchs.find(monster.InstanceId());
    if (mapped == m_monsterBatchs.end()) return;
    const auto batch = m_allMonsterMap.find(mapped->second);
    if (batch == m_allMonsterMap.end()) return;
    for (Ref<MonsterBehavior>& slot : batch->second) {
        // The slot is emptied but not erased, because IsCleared needs all 15 slots to recognise a
        // full batch.
        if (slot.get() == &monster) slot = nullptr;
    }
    m_monsterBatchs.erase(mapped);
}

bool MonsterBehaviorManager::IsCleared(std::uint8_t batch) const {
    const auto found = m_allMonsterMap.find(batch);
    if (found == m_allMonsterMap.end()) return false;
    const std::vector<Ref<MonsterBehavior>>& slots = found->second;
    // A batch of 7 dead monsters is not cleared, since more can still join it.
    return static_cast<int>(slots.size()) >= BATCH_SIZE &&
           std::ranges::all_of(slots, [](const Ref<MonsterBehavior>& slot) { return slot == nullptr; });
}

void MonsterBehaviorManager::Check(const Delegate<void()>& callback) {
    // The ids are copied first, because the loop below erases from the map and the callback may
    // change it too. IsCleared looks each id up again and skips one that has gone.
    std::vector<std::uint8_t> batches;
    for (const auto& [batch, slots] : m_allMonsterMap) {
        batches.push_back(batch);
    }
    for (const std::uint8_t batch : batches) {
        if (!IsCleared(batch)) continue;
        callback();
        m_allMonsterMap.erase(batch);
        m_removedBatchList.push_back(batch);
    }
}

void MonsterBehaviorManager::Reset() {
    m_removedBatchList.clear();
    m_allMonsterMap.clear();
    m_allBatchList.clear();
}

}  // namespace OrvixLogic
