#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "battle/manager_interfaces.h"
#include "battle/map_events.h"
#include "combat/towers/tower_links.h"
#include "config/enums/item_enums.h"
#include "framework/listeners/enhance_class_static.h"
#include "framework/value/value.h"
#include "platform/core/any.h"
#include "platform/core/ordered_map.h"
#include "progression/inventory/inventory_manager_callback.h"
#include "progression/inventory/item_extensions.h"

class ItemDataItem;
class TowerData;

namespace Drovik {
class BagWeapon;
}  // namespace Drovik

namespace OrvixLogic {

class GameSaveManager;
class IInventoryRuneStones;
class IInventoryStage;
class ResourceManager;
class TowerAdditive;

/// Who multiplies the damage of items, by item kind.
enum class EItemDamageAmplifySource : std::int32_t { RelictorEffector, PetEffector };

/// The inventory as the module's screens and the other managers see it.
class IInventoryManager {
public:
    enum class ETryMergeItemResult : std::int32_t { Success, BagFull, OutOfDebris };

    virtual ~IInventoryManager() = default;

    virtual const OrderedMap<std::uint64_t, Ref<ItemData>>& Uid2ItemMap() const = 0;
    virtual const OrderedMap<int, Ref<UTowerItemRelativeData>>& TowerItemRelativeMap() const = 0;
    virtual const Ref<ItemTree>& TowerItemRelativeTree() const = 0;
    virtual const std::vector<Ref<ItemData>>& ItemList() const = 0;
    virtual const std::vector<Ref<ItemData>>& EquippedItemList() const = 0;
    virtual const std::array<Ref<TowerData>, 4>& BattleTowerList() const = 0;
    virtual std::array<bool, 4>& ValidBattleTypeList() = 0;
    virtual const std::vector<Ref<TowerData>>& UnlockTowerList() const = 0;
    virtual bool UpgradeToMax() const = 0;
    virtual void SetUpgradeToMax(bool value) = 0;
    virtual Ref<TowerData> RandomActiveTower() = 0;
    virtual Ref<UTowerItemRelativeData> GetItemRelativeDataByTowerData(const TowerData& towerData) const = 0;
    virtual bool SetBattleTower(UTowerItemRelativeData& relativeData, bool battle) = 0;
    virtual Ref<TowerAdditive> GetTowerAdditive(const TowerData& towerData) const = 0;
    virtual float GetTowerItemSetReward(const TowerData& towerData) const = 0;
    virtual EItemQuality GetTowerItemSetQuality(const TowerData& towerData) const = 0;
    virtual Value GetTowerItemDamage(int towerClass) const = 0;
    virtual float GetItemQualityDamage() const = 0;
    virtual void AddOrReplaceItem(UTowerItemRelativeData& relativeData, int slot, const Ref<ItemData>& itemData) = 0;
    virtual void UnequipItem(UTowerItemRelativeData& relativeData, int slot) = 0;
    virtual void AddItem(const Ref<ItemData>& itemData, bool sendEvent) = 0;
    virtual void TryUpgradeItem(UTowerItemRelativeData& relativeData, const Ref<ItemData>& itemData) = 0;
    virtual void TryExplodedItem(const std::vector<Ref<ItemData>>& itemList) = 0;
    virtual ETryMergeItemResult TryMergeItem(EItemQuality quality) = 0;
    virtual bool HasItem(const ItemDataItem& kind, int batch) = 0;
    virtual bool HasBetterItem(const ItemData& itemData, int batch) = 0;
    virtual int GetItemMaxLevel() const = 0;
    virtual int GetItemTotalLevel(int towerClass) const = 0;
    virtual std::vector<Ref<ItemData>> GetSameItemList(const ItemDataItem& kind) const = 0;
    virtual bool CheckTowerValidById(int id) const = 0;
    virtual float GetDamageAmplify(EItemDamageAmplifySource source, int id) const = 0;
    virtual void SetDamageAmplify(EItemDamageAmplifySource source, int id, float value) = 0;
    virtual float GetItemQualityDamageIncomeCoef(EItemQuality quality) const = 0;
    virtual void SetItemQualityDamageIncomeCoef(EItemQuality quality, float value) = 0;
    virtual void RefreshItemDamage(int towerClass) = 0;
    virtual void RefreshItemQualityDamage() = 0;
    virtual Value CalculateItemDamage(UTowerItemRelativeData& relativeData) const = 0;
    virtual void RefreshItemAdditive(const TowerData& towerData) = 0;
};

/// The player's tower items, and the strength that they give the towers. Every tower row but the pet's has item slots,
/// each needing one item kind; a tower whose slots are all filled is valid, and one valid tower per class (1 to 4,
/// `ETowerType`) is its battle tower, the one that the battle builds.
///
/// The server holds the items. An action is checked here, sent through the role's request and shown as a wait mask;
/// the state changes only when the server's answer arrives as an event. What the battle reads (the damage of a
/// class's items, the quality factor, a tower's bonus record and set) is kept worked out, and recomputed when items
/// or amplifiers change, never per hit. Until "ntfAllItemLoad" no tower is valid and no class has a battle tower.
///
/// Data from the server or the tables that names no known tower, slot, class or quality is logged and passed over.
class InventoryManager : public EnhanceClassStatic<IInventoryManagerCallback>,
                         public IManager,
                         public IInventoryManager,
                         public ITowerInventory {
public:
    /// The tower classes, `ETowerType` `Sharp` to `Summon`.
    static constexpr int TOWER_CLASS_COUNT = 4;
    static constexpr int QUALITY_COUNT = 5;  ///< `Normal` to `Myth`.

    /// A tower's item bonuses: its stats, and the set that its slots make.
    class UTowerAdditiveCache : public Object {
    public:
        UTowerAdditiveCache();
        void Reset();

        Ref<TowerAdditive> m_additive;
        float m_fSetReward = 0;  ///< A fraction of damage.
        EItemQuality m_eSetQuality = EItemQuality::Normal;
    };

    InventoryManager();

    // IManager.
    void Login_Sycn_Phase(RoleData& role) override;
    void Login_Apply_Phase() override;
    void LoginEnd() override;
    void Logout() override;
    void OnGameSpeedChanged(float speed) override;
    void Awake(GameManager& manager) override;
    void Start() override;
    void OnDestroy() override;

    // IInventoryManager.
    const OrderedMap<std::uint64_t, Ref<ItemData>>& Uid2ItemMap() const override { return m_uid2ItemMap; }
    /// By tower id.
    const OrderedMap<int, Ref<UTowerItemRelativeData>>& TowerItemRelativeMap() const override;
    const Ref<ItemTree>& TowerItemRelativeTree() const override { return m_towerItemRelativeTree; }
    /// The bag: the items on no tower.
    const std::vector<Ref<ItemData>>& ItemList() const override { return m_itemList; }
    const std::vector<Ref<ItemData>>& EquippedItemList() const override { return m_equippedItemList; }
    /// By class − 1; null where a class has none.
    const std::array<Ref<TowerData>, 4>& BattleTowerList() const override { return m_battleTowerList; }
    /// By class − 1: whether `RandomActiveTower` may draw the class. The module alone changes these.
    std::array<bool, 4>& ValidBattleTypeList() override { return m_validBattleTypeList; }
    const std::vector<Ref<TowerData>>& UnlockTowerList() const override { return m_unlockTowerList; }
    bool UpgradeToMax() const override { return m_bUpgradeToMax; }
    /// Also saves the switch.
    void SetUpgradeToMax(bool value) override;
    /// A uniform draw among the battle towers of the classes that may be drawn; null when there is none.
    Ref<TowerData> RandomActiveTower() override;
    /// Throws `std::out_of_range` for a tower that has no slots: a pet, an unknown row.
    Ref<UTowerItemRelativeData> GetItemRelativeDataByTowerData(const TowerData& towerData) const override;
    /// Makes the tower its class's battle tower, or withdraws it; the last battle tower of all stays, with a tip. False
    /// when refused, also for a tower that is not valid.
    bool SetBattleTower(UTowerItemRelativeData& relativeData, bool battle) override;
    /// The shared empty record for a pet.
    Ref<TowerAdditive> GetTowerAdditive(const TowerData& towerData) const override;
    float GetTowerItemSetReward(const TowerData& towerData) const override;
    EItemQuality GetTowerItemSetQuality(const TowerData& towerData) const override;
    /// A fraction: the tower multiplies its damage by a factor taken from it.
    Value GetTowerItemDamage(int towerClass) const override;
    /// A factor, 1 with no coefficients set.
    float GetItemQualityDamage() const override { return m_itemQualityDamageCache; }

    /// Asks to put a bag item of the slot's kind into the slot, replacing what is there.
    void AddOrReplaceItem(UTowerItemRelativeData& relativeData, int slot, const Ref<ItemData>& itemData) override;
    /// Asks to take the slot's item off; nothing for a battle tower.
    void UnequipItem(UTowerItemRelativeData& relativeData, int slot) override;
    /// Puts an item with an unknown uid into the bag. With `sendEvent`, announces the bag, also when nothing was added.
    void AddItem(const Ref<ItemData>& itemData, bool sendEvent) override;
    /// Asks for the next level, or with the upgrade-to-max switch for as many as the item experience pays; at most
    /// `GetItemMaxLevel`. One request per 0.1 s of real time.
    void TryUpgradeItem(UTowerItemRelativeData& relativeData, const Ref<ItemData>& itemData) override;
    /// Asks to dissolve those of the items that are in the bag.
    void TryExplodedItem(const std::vector<Ref<ItemData>>& itemList) override;
    /// Asks for a new item of the quality for debris. A quality that is none gives `OutOfDebris`, with a log line.
    ETryMergeItemResult TryMergeItem(EItemQuality quality) override;
    /// Whether the bag holds an item of the kind. Answers are kept for the batch; a negative batch starts a new one.
    bool HasItem(const ItemDataItem& kind, int batch) override;
    /// Whether the bag holds an item of the same kind and a higher quality; kept for the batch like `HasItem`.
    bool HasBetterItem(const ItemData& itemData, int batch) override;
    /// The best level reached / the boss frequency, at least 1.
    int GetItemMaxLevel() const override;
    int GetItemTotalLevel(int towerClass) const override;
    /// The bag's items of the kind, in bag order.
    std::vector<Ref<ItemData>> GetSameItemList(const ItemDataItem& kind) const override;
    /// False for an id that names no tower row; throws `std::out_of_range` for a pet's.
    bool CheckTowerValidById(int id) const override;
    /// By item kind id; id 0 stands for every kind. 0 when not set.
    float GetDamageAmplify(EItemDamageAmplifySource source, int id) const override;
    /// Recomputes the item damage of every class.
    void SetDamageAmplify(EItemDamageAmplifySource source, int id, float value) override;
    float GetItemQualityDamageIncomeCoef(EItemQuality quality) const override;
    /// Recomputes the quality factor.
    void SetItemQualityDamageIncomeCoef(EItemQuality quality, float value) override;
    void RefreshItemDamage(int towerClass) override;
    void RefreshItemQualityDamage() override;
    /// The item damage of the one tower, with the level step of its whole class. Stores nothing.
    Value CalculateItemDamage(UTowerItemRelativeData& relativeData) const override;
    void RefreshItemAdditive(const TowerData& towerData) override;

    /// Where a world boss or a cycle challenge begins or ends.
    void OnMapChanging(EMapChangedType changedType, Any data);

    // The server's events, under their own names.

    void ntfAllItemLoad(const std::vector<Ref<Drovik::BagWeapon>>& bagWeapons);
    void respWeaponBagInfo(const std::vector<Ref<Drovik::BagWeapon>>& bagWeapons);
    /// At most four items, one per slot in order.
    void ntfForceChangeWeapon(std::uint8_t towerId, const std::vector<Ref<ItemData>>& itemList);
    /// An unequip when `eqiupUID` is 0; `targetUID` is the item that left the slot, or 0.
    void respEquipItem(std::uint32_t errorCode, std::uint64_t targetUID, std::uint64_t eqiupUID, std::uint8_t towerId);
    void respItemLevelUp(std::uint32_t errorCode, std::uint64_t uid, std::uint8_t towerId, std::uint32_t level);
    /// `uids` are those of the request that were not dissolved.
    void respItemExploded(std::uint32_t errorCode, const std::vector<std::uint64_t>& uids);
    void respSynthesisItem(std::uint32_t errorCode, const std::vector<Ref<ItemData>>& itemList);
    /// New random stats for known items; the bonus records stay until the items next change.
    void respSaveWeaponProperty(std::uint32_t errorCode, const std::vector<Ref<ItemData>>& itemList);

    static constexpr std::uint32_t MERGE_BAG_FULL_CODE = 1005;
    static constexpr float UPGRADE_REQUEST_INTERVAL = 0.1f;  ///< Seconds of real time.

private:
    void BuildRelativeRecords();
    void AddRelativeRecord(const Ref<TowerData>& towerData);
    std::vector<Ref<ItemDataItem>> NeededItems(int towerId) const;
    void LoadUnlockTowers();
    void SaveBattleTowers();
    void SaveUnlockTowers();
    void RestoreSavedBattleTowers();
    void ChooseFirstBattleTowers();
    /// Unlocks a tower that has just come to be valid and is not unlocked yet; true when it did.
    bool UnlockIfNew(UTowerItemRelativeData& relativeData, bool wasValid);
    void RefreshAllItemDamage();
    void RefreshRuneStoneSuit(int towerId);

    Ref<ItemTree> ClassNode(int towerClass) const;
    void ForEachRecord(int towerClass, const Delegate<void(UTowerItemRelativeData& data)>& action) const;
    Ref<UTowerItemRelativeData> FirstValidRecord(int towerClass) const;
    /// The record of a tower row id; null, with a log line, when it has none.
    Ref<UTowerItemRelativeData> RecordOfServerTower(int towerId, std::string_view event) const;
    /// The damage of one item at the level, with its amplifiers.
    float AmplifiedItemDamage(const ItemData& itemData, int level) const;
    /// The item's level as the damage counts it: 1 in a world boss or a cycle challenge.
    int CountedLevel(const ItemData& itemData, bool inChallenge) const;
    bool InChallenge() const;
    int BattleTowerClassCount() const;
    bool InBag(const ItemData& itemData) const;
    void MoveToBag(const Ref<ItemData>& itemData);
    void MoveToEquipped(const Ref<ItemData>& itemData);
    Ref<ItemData> KnownItem(std::uint64_t uid) const;
    bool ServerError(std::uint32_t errorCode, std::string_view answer);
    std::uint32_t CurrentMapLevel() const;

    std::vector<std::uint64_t> m_explodedCacheItemList;
    int m_equipCacheItemIndex = -1;
    std::vector<Ref<UTowerItemRelativeData>> m_towerItemRelativeDataList;
    OrderedMap<int, Ref<UTowerItemRelativeData>> m_towerItemRelativeMap;  ///< By tower id.
    Ref<ItemTree> m_towerItemRelativeTree;
    std::vector<Ref<TowerData>> m_unlockTowerList;
    std::array<Ref<TowerData>, 4> m_battleTowerList;
    std::array<bool, 4> m_validBattleTypeList = {true, true, true, true};
    OrderedMap<std::uint64_t, Ref<ItemData>> m_uid2ItemMap;
    std::vector<Ref<ItemData>> m_itemList;
    std::vector<Ref<ItemData>> m_equippedItemList;
    OrderedMap<int, Ref<UTowerAdditiveCache>> m_itemAdditiveCacheMap;  ///< By tower id.
    std::array<Value, 5> m_itemDamageCacheMap;                         ///< By class; 0 is unused.
    /// By `EItemDamageAmplifySource`, then item kind id; kind 0 counts for every item.
    std::vector<OrderedMap<std::uint32_t, float>> m_damageAmplifyList;
    std::array<float, QUALITY_COUNT> m_itemQualityDamageIncomeCoef = {};
    std::array<int, QUALITY_COUNT> m_itemQualityCountCache = {};
    float m_itemQualityDamageCache = 1;
    int m_betterItemQueryBatch = -1;
    OrderedMap<ObjectId, bool> m_betterItemQueryCache;  ///< By the item's `InstanceId`.
    int m_hasItemQueryBatch = -1;
    OrderedMap<std::uint32_t, bool> m_hasItemQueryCache;  ///< By item kind id.
    bool m_bUpgradeToMax = false;
    std::vector<Ref<TowerData>> m_tempBattleTowerList;
    GameManager* m_manager = nullptr;
    Ref<IInventoryStage> m_phaseManager;
    Ref<ResourceManager> m_resourceManager;
    Ref<GameSaveManager> m_gameSaveManager;
    Ref<IInventoryRuneStones> m_runeStoneManager;
    Ref<IMapEvents> m_mapEvents;
    float m_fLastUpgradeTime = -UPGRADE_REQUEST_INTERVAL;  ///< Seconds of real time.
};

}  // namespace OrvixLogic
