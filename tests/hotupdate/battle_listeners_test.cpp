#include <gtest/gtest.h>

#include "support/battle_fixture.h"
#include "support/test_module.h"

namespace {

// A module class may listen to the battle's managers through the game's listener interfaces: one registry takes its
// own interface, the stage flow's lists take the interface named with the listener.
TEST(ModuleBattleListeners, AModuleClassHearsTheBattlesManagers) {
    BattleFixture battle;
    battle.tables.LoadSample();
    StartModule(R"(
        local Towers = class("Test.Towers", OrvixLogic.ITowerManagerCallback)
        function Towers:OnFinishInitTower() self.finished = (self.finished or 0) + 1 end
        local Stage = class("Test.Stage", OrvixLogic.IPhaseCallback)
        function Stage:OnLevelChanged(oldLevel, newLevel) self.changed = ("%d>%d"):format(oldLevel, newLevel) end
        function App:Drive(role)
            local game = OrvixLogic.GameManager.Instance()
            local towers, stage = Towers(), Stage()
            OrvixLogic.GameManager.OnAfterInitManager = function()
                game:Get(OrvixLogic.TowerManager):Regist(towers)
                local phase = game:Get(OrvixLogic.PhaseManager)
                OrvixLogic.PowerCallbackBase.RegistOfType(phase, OrvixLogic.IPhaseCallback, stage)
            end
            game:Login(role)
            game:LoginEnd()
            assert(towers.finished == 1, "the tower manager's layout is in place once")
            assert(stage.changed == "1>1", "the stage flow announces the level: " .. tostring(stage.changed))
            game:Logout()
        end)");
    CallModule("Drive", {battle.role});
}

}  // namespace
