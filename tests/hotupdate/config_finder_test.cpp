/*
 * Checks that a Lua module can look up configuration rows by passing the row class as a value,
 * where C++ would use a template argument. The expected values are read through the C++
 * ConfigFinder first, written into the head of the script as Lua locals, and compared there with
 * what the module's own lookups return. The script also covers misses, which give nil, and wrong
 * classes, which raise errors.
 */
#include <string>

#include <fmt/format.h>

#include "config/rows/global_rows.h"
#include "config/rows/text_rows.h"
#include "config/tables/config_finder.h"
#include "hotupdate/module_test_support.h"

namespace {

using OrvixStatic::ConfigFinder;

// Needs a table with at least one row, so the sample must be loaded before the call. The result
// refers to the game's own row and is no copy.
template <class Row>
const Row& FirstRow() {
    return *ConfigFinder<Row>::GetAll().begin()->second;
}

/// The module names the row class as the first argument; the expected rows are the game's own lookups.
TEST(ModuleConfigFinder, FindsTheRowsOfTheClassThatTheModuleGives) {
    BattleFixture battle;
    battle.tables.LoadSample();
    battle.tables.FillLookupMaps();
    const ResNameItem& named = FirstRow<ResNameItem>();
    const ResTabooWordItem& word = FirstRow<ResTabooWordItem>();
    const ResGlobalCfgItem& global = FirstRow<ResGlobalCfgItem>();
    // Only the first line goes through fmt::format; the script below is appended afterwards,
    // because its Lua braces would be read as placeholders. The texts are put between single
    // quotes without escaping, so a sample row with a quote or a backslash in it would break the
    // script.
    const std::string body =
        fmt::format("local id, firstName, count, word, globalKey, globalValue = {}, '{}', {}, '{}', '{}', {}\n",
                    named.id, named.firstName, ConfigFinder<ResNameItem>::GetAll().size(), word.name, global.kname,
                    global.value) +
        R"(
        local Finder = OrvixStatic.ConfigFinder
        local row = Finder.Find(ResNameItem, id)
        assert(row and row.firstName == firstName, "a hit by key")
        assert(Finder.Find(ResNameItem, 999999) == nil, "a miss by key gives nil")
        local taboo = Finder.Find(ResTabooWordItem, word)
        assert(taboo and taboo.name == word, "a find by name")
        assert(Finder.Find(ResTabooWordItem, "no such word") == nil, "a miss by name gives nil")
        local setting = Finder.Find(ResGlobalCfgItem, globalKey)
        assert(setting and setting.value == globalValue, "a table keyed by text is found by its key")
        local all = Finder.GetAll(ResNameItem)
        assert(#all == count and all[1].firstName == firstName, "GetAll: " .. #all .. " rows, in file order")
        assert(OrvixStatic.ConfigManager.Instance():Find(ResNameItem, id) == row, "the manager's lookup still serves")

        for _, case in ipairs({
            {'"Vector3" is not a row class', function() return Finder.Find(Vector3, id) end},
            {'"Vector3" is not a row class', function() return Finder.GetAll(Vector3) end},
            {"no row class given", function() return Finder.Find(nil, word) end},
            {"expected TypeId, got a string", function() return Finder.GetAll("ResNameItem") end},
        }) do
            local ok, message = pcall(case[2])
            assert(not ok and message:find(case[1], 1, true), ("expected '%s', got: %s"):format(case[1], message))
        end
    )";
    // The contract gets a pointer into body, so body must stay alive and unchanged until this call
    // returns.
    RunContract(battle, {"ConfigFinder", body.c_str()});
}

}  // namespace
