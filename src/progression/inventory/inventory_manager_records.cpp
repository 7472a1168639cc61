/*
 * Gives each tower that is no pet and has a proper class a slot record, and ties the save's battle
 * and unlocked towers to those records. A record goes into a tree by class, order and priority, a
 * map by tower ID and a flat list, and gets a bonus cache of its own. Loading accepts a saved
 * tower only if the map knows its ID, so the records must be built before the save is read.
 * Without a save manager nothing is read or written.
 */
#include <algorithm>
#include <charconv>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "battle/saves/game_save_manager.h"
#include "config/indexer_static.h"
#include "config/records/tower_data.h"
#include "config/rows/item_rows.h"
#include "config/rows/tower_rows.h"
#include "config/tables/config_finder.h"
#include "framework/game_extensions.h"
#include "framework/logging/odebug.h"
#include "progression/inventory/inventory_manager.h"
#include "progression/inventory/inventory_rules.h"

// The inventory's records of the towers' item slots, built from the tables, and the battle and unlocked towers that
// the save keeps.

namespace OrvixLogic {

using namespace InventoryRules;

void InventoryManager::BuildRelativeRecords() {
    for (const auto& [id, tower] : IndexerStatic::Instance().TowerMap) {
        if (!tower || GameExtensions::IsPet(*tower)) continue;
        // The arrays by class have places for classes 1 to TOWER_CLASS_COUNT only. ClassIndex
        // would turn class 0 into a huge index, so such a tower gets no record at all.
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
        // A priority node holds its record directly until a second tower shares the class, order
        // and priority. Then the first record moves to child 0, the node's own data is cleared and
        // the newcomer takes child 1; a third takes child 2. Leaving the data in place would keep
        // the first record in the tree twice.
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

// Reads the comma-separated item ids of the tower's row; the position in the result is the slot
// number. A negative ID or a tower without a row gives an empty list.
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
        // The whole piece has to be a number that fits 32 bits: "12,x,7" gives 12 and 7, and " 7"
        // with a space is skipped too, because from_chars takes no leading blanks.
        if (error != std::errc() || end != piece.data() + piece.size() || piece.empty()) continue;
        // A kind that the item table lacks stays in the list as null, so the slots after it keep
        // their numbers. IsKind never matches null.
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

// The list is saved with its nulls, because RestoreSavedBattleTowers reads the class from the
// position: index 0 is class 1.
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
        // The tables may have changed since the save was written, so a tower of another class or
        // without a record counts as no battle tower.
        if (tower && (tower->m_iClass != towerClass || !m_towerItemRelativeMap.contains(tower->ID))) {
            ODebug::LogWarning(
                fmt::format("The saved battle tower {} cannot stand for class {}", tower->ID, towerClass));
            tower = nullptr;
        }
        // Every record of the class is set, not just the chosen one, so at most one tower ID stays
        // active; a null tower switches the whole class off.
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

// Tells whether this change made the tower valid for the first time. The caller must read
// `wasValid` before it touches the slots, since afterwards the old state is gone.
bool InventoryManager::UnlockIfNew(UTowerItemRelativeData& relativeData, bool wasValid) {
    const Ref<TowerData>& tower = relativeData.GetTowerData();
    if (wasValid || !relativeData.IsValid()) return false;
    // A tower can lose an item and become valid again later; the list keeps it from being
    // announced as unlocked twice.
    if (std::find(m_unlockTowerList.begin(), m_unlockTowerList.end(), tower) != m_unlockTowerList.end()) return false;
    NotifyBackward(&IInventoryManagerCallback::OnUnlockTower, *tower);
    m_unlockTowerList.push_back(tower);
    SaveUnlockTowers();
    return true;
}
}  // namespace OrvixLogic
