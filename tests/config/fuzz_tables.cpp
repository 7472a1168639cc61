// A config table as the hot-update module delivers it, put in place of the sample's table of that row class, and the
// records that the battle builds from all tables.

#include <fstream>
#include <iterator>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "config/constants/global_value.h"
#include "config/indexer_static.h"
#include "config/names/taboo_manager.h"
#include "config/records/map_data.h"
#include "config/records/monster_data.h"
#include "config/rows/table_factory.h"
#include "config/tables/config_manager.h"
#include "support/fuzz_entry.h"
#include "support/paths.h"

using OrvixStatic::ConfigManager;

namespace {

std::string SampleTable(const std::string& name) {
    std::ifstream file(SourcePath("sample/tables") / (name + ".json"), std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

/// Registers and loads the sample's tables, with the columns of their first rows, unless that is done.
void LoadSampleTables() {
    for (const TypeId rowClass : TableFactory::RowClasses()) {
        const std::string name = rowClass.Name();
        if (ConfigManager::TableHeader.contains(name)) continue;
        const std::string text = SampleTable(name);
        const auto rows = nlohmann::ordered_json::parse(text);
        std::vector<std::string> columns;
        for (const auto& cell : rows.at(0).items()) {
            columns.push_back(cell.key());
        }
        ConfigManager::RegisterTable(name,
                                     Make<OrvixStatic::TableHeaderItem>(
                                         name, [rowClass] { return TableFactory::CreateOfType(rowClass); }, columns));
        ConfigManager::Instance().InitConfigFromText(name, text);
    }
}

/// Builds the records again from what is loaded, and reads each.
void BuildRecords() {
    IndexerStatic::DestroyInstance();
    ValueConfig::DestroyInstance();
    TabooManager::DestroyInstance();
    try {
        ValueConfig::Instance().InitConfig();
        TabooManager::Instance();
        for (const auto& [id, map] : IndexerStatic::GetMapInfoMap()) {
            FUZZ_EXPECT(IndexerStatic::GetMapInfo(id) == map);
        }
        for (const auto& [id, monster] : IndexerStatic::GetMonsterMap()) {
            FUZZ_EXPECT(IndexerStatic::GetMonster(id) == monster);
        }
        // Tables that cannot be used are refused with an error that names the row: an outcome the fuzzing expects.
        // NOLINTBEGIN(bugprone-empty-catch)
    } catch (const std::runtime_error&) {
    } catch (const std::invalid_argument&) {
    } catch (const std::out_of_range&) {
    }
    // NOLINTEND(bugprone-empty-catch)
}

}  // namespace

// The first byte chooses the row class; the rest is its table's text.
ORVIX_FUZZ_TARGET(config, tables) {
    if (input.empty()) return;
    LoadSampleTables();
    const std::vector<TypeId> rowClasses = TableFactory::RowClasses();
    const std::string name = rowClasses[input[0] % rowClasses.size()].Name();
    const std::string_view text(reinterpret_cast<const char*>(input.data() + 1), input.size() - 1);
    try {
        ConfigManager::Instance().InitConfigFromText(name, text);
    } catch (const std::runtime_error&) {
        return;  // Refused whole, naming the table: the sample's table is still there.
    }
    BuildRecords();
    ConfigManager::Instance().InitConfigFromText(name, SampleTable(name));
}
