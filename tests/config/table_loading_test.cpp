/*
 * Tests the way from JSON to typed rows: registration, the load of one table a frame, the
 * conversion of cells and the lookups. TableLoading writes files where the resource loader finds
 * them and drives LoadAllConfig with frames. The plain tests skip the files and pass JSON
 * directly, through InitConfigFromText or ConfigTables. Both rest on static state,
 * ConfigManager::TableHeader and the manager's single instance, so a table has to be registered
 * before its text is loaded.
 */
#include <filesystem>
#include <optional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "config/rows/global_rows.h"
#include "config/rows/item_rows.h"
#include "config/rows/monster_rows.h"
#include "config/rows/pet_rows.h"
#include "config/rows/relic_rows.h"
#include "config/rows/table_factory.h"
#include "config/rows/text_rows.h"
#include "config/tables/combine_config_finder.h"
#include "platform/frame/routine.h"
#include "resources/resource_mgr.h"
#include "support/config_tables.h"
#include "support/frames.h"
#include "support/game_folders.h"
#include "support/log_capture.h"

namespace {

using namespace OrvixStatic;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::ThrowsMessage;

// Ties a name to the factory function of Row and to its columns. The row class reads columns by
// position, so their order must be the one it expects, while the names are those looked for in the
// JSON. The header's file name is not what finds the file: it is "unused" here, yet "Texts" loads
// from Texts.json.
template <class Row>
void Register(const std::string& name, std::vector<std::string> columns) {
    ConfigManager::RegisterTable(name, Make<TableHeaderItem>("unused", &TableFactory::Create<Row>, std::move(columns)));
}

// Gives the keys in the order in which GetAll yields them, which the tests expect to be that of
// the file.
template <class Row>
std::vector<typename Row::Key> Keys() {
    std::vector<typename Row::Key> keys;
    for (const auto& [key, row] : ConfigFinder<Row>::GetAll()) {
        keys.push_back(key);
    }
    return keys;
}

/// Three registered tables, whose files the resource loader finds.
class TableLoading : public testing::Test {
protected:
    // Health is registered between two good tables but gets no file here. Each test that needs it
    // publishes its own, and can see what happens before and after it.
    TableLoading() {
        Register<ResENTextItem>("Texts", {"id", "str"});
        Register<MonsterHealthCoefResItem>("Health", {"stage", "coef", "note"});
        Register<ResGlobalCfgItem>("Globals", {"kname", "value"});
        // The second row has its cells the other way round, since cells are matched by name. The
        // ids run downwards to show that rows are not sorted.
        Publish("Texts", R"([{"id": 9, "str": "nine"}, {"str": "two", "id": 2}])");
        Publish("Globals", R"([{"kname": "Z", "value": 1}, {"kname": "A", "value": 2}])");
    }

    // Writes over an earlier file of the same table, which lets a test go through several
    // versions.
    void Publish(const std::string& table, std::string_view json) {
        folders.package.Write("builtin/@staticjson/" + table + ".json", json);
    }

    // The callback holds this, so the routine must not run on after the fixture is gone. Start
    // already does the first step, before any frame is run.
    Routine StartLoading() {
        const Routine loading =
            ConfigManager::Instance().LoadAllConfig([this](float step) { progress.push_back(step); });
        loading.Start();
        return loading;
    }

