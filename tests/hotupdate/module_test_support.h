#pragma once

#include <ostream>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "platform/script/script_error.h"
#include "playground/playground.h"
#include "support/battle_fixture.h"
#include "support/test_module.h"

/// Short names for the playground, and `fails(text, function)`, which asserts an error that contains the text.
inline const std::string PLAYGROUND =
    "local World, Unit = Play.World, Play.Unit "
    "local function fails(text, run) local ok, message = pcall(run) "
    "if ok or not message:find(text, 1, true) then error(('expected \"%s\", got: %s'):format(text, message), 2) end "
    "end "
    "local function collect() for _ = 1, 4 do collectgarbage() World.Twice(0) end end ";

inline void RunInPlayground(const std::string& body, const std::string& declarations = "") {
    RunInModule(body, PLAYGROUND + declarations);
}

/// What the module calls, reads, writes and fills in the game, each tried from Lua on a real login with the sample's
/// tables. A case's body runs with `game`, `role`, `get(Type)` for a manager, `deliver(name, ...)` for a server
/// event and `requests`, which the role's request delegates that a case fills append to.
struct Contract {
    const char* name;
    const char* body;
    const char* declarations = "";  ///< Before the body, at the top of the file, where classes are declared.
    const char* after = "";         ///< After some seconds of battle that follow the body.
    float seconds = 8;              ///< Of battle before `after`: long enough for a map switch and the first shots.
};

inline void PrintTo(const Contract& contract, std::ostream* out) {
    *out << contract.name;
}

inline const std::string CONTRACT_HELPERS = R"(
local game = OrvixLogic.GameManager.Instance()
local function get(Type) local manager = game:Get(Type) assert(manager, "no manager " .. tostring(Type)) return manager end
local function deliver(name, ...) Drovik.Event.fireOut(name, {...}) Drovik.Event.processOutEvents() end
local shared = {}  -- What a body leaves for its `after`.
local requests = {}
local function recording(name) return function(...) table.insert(requests, table.concat({name, ...}, " ")) end end
local function expectRequests(expected)
    local got = table.concat(requests, "; ")
    if got ~= expected then error(("requests: expected '%s', got '%s'"):format(expected, got), 2) end
    requests = {}
end
local function find(list, test) for _, value in ipairs(list) do if test(value) then return value end end end

-- An item record of the server's: its uid, item kind, the tower it is on (0 for the bag) and its level (1 if not given).
local function weapon(uid, kind, tower, level)
    local record = Drovik.BagWeapon()
    record.UID, record.ResID, record.Quality, record.Level, record.Tower = UInt64(uid), kind, UInt8(0), level or 1, tower
    return record
end
-- Builds a tower 4, whose range reaches the path, on the bench and puts it on the first open stage slot, so that the
-- waves come.
local function buildOnStage()
    local towers = get(OrvixLogic.TowerManager)
    deliver("ntfAllItemLoad", listof(Drovik.BagWeapon){weapon(101, 3, 4), weapon(102, 4, 4)})
    assert(towers:TrySpawnAtFactory(), "a tower is built")
    local tower = towers:GetFactoryTowers()[1]
    towers:TryMoveTowerToStage(tower, towers:GetNoneAndUnlockStageLocationList()[1])
    assert(#towers:GetStageTowers() == 1, "the tower is on the stage")
    return tower
end

)";

/// Starts the case's module, logs in on `battle`, whose tables and content are ready, and runs the case.
inline void RunContract(BattleFixture& battle, const Contract& contract) {
    StartModule(fmt::format("{}{}\nfunction App:Run(role)\n{}\nend\nfunction App:After(role)\n{}\nend",
                            CONTRACT_HELPERS, contract.declarations, contract.body, contract.after));
    battle.Login();
    try {
        CallModule("Run", {battle.role});
        if (*contract.after) {
            battle.Seconds(contract.seconds, 1.0f / 30);
            CallModule("After", {battle.role});
        }
    } catch (const ScriptError& error) {
        ADD_FAILURE() << error.what();
    }
}

/// Runs the case on a battle with the sample's tables and the built-in content.
inline void RunSampleContract(const Contract& contract) {
    BattleFixture battle;
    battle.tables.LoadSample();
    battle.tables.FillLookupMaps();
    RunContract(battle, contract);
}

/// A case's test name.
inline std::string ContractName(const testing::TestParamInfo<Contract>& info) {
    return info.param.name;
}
