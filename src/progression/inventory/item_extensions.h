#pragma once

#include <cstdint>
#include <vector>

#include "progression/inventory/item_data.h"
#include "progression/inventory/n_tree.h"
#include "progression/inventory/tower_item_relative_data.h"

namespace Drovik {
class BagWeapon;
class KeyValue;
class RewardValue;
class Weapon;
}  // namespace Drovik

namespace OrvixLogic {

/// The inventory's tree of slot records: tower class, then order, then priority.
using ItemTree = NTree<Ref<UTowerItemRelativeData>>;

/// Turns the server's item records into the inventory's. The module calls the conversions when it decodes an item
/// message. `GameExtensions::Do` and `Find` walk the inventory's tree.
///
/// A record that cannot be an item (a quality outside `Normal` to `Myth`, a reward list too short to describe one) is
/// logged and gives null, and the list conversions leave it out; so is a stat of an unknown kind, which the item then
/// lacks. A kind id without a row of the item table gives an item without kind, which fits no slot.
class ItemExtensions {
public:
    static Ref<ItemData> ToItemData(const Drovik::BagWeapon& bagWeapon);
    /// Up-quality when the record's flag is 1.
    static Ref<ItemData> ToItemData(const Drovik::Weapon& weapon);
    /// A reward's list: uid, kind, quality, level, (unused), up-quality flag, then pairs of stat kind and value.
    static Ref<ItemData> ToItemData(const std::vector<std::uint64_t>& rewardValue);
    static std::vector<Ref<ItemData>> ToItemDataList(const std::vector<Ref<Drovik::BagWeapon>>& bagWeapons);
    static std::vector<Ref<ItemData>> ToItemDataList(const std::vector<Ref<Drovik::Weapon>>& weapons);
    static std::vector<Ref<ItemData>> ToItemDataList(const std::vector<Ref<Drovik::RewardValue>>& rewards);
    static std::vector<Ref<ItemRandomStatus>> ToItemRandomStatusList(const std::vector<Ref<Drovik::KeyValue>>& props);
    /// Pairs of stat kind and value; an odd last entry is passed over.
    static std::vector<Ref<ItemRandomStatus>> ToItemRandomStatusList(const std::vector<std::uint64_t>& props);
    /// One stat from the server's kind and value: the value in ten-thousandths, or whole for the penetrations. Null,
    /// with a log line, for a kind that has no tower stat or no random-status record.
    static Ref<ItemRandomStatus> ToItemRandomStatus(std::uint64_t kind, std::uint64_t value);
};

}  // namespace OrvixLogic
