#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/core/delegate.h"
#include "platform/core/object.h"
#include "platform/core/ordered_map.h"

namespace OrvixLogic {

class MonsterBehavior;

/// The cycle challenge's batches: the spawned monsters in groups of 15, in spawn order. A batch whose every monster
/// has died is cleared, which completes one level of the challenge, and its id is used again for a later batch.
class MonsterBehaviorManager : public Object {
public:
    static constexpr int BATCH_SIZE = 15;

    /// Forgets everything and opens batch 0.
    void Init();
    /// Into the current batch; the 16th monster opens the next one.
    void Add(MonsterBehavior& monster);
    /// Empties the monster's slot, which its batch keeps. A monster that no batch holds is ignored.
    void Remove(MonsterBehavior& monster);
    /// Calls `callback` once for every full batch whose slots are all empty, and then lets the batch go and keeps
    /// its id for reuse.
    void Check(const Delegate<void()>& callback);
    /// Forgets the batches, but not the current one's id and count.
    void Reset();

    std::uint8_t m_currentBatch = 0;
    std::vector<std::uint8_t> m_allBatchList;      ///< Every id ever opened, in order.
    std::vector<std::uint8_t> m_removedBatchList;  ///< Cleared ids, waiting for reuse.
    /// The slots of each live batch; an emptied slot holds null.
    OrderedMap<std::uint8_t, std::vector<Ref<MonsterBehavior>>> m_allMonsterMap;
    /// The batch of each monster not yet removed, by the monster's `InstanceId`.
    std::unordered_map<ObjectId, std::uint8_t> m_monsterBatchs;
    std::uint8_t m_count = 0;  ///< Monsters in the current batch.

private:
    void OpenBatch();
    bool IsCleared(std::uint8_t batch) const;
};

}  // namespace OrvixLogic
