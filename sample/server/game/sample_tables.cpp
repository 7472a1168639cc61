/*
 * Turns JSON tables into typed rows and keyed maps, all built while a SampleTables is constructed.
 * A Reader callback hides where the text comes from: a folder of files, or a zip bundle found
 * through a CDN tree's version file and resource list. The constructor hands it to helpers that
 * all go through ReadRows. Failures are contained at the smallest level: a bad row is logged and
 * skipped, a missing or malformed table counts as empty, and a CDN tree without a usable bundle
 * gives an object with no rows.
 */
#include "server/game/sample_tables.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <string_view>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "boot/update/files/res_list_file.h"
#include "config/records/science_data.h"
#include "config/records/status_ranges.h"
#include "config/rows/global_rows.h"
#include "config/rows/hero_rows.h"
#include "config/rows/item_rows.h"
#include "config/rows/relic_rows.h"
#include "config/rows/science_rows.h"
#include "config/tables/row_cells.h"
#include "platform/core/log_sink.h"
#include "platform/storage/files.h"
#include "platform/storage/zip_archive.h"
#include "platform/text/strings.h"

namespace sample {

namespace {

constexpr std::string_view AUTO_MERGE_TIME = "GLOBAL_TYPE_AUTO_MERGE_TIME";
constexpr std::string_view TABLES_BUNDLE = "staticjson.ab";
constexpr std::string_view TABLES_FOLDER = "@staticjson/";
constexpr std::string_view TABLE_SUFFIX = ".json";
// 67,108,864 bytes. The shift is done in int before it widens, so 2048 << 20 and above would need
// a 64-bit literal.
constexpr std::uint64_t MAX_TABLE_BYTES = 64 << 20;

// The row is named by its position, counted from 1, when ReadRows calls this, and by its id when
// Keyed does.
void LeaveOut(const std::string& table, const std::string& row, const std::string& why) {
    LogSink::Error(fmt::format("The game server leaves out row {} of {}: {}", row, table, why));
}

/// The columns of a table: the keys of its first row, which lists them in the row class's order.
std::vector<std::string> Columns(const std::string& text) {
    // The ordered variant keeps the keys as the file lists them; plain nlohmann::json would sort
    // them by name and lose the column order.
    const auto rows = nlohmann::ordered_json::parse(text);
    if (!rows.is_array()) throw std::runtime_error("the file is not an array of rows");
    std::vector<std::string> columns;
    if (rows.empty()) return columns;
    if (!rows[0].is_object()) throw std::runtime_error("row 1 is not an object");
    for (const auto& cell : rows[0].items()) {
        columns.push_back(cell.key());
    }
    return columns;
}

/// The rows that read; a table that cannot be read gives none.
template <class Row>
std::vector<Ref<Row>> ReadRows(const SampleTables::Reader& read, const std::string& table) {
    std::vector<Ref<Row>> rows;
    try {
        const std::optional<std::string> text = read(table);
        if (!text) {
            LogSink::Warning(fmt::format("The game server has no table {}: what needs it is refused", table));
            return {};
        }
        const std::vector<std::string> columns = Columns(*text);
        const OrvixStatic::TableDocument document = OrvixStatic::TableDocument::parse(*text);
        for (std::size_t index = 0; index < document.size(); ++index) {
            // The inner try keeps a failure to its own row; the outer one gives up the whole
            // table, for text that does not parse or a first row that is no object.
            try {
                const auto row = Make<Row>();
                row->Init(OrvixStatic::RowCells(document[index], columns));
                rows.push_back(row);
            } catch (const std::exception& error) {
                LeaveOut(table, fmt::to_string(index + 1), error.what());
            }
        }
    } catch (const std::exception& error) {
        LogSink::Error(fmt::format("The game server cannot read the table {} ({}): what needs it is refused", table,
                                   error.what()));
        return {};
    }
    return rows;
}

/// Each row under its key, made into a record by `make`; a row whose record cannot be made is left out.
template <class Row, class Record, class Make>
std::map<std::int64_t, Record> Keyed(const SampleTables::Reader& read, const std::string& table, Make make) {
    std::map<std::int64_t, Record> keyed;
    for (const Ref<Row>& row : ReadRows<Row>(read, table)) {
        try {
            // The first row with an id wins. Throwing for a repeat sends it down the same path as
            // a failed make, so it is logged and left out while the rest go on.
            if (!keyed.emplace(row->id, make(row)).second) throw std::runtime_error("its key is taken");
        } catch (const std::exception& error) {
            LeaveOut(table, fmt::to_string(row->id), error.what());
        }
    }
    return keyed;
}

template <class Row>
std::map<std::int64_t, Ref<Row>> Keyed(const SampleTables::Reader& read, const std::string& table) {
    return Keyed<Row, Ref<Row>>(read, table, [](const Ref<Row>& row) { return row; });
}

/// The hero table's ids, each with the lowest row of the player-level table that names it.
std::map<std::int64_t, std::int64_t> HeroUnlockLevels(const SampleTables::Reader& read) {
    // Heroes are entered first, with 0 for no unlocking level, so that the pass over the levels
    // can only fill in heroes that exist.
    std::map<std::int64_t, std::int64_t> heroes;
    for (const Ref<HeroDataItem>& hero : ReadRows<HeroDataItem>(read, "HeroDataItem")) {
        heroes.emplace(hero->id, 0);
    }
    for (const Ref<PlayerLevelDataItem>& level : ReadRows<PlayerLevelDataItem>(read, "PlayerLevelDataItem")) {
        const auto hero = heroes.find(level->unlock_hero_id);
        if (level->unlock_hero_id <= 0 || hero == heroes.end()) continue;
        // 0 has to be tested apart, as it would otherwise count as the lowest level. For a hero
        // named by levels 12, 7 and 9 the value goes from 0 to 12, then to 7, and stays there.
        if (hero->second == 0 || hero->second > level->id) hero->second = level->id;
    }
    return heroes;
}

// The first row of that name counts. A missing table ends here too, since ReadRows then gives no
// rows, and yields 0.
std::int64_t GlobalValue(const SampleTables::Reader& read, std::string_view name) {
    for (const Ref<ResGlobalCfgItem>& row : ReadRows<ResGlobalCfgItem>(read, "ResGlobalCfgItem")) {
        if (row->kname == name) return row->value;
    }
    LogSink::Warning(fmt::format("The game server has no global value {}: it takes 0", name));
    return 0;
}

/// The value after `key=` in the CDN's version file.
std::string VersionValue(const std::string& version, std::string_view key) {
    for (const std::string& line : Split(version, "\r\n")) {
        // Requiring the equals sign right after the key keeps a longer key from matching: for
        // "res", the line "res=42" gives "42", while "resList=7" is passed over. The size test
        // comes first so that the index stays inside the line.
        if (line.size() > key.size() && line.starts_with(key) && line[key.size()] == '=') {
            return line.substr(key.size() + 1);
        }
    }
    throw std::runtime_error(fmt::format("version.txt has no {}", key));
}

}  // namespace

// The reader is used only during construction and is not stored, so it may capture the caller's
// locals by reference, as both factories below do. Negative enchant quality weights are raised to
// 0.
SampleTables::SampleTables(const Reader& read)
    : relics(Keyed<RelictorDataItem>(read, "RelictorDataItem")),
      breakthroughs(Keyed<RelictorLevelDataItem>(read, "RelictorLevelDataItem")),
      research(Keyed<RelictorResearchDataItem>(read, "RelictorResearchDataItem")),
      enchantValues(Keyed<RelictorEnchantValueDataItem, Ref<EnchantValueData>>(
          read, "RelictorEnchantValueDataItem",
          [](const Ref<RelictorEnchantValueDataItem>& row) { return Make<EnchantValueData>(*row); })),
      enchantQualityWeights(Keyed<RelictorEnchantQualityDataItem, std::int64_t>(
          read, "RelictorEnchantQualityDataItem",
          [](const Ref<RelictorEnchantQualityDataItem>& row) { return std::int64_t{std::max(row->weight, 0)}; })),
      science(Keyed<ScienceDataItem, Ref<ScienceData>>(
          read, "ScienceDataItem", [](const Ref<ScienceDataItem>& row) { return Make<ScienceData>(*row); })),
      heroUnlockLevels(HeroUnlockLevels(read)),
      autoMergeSeconds(GlobalValue(read, AUTO_MERGE_TIME)),
      mergeDebris(Keyed<QualityDataItem, std::int64_t>(read, "QualityDataItem", [](const Ref<QualityDataItem>& row) {
          // A negative count becomes 0, so a merge can never have a negative price.
          return std::int64_t{std::max(row->synthesis_count, 0)};
      })) {}

std::shared_ptr<const SampleTables> SampleTables::FromFolder(const std::filesystem::path& folder) {
    return std::make_shared<const SampleTables>([&](const std::string& table) -> std::optional<std::string> {
        const std::filesystem::path file = folder / (table + std::string(TABLE_SUFFIX));
        // Testing for the file first makes an absent table the "no table" case, which ReadRows
        // logs as a warning and not as a read error.
        if (!FileExists(file)) return std::nullopt;
        return ReadTextFile(file);
    });
}

// Follows a chain of names: "res" in version.txt gives the version's folder, "fileList" gives the
// list file within it, and the list gives the MD5 under which the bundle is stored there. A break
// anywhere in the chain that throws is logged and ends in empty tables.
std::shared_ptr<const SampleTables> SampleTables::FromCdn(const std::filesystem::path& cdnFolder) {
    // Declared outside the try because the reader below uses it by reference until the tables are
    // built.
    std::unique_ptr<ZipReader> bundle;
    try {
        const std::string version = ReadTextFile(cdnFolder / "version.txt");
        const std::filesystem::path versionFolder = cdnFolder / VersionValue(version, "res");
        ResListFile list;
        list.Load(ReadTextFile(versionFolder / (VersionValue(version, "fileList") + ".txt")));
        const std::string bundleMd5 = list.GetFileContentMd5(std::string(TABLES_BUNDLE));
        // Without this check an empty MD5 would make the path below name the version folder
        // itself.
        if (bundleMd5.empty()) throw std::runtime_error(fmt::format("the resource list has no {}", TABLES_BUNDLE));
        bundle = std::make_unique<ZipReader>(versionFolder / bundleMd5);
    } catch (const std::exception& error) {
        LogSink::Error(
            fmt::format("The game server finds no tables in the CDN tree {} ({}): it refuses what needs them",
                        cdnFolder.string(), error.what()));
        return std::make_shared<const SampleTables>();
    }
    return std::make_shared<const SampleTables>([&](const std::string& table) -> std::optional<std::string> {
        // The table HeroDataItem, for example, is looked up as "@staticjson/HeroDataItem.json".
        const std::string name = std::string(TABLES_FOLDER) + table + std::string(TABLE_SUFFIX);
        const auto& entries = bundle->Entries();
        const auto entry = std::ranges::find(entries, name, &ZipEntry::name);
        if (entry == entries.end()) return std::nullopt;
        // The archive is read by position, so the iterator's distance from the start serves as the
        // entry's index.
        const Bytes text = bundle->Read(static_cast<std::size_t>(entry - entries.begin()), MAX_TABLE_BYTES);
        return std::string(AsText(text));
    });
}

}  // namespace sample
