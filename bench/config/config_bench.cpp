/*
 * Measures two costs of the configuration code as ratios: loading a table over merely parsing its
 * JSON, and checking a name against many forbidden words over checking it against few. Both
 * register a table's header with ConfigManager, build rows in memory and hand their text to
 * InitConfigFromText. The header and the loaded table are shared state that stays in place between
 * measurements.
 */
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "config/names/taboo_manager.h"
#include "config/rows/monster_rows.h"
#include "config/rows/table_factory.h"
#include "config/rows/text_rows.h"
#include "config/tables/config_manager.h"
#include "platform/frame/random.h"
#include "platform/text/unicode.h"
#include "support/figure.h"

namespace {

using namespace OrvixStatic;

constexpr int LARGE_TABLE = 20'000;
constexpr int SMALL_TABLE = 200;

template <class Row>
void Register(const std::string& name, const std::vector<std::string>& columns) {
    // Replaces an earlier entry, as the word table is registered once for each size.
    ConfigManager::TableHeader.insert_or_assign(name, Make<TableHeaderItem>(name, &TableFactory::Create<Row>, columns));
}

double LoadOverBareParse() {
    const std::vector<std::string> columns = {
        "id",          "monster_nameId", "monster_descId", "prefab",        "type",
        "motion_mode", "health",         "sharp_defence",  "blast_defence", "magic_defence",
        "move_speed",  "coin",           "canShow",        "health_descId", "speed_descId"};
    Register<MonsterDataItem>("Monsters", columns);
    TableDocument rows;
    for (int id = 0; id < LARGE_TABLE; ++id) {
        for (const std::string& column : columns) {
            rows[id][column] = id;
        }
        // Overwrites the number that the loop has just put there, so this column holds text.
        rows[id]["prefab"] = fmt::format("Monster{}", id);
    }
    const std::string json = rows.dump();

    const double load = NanosecondsPerIteration([&](benchmark::State& state) {
        for (auto _ : state) {
            ConfigManager::Instance().InitConfigFromText("Monsters", json);
        }
    });
    const double parse = NanosecondsPerIteration([&](benchmark::State& state) {
        for (auto _ : state) {
            benchmark::DoNotOptimize(TableDocument::parse(json));
        }
    });
    // A load of 60 ms over a parse of 20 ms gives 3.
    return load / parse;
}

/// Drawn from as many Chinese characters as are in everyday use.
std::string RandomText(RandomGenerator& random, int length) {
    constexpr int FIRST = 0x4E00;
    constexpr int IN_USE = 3500;
    std::u16string units;
    for (int i = 0; i < length; ++i) {
        units += static_cast<char16_t>(random.Range(FIRST, FIRST + IN_USE));
    }
    return FromUtf16(units);
}

/// The time to check a name of the greatest width that holds none of the words, so that no walk ends early.
double CheckTime(int words) {
    constexpr int NAME_LENGTH = 7;
    // With a fixed seed and the name drawn before the words, both sizes check the same name, and
    // the small list equals the first 200 words of the large one.
    RandomGenerator random(1);
    const std::string name = RandomText(random, NAME_LENGTH);
    TableDocument rows;
    for (int id = 0; id < words; ++id) {
        rows.push_back({{"id", id}, {"word", RandomText(random, random.Range(2, 6))}});
    }
    Register<ResTabooWordItem>("Words", {"id", "word"});
    ConfigManager::Instance().InitConfigFromText("Words", rows.dump());
    // Drops the filter of the previous size, so that Instance() makes a new one now that the new
    // words are loaded.
    TabooManager::DestroyInstance();
    const TabooManager& filter = TabooManager::Instance();
    if (filter.Check_user_name_isTaboo(name)) throw std::logic_error("the benchmark's name is forbidden");

    return NanosecondsPerIteration([&](benchmark::State& state) {
        for (auto _ : state) {
            benchmark::DoNotOptimize(filter.Check_user_name_isTaboo(name));
        }
    });
}

const Figure LOAD("config.load", "x", LoadOverBareParse);
// The large list has a hundred times the words: a check that goes through all of them would come
// near 100, one that does not depend on their number near 1.
const Figure TABOO_SCALING("config.taboo_scaling", "x", [] { return CheckTime(LARGE_TABLE) / CheckTime(SMALL_TABLE); });

}  // namespace
