#include <gtest/gtest.h>

#include "battle/game_manager.h"
#include "support/test_module.h"

namespace OrvixLogic {
namespace {

TEST(GameManagerModuleTest, ModuleDrivesALoginAndItsFrames) {
    RunInModule(R"(
        local game = OrvixLogic.GameManager.Instance()
        local role = RoleData()
        role.server_ms_time = function() return 1700000000000 end
        local listed
        OrvixLogic.GameManager.OnBeforeInitManager = function() listed = game:ManagerCount() end
        game:Login(role)
        game:LoginEnd()
        assert(listed == 1, "the hook sees the made managers")
        assert(is(game:Get(OrvixLogic.EntityManager), OrvixLogic.EntityManager))

        game:SetGameSpeed(0.5)
        assert(game:GameSpeed() == 1)
        game:StopGame()
        game:Update()
        assert(game:IsStopGame())
        game:ResumeGame()
        game:Logout()
        assert(game:Get(OrvixLogic.EntityManager) == nil)
    )");
    EXPECT_EQ(GameManager::Instance().ManagerCount(), 0);
}

}  // namespace
}  // namespace OrvixLogic