    GameFolders folders;
    LogCapture log;
    std::vector<float> progress;
};

TEST_F(TableLoading, LoadsOneTableAFrameInRegistrationOrder) {
    Publish("Health", "[]");
    const Routine loading = StartLoading();
    // The first table is there after Start alone, and the second is not yet.
    EXPECT_THAT(Keys<ResENTextItem>(), ElementsAre(9, 2));
    EXPECT_FALSE(ConfigManager::Instance().Get<MonsterHealthCoefResItem>());

    RunFrames(1, 0.25f);
    EXPECT_TRUE(ConfigManager::Instance().Get<MonsterHealthCoefResItem>());
    // A lookup in a table that has not loaded gives null and does not throw.
    EXPECT_FALSE(ConfigFinder<ResGlobalCfgItem>::Find("A"));

    RunFrames(1, 0.25f);
    EXPECT_THAT(Keys<ResGlobalCfgItem>(), ElementsAre("Z", "A"));
    // The third table is in, but the routine needs one more frame to finish.
    EXPECT_FALSE(loading.IsDone());

    RunFrames();
    EXPECT_TRUE(loading.IsDone());
    EXPECT_THAT(progress, ElementsAre(1, 1, 1));
    // The cost is the time since the load began, not that of one table: with frames of 0.25 the
    // lines show 0, 0.25 and 0.5. The "<" marks the end of the number, so "0<" cannot match
    // "0.25<".
    EXPECT_THAT(log.Lines(), ElementsAre(HasSubstr("Texts cost 0<"), HasSubstr("Health cost 0.25<"),
                                         HasSubstr("Globals cost 0.5<")));

    EXPECT_EQ(ConfigFinder<ResENTextItem>::Find(2)->str, "two");
    const auto global = ConfigFinder<ResGlobalCfgItem>::Find("A");
    // This table is keyed by kname and its file has no id column, so id stays 0.
    EXPECT_EQ(std::tuple(global->id, global->kname, global->value), std::tuple(0u, "A", 2));
}

TEST_F(TableLoading, AnEmptyRegistryEndsAtOnce) {
    // Removes what the fixture registered. With nothing to load, the routine ends within Start and
    // reports no progress.
    ConfigManager::TableHeader.clear();
    EXPECT_TRUE(StartLoading().IsDone());
    EXPECT_TRUE(progress.empty());
}

TEST_F(TableLoading, ABadTableStopsTheLoadAndIsNamed) {
    const std::string good = R"({"stage": 1, "coef": 1, "note": ""})";
    const std::vector<std::string> columns = {"stage", "coef", "note"};
    struct Case {
        std::optional<std::string> json;  ///< None for a missing file.
        std::vector<std::string> columns;
        std::string message;
    };
    // Rows are counted from 1 in the messages, so the 7 after one good row is row 2. The case with
    // 100,000 nested brackets must end in an ordinary error about its cell, however deep the value
    // is.
    const Case cases[] = {
        {"[{", columns, "parse error"},
        {good, columns, "not an array"},
        {"[" + good + ", 7]", columns, "row 2: the row is not an object"},
        {R"([{"stage": 1, "coef": 1}])", columns, R"(row 1: column "note": the cell is missing)"},
        {R"([{"stage": 1, "coef": null, "note": ""}])", columns, R"(row 1: column "coef": the cell is null)"},
        {"[" + good + "]", {"stage"}, "row 1: the row class reads column 2, but only 1 are registered"},
        {R"([{"stage": 1, "coef": "x", "note": ""}])", columns, R"(row 1: column "coef": "x" is not)"},
        {"[" + good + "," + good + "]", columns, R"(row 2: column "stage": the key 1 is taken)"},
        {R"([{"coef":)" + std::string(100'000, '[') + std::string(100'000, ']') + R"(, "stage": 1, "note": ""}])",
         columns, R"(column "coef": the cell is an array)"},
        // Last, since the loader goes on missing a file that it once found missing.
        {std::nullopt, columns, "resources/@staticjson/Health.json is missing"},
    };
    for (const auto& [json, registered, message] : cases) {
        SCOPED_TRACE(message);
        if (json) {
            Publish("Health", *json);
        } else {
            std::filesystem::remove(folders.package / "builtin/@staticjson/Health.json");
        }
        // Set for every case, because the one with {"stage"} alone would otherwise leave the later
        // cases with too few columns.
        ConfigManager::TableHeader.at("Health")->m_strList = registered;
        ResourceMgr::Instance().AutoUpdateClear();  // Unloads the last case's file.
        // Runs before the log is cleared, so anything logged in this frame is not counted for the
        // case.
        RunFrames();
        log.Clear();
        progress.clear();
        const Routine loading = StartLoading();
        // More frames than three tables need: a load that did not stop at Health would have
        // reached Globals by now.
        RunFrames(4);

        EXPECT_TRUE(loading.HasFailed());
        // The table's name and the cause must stand in the same log line.
        const auto naming = AllOf(HasSubstr(R"(table "Health")"), HasSubstr(message));
        if (json) {
            EXPECT_THAT(log.Failures(), ElementsAre(naming));
        } else {
            EXPECT_THAT(log.Failures(), Contains(naming));  // After the resource loader's own line.
        }
        // The one step and the one cost line belong to Texts, which loads before Health fails. Its
        // rows stay usable, and Globals after it is not loaded.
        EXPECT_EQ(progress.size(), 1u);
        EXPECT_EQ(log.Count(" cost "), 1);
        EXPECT_THAT(Keys<ResENTextItem>(), ElementsAre(9, 2));
        EXPECT_FALSE(ConfigManager::Instance().Get<MonsterHealthCoefResItem>());
        EXPECT_FALSE(ConfigManager::Instance().Get<ResGlobalCfgItem>());
    }
}

TEST(Tables, BadRegistrationsAreErrors) {
    // Returns a callable instead of loading at once, since ThrowsMessage has to make the call
    // itself to catch the exception.
    const auto loading = [](const char* name) {
        return [=] { ConfigManager::Instance().InitConfigFromText(name, R"([{"id": 1, "a": 1}])"); };
    };
    // Two columns, where the row class reads more.
    Register<RarityResItem>("Short", {"id", "a"});
    // There is no factory function, so there is nothing to build the table with.
    ConfigManager::RegisterTable("Barren", Make<TableHeaderItem>("", nullptr, std::vector<std::string>{"id"}));

    EXPECT_THAT(loading("Short"), ThrowsMessage<std::exception>(HasSubstr("only 2 are registered")));
    EXPECT_THAT(loading("Barren"), ThrowsMessage<std::exception>(HasSubstr("made no table")));
    EXPECT_THAT([] { ConfigManager::Instance().InitConfig("Other"); },
                ThrowsMessage<std::exception>(HasSubstr("not registered")));
    // A name can be registered once, even if the second row class is another one.
    EXPECT_ANY_THROW(Register<ResNameItem>("Short", {}));
    // ConfigManager is a type, but not a row class that the factory knows.
    EXPECT_ANY_THROW(TableFactory::CreateOfType(TypeId::Of<ConfigManager>()));
}

/// The row that these cells give, or null when they are rejected.
template <class Row>
Ref<Row> Parse(const std::string& id, const std::string& cell) {
    // A name cannot be registered twice, so "T" has to be removed before each call. Registering
    // stays outside the try, so an error there is not mistaken for a rejected cell.
    ConfigManager::TableHeader.clear();
    Register<Row>("T", {"id", "cell", "zero"});
    try {
        // Both arguments are pasted in as raw JSON, so the caller decides whether a cell is a
        // number, a string or a boolean. The "zero" column is there for row classes that read a
        // third one.
        ConfigManager::Instance().InitConfigFromText("T",
                                                     R"([{"zero": 0, "id": )" + id + R"(, "cell": )" + cell + "}]");
    } catch (const std::runtime_error&) {
        return nullptr;
    }
    return ConfigFinder<Row>::GetAll().begin()->second;
}

TEST(Tables, CellsConvertThroughTheirText) {
    using Integer = MonsterHealthCoefResItem;
    using Real = RelictorEnchantQualityDataItem;
    // A number counts as whole by its value and not by its spelling, and a string may have spaces
    // and a plus sign around its digits.
    for (const char* cell : {"1200", "1200.0", "1.2e3", R"(" +1200 ")"}) {
        EXPECT_EQ(Parse<Integer>("1", cell)->coef, 1200) << cell;
    }
    // An empty string, a fraction, one more than the largest int (2147483647), a boolean and a
    // number followed by a letter are all rejected.
    for (const char* cell : {R"("")", "1.5", "2147483648", "true", R"("12a")"}) {
        EXPECT_FALSE(Parse<Integer>("1", cell)) << cell;
    }
    // The key is an unsigned 32-bit number and the cell a signed one. Both are at their limits
    // here, and the next two lines go one step beyond the key's range at either end.
    EXPECT_EQ(Parse<Integer>("4294967295", "-2147483648")->key, 4294967295u);
    EXPECT_FALSE(Parse<Integer>("-1", "0"));
    EXPECT_FALSE(Parse<Integer>("4294967296", "0"));

    EXPECT_EQ(Parse<Real>("1", R"("1E+15")")->set_damage, 1e15f);
    EXPECT_EQ(Parse<Real>("1", "-0.1")->set_damage, -0.1f);
    EXPECT_FALSE(Parse<Real>("1", R"("1,5")"));

    // A string keeps its spaces, while other cells are turned into text from their value: 2.50
    // loses its last zero, 1e15 is written out and true gets a capital. The largest unsigned
    // 64-bit number keeps its digits, which it would not as a double.
    const std::pair<const char*, const char*> texts[] = {
        {R"(" a ")", " a "},          {"true", "True"},
        {"false", "False"},           {"2.50", "2.5"},
        {"1e15", "1000000000000000"}, {"18446744073709551615", "18446744073709551615"}};
    for (const auto& [cell, text] : texts) {
        EXPECT_EQ(Parse<ResTextItem>("1", cell)->str, text);
    }
}

TEST(Tables, EarlyLookupsAndLateRegistrationsAreSafe) {
    EXPECT_FALSE(ConfigFinder<ResTextItem>::Find(1));
    EXPECT_FALSE(ConfigFinder<ResErrCodeItem>::Find("name"));
    EXPECT_TRUE(ConfigFinder<ResNameItem>::GetAll().empty());

    // Set takes a single object as a table of one row, and cells may be left out. The checks below
    // show that a later Set does not remove the earlier tables.
    ConfigTables tables;
    tables.Set<ItemDataItem>(R"({"id": 1})");
    tables.Set<ResNameItem>(R"({"id": 2})");
    tables.Set<RarityResItem>(R"({"id": 3})");
    EXPECT_THAT(Keys<ItemDataItem>(), ElementsAre(1));
    EXPECT_THAT(Keys<ResNameItem>(), ElementsAre(2));
    EXPECT_THAT(Keys<RarityResItem>(), ElementsAre(3));
}

TEST(Tables, FindsByNameAndByRunTimeType) {
    ConfigTables tables;
    // Two rows share a word, and the one with the higher id comes first, so a search by word shows
    // that file order decides: it finds 5 and not 3.
    tables.Set<ResTabooWordItem>(R"([{"id": 5, "word": "x"}, {"id": 3, "word": "x"}])");
    tables.Set<ResTextItem>(R"({"id": 1, "str": "x"})");
    const ConfigManager& manager = ConfigManager::Instance();

    EXPECT_EQ(ConfigFinder<ResTabooWordItem>::Find("x")->id, 5u);
    // This class cannot be searched by name, so not even the text "x" of its row is found.
    EXPECT_FALSE(ConfigFinder<ResTextItem>::Find("x"));
    EXPECT_FALSE(ConfigFinder<ResTextItem>::Find(""));

    // Find gives the stored row and not a copy, so the owner set here is seen by the lookups
    // below. With the owner given, the search passes over row 5 and finds row 3.
    ConfigFinder<ResTabooWordItem>::Find(3)->objectName = "owner";
    EXPECT_EQ(manager.Get<ResTabooWordItem>()->Find("owner", "x")->id, 3u);
    EXPECT_EQ(manager.FindOfType(TypeId::Of<ResTabooWordItem>(), 3)->objectName, "owner");
    EXPECT_FALSE(manager.FindOfType(TypeId::Of<ResTabooWordItem>(), 4));
}

TEST(Tables, CombinedLookupJoinsRowsOfOneId) {
    ConfigTables tables;
    tables.Set<ResENTextItem>(R"([{"id": 1, "str": "one"}, {"id": 2}])");
    tables.Set<ResCNSTextItem>(R"({"id": 1, "str": "一"})");
    // Four tables are joined, but the third is not set. Its part is null, and the others are still
    // joined.
    tables.Set<ResNameItem>(R"({"id": 1})");
    using Finder = CombineConfigFinder<ResENTextItem, ResCNSTextItem, ResCNTTextItem, ResNameItem>;

    const auto joined = Finder::Find(1);
    EXPECT_EQ(joined->cfg1->str + joined->cfg2->str, "one一");
    EXPECT_FALSE(joined->cfg3);
    EXPECT_TRUE(joined->cfg4);
    // The further arguments name the id field of the later tables, and "key" and "id" are both
    // accepted. Row 2 is in the first table but not in the second, so cfg2 is null.
    EXPECT_FALSE(Finder::Find(2, "key", "id", "key")->cfg2);
    EXPECT_FALSE(Finder::Find(3));
    // "str" is a field of the row but does not hold its id, so it is an error and not an empty
    // result.
    EXPECT_ANY_THROW(Finder::Find(1, "str", "id", "id"));
}

}  // namespace
