/*
 * Applies the server's messages to the bag, the equipped items and the towers' slots, then
 * recomputes bonuses and tells the listeners. The handlers share m_uid2ItemMap, which has one
 * object for each uid, and m_itemList and m_equippedItemList, between which an item moves as it is
 * taken off or put on. Answers to requests check the error code before they change any item, and
 * some also need what was cached with the request: the slot for an equip, the uids for a dissolve.
 * Slots change first, computed values follow, and listeners come after both, so that they read
 * finished state.
 */
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include <fmt/format.h>

#include "battle/economy/resource_manager.h"
#include "config/config_ui.h"
#include "config/records/tower_data.h"
#include "framework/game_extensions.h"
#include "framework/logging/odebug.h"
#include "presentation/audio/audio_player.h"
#include "presentation/ui_manager.h"
#include "progression/inventory/inventory_manager.h"
#include "progression/inventory/inventory_rules.h"
#include "server_client/server_records.h"

// The inventory's server events: the bag as the server loads it, and its answers to the player's requests.

namespace OrvixLogic {

using namespace InventoryRules;

namespace {

constexpr int EQUIP_SOUND = 41;  ///< Played as an item goes onto a tower.
constexpr std::uint32_t TIP_EQUIPPED = 106016;
constexpr std::uint32_t TIP_REPLACED = 106017;
constexpr std::uint32_t TEXT_EXPLODED = 106020;
constexpr std::uint32_t TIP_MERGE_BAG_FULL = 202009;
constexpr std::size_t MAX_FORCED_ITEMS = 4;  ///< The handled array has a pair for each.

}  // namespace

// Works in two passes: the first registers the items and groups them by tower, the second puts
// them into the slots. Battle towers, bonuses and the unlock list come last because they depend on
// which towers the filled slots make valid.
void InventoryManager::ntfAllItemLoad(const std::vector<Ref<Drovik::BagWeapon>>& bagWeapons) {
    OrderedMap<int, std::vector<Ref<ItemData>>> byTower;
    for (const Ref<Drovik::BagWeapon>& record : bagWeapons) {
        if (!record) continue;
        const Ref<ItemData> item = ItemExtensions::ToItemData(*record);
        if (!item) continue;
        // One uid must stay one object, since items are compared by identity. The first record
        // wins and a repeated one is dropped.
        if (m_uid2ItemMap.contains(item->UID)) {
            ODebug::LogWarning(fmt::format("ntfAllItemLoad: item {} is known already", item->UID));
            continue;
        }
        m_uid2ItemMap.insert_or_assign(item->UID, item);
        if (record->Tower > 0) {
            m_equippedItemList.push_back(item);
            byTower[record->Tower].push_back(item);
        } else {
            m_itemList.push_back(item);
        }
    }
    for (const auto& [towerId, items] : byTower) {
        const Ref<UTowerItemRelativeData> relativeData = RecordOfServerTower(towerId, "ntfAllItemLoad");
        if (!relativeData) continue;
        for (const Ref<ItemData>& item : items) {
            int slot = -1;
            // NeedItem also writes the slot that the kind belongs to; without a match the item
            // goes into no slot.
            if (item->m_rawItem && relativeData->NeedItem(*item->m_rawItem, slot)) relativeData->AddItem(slot, item);
        }
    }
    RestoreSavedBattleTowers();
    // First towers are chosen only when no class at all has one. If the save names a tower for
    // class 2 alone, the other classes stay empty, as the player may have left them.
    if (BattleTowerClassCount() == 0) {
        ChooseFirstBattleTowers();
        SaveBattleTowers();
    }
    for (const Ref<UTowerItemRelativeData>& relativeData : m_towerItemRelativeDataList) {
        if (relativeData->IsValid()) RefreshItemAdditive(*relativeData->GetTowerData());
    }
    RefreshAllItemDamage();
    RefreshItemQualityDamage();
    // With nothing recorded as unlocked, the towers that are valid now are entered without calling
    // OnUnlockTower, and UnlockIfNew will not announce them later. LoadUnlockTowers has to run
    // before this event, or the saved list would be replaced here.
    if (m_unlockTowerList.empty()) {
        GameExtensions::Do(*m_towerItemRelativeTree, [this](UTowerItemRelativeData& data) {
            if (data.IsValid()) m_unlockTowerList.push_back(data.GetTowerData());
        });
        SaveUnlockTowers();
    }
}

// Each item is added with false, and the changed bag is announced once after the last one instead
// of per item.
void InventoryManager::respWeaponBagInfo(const std::vector<Ref<Drovik::BagWeapon>>& bagWeapons) {
    for (const Ref<ItemData>& item : ItemExtensions::ToItemDataList(bagWeapons))
        AddItem(item, false);
    NotifyBackward(&IInventoryManagerCallback::OnItemListChanged);
}

// Puts items on a tower at the server's demand. The position in `itemList` is the slot, and a null
// entry leaves its slot alone.
void InventoryManager::ntfForceChangeWeapon(std::uint8_t towerId, const std::vector<Ref<ItemData>>& itemList) {
    const Ref<UTowerItemRelativeData> relativeData = RecordOfServerTower(towerId, "ntfForceChangeWeapon");
    if (!relativeData || itemList.empty()) return;
    if (itemList.size() > MAX_FORCED_ITEMS) {
        ODebug::LogError(fmt::format("ntfForceChangeWeapon: {} items for tower {}; only the first {} count",
                                     itemList.size(), towerId, MAX_FORCED_ITEMS));
    }
    const std::size_t count = std::min(itemList.size(), MAX_FORCED_ITEMS);
    const bool wasValid = relativeData->IsValid();
    // Slot n has its pair at 2n and 2n + 1: an item placed in slot 1 is at index 2 and the one it
    // displaced at index 3. The array has eight places whatever the count, so untouched slots read
    // as null pairs.
    std::vector<Ref<ItemData>> handled(2 * MAX_FORCED_ITEMS);
    bool placed = false;
    for (std::size_t index = 0; index < count; ++index) {
        if (!itemList[index]) continue;
        if (!m_uid2ItemMap.contains(itemList[index]->UID)) AddItem(itemList[index], index + 1 == count);
        // From here on the inventory's own object is used, not the one from the message, because
        // slots and lists compare items by identity.
        const Ref<ItemData> item = KnownItem(itemList[index]->UID);
        const int slot = static_cast<int>(index);
        // The slot number is tested first, since the needed list may be shorter than the message.
        // An item of the wrong kind is not placed, though it stays known to the inventory.
        if (slot >= relativeData->SlotCount() || !item->IsKind(relativeData->NeededItemList()[index].get())) {
            continue;
        }
        MoveToEquipped(item);
        const Ref<ItemData> displaced = relativeData->AddItem(slot, item);
        if (displaced) MoveToBag(displaced);
        handled[2 * index] = item;
        handled[2 * index + 1] = displaced;
        placed = true;
    }
    // Nothing went onto the tower, so there is no bonus to recompute and no slot change to
    // announce.
    if (!placed) return;
    const int towerClass = relativeData->GetTowerData()->m_iClass;
    if (IsTowerClass(towerClass) && !m_battleTowerList[ClassIndex(towerClass)]) {
        if (const Ref<UTowerItemRelativeData> first = FirstValidRecord(towerClass)) SetBattleTower(*first, true);
    }
    if (relativeData->IsValid()) RefreshItemAdditive(*relativeData->GetTowerData());
    RefreshItemDamage(towerClass);
    RefreshItemQualityDamage();
    NotifyBackward(&IInventoryManagerCallback::OnTowerItemChanged, towerClass, *relativeData, handled);
    NotifyBackward(&IInventoryManagerCallback::OnItemListChanged);
    UnlockIfNew(*relativeData, wasValid);
    RefreshRuneStoneSuit(relativeData->GetTowerData()->ID);
}

// Handles both directions of an equip request. An `eqiupUID` of 0 takes `targetUID` off; otherwise
// `eqiupUID` goes on, and a `targetUID` other than 0 names the item it replaces.
void InventoryManager::respEquipItem(std::uint32_t errorCode, std::uint64_t targetUID, std::uint64_t eqiupUID,
                                     std::uint8_t towerId) {
    // The mask goes before the error check, so that a refused request ends the wait as well.
    UIManager::HideMask(INVENTORY_MASK);
    if (ServerError(errorCode, "装备物品回调: {0}")) return;
    const Ref<UTowerItemRelativeData> relativeData = RecordOfServerTower(towerId, "respEquipItem");
    if (!relativeData) return;
    // The answer carries no slot, so m_equipCacheItemIndex must still hold the slot of the request
    // being answered.
    const int slot = m_equipCacheItemIndex;
    const int towerClass = relativeData->GetTowerData()->m_iClass;
    const bool wasValid = relativeData->IsValid();
    const Ref<ItemData> target = targetUID != 0 ? KnownItem(targetUID) : nullptr;
    const Ref<ItemData> entering = eqiupUID != 0 ? KnownItem(eqiupUID) : nullptr;
    const bool slotInRange = slot >= 0 && slot < relativeData->SlotCount();
    if (!slotInRange) ODebug::LogError(fmt::format("respEquipItem: no slot {} on tower {}", slot, towerId));
    if (eqiupUID == 0) {
        // RemoveItem stands last because it changes the slot: it may run only once the slot is in
        // range and is known to hold this very item. The range test also guards the index into
        // CurrentItemList().
        if (slotInRange && target && target->m_rawItem && relativeData->NeedItem(*target->m_rawItem) &&
            relativeData->CurrentItemList()[static_cast<std::size_t>(slot)] == target &&
            relativeData->RemoveItem(slot)) {
            MoveToBag(target);
            // The state before the removal counts. Taking an item off can make the tower invalid,
            // and a test of IsValid() now would skip the tower whose bonus just changed.
            if (wasValid) RefreshItemAdditive(*relativeData->GetTowerData());
            RefreshItemDamage(towerClass);
            RefreshItemQualityDamage();
            NotifyBackward(&IInventoryManagerCallback::OnTowerItemChanged, towerClass, *relativeData,
                           std::vector<Ref<ItemData>>{nullptr, target});
            NotifyBackward(&IInventoryManagerCallback::OnItemListChanged);
        }
    } else if (slotInRange && entering &&
               entering->IsKind(relativeData->NeededItemList()[static_cast<std::size_t>(slot)].get())) {
        MoveToEquipped(entering);
        const Ref<ItemData> displaced = relativeData->AddItem(slot, entering);
        if (const Ref<AudioPlayer> audio = AudioPlayer::Instance()) audio->PlaySound(EQUIP_SOUND);
        const Ref<ItemData> replaced = target ? target : displaced;
        // The entering item can be the one that already held the slot. Moving it to the bag would
        // undo the MoveToEquipped above.
        if (replaced && replaced != entering) MoveToBag(replaced);
        UIManager::ShowMessageTipByLocalizeId(target ? TIP_REPLACED : TIP_EQUIPPED);
        if (relativeData->IsValid()) RefreshItemAdditive(*relativeData->GetTowerData());
        RefreshItemDamage(towerClass);
        RefreshItemQualityDamage();
        NotifyBackward(&IInventoryManagerCallback::OnTowerItemChanged, towerClass, *relativeData,
                       std::vector<Ref<ItemData>>{entering, replaced});
        NotifyBackward(&IInventoryManagerCallback::OnItemListChanged);
        // A tower that comes to be valid for the first time is the battle tower of a class that has none; one that
        // was unlocked before leaves the class as the player left it.
        if (UnlockIfNew(*relativeData, wasValid) && IsTowerClass(towerClass) &&
            !m_battleTowerList[ClassIndex(towerClass)]) {
            SetBattleTower(*relativeData, true);
        }
    }
    RefreshRuneStoneSuit(relativeData->GetTowerData()->ID);
}

// The old level is read before SetLevel overwrites it, because listeners get both.
void InventoryManager::respItemLevelUp(std::uint32_t errorCode, std::uint64_t uid, std::uint8_t towerId,
                                       std::uint32_t level) {
    if (ServerError(errorCode, "物品升级回调: {0}")) return;
    const Ref<ItemData> item = KnownItem(uid);
    const Ref<UTowerItemRelativeData> relativeData = RecordOfServerTower(towerId, "respItemLevelUp");
    if (!item || !relativeData) return;
    const int oldLevel = item->CurrentLevel();
    // A level above the int range is capped instead of turning negative: 3000000000 becomes
    // 2147483647.
    const int newLevel = static_cast<int>(std::min<std::uint32_t>(level, std::numeric_limits<int>::max()));
    item->SetLevel(newLevel);
    const int towerClass = relativeData->GetTowerData()->m_iClass;
    RefreshItemDamage(towerClass);
    NotifyForward(&IInventoryManagerCallback::OnUpgradeItem, towerClass, *item, oldLevel, newLevel);
}

// The answer's uids are taken out of the cached request, and what remains is dissolved: a request
// for 5, 8 and 9 answered with 8 dissolves 5 and 9. m_explodedCacheItemList must therefore still
// be that of this request.
void InventoryManager::respItemExploded(std::uint32_t errorCode, const std::vector<std::uint64_t>& uids) {
    UIManager::HideMask(INVENTORY_MASK);
    if (ServerError(errorCode, "物品分解回调: {0}")) return;
    std::vector<std::uint64_t> dissolved = m_explodedCacheItemList;
    for (const std::uint64_t uid : uids)
        Erase(dissolved, uid);
    if (dissolved.empty()) return;
    std::vector<Ref<ItemData>> collected;
    std::uint64_t exp = 0;
    std::uint64_t debris = 0;
    for (const std::uint64_t uid : dissolved) {
        const Ref<ItemData> item = KnownItem(uid);
        // Only items in the bag may go. One that is unknown or sits on a tower is passed over and
        // earns nothing.
        if (!item || !InBag(*item)) continue;
        Erase(m_itemList, item);
        m_uid2ItemMap.erase(uid);
        // The item has left the bag and the uid map by now; this list lets the listeners still
        // read it.
        collected.push_back(item);
        if (m_resourceManager) {
            exp = SaturatingSum(exp, m_resourceManager->CalculateItemExpByExplodedItem(item->CurrentLevel()));
            const int pieces = m_resourceManager->CalculateDebrisByExplodedItem(item->m_eQuality);
            // A negative count is raised to 0 before the cast, which would otherwise make -1 the
            // largest 64-bit number and saturate the sum.
            debris = SaturatingSum(debris, static_cast<std::uint64_t>(std::max(pieces, 0)));
        }
    }
    NotifyForward(&IInventoryManagerCallback::OnExplodedItem, collected);
    NotifyBackward(&IInventoryManagerCallback::OnItemListChanged);
    // The pattern comes from the text table at run time, so a malformed one throws here. The items
    // are already gone and announced by then, and only the tip is lost.
    try {
        UIManager::ShowMessageTip(fmt::format(fmt::runtime(LocalizedText(TEXT_EXPLODED)),
                                              Value::Trans(static_cast<double>(exp)),
                                              Value::Trans(static_cast<double>(debris))));
    } catch (const fmt::format_error& error) {
        ODebug::LogError(fmt::format("Text {} is no format: {}", TEXT_EXPLODED, error.what()));
    }
}

void InventoryManager::respSynthesisItem(std::uint32_t errorCode, const std::vector<Ref<ItemData>>& itemList) {
    UIManager::HideMask(INVENTORY_MASK);
    // A full bag has a tip of its own, so this code is caught before ServerError can report it as
    // a general failure.
    if (errorCode == MERGE_BAG_FULL_CODE) {
        UIManager::ShowMessageTipByLocalizeId(TIP_MERGE_BAG_FULL);
        return;
    }
    if (ServerError(errorCode, "合成物品回调：{0}")) return;
    for (std::size_t index = 0; index < itemList.size(); ++index) {
        const Ref<ItemData>& item = itemList[index];
        if (!item) continue;
        AddItem(item, index + 1 == itemList.size());
        // Called after AddItem, so a listener hears of an item that has already been handed to the
        // inventory.
        NotifyForward(&IInventoryManagerCallback::OnSynthesisItem, *item, item->m_eQuality);
    }
}

void InventoryManager::respSaveWeaponProperty(std::uint32_t errorCode, const std::vector<Ref<ItemData>>& itemList) {
    if (ServerError(errorCode, "保存重铸物品属性回调: {0}")) return;
    for (const Ref<ItemData>& listed : itemList) {
        if (!listed) continue;
        // Only the stats are copied into the object the inventory already has. Replacing the
        // object would leave the slots and lists with the old one. An unknown uid is ignored.
        if (const Ref<ItemData> item = KnownItem(listed->UID)) item->m_statusList = listed->m_statusList;
    }
}
}  // namespace OrvixLogic
