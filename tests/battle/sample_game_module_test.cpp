#include <string>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "battle/game_manager.h"
#include "combat/towers/tower_manager.h"
#include "config/names/name_config.h"
#include "config/role_data.h"
#include "platform/frame/application.h"
#include "platform/script/module_compiler.h"
#include "platform/storage/preferences.h"
#include "progression/inventory/inventory_manager.h"
#include "support/battle_fixture.h"
#include "support/frames.h"
#include "support/log_capture.h"
#include "support/paths.h"
#include "support/test_module.h"

namespace OrvixLogic {
namespace {

using testing::ElementsAre;

/// Stands in for the game server in the module: it answers the session's calls with the server's plain values, as
/// the client would hand them on, and keeps the names of the calls.
constexpr char SERVER[] = R"(
local App = require "app"
local Session = require "game.session"
local ServerValues = require "game.server_values"
local Event = Drovik.Event

local ROLE = {
    server_ms_time = 1700000000000, uid = 10001, join_season = false, season_max_stage = 0, in_world_boss = false,
    in_cycle_challenge = false, cur_map = 1, reborn_count = 0, max_stage = 0, cur_map_stage = 1,
    cur_map_stage_max = 0, ads_build_exp = 0, diamond = 50, prop_coin = 0, halidom = 0, weapon_essences = 0,
    weapon_chips = 0, enchant_stone = 0, enchant_essence = 0, talent = 0, auto_merge_count = 0,
    auto_merge_end_time = 0, level = 1, exp = 0, battle_hero_id = 0, battle_pet_id = 0, artifact_level = 0,
    research_level = 0,
}

local function fire(name, ...)
    local typed = ServerValues.Convert(name, {...}, select("#", ...))
    if typed then Event.fireOut(name, typed) end
end

App.calls = {}

function App:StartSession()
    self.session = Session(function(name, ...)
        table.insert(App.calls, name)
        if name ~= "reqEnterGame" then return end
        fire("ntfRoleInfo", ROLE)
        fire("ntfAllItemLoad", {
            {UID = 1, ResID = 1, Quality = 0, Level = 1, Tower = 1, PropList = {}},
            {UID = 2, ResID = 2, Quality = 0, Level = 1, Tower = 1, PropList = {{Key = 1, Value = 100}}},
        })
        fire("ntfMapHistoryStage", {{Key = 1, Value = 0}})
        fire("ntfEnterGameEnd")
    end)
    self.session:Start()
end

function App:LogIn()
    fire("onLoginBaseapp", 10001)
    assert(table.concat(App.calls, " ") == "reqEnterGame", table.concat(App.calls, " "))
end

function App:Fire(name, value)
    fire(name, value)
end
)";

/// The sample module, with the stand-in server, on the battle fixture's map and the sample tables.
class SampleGameModule : public testing::Test {
protected:
    SampleGameModule() {
        ModuleSources sources = ReadModuleSources(SourcePath("sample/module"));
        sources["test/server.lua"] = SERVER;
        StartModule(sources);
        battle.tables.LoadSample();
        NameConfig::Instance().InitConfig();  // As the boot does once the tables have loaded: the lookup maps.
        GameManager::OnBeforeInitManager = [this] { order.push_back("Login"); };
        GameManager::OnLoginEnd.Add([this] {
            const auto items = GameManager::Instance().Get<InventoryManager>()->Uid2ItemMap().size();
            order.push_back(fmt::format("LoginEnd with {} items", items));
        });
        CallModule("StartSession");
    }

    BattleFixture battle;
    std::vector<std::string> order;
};

TEST_F(SampleGameModule, LogsInOnTheServersAnswersAndAutoplayPlacesATower) {
    Preferences::SetInt("AUTOPLAY", 1);
    CallModule("LogIn");
    ASSERT_THAT(order, ElementsAre("Login", "LoginEnd with 2 items"));
    GameManager& game = GameManager::Instance();
    EXPECT_EQ(game.m_role->uid(), 10001u);
    EXPECT_EQ(game.m_role->diamond(), 50u);
    const std::int64_t loggedInAt = game.m_role->server_ms_time();

    TowerManager& towers = *game.Get<TowerManager>();
    EXPECT_EQ(towers.StageTowerCount(), 0);
    RunSeconds(1);
    EXPECT_GE(game.m_role->server_ms_time() - loggedInAt, 1000) << "the server's clock runs with the frames";
    EXPECT_GE(towers.StageTowerCount(), 1) << "built on the bench and moved onto a stage slot";

    LogCapture log;
    Application::AnnounceQuit();
    EXPECT_TRUE(log.Has("Stage reached: "));
    EXPECT_EQ(game.ManagerCount(), 0) << "logged out at the quit";
}

TEST_F(SampleGameModule, WithoutAutoplayNothingIsBuiltAndABadServerValueIsDropped) {
    CallModule("LogIn");
    LogCapture log;
    CallModule("Fire", {std::string("ntfDiamondLoad"), std::string("many")});
    EXPECT_TRUE(log.Has("ntfDiamondLoad is dropped"));
    CallModule("Fire", {std::string("ntfDiamondLoad"), 70});
    EXPECT_EQ(GameManager::Instance().m_role->diamond(), 70u) << "the role follows the server's news";

    RunSeconds(2);
    EXPECT_EQ(GameManager::Instance().Get<TowerManager>()->FactoryTowerCount(), 0);
}

}  // namespace
}  // namespace OrvixLogic
