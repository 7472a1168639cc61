/*
 * Holds the items of one tower's slots beside the kinds they need, in two lists matched by index.
 * AddItem and RemoveItem swap one entry, keep the count of filled slots and mark the validity
 * stale. IsValid counts the slots anew only after such a mark, and IsBattle joins its result with
 * the active flag.
 */
#include "progression/inventory/tower_item_relative_data.h"

#include <utility>

#include "config/records/tower_data.h"
#include "config/rows/item_rows.h"

namespace OrvixLogic {

// The parameter is read for emptiness and size before it is moved, because members are initialised
// in declaration order and m_neededItemList is declared last. A tower without slots starts out
// valid.
UTowerItemRelativeData::UTowerItemRelativeData(Ref<TowerData> towerData, std::vector<Ref<ItemDataItem>> neededItemList)
    : m_towerData(std::move(towerData)),
      m_bLastValid(neededItemList.empty()),
      m_currentItemList(neededItemList.size()),
      m_neededItemList(std::move(neededItemList)) {}

bool UTowerItemRelativeData::IsValid() {
    if (!m_bIsDirty) return m_bLastValid;
    m_bIsDirty = false;
    int filled = 0;
    for (int slot = 0; slot < SlotCount(); ++slot) {
        const Ref<ItemData>& item = m_currentItemList[static_cast<std::size_t>(slot)];
        if (item && item->IsKind(m_neededItemList[static_cast<std::size_t>(slot)].get())) ++filled;
    }
    // With three slots and two fitting items, 2 >= 3 fails and the tower stays invalid until the
    // third is filled.
    m_bLastValid = filled >= SlotCount();
    return m_bLastValid;
}

bool UTowerItemRelativeData::IsBattle() {
    return IsValid() && m_bIsActive;
}

void UTowerItemRelativeData::SetActive(bool isActive) {
    m_bIsActive = isActive;
}

Ref<ItemData> UTowerItemRelativeData::AddItem(int slot, const Ref<ItemData>& itemData) {
    if (!InRange(slot) || !itemData || !itemData->IsKind(m_neededItemList[static_cast<std::size_t>(slot)].get())) {
        return nullptr;
    }
    Ref<ItemData> previous = std::exchange(m_currentItemList[static_cast<std::size_t>(slot)], itemData);
    // Replacing an item leaves the count alone; only filling an empty slot raises it.
    if (!previous) ++m_iItemCount;
    m_bIsDirty = true;
    return previous;
}

Ref<ItemData> UTowerItemRelativeData::RemoveItem(int slot) {
    if (IsBattle() || !InRange(slot) || !m_currentItemList[static_cast<std::size_t>(slot)]) return nullptr;
    Ref<ItemData> removed = std::exchange(m_currentItemList[static_cast<std::size_t>(slot)], nullptr);
    m_bIsDirty = true;
    --m_iItemCount;
    return removed;
}

bool UTowerItemRelativeData::NeedItem(const ItemDataItem& kind) const {
    for (const Ref<ItemDataItem>& needed : m_neededItemList) {
        if (needed && needed->id == kind.id) return true;
    }
    return false;
}

bool UTowerItemRelativeData::NeedItem(const ItemDataItem& kind, int& slot) const {
    // The output parameter is the loop counter itself. For a kind needed in slots 0 and 2 with
    // slot 0 filled, the loop ends at 2.
    for (slot = 0; slot < SlotCount(); ++slot) {
        const Ref<ItemDataItem>& needed = m_neededItemList[static_cast<std::size_t>(slot)];
        if (needed && needed->id == kind.id && !m_currentItemList[static_cast<std::size_t>(slot)]) return true;
    }
    slot = -1;
    return false;
}

void UTowerItemRelativeData::Reset() {
    for (Ref<ItemData>& item : m_currentItemList)
        item = nullptr;
    m_bIsDirty = false;
}

}  // namespace OrvixLogic
