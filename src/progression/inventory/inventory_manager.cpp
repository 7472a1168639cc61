#include "progression/inventory/inventory_manager.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <stdexcept>
#include <string_view>

#include <fmt/format.h>

#include "battle/economy/resource_manager.h"
#include "battle/game_manager.h"
#include "battle/saves/game_save_manager.h"
#include "battle/saves/save_keys.h"
#include "config/config_ui.h"
#include "config/constants/common_config.h"
#include "config/constants/common_dic_config.h"
#include "config/constants/global_value.h"
#include "config/indexer_static.h"
#include "config/records/quality_data.h"
#include "config/records/tower_data.h"
#include "config/role_data.h"
#include "config/rows/item_rows.h"
#include "config/rows/tower_rows.h"
#include "config/tables/config_finder.h"
#include "effects/bonuses/unit_additive.h"
#include "framework/game_extensions.h"
#include "framework/logging/odebug.h"
#include "platform/core/numbers.h"
#include "platform/frame/frame_clock.h"
#include "platform/frame/random.h"
#include "presentation/audio/audio_player.h"
#include "presentation/ui_manager.h"
#include "progression/inventory/inventory_links.h"
#include "server_client/event.h"
#include "server_client/server_records.h"

namespace OrvixLogic {

namespace {

constexpr UIManager::NetworkOpStatic INVENTORY_MASK = UIManager::NetworkOpStatic::Inventory;
constexpr int EQUIP_SOUND = 41;  ///< Played as an item goes onto a tower.
constexpr std::uint32_t TIP_LAST_BATTLE_TOWER = 102045;
constexpr std::uint32_t TIP_NOT_ENOUGH_EXP = 106003;
constexpr std::uint32_t TIP_MAX_LEVEL = 106004;
constexpr std::uint32_t TIP_EQUIPPED = 106016;
constexpr std::uint32_t TIP_REPLACED = 106017;
constexpr std::uint32_t TEXT_EXPLODED = 106020;
constexpr std::uint32_t TIP_MERGE_BAG_FULL = 202009;
constexpr int QUERY_BATCH_LIMIT = 1000000;
constexpr std::size_t MAX_FORCED_ITEMS = 4;  ///< The handled array has a pair for each.

constexpr const char* SERVER_EVENTS[] = {
    "ntfAllItemLoad",  "respWeaponBagInfo", "ntfForceChangeWeapon", "respEquipItem",
    "respItemLevelUp", "respItemExploded",  "respSynthesisItem",    "respSaveWeaponProperty",
};

bool IsTowerClass(int towerClass) {
    return towerClass >= 1 && towerClass <= InventoryManager::TOWER_CLASS_COUNT;
}

bool IsQuality(EItemQuality quality) {
    return quality >= EItemQuality::Normal && quality <= EItemQuality::Myth;
}

std::size_t ClassIndex(int towerClass) {
    return static_cast<std::size_t>(towerClass - 1);
}

std::uint64_t SaturatingSum(std::uint64_t a, std::uint64_t b) {
    return b > std::numeric_limits<std::uint64_t>::max() - a ? std::numeric_limits<std::uint64_t>::max() : a + b;
}

/// The tower id as the requests carry it; false, with a log line, for one that does not fit.
bool TowerIdByte(const TowerData& towerData, std::uint8_t& id) {
    if (towerData.ID < 0 || towerData.ID > std::numeric_limits<std::uint8_t>::max()) {
        ODebug::LogError(fmt::format("Tower {} cannot be named to the server", towerData.ID));
        return false;
    }
    id = static_cast<std::uint8_t>(towerData.ID);
    return true;
}

template <class T>
void Erase(std::vector<T>& list, const T& value) {
    const auto entry = std::find(list.begin(), list.end(), value);
    if (entry != list.end()) list.erase(entry);
}

/// The items' damage `sum` with the factor of the level step that the class's `totalLevel` has reached. Without items
/// it is 0, whatever the factor, and the item-level table is not read.
Value StepDamage(float sum, int totalLevel) {
    if (sum == 0 && totalLevel == 0) return Value::ZERO;
    int step = 0;
    Value additive;
    CommonDicConfig::Instance().GetLevelAndAdditiveByItemLevel(totalLevel, step, additive);
    return Value(sum) * additive;
}

}  // namespace

InventoryManager::UTowerAdditiveCache::UTowerAdditiveCache() : m_additive(Make<TowerAdditive>()) {}

void InventoryManager::UTowerAdditiveCache::Reset() {
    m_additive->Reset();
    m_fSetReward = 0;
    m_eSetQuality = EItemQuality::Normal;
}

InventoryManager::InventoryManager() : m_towerItemRelativeTree(Make<ItemTree>(nullptr, nullptr)) {
    constexpr std::size_t BAG_CAPACITY = 64;
    constexpr std::size_t EQUIPPED_CAPACITY = 100;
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
    m_bUpgradeToMax = m_gameSaveManager && m_gameSaveManager->HasKey(SaveKeys::ITEM_UPGRADE_TO_MAX) &&
                      m_gameSaveManager->GetInt(SaveKeys::ITEM_UPGRADE_TO_MAX) == 1;
}

void InventoryManager::OnDestroy() {
    Drovik::Event::deregisterOut(this);
    if (const Ref<IMapEvents> mapEvents = std::exchange(m_mapEvents, nullptr)) {
        mapEvents->MapChangingEvent().Remove({this, &InventoryManager::OnMapChanging});
    }
    m_betterItemQueryCache.clear();
    m_hasItemQueryCache.clear();
    m_explodedCacheItemList.clear();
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
    m_tempBattleTowerList.clear();
    for (std::size_t index = 0; index < m_battleTowerList.size(); ++index) {
        if (m_battleTowerList[index] && m_validBattleTypeList[index]) {
            m_tempBattleTowerList.push_back(m_battleTowerList[index]);
        }
    }
    if (m_tempBattleTowerList.empty()) return nullptr;
    const int drawn = Random::Range(0, static_cast<int>(m_tempBattleTowerList.size()));
    return m_tempBattleTowerList[static_cast<std::size_t>(drawn)];
}

Ref<UTowerItemRelativeData> InventoryManager::GetItemRelativeDataByTowerData(const TowerData& towerData) const {
    const auto entry = m_towerItemRelativeMap.find(towerData.ID);
    if (entry == m_towerItemRelativeMap.end()) {
        throw std::out_of_range(fmt::format("tower {} has no item slots", towerData.ID));
    }
    return entry->second;
}

// Battle towers.

bool InventoryManager::SetBattleTower(UTowerItemRelativeData& relativeData, bool battle) {
    if (!relativeData.IsValid()) return false;
    const Ref<TowerData>& tower = relativeData.GetTowerData();
    const int towerClass = tower->m_iClass;
    if (!IsTowerClass(towerClass)) return false;
    const Ref<TowerData> previous = m_battleTowerList[ClassIndex(towerClass)];
    const bool isBattleTower = previous && previous->ID == tower->ID;
    if (battle && !isBattleTower) {
        ForEachRecord(towerClass,
                      [&relativeData](UTowerItemRelativeData& data) { data.SetActive(&data == &relativeData); });
        m_battleTowerList[ClassIndex(towerClass)] = tower;
        NotifyBackward(&IInventoryManagerCallback::OnTowerActiveChanged, towerClass, tower);
        RefreshRuneStoneSuit(tower->ID);
        if (previous) RefreshRuneStoneSuit(previous->ID);
    } else if (!battle && isBattleTower) {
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
    if (!InChallenge()) SaveBattleTowers();
    return true;
}

// What the battle reads.

Ref<TowerAdditive> InventoryManager::GetTowerAdditive(const TowerData& towerData) const {
    if (GameExtensions::IsPet(towerData)) return TowerAdditive::Default();
    const Ref<UTowerAdditiveCache>* cache = FindValue(m_itemAdditiveCacheMap, towerData.ID);
    if (!cache) {
        ODebug::LogError(fmt::format("Tower {} has no item bonuses", towerData.ID));
        return TowerAdditive::Default();
    }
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
    if (towerClass < 0 || towerClass > TOWER_CLASS_COUNT) {
        ODebug::LogError(fmt::format("No item damage for tower class {}", towerClass));
        return Value::ZERO;
    }
    return m_itemDamageCacheMap[static_cast<std::size_t>(towerClass)];
}

// The player's actions.

void InventoryManager::AddOrReplaceItem(UTowerItemRelativeData& relativeData, int slot, const Ref<ItemData>& itemData) {
    if (!itemData || slot < 0 || slot >= relativeData.SlotCount()) return;
    if (!itemData->IsKind(relativeData.NeededItemList()[static_cast<std::size_t>(slot)].get()) || !InBag(*itemData)) {
        return;
    }
    std::uint8_t towerId = 0;
    if (!TowerIdByte(*relativeData.GetTowerData(), towerId)) return;
    const Ref<ItemData>& current = relativeData.CurrentItemList()[static_cast<std::size_t>(slot)];
    m_equipCacheItemIndex = slot;
    m_manager->m_role->reqEquipWeapon(current ? current->UID : 0, itemData->UID, towerId);
    UIManager::ShowBreakMask(INVENTORY_MASK);
}

void InventoryManager::UnequipItem(UTowerItemRelativeData& relativeData, int slot) {
    if (relativeData.IsBattle() || slot < 0 || slot >= relativeData.SlotCount()) return;
    const Ref<ItemData>& current = relativeData.CurrentItemList()[static_cast<std::size_t>(slot)];
    std::uint8_t towerId = 0;
    if (!current || !TowerIdByte(*relativeData.GetTowerData(), towerId)) return;
    m_equipCacheItemIndex = slot;
    m_manager->m_role->reqEquipWeapon(current->UID, 0, towerId);
    UIManager::ShowBreakMask(INVENTORY_MASK);
}

void InventoryManager::AddItem(const Ref<ItemData>& itemData, bool sendEvent) {
    if (itemData && !m_uid2ItemMap.contains(itemData->UID)) {
        m_uid2ItemMap.insert_or_assign(itemData->UID, itemData);
        m_itemList.push_back(itemData);
    }
    if (sendEvent) NotifyBackward(&IInventoryManagerCallback::OnItemListChanged);
}

void InventoryManager::TryUpgradeItem(UTowerItemRelativeData& relativeData, const Ref<ItemData>& itemData) {
    if (!itemData || !m_resourceManager) return;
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
        if (exp < m_resourceManager->CalculateItemExpByUpgradeItem(level)) {
            UIManager::ShowMessageTipByLocalizeId(TIP_NOT_ENOUGH_EXP);
            return;
        }
    } else {
        target = level;
        std::uint64_t cost = 0;
        do {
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
    m_manager->m_role->reqUpLevelWeapon(itemData->UID, towerId, static_cast<std::uint32_t>(target), CurrentMapLevel());
    m_fLastUpgradeTime = FrameClock::RealTime();
}

void InventoryManager::TryExplodedItem(const std::vector<Ref<ItemData>>& itemList) {
    if (itemList.empty()) return;
    m_explodedCacheItemList.clear();
    for (const Ref<ItemData>& item : itemList) {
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
    if (static_cast<int>(m_itemList.size()) >= bagCap) return ETryMergeItemResult::BagFull;
    int debris = ItemData::QualityNumbers(quality).m_iSynthesisCount;
    if (quality == EItemQuality::Legendary && m_resourceManager) {
        debris -= m_resourceManager->LegendaryItemMergeCostReduce();
    }
    const std::int64_t held = m_resourceManager ? m_resourceManager->Debris() : 0;
    if (held < debris) return ETryMergeItemResult::OutOfDebris;
    UIManager::ShowBreakMask(INVENTORY_MASK);
    m_manager->m_role->reqMergeWeapon(static_cast<std::int8_t>(quality), CurrentMapLevel());
    return ETryMergeItemResult::Success;
}

bool InventoryManager::HasItem(const ItemDataItem& kind, int batch) {
    if (batch < 0) batch = Random::Range(0, QUERY_BATCH_LIMIT);
    if (batch != m_hasItemQueryBatch) m_hasItemQueryCache.clear();
    m_hasItemQueryBatch = batch;
    if (const bool* cached = FindValue(m_hasItemQueryCache, kind.id)) return *cached;
    const bool has = std::any_of(m_itemList.begin(), m_itemList.end(),
                                 [&kind](const Ref<ItemData>& item) { return item->IsKind(&kind); });
    m_hasItemQueryCache.insert_or_assign(kind.id, has);
    return has;
}

bool InventoryManager::HasBetterItem(const ItemData& itemData, int batch) {
    if (batch < 0) batch = Random::Range(0, QUERY_BATCH_LIMIT);
    if (batch != m_betterItemQueryBatch) m_betterItemQueryCache.clear();
    m_betterItemQueryBatch = batch;
    if (const bool* cached = FindValue(m_betterItemQueryCache, itemData.InstanceId())) return *cached;
    const bool has = std::any_of(m_itemList.begin(), m_itemList.end(), [&itemData](const Ref<ItemData>& item) {
        return item->IsKind(itemData.m_rawItem.get()) && item->m_eQuality > itemData.m_eQuality;
    });
    m_betterItemQueryCache.insert_or_assign(itemData.InstanceId(), has);
    return has;
}

int InventoryManager::GetItemMaxLevel() const {
    const int reached = m_phaseManager ? m_phaseManager->MaxLevel_Real() : 0;
    const int frequency = std::max(CommonConfig::MonsterSpawn::s_bossSpawnFrequency, 1);
    return std::max(reached / frequency, 1);
}

int InventoryManager::GetItemTotalLevel(int towerClass) const {
    int total = 0;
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
    return tower && GetItemRelativeDataByTowerData(*tower)->IsValid();
}

// Amplifiers and coefficients.

float InventoryManager::GetDamageAmplify(EItemDamageAmplifySource source, int id) const {
    const auto index = static_cast<std::size_t>(source);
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
    while (m_damageAmplifyList.size() <= index)
        m_damageAmplifyList.push_back({{0u, 0.0f}});
    m_damageAmplifyList[index].insert_or_assign(static_cast<std::uint32_t>(id), value);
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
        for (int quality = 0; quality <= static_cast<int>(item->m_eQuality) && quality < QUALITY_COUNT; ++quality) {
            ++m_itemQualityCountCache[static_cast<std::size_t>(quality)];
        }
    }
    float factor = 1;
    for (std::size_t quality = 0; quality < QUALITY_COUNT; ++quality) {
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
    cache.Reset();
    if (record.SlotCount() == 0) return;
    std::array<int, QUALITY_COUNT> counts = {};
    for (const Ref<ItemData>& item : record.CurrentItemList()) {
        if (!item) continue;
        for (int quality = 1; quality <= static_cast<int>(item->m_eQuality) && quality < QUALITY_COUNT; ++quality) {
            ++counts[static_cast<std::size_t>(quality)];
        }
        for (const Ref<ItemRandomStatus>& stat : item->m_statusList) {
            if (GameExtensions::IsInt(stat->m_prop)) {
                cache.m_additive->AddStatus_Int(stat->m_prop, RoundHalfEven(stat->m_value));
            } else {
                cache.m_additive->AddStatus_Float(stat->m_prop, stat->m_value);
            }
        }
    }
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
    RefreshAllItemDamage();
    if (changedType == OutWorldBoss || changedType == OutCycleChallenge) RestoreSavedBattleTowers();
}

// Server events.

void InventoryManager::ntfAllItemLoad(const std::vector<Ref<Drovik::BagWeapon>>& bagWeapons) {
    OrderedMap<int, std::vector<Ref<ItemData>>> byTower;
    for (const Ref<Drovik::BagWeapon>& record : bagWeapons) {
        if (!record) continue;
        const Ref<ItemData> item = ItemExtensions::ToItemData(*record);
        if (!item) continue;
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
            if (item->m_rawItem && relativeData->NeedItem(*item->m_rawItem, slot)) relativeData->AddItem(slot, item);
        }
    }
    RestoreSavedBattleTowers();
    if (BattleTowerClassCount() == 0) {
        ChooseFirstBattleTowers();
        SaveBattleTowers();
    }
    for (const Ref<UTowerItemRelativeData>& relativeData : m_towerItemRelativeDataList) {
        if (relativeData->IsValid()) RefreshItemAdditive(*relativeData->GetTowerData());
    }
    RefreshAllItemDamage();
    RefreshItemQualityDamage();
    if (m_unlockTowerList.empty()) {
        GameExtensions::Do(*m_towerItemRelativeTree, [this](UTowerItemRelativeData& data) {
            if (data.IsValid()) m_unlockTowerList.push_back(data.GetTowerData());
        });
        SaveUnlockTowers();
    }
}

void InventoryManager::respWeaponBagInfo(const std::vector<Ref<Drovik::BagWeapon>>& bagWeapons) {
    for (const Ref<ItemData>& item : ItemExtensions::ToItemDataList(bagWeapons))
        AddItem(item, false);
    NotifyBackward(&IInventoryManagerCallback::OnItemListChanged);
}

void InventoryManager::ntfForceChangeWeapon(std::uint8_t towerId, const std::vector<Ref<ItemData>>& itemList) {
    const Ref<UTowerItemRelativeData> relativeData = RecordOfServerTower(towerId, "ntfForceChangeWeapon");
    if (!relativeData || itemList.empty()) return;
    if (itemList.size() > MAX_FORCED_ITEMS) {
        ODebug::LogError(fmt::format("ntfForceChangeWeapon: {} items for tower {}; only the first {} count",
                                     itemList.size(), towerId, MAX_FORCED_ITEMS));
    }
    const std::size_t count = std::min(itemList.size(), MAX_FORCED_ITEMS);
    const bool wasValid = relativeData->IsValid();
    std::vector<Ref<ItemData>> handled(2 * MAX_FORCED_ITEMS);
    bool placed = false;
    for (std::size_t index = 0; index < count; ++index) {
        if (!itemList[index]) continue;
        if (!m_uid2ItemMap.contains(itemList[index]->UID)) AddItem(itemList[index], index + 1 == count);
        const Ref<ItemData> item = KnownItem(itemList[index]->UID);
        const int slot = static_cast<int>(index);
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

void InventoryManager::respEquipItem(std::uint32_t errorCode, std::uint64_t targetUID, std::uint64_t eqiupUID,
                                     std::uint8_t towerId) {
    UIManager::HideMask(INVENTORY_MASK);
    if (ServerError(errorCode, "装备物品回调: {0}")) return;
    const Ref<UTowerItemRelativeData> relativeData = RecordOfServerTower(towerId, "respEquipItem");
    if (!relativeData) return;
    const int slot = m_equipCacheItemIndex;
    const int towerClass = relativeData->GetTowerData()->m_iClass;
    const bool wasValid = relativeData->IsValid();
    const Ref<ItemData> target = targetUID != 0 ? KnownItem(targetUID) : nullptr;
    const Ref<ItemData> entering = eqiupUID != 0 ? KnownItem(eqiupUID) : nullptr;
    const bool slotInRange = slot >= 0 && slot < relativeData->SlotCount();
    if (!slotInRange) ODebug::LogError(fmt::format("respEquipItem: no slot {} on tower {}", slot, towerId));
    if (eqiupUID == 0) {
        if (slotInRange && target && target->m_rawItem && relativeData->NeedItem(*target->m_rawItem) &&
            relativeData->CurrentItemList()[static_cast<std::size_t>(slot)] == target &&
            relativeData->RemoveItem(slot)) {
            MoveToBag(target);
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

void InventoryManager::respItemLevelUp(std::uint32_t errorCode, std::uint64_t uid, std::uint8_t towerId,
                                       std::uint32_t level) {
    if (ServerError(errorCode, "物品升级回调: {0}")) return;
    const Ref<ItemData> item = KnownItem(uid);
    const Ref<UTowerItemRelativeData> relativeData = RecordOfServerTower(towerId, "respItemLevelUp");
    if (!item || !relativeData) return;
    const int oldLevel = item->CurrentLevel();
    const int newLevel = static_cast<int>(std::min<std::uint32_t>(level, std::numeric_limits<int>::max()));
    item->SetLevel(newLevel);
    const int towerClass = relativeData->GetTowerData()->m_iClass;
    RefreshItemDamage(towerClass);
    NotifyForward(&IInventoryManagerCallback::OnUpgradeItem, towerClass, *item, oldLevel, newLevel);
}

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
        if (!item || !InBag(*item)) continue;
        Erase(m_itemList, item);
        m_uid2ItemMap.erase(uid);
        collected.push_back(item);
        if (m_resourceManager) {
            exp = SaturatingSum(exp, m_resourceManager->CalculateItemExpByExplodedItem(item->CurrentLevel()));
            const int pieces = m_resourceManager->CalculateDebrisByExplodedItem(item->m_eQuality);
            debris = SaturatingSum(debris, static_cast<std::uint64_t>(std::max(pieces, 0)));
        }
    }
    NotifyForward(&IInventoryManagerCallback::OnExplodedItem, collected);
    NotifyBackward(&IInventoryManagerCallback::OnItemListChanged);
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
    if (errorCode == MERGE_BAG_FULL_CODE) {
        UIManager::ShowMessageTipByLocalizeId(TIP_MERGE_BAG_FULL);
        return;
    }
    if (ServerError(errorCode, "合成物品回调：{0}")) return;
    for (std::size_t index = 0; index < itemList.size(); ++index) {
        const Ref<ItemData>& item = itemList[index];
        if (!item) continue;
        AddItem(item, index + 1 == itemList.size());
        NotifyForward(&IInventoryManagerCallback::OnSynthesisItem, *item, item->m_eQuality);
    }
}

void InventoryManager::respSaveWeaponProperty(std::uint32_t errorCode, const std::vector<Ref<ItemData>>& itemList) {
    if (ServerError(errorCode, "保存重铸物品属性回调: {0}")) return;
    for (const Ref<ItemData>& listed : itemList) {
        if (!listed) continue;
        if (const Ref<ItemData> item = KnownItem(listed->UID)) item->m_statusList = listed->m_statusList;
    }
}

// Building and keeping.

void InventoryManager::BuildRelativeRecords() {
    for (const auto& [id, tower] : IndexerStatic::Instance().TowerMap) {
        if (!tower || GameExtensions::IsPet(*tower)) continue;
        if (!IsTowerClass(tower->m_iClass)) {
            ODebug::LogError(fmt::format("Tower {} is of class {}, which is none", tower->ID, tower->m_iClass));
            continue;
        }
        AddRelativeRecord(tower);
    }
}

void InventoryManager::AddRelativeRecord(const Ref<TowerData>& towerData) {
    const Ref<ItemTree> classNode = m_towerItemRelativeTree->GetOrAddTree(towerData->m_iClass, nullptr);
    const Ref<ItemTree> orderNode = classNode->GetOrAddTree(towerData->m_iOrder, nullptr);
    const auto record = Make<UTowerItemRelativeData>(towerData, NeededItems(towerData->ID));
    if (const Ref<ItemTree> tie = (*orderNode)[towerData->m_iPriority]) {
        if (tie->Count() == 0) {
            tie->AddTree(0, tie->Data());
            tie->SetData(nullptr);
        }
        tie->AddTree(tie->Count(), record);
    } else {
        orderNode->AddTree(towerData->m_iPriority, record);
    }
    m_towerItemRelativeMap.insert_or_assign(towerData->ID, record);
    m_towerItemRelativeDataList.push_back(record);
    m_itemAdditiveCacheMap.insert_or_assign(towerData->ID, Make<UTowerAdditiveCache>());
}

std::vector<Ref<ItemDataItem>> InventoryManager::NeededItems(int towerId) const {
    std::vector<Ref<ItemDataItem>> needed;
    if (towerId < 0) return needed;
    const Ref<TowerRelativeDataItem> row =
        OrvixStatic::ConfigFinder<TowerRelativeDataItem>::Find(static_cast<std::uint32_t>(towerId));
    if (!row) return needed;
    std::string_view rest = row->item_id_list;
    while (!rest.empty()) {
        const std::size_t comma = rest.find(',');
        const std::string_view piece = rest.substr(0, comma);
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        std::uint32_t kind = 0;
        const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), kind);
        if (error != std::errc() || end != piece.data() + piece.size() || piece.empty()) continue;
        needed.push_back(IndexerStatic::GetRawItem(kind));
        if (!needed.back())
            ODebug::LogError(fmt::format("Tower {} needs item {}, which the item table lacks", towerId, kind));
    }
    return needed;
}

void InventoryManager::LoadUnlockTowers() {
    m_unlockTowerList.clear();
    if (!m_gameSaveManager) return;
    for (const Ref<TowerData>& tower : m_gameSaveManager->GetUnlockTower()) {
        if (!tower || !m_towerItemRelativeMap.contains(tower->ID)) continue;
        GameExtensions::AddIfNoExist(m_unlockTowerList, tower);
    }
}

void InventoryManager::SaveBattleTowers() {
    if (m_gameSaveManager) {
        m_gameSaveManager->SaveBattleTower(
            std::vector<Ref<TowerData>>(m_battleTowerList.begin(), m_battleTowerList.end()));
    }
}

void InventoryManager::SaveUnlockTowers() {
    if (m_gameSaveManager) m_gameSaveManager->SaveUnlockTower(m_unlockTowerList);
}

void InventoryManager::RestoreSavedBattleTowers() {
    if (!m_gameSaveManager) return;
    const std::vector<Ref<TowerData>> saved = m_gameSaveManager->GetBattleTower();
    for (std::size_t index = 0; index < saved.size() && index < m_battleTowerList.size(); ++index) {
        const int towerClass = static_cast<int>(index) + 1;
        Ref<TowerData> tower = saved[index];
        if (tower && (tower->m_iClass != towerClass || !m_towerItemRelativeMap.contains(tower->ID))) {
            ODebug::LogWarning(
                fmt::format("The saved battle tower {} cannot stand for class {}", tower->ID, towerClass));
            tower = nullptr;
        }
        ForEachRecord(towerClass, [&tower](UTowerItemRelativeData& data) {
            data.SetActive(tower && data.GetTowerData()->ID == tower->ID);
        });
        m_battleTowerList[index] = tower;
    }
}

void InventoryManager::ChooseFirstBattleTowers() {
    for (int towerClass = 1; towerClass <= TOWER_CLASS_COUNT; ++towerClass) {
        if (m_battleTowerList[ClassIndex(towerClass)]) continue;
        if (const Ref<UTowerItemRelativeData> first = FirstValidRecord(towerClass)) SetBattleTower(*first, true);
    }
}

bool InventoryManager::UnlockIfNew(UTowerItemRelativeData& relativeData, bool wasValid) {
    const Ref<TowerData>& tower = relativeData.GetTowerData();
    if (wasValid || !relativeData.IsValid()) return false;
    if (std::find(m_unlockTowerList.begin(), m_unlockTowerList.end(), tower) != m_unlockTowerList.end()) return false;
    NotifyBackward(&IInventoryManagerCallback::OnUnlockTower, *tower);
    m_unlockTowerList.push_back(tower);
    SaveUnlockTowers();
    return true;
}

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
    if (const Ref<ItemTree> node = ClassNode(towerClass)) GameExtensions::Do(*node, action);
}

Ref<UTowerItemRelativeData> InventoryManager::FirstValidRecord(int towerClass) const {
    const Ref<ItemTree> node = ClassNode(towerClass);
    return node ? GameExtensions::Find(*node, [](UTowerItemRelativeData& data) { return data.IsValid(); }) : nullptr;
}

Ref<UTowerItemRelativeData> InventoryManager::RecordOfServerTower(int towerId, std::string_view event) const {
    const Ref<UTowerItemRelativeData>* record = FindValue(m_towerItemRelativeMap, towerId);
    if (!record) ODebug::LogError(fmt::format("{}: tower {} has no item slots", event, towerId));
    return record ? *record : nullptr;
}

float InventoryManager::AmplifiedItemDamage(const ItemData& itemData, int level) const {
    float damage = itemData.GetDamage(level);
    const std::uint32_t kind = itemData.m_rawItem ? itemData.m_rawItem->id : 0;
    for (const OrderedMap<std::uint32_t, float>& amplifiers : m_damageAmplifyList) {
        const float* ofKind = kind != 0 ? FindValue(amplifiers, kind) : nullptr;
        const float* ofAll = FindValue(amplifiers, 0u);
        damage *= 1 + (ofKind ? *ofKind : 0) + (ofAll ? *ofAll : 0);
    }
    return damage;
}

int InventoryManager::CountedLevel(const ItemData& itemData, bool inChallenge) const {
    return inChallenge ? 1 : itemData.CurrentLevel();
}

bool InventoryManager::InChallenge() const {
    const Ref<RoleData>& role = m_manager ? m_manager->m_role : nullptr;
    return role && (role->in_world_boss() || role->in_cycle_challenge());
}

int InventoryManager::BattleTowerClassCount() const {
    return static_cast<int>(std::count_if(m_battleTowerList.begin(), m_battleTowerList.end(),
                                          [](const Ref<TowerData>& tower) { return tower != nullptr; }));
}

bool InventoryManager::InBag(const ItemData& itemData) const {
    return std::any_of(m_itemList.begin(), m_itemList.end(),
                       [&itemData](const Ref<ItemData>& item) { return item.get() == &itemData; });
}

void InventoryManager::MoveToBag(const Ref<ItemData>& itemData) {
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
    const Ref<ItemData>* item = FindValue(m_uid2ItemMap, uid);
    return item ? *item : nullptr;
}

bool InventoryManager::ServerError(std::uint32_t errorCode, std::string_view answer) {
    if (errorCode == 0) return false;
    UIManager::ShowErrorCode(errorCode);
    ODebug::LogError(fmt::format(fmt::runtime(answer), errorCode), true);
    return true;
}

std::uint32_t InventoryManager::CurrentMapLevel() const {
    return m_phaseManager ? static_cast<std::uint32_t>(std::max(m_phaseManager->CurrentMapLevel(), 0)) : 0;
}

}  // namespace OrvixLogic
