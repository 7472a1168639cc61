/*
 * Turns the rows of the loaded tables into records keyed by id, and answers lookups on them. Init
 * fills the maps: relics and items share the table's own map, while the other tables are walked
 * row by row and each row goes to its record's constructor. The static getters then reach the maps
 * through the one instance, and an id that is not there gives null instead of an error.
 */
#include "config/indexer_static.h"

#include <stdexcept>

#include <fmt/format.h>

#include "config/records/buff_data.h"
#include "config/records/cycle_challenge_data.h"
#include "config/records/effect_data.h"
#include "config/records/map_data.h"
#include "config/records/monster_data.h"
#include "config/records/pet_data.h"
#include "config/records/skill_data.h"
#include "config/records/status_ranges.h"
#include "config/records/summon_data.h"
#include "config/records/tower_data.h"
#include "config/rows/effect_rows.h"
#include "config/rows/item_rows.h"
#include "config/rows/map_rows.h"
#include "config/rows/monster_rows.h"
#include "config/rows/pet_rows.h"
#include "config/rows/relic_rows.h"
#include "config/rows/skill_rows.h"
#include "config/rows/tower_rows.h"
#include "config/tables/config_manager.h"
#include "framework/game_extensions.h"

namespace {

using OrvixStatic::ConfigManager;
using OrvixStatic::RowMap;

/// Shares the map of a table; an empty one when the table is not loaded.
template <class Row>
Ref<RowMap<Row>> ShareRows() {
    const auto table = ConfigManager::Instance().Get<Row>();
    // The result points at the map but shares ownership of the table, so the table lives for as
    // long as the map is held.
    return table ? Ref<RowMap<Row>>(table, &table->GetAll()) : std::make_shared<RowMap<Row>>();
}

/// Calls `visit` for each row of a table, and adds the table and the row to an error's message.
template <class Row, class Visit>
void ForEachRow(Visit visit) {
    // The class serves twice: it picks the table here and names it in an error's message.
    const TypeId rowClass = TypeId::Of<Row>();
    for (const auto& row : ConfigManager::Instance().GetAllOfType(rowClass)) {
        try {
            visit(dynamic_cast<Row&>(*row));
        } catch (const std::exception& error) {
            // The new error keeps only the message of the old one, not its type. It also ends the
            // loop, so later rows are not visited.
            throw std::runtime_error(fmt::format("table of {}: id {}: {}", rowClass.Name(), row->id, error.what()));
        }
    }
}

// A later row with the same id replaces the record of the earlier one.
template <class Row, class Record>
void IndexById(OrderedMap<int, Ref<Record>>& records) {
    ForEachRow<Row>([&](Row& row) { records.insert_or_assign(static_cast<int>(row.id), Make<Record>(row)); });
}

template <class Map>
typename Map::mapped_type Lookup(const Map& map, const typename Map::key_type& key) {
    const auto* record = FindValue(map, key);
    // Copies the reference out of the map, so the caller shares ownership of the record.
    return record ? *record : nullptr;
}

}  // namespace

void IndexerStatic::Init() {
    RawRelictorMap = ShareRows<RelictorDataItem>();
    RawItemMap = ShareRows<ItemDataItem>();
    IndexById<MapDataItem>(MapInfoMap);
    IndexById<EffectDataItem>(EffectMap);
    IndexById<BuffDataItem>(BuffMap);
    IndexById<SkillDataItem>(SkillMap);
    // The ids of this table and the next must equal the values of EValidRandomStatus and
    // ERelictorEnchantType, since the getters search by the cast enum value.
    IndexById<RandomStatusDataItem>(RandomStatusMap);
    IndexById<RelictorEnchantValueDataItem>(EnchantValueMap);
    IndexById<PetDataItem>(PetMap);
    IndexById<TowerDataItem>(TowerMap);
    IndexById<SummonDataItem>(SummonMap);
    IndexById<MonsterDataItem>(MonsterMap);
    // Keyed by the prefab's name and not by id, so IndexById does not fit here.
    ForEachRow<MonsterViewEffectDataItem>([this](const MonsterViewEffectDataItem& row) {
        MonsterViewEffectMap.insert_or_assign(row.prefab, Make<MonsterViewEffectData>(row));
    });
    IndexById<CycleChallengeBuffDataItem>(CycleBuffData);
}

