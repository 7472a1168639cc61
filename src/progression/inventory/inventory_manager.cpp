/*
 * Holds the player's items, split between the bag and the towers' slots, together with the battle
 * tower of each tower class, and works out the bonuses that the battle reads from them. Player
 * actions such as equipping, upgrading or merging are checked here and then sent to the server as
 * requests; they do not change the items themselves. The refresh methods turn equipped items into
 * cached damage, stat bonuses and set rewards, and the getters return those caches, so a refresh
 * must follow each change of their inputs. Awake has to run first, as it finds the neighbouring
 * managers and builds the records that most methods walk. World boss and cycle challenge count
 * every item as level 1, which is why entering or leaving them recalculates the damage.
 */
#include "progression/inventory/inventory_manager.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string_view>

#include <fmt/format.h>

#include "battle/economy/resource_manager.h"
#include "battle/game_manager.h"
#include "battle/saves/game_save_manager.h"
#include "battle/saves/save_keys.h"
#include "config/constants/common_config.h"
#include "config/constants/common_dic_config.h"
#include "config/constants/global_value.h"
#include "config/indexer_static.h"
#include "config/records/quality_data.h"
#include "config/records/tower_data.h"
#include "config/role_data.h"
#include "config/rows/item_rows.h"
#include "effects/bonuses/unit_additive.h"
#include "framework/game_extensions.h"
#include "framework/logging/odebug.h"
#include "platform/core/numbers.h"
#include "platform/frame/frame_clock.h"
#include "platform/frame/random.h"
#include "presentation/ui_manager.h"
#include "progression/inventory/inventory_links.h"
#include "progression/inventory/inventory_rules.h"
#include "server_client/event.h"
#include "server_client/server_records.h"

