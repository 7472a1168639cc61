/*
 * Fills the game's configuration tables from JSON text. The first row of a sample file serves as
 * the schema of its table: it gives the column names and, by the kind of each cell, the blank
 * defaults. Changes are merged into the text kept from the last load, and the whole table is then
 * handed to ConfigManager again, registered first if it has to be. The lookup maps take their
 * qualities from the loaded rows, so the tables must be loaded before the maps are filled.
 */
#include "support/config_tables.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "config/constants/common_config.h"
#include "config/constants/common_dic_config.h"
#include "config/constants/global_value.h"
#include "config/indexer_static.h"
#include "config/names/name_config.h"
#include "config/names/taboo_manager.h"
#include "config/records/quality_data.h"
#include "config/records/spawn_data.h"
#include "config/rows/global_rows.h"
#include "config/rows/item_rows.h"
#include "config/rows/table_factory.h"
#include "config/tables/config_finder.h"
#include "support/paths.h"

namespace {

using Json = nlohmann::ordered_json;
using OrvixStatic::ConfigManager;

constexpr int FIRST_BOSS_SEQUENCE = 1001;

std::string SampleText(const std::string& table) {
    std::ifstream file(SourcePath("sample/tables") / (table + ".json"));
    if (!file) throw std::runtime_error("there is no sample table " + table);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

/// Every column of the table, in order, with 0 or an empty text.
Json BlankRow(const std::string& table) {
    Json row;
    std::istringstream text(SampleText(table));
    text.ignore(1);  // Past the "[", so as to parse only the first row.
    // Reading with >> stops after one JSON value, so the rest of the array stays unread. The
    // ordered type keeps the columns in file order, which PutRow relies on to find the key.
    text >> row;
    for (Json& cell : row) {
        cell = cell.is_string() ? Json("") : Json(0);
    }
    return row;
}

// The first column is the key. A change whose key is known updates that row; otherwise a blank row
// is appended and updated, so the cells that the change leaves out are 0 or empty.
void PutRow(Json& rows, const Json& blank, const Json& change) {
    for (const auto& cell : change.items()) {
        // Without this check, update would quietly add a misspelled column as a new cell.
        if (!blank.contains(cell.key())) throw std::invalid_argument("there is no column " + cell.key());
    }
    const std::string key = blank.begin().key();
    const auto row =
        std::find_if(rows.begin(), rows.end(), [&](const Json& old) { return old[key] == change.at(key); });
    (row != rows.end() ? *row : rows.emplace_back(blank)).update(change);
}

// All the keys share one sequence object: a first key of 1001 and a count of 3 fill 1001, 1002 and
// 1003.
void FillSequences(OrderedMap<int, Ref<SpawnSequence>>& sequences, int firstKey, int count, const std::string& text) {
    const auto sequence = Make<SpawnSequence>(text);
    for (int i = 0; i < count; ++i) {
        sequences[firstKey + i] = sequence;
    }
}

}  // namespace

void ConfigTables::LoadSample() {
    for (const TypeId rowClass : TableFactory::RowClasses()) {
        Load(rowClass, SampleText(rowClass.Name()));
    }
}

void ConfigTables::FillLookupMaps() {
    CommonDicConfig& maps = CommonDicConfig::Instance();
    for (const auto& [quality, row] : OrvixStatic::ConfigFinder<QualityDataItem>::GetAll()) {
        const auto cache = Make<CommonDicConfig::UQualityDataCache>();
        cache->m_qualityData = Make<QualityData>(*row);
        maps.m_qualityDataCacheMap[static_cast<int>(quality)] = cache;
    }
    maps.m_itemLevelAdditiveMap = {{0, 1}};
    maps.m_monsterDebuffIncomeCoefMap = {{0, 1.0f}, {1, 1.0f}, {2, 1.0f}, {3, 1.0f}};

    const auto everyLevel = Make<CommonDicConfig::UMonsterHealthCoef>();
    everyLevel->m_levelBound = {0, std::numeric_limits<int>::max()};
    everyLevel->m_coef = 1;
    maps.m_monsterHealthCoefOfLevelList = {everyLevel};

    using Spawn = CommonConfig::MonsterSpawn;
    FillSequences(maps.m_cycleChallengeMonsterSequenceMap, 1, Spawn::s_monsterValidCount, "1,0|1,0|1,0");
    FillSequences(maps.m_cycleChallengeMonsterBossSequencMap, FIRST_BOSS_SEQUENCE, Spawn::s_bossValidCount, "5,0");
    // The assignment replaces the whole map, so it has to come before the boss waves are added.
    maps.m_monsterSequenceMap = maps.m_cycleChallengeMonsterSequenceMap;
    FillSequences(maps.m_monsterSequenceMap, FIRST_BOSS_SEQUENCE, Spawn::s_bossValidCount, "5,0");
}

std::string ConfigTables::Register(TypeId rowClass) {
    std::string name = rowClass.Name();
    if (ConfigManager::TableHeader.contains(name)) return name;
    const Json blank = BlankRow(name);
    std::vector<std::string> columns;
    for (const auto& cell : blank.items()) {
        columns.push_back(cell.key());
    }
    // Captured by value, since the header may call this after the function has returned.
    const auto create = [rowClass] { return TableFactory::CreateOfType(rowClass); };
    ConfigManager::RegisterTable(name, Make<OrvixStatic::TableHeaderItem>(name, create, columns));
    return name;
}

void ConfigTables::PutOfType(TypeId rowClass, std::string_view rows) {
    const std::string* loaded = FindValue(m_rows, rowClass.Name());
    Json table = loaded ? Json::parse(*loaded) : Json::array();
    const Json blank = BlankRow(rowClass.Name());
    const Json changes = Json::parse(rows);
    for (const Json& change : changes.is_array() ? changes : Json::array({changes})) {
        PutRow(table, blank, change);
    }
    // Loaded once, after every row is merged: a bad column throws before this and leaves the
    // loaded table as it was.
    Load(rowClass, table.dump());
}

void ConfigTables::Load(TypeId rowClass, std::string json) {
    const std::string name = Register(rowClass);
    ConfigManager::Instance().InitConfigFromText(name, json);
    // Moved only now, as the call above still reads it. The next Put starts from this text.
    m_rows[name] = std::move(json);

    IndexerStatic::DestroyInstance();
    OrvixLogic::NameConfig::DestroyInstance();
    TabooManager::DestroyInstance();
    // Unlike the objects dropped above, the global values are filled again at once, and only when
    // their own table changes.
    if (rowClass == TypeId::Of<ResGlobalCfgItem>()) {
        ValueConfig::DestroyInstance();
        ValueConfig::Instance().InitConfig();
    }
}
