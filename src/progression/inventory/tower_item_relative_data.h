#pragma once

#include <vector>

#include "platform/core/object.h"
#include "progression/inventory/item_data.h"

class ItemDataItem;
class TowerData;

namespace OrvixLogic {

/// The item slots of one tower row: each slot needs one item kind and holds nothing or an item of that kind. A tower
/// whose slots are all filled is valid; a valid tower that the inventory made its class's battle tower is battle, and
/// then keeps its items. Validity is worked out at the first read after a change.
class UTowerItemRelativeData : public Object {
public:
    /// One empty slot per needed kind; a kind may be null when the item table lacks it, and then no item fits.
    UTowerItemRelativeData(Ref<TowerData> towerData, std::vector<Ref<ItemDataItem>> neededItemList);

    const Ref<TowerData>& GetTowerData() const { return m_towerData; }
    bool IsValid();
    bool IsBattle();
    int ItemCount() const { return m_iItemCount; }
    bool IsActive() const { return m_bIsActive; }
    void SetActive(bool isActive);
    /// As long as the needed list; null for an empty slot.
    const std::vector<Ref<ItemData>>& CurrentItemList() const { return m_currentItemList; }
    const std::vector<Ref<ItemDataItem>>& NeededItemList() const { return m_neededItemList; }
    int SlotCount() const { return static_cast<int>(m_neededItemList.size()); }

    /// Puts the item into the slot and gives the one that was there. Null, with nothing changed, for a slot out of
    /// range or an item of another kind; null too after filling an empty slot.
    Ref<ItemData> AddItem(int slot, const Ref<ItemData>& itemData);
    /// Null, with nothing changed, while battle, for a slot out of range or an empty one.
    Ref<ItemData> RemoveItem(int slot);
    /// Whether some slot needs the kind.
    bool NeedItem(const ItemDataItem& kind) const;
    /// The first empty slot that needs the kind; -1 and false when there is none.
    bool NeedItem(const ItemDataItem& kind, int& slot) const;
    /// Empties every slot and clears the dirty flag, leaving the count and the last validity as they were.
    void Reset();

private:
    bool InRange(int slot) const { return slot >= 0 && slot < SlotCount(); }

    Ref<TowerData> m_towerData;
    int m_iItemCount = 0;
    bool m_bIsActive = false;
    bool m_bLastValid;
    bool m_bIsDirty = false;
    std::vector<Ref<ItemData>> m_currentItemList;
    std::vector<Ref<ItemDataItem>> m_neededItemList;
};

}  // namespace OrvixLogic