namespace OrvixLogic {

using namespace InventoryRules;

namespace {

constexpr std::uint32_t TIP_LAST_BATTLE_TOWER = 102045;
constexpr std::uint32_t TIP_NOT_ENOUGH_EXP = 106003;
constexpr std::uint32_t TIP_MAX_LEVEL = 106004;
// Bound for the random batch numbers that HasItem and HasBetterItem draw when the caller gives a
// negative one.
constexpr int QUERY_BATCH_LIMIT = 1000000;

// Awake passes each name twice, as the event and as its handler, so an entry here must match both.
constexpr const char* SERVER_EVENTS[] = {
    "ntfAllItemLoad",  "respWeaponBagInfo", "ntfForceChangeWeapon", "respEquipItem",
    "respItemLevelUp", "respItemExploded",  "respSynthesisItem",    "respSaveWeaponProperty",
};

bool IsQuality(EItemQuality quality) {
    // Guards the casts from quality to array index in the coefficient methods.
    return quality >= EItemQuality::Normal && quality <= EItemQuality::Myth;
}

/// The tower id as the requests carry it; false, with a log line, for one that does not fit.
bool TowerIdByte(const TowerData& towerData, std::uint8_t& id) {
    // The requests carry the tower in one byte. Without this test a cast would turn tower 256 into
    // 0 and address another tower.
    if (towerData.ID < 0 || towerData.ID > std::numeric_limits<std::uint8_t>::max()) {
        ODebug::LogError(fmt::format("Tower {} cannot be named to the server", towerData.ID));
        return false;
    }
    id = static_cast<std::uint8_t>(towerData.ID);
    return true;
}

/// The items' damage `sum` with the factor of the level step that the class's `totalLevel` has reached. Without items
/// it is 0, whatever the factor, and the item-level table is not read.
Value StepDamage(float sum, int totalLevel) {
    // Both must be 0: items without damage still carry levels, and those still go through the
    // table.
    if (sum == 0 && totalLevel == 0) return Value::ZERO;
    int step = 0;
    Value additive;
    // Fills `step` and `additive`; only the factor is used here.
    CommonDicConfig::Instance().GetLevelAndAdditiveByItemLevel(totalLevel, step, additive);
    return Value(sum) * additive;
}

}  // namespace

InventoryManager::UTowerAdditiveCache::UTowerAdditiveCache() : m_additive(Make<TowerAdditive>()) {}

void InventoryManager::UTowerAdditiveCache::Reset() {
    // The bonus object is reset in place and not replaced, so whoever holds the reference from
    // GetTowerAdditive sees the new numbers.
    m_additive->Reset();
    m_fSetReward = 0;
    m_eSetQuality = EItemQuality::Normal;
}

InventoryManager::InventoryManager() : m_towerItemRelativeTree(Make<ItemTree>(nullptr, nullptr)) {
    constexpr std::size_t BAG_CAPACITY = 64;
    constexpr std::size_t EQUIPPED_CAPACITY = 100;
    // The reserved sizes only save reallocations; they do not limit the lists.
    m_explodedCacheItemList.reserve(BAG_CAPACITY);
    m_itemList.reserve(BAG_CAPACITY);
    m_equippedItemList.reserve(EQUIPPED_CAPACITY);
}

void InventoryManager::Login_Sycn_Phase([[maybe_unused]] RoleData& role) {}

void InventoryManager::Login_Apply_Phase() {}

void InventoryManager::LoginEnd() {}

void InventoryManager::Logout() {}

void InventoryManager::OnGameSpeedChanged([[maybe_unused]] float speed) {}

void InventoryManager::Start() {}

void InventoryManager::Awake(GameManager& manager) {
    m_manager = &manager;
    // Each neighbour may be absent from a login, so its users test it for null or fall back to a
    // default.
    m_phaseManager = manager.FindManager<IInventoryStage>();
    m_resourceManager = manager.FindManager<ResourceManager>();
    m_gameSaveManager = manager.FindManager<GameSaveManager>();
    m_runeStoneManager = manager.FindManager<IInventoryRuneStones>();
    for (const char* event : SERVER_EVENTS)
        Drovik::Event::registerOut(event, this, event);
    m_mapEvents = manager.FindManager<IMapEvents>();
    if (m_mapEvents) m_mapEvents->MapChangingEvent().Add({this, &InventoryManager::OnMapChanging});
    BuildRelativeRecords();
    m_itemDamageCacheMap.fill(Value::ZERO);
    m_battleTowerList.fill(nullptr);
    m_validBattleTypeList.fill(true);
    LoadUnlockTowers();
    // Upgrading to the maximum is on only for a stored 1; a missing save manager, a missing key or
    // another number leaves it off.
    m_bUpgradeToMax = m_gameSaveManager && m_gameSaveManager->HasKey(SaveKeys::ITEM_UPGRADE_TO_MAX) &&
                      m_gameSaveManager->GetInt(SaveKeys::ITEM_UPGRADE_TO_MAX) == 1;
}

void InventoryManager::OnDestroy() {
    // Both subscriptions end before the containers are emptied, so no server event or map change
    // works on half-cleared state.
    Drovik::Event::deregisterOut(this);
    if (const Ref<IMapEvents> mapEvents = std::exchange(m_mapEvents, nullptr)) {
        mapEvents->MapChangingEvent().Remove({this, &InventoryManager::OnMapChanging});
    }
    m_betterItemQueryCache.clear();
    m_hasItemQueryCache.clear();
    m_explodedCacheItemList.clear();
    // Only the contents go; the root object stays, because ClassNode dereferences it without a
    // test.
    m_towerItemRelativeTree->Clear();
    m_towerItemRelativeMap.clear();
    m_towerItemRelativeDataList.clear();
    m_uid2ItemMap.clear();
    m_itemList.clear();
    m_equippedItemList.clear();
    m_damageAmplifyList.clear();
    m_battleTowerList.fill(nullptr);
    m_itemDamageCacheMap.fill(Value::ZERO);
    m_phaseManager = nullptr;
    m_resourceManager = nullptr;
    m_gameSaveManager = nullptr;
    m_runeStoneManager = nullptr;
    // The listeners stay: those made after the inventory, as the tower manager is, deregister in their own
    // `OnDestroy`, which runs after this one.
}

const OrderedMap<int, Ref<UTowerItemRelativeData>>& InventoryManager::TowerItemRelativeMap() const {
    return m_towerItemRelativeMap;
}

void InventoryManager::SetUpgradeToMax(bool value) {
    m_bUpgradeToMax = value;
    if (m_gameSaveManager) m_gameSaveManager->SetInt(SaveKeys::ITEM_UPGRADE_TO_MAX, value ? 1 : 0);
}

Ref<TowerData> InventoryManager::RandomActiveTower() {
    // A member serves as the buffer, so repeated draws reuse its memory.
    m_tempBattleTowerList.clear();
    for (std::size_t index = 0; index < m_battleTowerList.size(); ++index) {
        // Both arrays share one index per class: the tower must exist and its class must be
        // allowed. With towers at indices 0, 2 and 5 and index 2 barred, two candidates remain.
        if (m_battleTowerList[index] && m_validBattleTypeList[index]) {
            m_tempBattleTowerList.push_back(m_battleTowerList[index]);
        }
    }
    if (m_tempBattleTowerList.empty()) return nullptr;
    // The upper bound is the list's size, so the draw must exclude it: two candidates give index 0
    // or 1. The empty case has already returned, as there would be nothing to draw.
    const int drawn = Random::Range(0, static_cast<int>(m_tempBattleTowerList.size()));
    return m_tempBattleTowerList[static_cast<std::size_t>(drawn)];
}

Ref<UTowerItemRelativeData> InventoryManager::GetItemRelativeDataByTowerData(const TowerData& towerData) const {
    const auto entry = m_towerItemRelativeMap.find(towerData.ID);
    // Throws instead of returning null, so callers may dereference the result directly, as
    // CheckTowerValidById does.
    if (entry == m_towerItemRelativeMap.end()) {
        throw std::out_of_range(fmt::format("tower {} has no item slots", towerData.ID));
    }
    return entry->second;
}

// Battle towers.

bool InventoryManager::SetBattleTower(UTowerItemRelativeData& relativeData, bool battle) {
    // A class has at most one battle tower. The result is false for a locked tower, a class out of
    // range or the removal of the last battle tower; asking for the state already in place changes
    // nothing and still returns true.
    if (!relativeData.IsValid()) return false;
    const Ref<TowerData>& tower = relativeData.GetTowerData();
    const int towerClass = tower->m_iClass;
    if (!IsTowerClass(towerClass)) return false;
    // Copied and not referenced, because the array place is overwritten below while the old tower
    // is still needed for its suit.
    const Ref<TowerData> previous = m_battleTowerList[ClassIndex(towerClass)];
    const bool isBattleTower = previous && previous->ID == tower->ID;
    if (battle && !isBattleTower) {
        // One pass switches this record on and its siblings in the class off, so two can never
        // stay active together.
        ForEachRecord(towerClass,
                      [&relativeData](UTowerItemRelativeData& data) { data.SetActive(&data == &relativeData); });
        // Stored before the notification, so listeners that read the battle towers get the new
        // one.
        m_battleTowerList[ClassIndex(towerClass)] = tower;
        NotifyBackward(&IInventoryManagerCallback::OnTowerActiveChanged, towerClass, tower);
        // The suit effect depends on whether the tower is active, so both the tower that came in
        // and the one that left are worked out anew.
        RefreshRuneStoneSuit(tower->ID);
        if (previous) RefreshRuneStoneSuit(previous->ID);
    } else if (!battle && isBattleTower) {
        // The tower being removed is still counted, so a count of 1 means it is the last one.
        if (BattleTowerClassCount() < 2) {
            UIManager::ShowMessageTipByLocalizeId(TIP_LAST_BATTLE_TOWER);
            return false;
        }
        ForEachRecord(towerClass, [](UTowerItemRelativeData& data) { data.SetActive(false); });
        m_battleTowerList[ClassIndex(towerClass)] = nullptr;
        NotifyBackward(&IInventoryManagerCallback::OnTowerActiveChanged, towerClass, Ref<TowerData>());
        RefreshRuneStoneSuit(tower->ID);
        RefreshRuneStoneSuit(previous->ID);
    }
    // Changes made during a challenge are not saved. OnMapChanging brings the saved towers back
    // when the challenge ends.
    if (!InChallenge()) SaveBattleTowers();
    return true;
}

// What the battle reads.

Ref<TowerAdditive> InventoryManager::GetTowerAdditive(const TowerData& towerData) const {
    // Pets have no item slots and get the default bonuses without a log line; an unknown tower
    // gets them too, but is logged.
    if (GameExtensions::IsPet(towerData)) return TowerAdditive::Default();
    const Ref<UTowerAdditiveCache>* cache = FindValue(m_itemAdditiveCacheMap, towerData.ID);
    if (!cache) {
        ODebug::LogError(fmt::format("Tower {} has no item bonuses", towerData.ID));
        return TowerAdditive::Default();
    }
    // This is the live cache object, which the next RefreshItemAdditive rewrites.
    return (*cache)->m_additive;
}

float InventoryManager::GetTowerItemSetReward(const TowerData& towerData) const {
    if (GameExtensions::IsPet(towerData)) return 0;
    const Ref<UTowerAdditiveCache>* cache = FindValue(m_itemAdditiveCacheMap, towerData.ID);
    return cache ? (*cache)->m_fSetReward : 0;
}

EItemQuality InventoryManager::GetTowerItemSetQuality(const TowerData& towerData) const {
    if (GameExtensions::IsPet(towerData)) return EItemQuality::Normal;
    const Ref<UTowerAdditiveCache>* cache = FindValue(m_itemAdditiveCacheMap, towerData.ID);
    return cache ? (*cache)->m_eSetQuality : EItemQuality::Normal;
}

Value InventoryManager::GetTowerItemDamage(int towerClass) const {
    // Class 0 passes although the classes start at 1; RefreshAllItemDamage skips it.
    if (towerClass < 0 || towerClass > TOWER_CLASS_COUNT) {
        ODebug::LogError(fmt::format("No item damage for tower class {}", towerClass));
        return Value::ZERO;
    }
    return m_itemDamageCacheMap[static_cast<std::size_t>(towerClass)];
}

// The player's actions.

void InventoryManager::AddOrReplaceItem(UTowerItemRelativeData& relativeData, int slot, const Ref<ItemData>& itemData) {
    if (!itemData || slot < 0 || slot >= relativeData.SlotCount()) return;
    // The item must be of the kind this slot takes and lie in the bag, so an item that another
    // tower wears is refused.
    if (!itemData->IsKind(relativeData.NeededItemList()[static_cast<std::size_t>(slot)].get()) || !InBag(*itemData)) {
        return;
    }
    std::uint8_t towerId = 0;
    if (!TowerIdByte(*relativeData.GetTowerData(), towerId)) return;
    const Ref<ItemData>& current = relativeData.CurrentItemList()[static_cast<std::size_t>(slot)];
    // The request does not name the slot, so it is remembered here.
    m_equipCacheItemIndex = slot;
    // The first id is the item to take off, the second the one to put on. An empty slot sends 0 as
    // the first.
    m_manager->m_role->reqEquipWeapon(current ? current->UID : 0, itemData->UID, towerId);
    UIManager::ShowBreakMask(INVENTORY_MASK);
}

void InventoryManager::UnequipItem(UTowerItemRelativeData& relativeData, int slot) {
    // A tower that is fighting keeps its items; they can be replaced through AddOrReplaceItem but
    // not taken off.
    if (relativeData.IsBattle() || slot < 0 || slot >= relativeData.SlotCount()) return;
    const Ref<ItemData>& current = relativeData.CurrentItemList()[static_cast<std::size_t>(slot)];
    std::uint8_t towerId = 0;
    if (!current || !TowerIdByte(*relativeData.GetTowerData(), towerId)) return;
    m_equipCacheItemIndex = slot;
    // The 0 in second place means that nothing takes the item's place.
    m_manager->m_role->reqEquipWeapon(current->UID, 0, towerId);
    UIManager::ShowBreakMask(INVENTORY_MASK);
}

void InventoryManager::AddItem(const Ref<ItemData>& itemData, bool sendEvent) {
    // A repeated UID is ignored, which keeps the list and the map in step; the event is still sent
    // if asked for. Passing false lets a caller add several items and announce them once.
    if (itemData && !m_uid2ItemMap.contains(itemData->UID)) {
        m_uid2ItemMap.insert_or_assign(itemData->UID, itemData);
        m_itemList.push_back(itemData);
    }
    if (sendEvent) NotifyBackward(&IInventoryManagerCallback::OnItemListChanged);
}

void InventoryManager::TryUpgradeItem(UTowerItemRelativeData& relativeData, const Ref<ItemData>& itemData) {
    if (!itemData || !m_resourceManager) return;
    // Limits how often requests go out. Only a request that was sent sets the time, so a refused
    // attempt can be repeated at once.
    if (FrameClock::RealTime() - m_fLastUpgradeTime < UPGRADE_REQUEST_INTERVAL) return;
    const int level = itemData->CurrentLevel();
    const int maxLevel = GetItemMaxLevel();
    if (level >= maxLevel) {
        UIManager::ShowMessageTipByLocalizeId(TIP_MAX_LEVEL);
        return;
    }
    const std::uint64_t exp = m_resourceManager->ItemExp();
    int target = level + 1;
    if (!m_bUpgradeToMax) {
        // Raising by one level costs the amount for the current level, not for the level aimed at.
        if (exp < m_resourceManager->CalculateItemExpByUpgradeItem(level)) {
            UIManager::ShowMessageTipByLocalizeId(TIP_NOT_ENOUGH_EXP);
            return;
        }
    } else {
        target = level;
        std::uint64_t cost = 0;
        // Buys levels while the running total is covered. At level 3 with costs of 10, 20 and 30
        // and 35 experience, the totals are 10, 30 and 60, so the target stops at 5. The body may
        // run before the test because `level` is already known to be below `maxLevel`.
        do {
            // The saturating sum matters: a total that wrapped round would look small and seem
            // affordable.
            cost = SaturatingSum(cost, m_resourceManager->CalculateItemExpByUpgradeItem(target));
            if (exp < cost) break;
            ++target;
        } while (target < maxLevel);
        if (target == level) {
            UIManager::ShowMessageTipByLocalizeId(TIP_NOT_ENOUGH_EXP);
            return;
        }
    }
    std::uint8_t towerId = 0;
    if (!TowerIdByte(*relativeData.GetTowerData(), towerId)) return;
    // Sends the level to reach, not the number of steps. The experience is not deducted here.
    m_manager->m_role->reqUpLevelWeapon(itemData->UID, towerId, static_cast<std::uint32_t>(target), CurrentMapLevel());
    m_fLastUpgradeTime = FrameClock::RealTime();
}

void InventoryManager::TryExplodedItem(const std::vector<Ref<ItemData>>& itemList) {
    if (itemList.empty()) return;
    m_explodedCacheItemList.clear();
    for (const Ref<ItemData>& item : itemList) {
        // Null items and items outside the bag are dropped, so worn items cannot be broken up.
        if (item && InBag(*item)) m_explodedCacheItemList.push_back(item->UID);
    }
    UIManager::ShowBreakMask(INVENTORY_MASK);
    m_manager->m_role->reqResolveWeapon(m_explodedCacheItemList);
}

IInventoryManager::ETryMergeItemResult InventoryManager::TryMergeItem(EItemQuality quality) {
    if (!IsQuality(quality)) {
        ODebug::LogError(fmt::format("No item can be merged of quality {}", static_cast<int>(quality)));
        return ETryMergeItemResult::OutOfDebris;
    }
    const int bagCap = GlobalValue::Get(CommMacro::GLOBAL_TYPE::WEAPON_BAG_CAP);
    // Tested before the debris, so a full bag is what the player hears of even when debris is
    // short as well.
    if (static_cast<int>(m_itemList.size()) >= bagCap) return ETryMergeItemResult::BagFull;
    int debris = ItemData::QualityNumbers(quality).m_iSynthesisCount;
    // Only Legendary merges get the reduction: a count of 100 with a reduction of 20 needs 80
    // debris.
    if (quality == EItemQuality::Legendary && m_resourceManager) {
        debris -= m_resourceManager->LegendaryItemMergeCostReduce();
    }
    // Without a resource manager the player counts as holding no debris.
    const std::int64_t held = m_resourceManager ? m_resourceManager->Debris() : 0;
    if (held < debris) return ETryMergeItemResult::OutOfDebris;
    UIManager::ShowBreakMask(INVENTORY_MASK);
    m_manager->m_role->reqMergeWeapon(static_cast<std::int8_t>(quality), CurrentMapLevel());
    return ETryMergeItemResult::Success;
}

bool InventoryManager::HasItem(const ItemDataItem& kind, int batch) {
    // Calls that share a batch number share their answers, which saves walking the bag once per
    // slot or item on a screen. A negative number draws a random batch for a caller that has none.
    if (batch < 0) batch = Random::Range(0, QUERY_BATCH_LIMIT);
    // The cache is emptied here only when the number changes. A caller that reuses a number after
    // changing the bag may therefore get an older answer.
    if (batch != m_hasItemQueryBatch) m_hasItemQueryCache.clear();
    m_hasItemQueryBatch = batch;
    if (const bool* cached = FindValue(m_hasItemQueryCache, kind.id)) return *cached;
    // Looks through the bag only; equipped items do not count.
    const bool has = std::any_of(m_itemList.begin(), m_itemList.end(),
                                 [&kind](const Ref<ItemData>& item) { return item->IsKind(&kind); });
    m_hasItemQueryCache.insert_or_assign(kind.id, has);
    return has;
}

bool InventoryManager::HasBetterItem(const ItemData& itemData, int batch) {
    if (batch < 0) batch = Random::Range(0, QUERY_BATCH_LIMIT);
    if (batch != m_betterItemQueryBatch) m_betterItemQueryCache.clear();
    m_betterItemQueryBatch = batch;
    // Keyed by item instance and not by kind, because the answer depends on this item's own
    // quality.
    if (const bool* cached = FindValue(m_betterItemQueryCache, itemData.InstanceId())) return *cached;
    const bool has = std::any_of(m_itemList.begin(), m_itemList.end(), [&itemData](const Ref<ItemData>& item) {
        // Strictly higher quality of the same kind counts; level plays no part.
        return item->IsKind(itemData.m_rawItem.get()) && item->m_eQuality > itemData.m_eQuality;
    });
    m_betterItemQueryCache.insert_or_assign(itemData.InstanceId(), has);
    return has;
}

int InventoryManager::GetItemMaxLevel() const {
    const int reached = m_phaseManager ? m_phaseManager->MaxLevel_Real() : 0;
    // At least 1, so the division below cannot be by zero.
    const int frequency = std::max(CommonConfig::MonsterSpawn::s_bossSpawnFrequency, 1);
    // Whole division: with a boss every 10 levels, reaching 57 allows item level 5, and reaching 7
    // gives 0, which is raised to 1.
    return std::max(reached / frequency, 1);
}

int InventoryManager::GetItemTotalLevel(int towerClass) const {
    int total = 0;
    // Covers the items of all towers in the class, not just the battle tower. It adds the real
    // levels even in a challenge, unlike RefreshItemDamage.
    ForEachRecord(towerClass, [&total](UTowerItemRelativeData& data) {
        for (const Ref<ItemData>& item : data.CurrentItemList()) {
            if (item) total += item->CurrentLevel();
        }
    });
    return total;
}

std::vector<Ref<ItemData>> InventoryManager::GetSameItemList(const ItemDataItem& kind) const {
    std::vector<Ref<ItemData>> same;
    for (const Ref<ItemData>& item : m_itemList) {
        if (item->IsKind(&kind)) same.push_back(item);
    }
    return same;
}

bool InventoryManager::CheckTowerValidById(int id) const {
    const Ref<TowerData> tower = IndexerStatic::GetTower(id);
    // An unknown id gives false, but a known tower without a record makes the lookup throw.
    return tower && GetItemRelativeDataByTowerData(*tower)->IsValid();
}

// Amplifiers and coefficients.

float InventoryManager::GetDamageAmplify(EItemDamageAmplifySource source, int id) const {
    const auto index = static_cast<std::size_t>(source);
    // The sign is tested before the cast below, which would turn a negative id into a large key. A
    // source that was never set has no list and amplifies by 0.
    if (id < 0 || index >= m_damageAmplifyList.size()) return 0;
    const float* value = FindValue(m_damageAmplifyList[index], static_cast<std::uint32_t>(id));
    return value ? *value : 0;
}

void InventoryManager::SetDamageAmplify(EItemDamageAmplifySource source, int id, float value) {
    if (source < EItemDamageAmplifySource::RelictorEffector || source > EItemDamageAmplifySource::PetEffector ||
        id < 0) {
        ODebug::LogError(fmt::format("No item amplifier of source {} for item {}", static_cast<int>(source), id));
        return;
    }
    const auto index = static_cast<std::size_t>(source);
    // Lists are indexed by source, so the gaps are filled up to the index: setting index 2 first
    // creates three lists. Each starts with key 0 at 0, the entry that applies to every kind of
    // item.
    while (m_damageAmplifyList.size() <= index)
        m_damageAmplifyList.push_back({{0u, 0.0f}});
    m_damageAmplifyList[index].insert_or_assign(static_cast<std::uint32_t>(id), value);
    // The amplifier may touch items of any class, so all classes are worked out again.
    RefreshAllItemDamage();
}

float InventoryManager::GetItemQualityDamageIncomeCoef(EItemQuality quality) const {
    return IsQuality(quality) ? m_itemQualityDamageIncomeCoef[static_cast<std::size_t>(quality)] : 0;
}

void InventoryManager::SetItemQualityDamageIncomeCoef(EItemQuality quality, float value) {
    if (!IsQuality(quality)) {
        ODebug::LogError(fmt::format("No quality coefficient for quality {}", static_cast<int>(quality)));
        return;
    }
    m_itemQualityDamageIncomeCoef[static_cast<std::size_t>(quality)] = value;
    // The quality factor is cached apart from the class damages, so these need no refresh.
    RefreshItemQualityDamage();
}

// The worked-out values.

void InventoryManager::RefreshItemDamage(int towerClass) {
    if (!IsTowerClass(towerClass)) {
        ODebug::LogError(fmt::format("No item damage for tower class {}", towerClass));
        return;
    }
    const bool inChallenge = InChallenge();
    float sum = 0;
    int totalLevel = 0;
    // Items of every tower in the class add to its damage. Two items of levels 3 and 4 with
    // damages 10 and 15 give a sum of 25, multiplied by the factor for level 7; in a challenge the
    // total level is 2.
    ForEachRecord(towerClass, [&](UTowerItemRelativeData& data) {
        for (const Ref<ItemData>& item : data.CurrentItemList()) {
            if (!item) continue;
            const int level = CountedLevel(*item, inChallenge);
            sum += AmplifiedItemDamage(*item, level);
            totalLevel += level;
        }
    });
    m_itemDamageCacheMap[static_cast<std::size_t>(towerClass)] = StepDamage(sum, totalLevel);
}

Value InventoryManager::CalculateItemDamage(UTowerItemRelativeData& relativeData) const {
    const bool inChallenge = InChallenge();
    const int towerClass = relativeData.GetTowerData()->m_iClass;
    int totalLevel = 0;
    // The level step comes from the whole class, while the sum below takes only this tower's
    // items. The result is thus the tower's share of what RefreshItemDamage caches.
    ForEachRecord(towerClass, [&](UTowerItemRelativeData& data) {
        for (const Ref<ItemData>& item : data.CurrentItemList()) {
            if (item) totalLevel += CountedLevel(*item, inChallenge);
        }
    });
    float sum = 0;
    for (const Ref<ItemData>& item : relativeData.CurrentItemList()) {
        if (item) sum += AmplifiedItemDamage(*item, CountedLevel(*item, inChallenge));
    }
    return StepDamage(sum, totalLevel);
}

void InventoryManager::RefreshItemQualityDamage() {
    m_itemQualityCountCache.fill(0);
    for (const Ref<ItemData>& item : m_equippedItemList) {
        // An item counts for its own quality and for each one below it. The second test keeps the
        // index inside the array.
        for (int quality = 0; quality <= static_cast<int>(item->m_eQuality) && quality < QUALITY_COUNT; ++quality) {
            ++m_itemQualityCountCache[static_cast<std::size_t>(quality)];
        }
    }
    float factor = 1;
    for (std::size_t quality = 0; quality < QUALITY_COUNT; ++quality) {
        // Qualities multiply, items within one add up. Items of quality 1 and 2 give counts of 2,
        // 2 and 1; with coefficients 0, 0.1 and 0.2 the factor is 1 × 1.2 × 1.2 = 1.44.
        factor *= 1 + m_itemQualityDamageIncomeCoef[quality] * static_cast<float>(m_itemQualityCountCache[quality]);
    }
    m_itemQualityDamageCache = factor;
}

void InventoryManager::RefreshItemAdditive(const TowerData& towerData) {
    if (GameExtensions::IsPet(towerData)) return;
    const Ref<UTowerAdditiveCache>* cachePlace = FindValue(m_itemAdditiveCacheMap, towerData.ID);
    const Ref<UTowerItemRelativeData>* recordPlace = FindValue(m_towerItemRelativeMap, towerData.ID);
    if (!cachePlace || !recordPlace) {
        ODebug::LogError(fmt::format("Tower {} has no item slots", towerData.ID));
        return;
    }
    UTowerAdditiveCache& cache = **cachePlace;
    const UTowerItemRelativeData& record = **recordPlace;
    // Comes before the test for slots, so that each early return below leaves neutral values and
    // not those of earlier items.
    cache.Reset();
    if (record.SlotCount() == 0) return;
    std::array<int, QUALITY_COUNT> counts = {};
    for (const Ref<ItemData>& item : record.CurrentItemList()) {
        if (!item) continue;
        // Starts at 1, so a full set of quality 0 earns nothing beyond the reset values.
        for (int quality = 1; quality <= static_cast<int>(item->m_eQuality) && quality < QUALITY_COUNT; ++quality) {
            ++counts[static_cast<std::size_t>(quality)];
        }
        for (const Ref<ItemRandomStatus>& stat : item->m_statusList) {
            if (GameExtensions::IsInt(stat->m_prop)) {
                // Whole-number stats are rounded item by item before they are added, with halves
                // going to the even number: 2.5 becomes 2 and 3.5 becomes 4.
                cache.m_additive->AddStatus_Int(stat->m_prop, RoundHalfEven(stat->m_value));
            } else {
                cache.m_additive->AddStatus_Float(stat->m_prop, stat->m_value);
            }
        }
    }
    // Searches from the top, so the best full set wins. Four slots with qualities 3, 3, 2 and 4
    // give counts of 4, 4, 3 and 1 for qualities 1 to 4, so the set is of quality 2. One empty
    // slot keeps every count below the slot number and rules out a set.
    for (int quality = QUALITY_COUNT - 1; quality >= 1; --quality) {
        if (counts[static_cast<std::size_t>(quality)] < record.SlotCount()) continue;
        cache.m_eSetQuality = static_cast<EItemQuality>(quality);
        cache.m_fSetReward = ItemData::QualityNumbers(static_cast<EItemQuality>(quality)).m_fQualitySetCoef;
        return;
    }
}

void InventoryManager::OnMapChanging(EMapChangedType changedType, [[maybe_unused]] Any data) {
    using enum EMapChangedType;
    if (changedType != InWorldBoss && changedType != OutWorldBoss && changedType != InCycleChallenge &&
        changedType != OutCycleChallenge) {
        return;
    }
    // Reads the challenge state from the role, so the role must already show the new state when
    // this event arrives.
    RefreshAllItemDamage();
    // Done on leaving only, since SetBattleTower saves nothing during a challenge.
    if (changedType == OutWorldBoss || changedType == OutCycleChallenge) RestoreSavedBattleTowers();
}

// Small steps that the rest share.

void InventoryManager::RefreshAllItemDamage() {
    for (int towerClass = 1; towerClass <= TOWER_CLASS_COUNT; ++towerClass)
        RefreshItemDamage(towerClass);
}

void InventoryManager::RefreshRuneStoneSuit(int towerId) {
    if (m_runeStoneManager) m_runeStoneManager->RefreshRuneStoneSuit(towerId, true);
}

Ref<ItemTree> InventoryManager::ClassNode(int towerClass) const {
    return (*m_towerItemRelativeTree)[towerClass];
}

void InventoryManager::ForEachRecord(int towerClass, const Delegate<void(UTowerItemRelativeData& data)>& action) const {
    // A class without a node has no records, and the action is then not run.
    if (const Ref<ItemTree> node = ClassNode(towerClass)) GameExtensions::Do(*node, action);
}

Ref<UTowerItemRelativeData> InventoryManager::FirstValidRecord(int towerClass) const {
    const Ref<ItemTree> node = ClassNode(towerClass);
    // Null both for a class without a node and for one whose towers are all locked.
    return node ? GameExtensions::Find(*node, [](UTowerItemRelativeData& data) { return data.IsValid(); }) : nullptr;
}

Ref<UTowerItemRelativeData> InventoryManager::RecordOfServerTower(int towerId, std::string_view event) const {
    // For ids that come from the server: a bad one is logged with its event and gives null, where
    // GetItemRelativeDataByTowerData would throw.
    const Ref<UTowerItemRelativeData>* record = FindValue(m_towerItemRelativeMap, towerId);
    if (!record) ODebug::LogError(fmt::format("{}: tower {} has no item slots", event, towerId));
    return record ? *record : nullptr;
}

float InventoryManager::AmplifiedItemDamage(const ItemData& itemData, int level) const {
    float damage = itemData.GetDamage(level);
    // An item without its table row gets kind 0. That key is reserved for amplifiers of all items,
    // so such an item must not look itself up by kind.
    const std::uint32_t kind = itemData.m_rawItem ? itemData.m_rawItem->id : 0;
    for (const OrderedMap<std::uint32_t, float>& amplifiers : m_damageAmplifyList) {
        const float* ofKind = kind != 0 ? FindValue(amplifiers, kind) : nullptr;
        const float* ofAll = FindValue(amplifiers, 0u);
        // Within one source the two amplifiers add up; the sources multiply. A damage of 100 with
        // 0.2 for the kind and 0.1 for all gives 130, and a second source with 0.5 for all makes
        // it 195.
        damage *= 1 + (ofKind ? *ofKind : 0) + (ofAll ? *ofAll : 0);
    }
    return damage;
}

int InventoryManager::CountedLevel(const ItemData& itemData, bool inChallenge) const {
    // Levels the items for challenges without touching their real level.
    return inChallenge ? 1 : itemData.CurrentLevel();
}

bool InventoryManager::InChallenge() const {
    // Without a manager or a role the answer is no challenge.
    const Ref<RoleData>& role = m_manager ? m_manager->m_role : nullptr;
    return role && (role->in_world_boss() || role->in_cycle_challenge());
}

int InventoryManager::BattleTowerClassCount() const {
    return static_cast<int>(std::count_if(m_battleTowerList.begin(), m_battleTowerList.end(),
                                          [](const Ref<TowerData>& tower) { return tower != nullptr; }));
}

bool InventoryManager::InBag(const ItemData& itemData) const {
    // Compares the object itself, not the UID, so an equal copy does not count as being in the
    // bag.
    return std::any_of(m_itemList.begin(), m_itemList.end(),
                       [&itemData](const Ref<ItemData>& item) { return item.get() == &itemData; });
}

void InventoryManager::MoveToBag(const Ref<ItemData>& itemData) {
    // Together with MoveToEquipped this keeps an item in just one of the two lists. The tests for
    // presence make a repeated move harmless, and the UID map is left alone, as the item is still
    // owned.
    Erase(m_equippedItemList, itemData);
    if (!InBag(*itemData)) m_itemList.push_back(itemData);
}

void InventoryManager::MoveToEquipped(const Ref<ItemData>& itemData) {
    Erase(m_itemList, itemData);
    if (std::find(m_equippedItemList.begin(), m_equippedItemList.end(), itemData) == m_equippedItemList.end()) {
        m_equippedItemList.push_back(itemData);
    }
}

Ref<ItemData> InventoryManager::KnownItem(std::uint64_t uid) const {
    // Finds worn items as well as those in the bag, because moving between the lists does not
    // change this map.
    const Ref<ItemData>* item = FindValue(m_uid2ItemMap, uid);
    return item ? *item : nullptr;
}

bool InventoryManager::ServerError(std::uint32_t errorCode, std::string_view answer) {
    // The result tells the caller to stop: true means that the request failed and that the player
    // and the log have been told.
    if (errorCode == 0) return false;
    UIManager::ShowErrorCode(errorCode);
    // `answer` is itself the format text with a place for the code, known only at run time, so a
    // brace in it is read as formatting.
    ODebug::LogError(fmt::format(fmt::runtime(answer), errorCode), true);
    return true;
}

std::uint32_t InventoryManager::CurrentMapLevel() const {
    // Negative levels become 0 before the cast, which would otherwise turn -1 into 4294967295.
    return m_phaseManager ? static_cast<std::uint32_t>(std::max(m_phaseManager->CurrentMapLevel(), 0)) : 0;
}

}  // namespace OrvixLogic
