/*
 * Runs a Lua module against a logged-in battle in two stages. Run registers listener objects with
 * three managers, checks at once the callbacks that its own calls trigger, and compares nested
 * types reached through a class and through its interface. After checks the spawn callback, which
 * needs game time to pass first. The listeners are locals at the top of the Lua text, so both
 * stages see the same objects. A failed Lua assert travels back to C++ as a ScriptError.
 */
#include <gtest/gtest.h>

#include "platform/script/script_error.h"
#include "support/battle_fixture.h"
#include "support/test_module.h"

namespace {

/// What a class inherits from its bases as the module sees it on a real login: the members of a base that is an
/// instance of a template with several arguments, and the types nested in an interface that the class implements.
const char* const INHERITED = R"(
local Logic = OrvixLogic

local CoinListener = class("Test.CoinListener", Logic.IResourceCallback)
function CoinListener:OnCoinChanged(coin, delta, kind) self.kind = kind end
local LevelListener = class("Test.LevelListener", Logic.IPhaseCallback)
function LevelListener:OnLevelChanged(old, new) self.level = new end
local SpawnListener = class("Test.SpawnListener", Logic.IMonsterManagerCallback)
function SpawnListener:OnBeginSpawnMonster(sequence) self.spawned = true end

local coins, levels, spawns

function App:Run(role)
    local game = Logic.GameManager.Instance()
    local economy, phases = game:Get(Logic.ResourceManager), game:Get(Logic.PhaseManager)
    coins, levels, spawns = CoinListener(), LevelListener(), SpawnListener()
    economy:Regist(Logic.IResourceCallback, coins)
    phases:Regist(Logic.IPhaseCallback, levels)
    game:Get(Logic.MonsterManager):Regist(Logic.IMonsterManagerCallback, spawns)

    economy:AddCoin(Value(1, 3), Logic.GetCoinType.SignIn)
    assert(coins.kind == Logic.GetCoinType.SignIn, "the economy's list has the listener")
    economy:Deregist(Logic.IResourceCallback, coins)
    coins.kind = nil
    economy:AddCoin(Value(1, 3), Logic.GetCoinType.SignIn)
    assert(coins.kind == nil, "and no longer has it")
    phases:SetCurrentLevelAndStartSpawn(2, 0)
    assert(levels.level == 2, "the phases' list has the listener")

    for _, case in ipairs{{Logic.RelictorManager, Logic.IRelictorManager, "ETryDrawRelictorResult"},
                          {Logic.InventoryManager, Logic.IInventoryManager, "ETryMergeItemResult"}} do
        local derived, base, name = table.unpack(case)
        assert(derived[name] ~= nil and derived[name] == base[name], name .. " is the interface's own type")
        assert(derived[name].Success == 0)
    end
    local ok, message = pcall(function() return Logic.RelictorManager.ENoSuchType end)
    assert(not ok and message:find("OrvixLogic.RelictorManager has no member 'ENoSuchType'", 1, true), message)
end

function App:After(role)
    assert(spawns.spawned, "the monsters' list has the listener")
end
)";

// The coin listener is tried in both states: registered, it gets the kind of the coin;
// deregistered and reset to nil, it has to stay nil after a second AddCoin.
TEST(ModuleBindings, ReachTheMembersAndNestedTypesOfBases) {
    BattleFixture battle;
    // The sample rows go in before the lookup maps are built from them, and both before the login.
    battle.tables.LoadSample();
    battle.tables.FillLookupMaps();
    StartModule(INHERITED);
    battle.Login();
    try {
        CallModule("Run", {battle.role});
        // Two seconds in steps of a thirtieth, about sixty frames, let the spawn that Run started
        // begin; without them spawns.spawned would still be unset in After.
        battle.Seconds(2, 1.0f / 30);
        CallModule("After", {battle.role});
    } catch (const ScriptError& error) {
        // The text holds the message of the Lua assert that failed, so the report tells which
        // listener or type was missing.
        ADD_FAILURE() << error.what();
    }
}

}  // namespace
