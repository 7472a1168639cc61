#pragma once

#include <vector>

#include "config/enums/item_enums.h"
#include "platform/core/object.h"

class TowerData;

namespace OrvixLogic {

class ItemData;
class UTowerItemRelativeData;

/// What the inventory announces. The first four reach the last registered listener first, the others the first.
class IInventoryManagerCallback {
public:
    virtual ~IInventoryManagerCallback() = default;

    /// A tower became valid for the first time, through an equip or a forced change.
    virtual void OnUnlockTower(TowerData& towerData) = 0;
    /// The class's battle tower changed; null when the class lost it.
    virtual void OnTowerActiveChanged(int towerClass, const Ref<TowerData>& towerData) = 0;
    /// A tower's slots changed. `handleItems` pairs each placed item with the one it displaced, null where none.
    virtual void OnTowerItemChanged(int towerClass, UTowerItemRelativeData& relativeData,
                                    const std::vector<Ref<ItemData>>& handleItems) = 0;
    /// The bag changed.
    virtual void OnItemListChanged() = 0;
    virtual void OnUpgradeItem(int towerClass, ItemData& itemData, int oldLevel, int newLevel) = 0;
    virtual void OnExplodedItem(const std::vector<Ref<ItemData>>& itemList) = 0;
    virtual void OnSynthesisItem(ItemData& itemData, EItemQuality quality) = 0;
};

}  // namespace OrvixLogic