// Unlike the record maps, this one is held by reference and can be null, so it is tested before
// the search.
Ref<RelictorDataItem> IndexerStatic::GetRawRelictor(std::uint32_t id) {
    const auto& rows = Instance().RawRelictorMap;
    return rows ? Lookup(*rows, id) : nullptr;
}

int IndexerStatic::GetRawRelicCount() {
    const auto& rows = Instance().RawRelictorMap;
    return rows ? static_cast<int>(rows->size()) : 0;
}

Ref<ItemDataItem> IndexerStatic::GetRawItem(std::uint32_t id) {
    const auto& rows = Instance().RawItemMap;
    return rows ? Lookup(*rows, id) : nullptr;
}

int IndexerStatic::GetRawItemCount() {
    const auto& rows = Instance().RawItemMap;
    return rows ? static_cast<int>(rows->size()) : 0;
}

Ref<MapData> IndexerStatic::GetMapInfo(int id) {
    return Lookup(Instance().MapInfoMap, id);
}

// Hands out the live map, not a copy: what a caller adds or removes changes all later lookups.
OrderedMap<int, Ref<MapData>>& IndexerStatic::GetMapInfoMap() {
    return Instance().MapInfoMap;
}

Ref<EffectData> IndexerStatic::GetEffect(int id) {
    return Lookup(Instance().EffectMap, id);
}

// The key is the whole row id, such as 11502, although the record found has only the group, 115,
// in its m_iId.
Ref<BuffData> IndexerStatic::GetBuff(int id) {
    return Lookup(Instance().BuffMap, id);
}

Ref<SkillData> IndexerStatic::GetSkill(int id) {
    return Lookup(Instance().SkillMap, id);
}

Ref<RandomStatusData> IndexerStatic::GetRandomStatus(EValidRandomStatus status) {
    return Lookup(Instance().RandomStatusMap, static_cast<int>(status));
}

// Translates the tower's status to the matching random status first, then searches as the overload
// above does.
Ref<RandomStatusData> IndexerStatic::GetRandomStatus(ETowerAdditiveStatus status) {
    return GetRandomStatus(GameExtensions::Remap(status));
}

Ref<EnchantValueData> IndexerStatic::GetEnchantValue(ERelictorEnchantType type) {
    return Lookup(Instance().EnchantValueMap, static_cast<int>(type));
}

Ref<PetData> IndexerStatic::GetPet(int id) {
    return Lookup(Instance().PetMap, id);
}

Ref<TowerData> IndexerStatic::GetTower(int id) {
    return Lookup(Instance().TowerMap, id);
}

// Does not stop at a match, so when two towers share class and order, the one later in the map
// wins. Null when none matches.
Ref<TowerData> IndexerStatic::GetTower(int classID, int order) {
    Ref<TowerData> last;
    for (const auto& [id, tower] : Instance().TowerMap) {
        if (tower && tower->m_iClass == classID && tower->m_iOrder == order) last = tower;
    }
    return last;
}

Ref<SummonData> IndexerStatic::GetSummon(int id) {
    return Lookup(Instance().SummonMap, id);
}

Ref<MonsterData> IndexerStatic::GetMonster(int id) {
    return Lookup(Instance().MonsterMap, id);
}

OrderedMap<int, Ref<MonsterData>>& IndexerStatic::GetMonsterMap() {
    return Instance().MonsterMap;
}

Ref<MonsterViewEffectData> IndexerStatic::GetMonsterViewEffect(const std::string& monster) {
    return Lookup(Instance().MonsterViewEffectMap, monster);
}

Ref<CycleBuffData> IndexerStatic::GetCycleChallengeBuff(int id) {
    // Inside the class this name means the map, which hides the record type of the same name.
    return Lookup(Instance().CycleBuffData, id);
}
