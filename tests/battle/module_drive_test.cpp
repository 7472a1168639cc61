/*
 * Runs Lua scripts against the game manager and the helpers, and lets the scripts' own asserts do
 * most of the checking. The first two tests load the sample tables, start a module with a Drive
 * function and hand it the fixture's role; the script then logs in, plays frames and logs out. The
 * last test logs in from C++ and calls static helpers by their class names.
 */
#include <gtest/gtest.h>

#include "battle/game_manager.h"
#include "framework/common_method_static.h"
#include "support/battle_fixture.h"
#include "support/test_module.h"

namespace OrvixLogic {
namespace {

TEST(GameManagerModuleTest, ModuleDrivesALoginAndItsFrames) {
    BattleFixture battle;  // The role's other getters, the tables and the map.
    battle.tables.LoadSample();
    StartModule(R"(
        function App:Drive(role)
            local game = OrvixLogic.GameManager.Instance()
            role.server_ms_time = function() return 1700000000000 end
            local listed
            OrvixLogic.GameManager.OnBeforeInitManager = function() listed = game:ManagerCount() end
            game:Login(role)
            game:LoginEnd()
            assert(listed > 0 and listed == game:ManagerCount(), "the hook sees the made managers")
            assert(is(game:Get(OrvixLogic.EntityManager), OrvixLogic.EntityManager))

            game:SetGameSpeed(0.5)
            assert(game:GameSpeed() == 1)
            game:StopGame()
            game:Update()
            assert(game:IsStopGame())
            game:ResumeGame()
            game:Update()
            game:Logout()
            assert(game:Get(OrvixLogic.EntityManager) == nil)
        end)");
    CallModule("Drive", {battle.role});
    EXPECT_EQ(GameManager::Instance().ManagerCount(), 0);
}

// The hook is early enough for an added manager to take part in the login: Awake comes first, then
// the phase call with the role's uid. Two updates between login and logout make exactly two
// frames.
TEST(GameManagerModuleTest, ModuleWritesAManagerThatIsRegisteredAndTicked) {
    BattleFixture battle;
    battle.tables.LoadSample();
    StartModule(R"(
        local Ticker = class("Test.Ticker", OrvixLogic.IDynamicManager)
        function Ticker:Awake(game) self.calls = {"Awake"} end
        function Ticker:Login_Sycn_Phase(role) table.insert(self.calls, "Sycn " .. tostring(role.uid())) end
        function Ticker:Update(deltaTime, gameSpeed)
            self.frames = (self.frames or 0) + 1
            self.lastSpeed = gameSpeed
        end
        function App:Drive(role)
            local game = OrvixLogic.GameManager.Instance()
            local ticker = Ticker()
            OrvixLogic.GameManager.OnBeforeInitManager = function() game:AddManager(ticker) end
            game:Login(role)
            game:LoginEnd()
            assert(game:Get(Ticker) == ticker, "registered under its own class")
            game:SetGameSpeed(2)
            game:Update()
            game:Update()
            game:Logout()
            assert(table.concat(ticker.calls, ", ") == "Awake, Sycn 10001", table.concat(ticker.calls, ", "))
            assert(ticker.frames == 2 and ticker.lastSpeed == 2)
        end)");
    CallModule("Drive", {battle.role});
}

// The helpers are declared over forward declarations and defined in several folders; the module still finds each
// under its one class.
TEST(GameExtensionsModuleTest, ModuleReachesTheSharedHelpersByTheirClassNames) {
    BattleFixture battle;
    // The 999 milliseconds are cut off and not rounded, so the script expects 1700000000 seconds.
    battle.state->serverMilliseconds = 1'700'000'000'999;
    battle.Login();
    RunInModule(R"(
        local statics = OrvixLogic.CommonMethodStatic
        assert(statics.NowTimeStamp() == 1700000000)
        assert(statics.s_closeCloudTime == 1500 and statics.s_openCloudTime_long == 3800)
        statics.s_closeCloudTime = 100
        local moved = OrvixLogic.EMoveTowerResult
        assert(GameExtensions.Contains(OrvixLogic.Vector2Int{x = 1, y = 5}, 5))
        assert(not GameExtensions.Contains(Vector2(1, 5), float(5.5)))
        assert(not GameExtensions.Contains(moved.Move, moved.F2S))
        assert(GameExtensions.GetCoef(EPetRarity.Count) == 1)
        assert(GameExtensions.IsInt(ETowerAdditiveStatus.DamageCount)))");
    // Written by the script and read here: the module sets the C++ field itself and not a copy.
    EXPECT_EQ(CommonMethodStatic::s_closeCloudTime, 100);
}

}  // namespace
}  // namespace OrvixLogic
