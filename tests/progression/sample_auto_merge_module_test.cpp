/*
 * Checks that the running battle loop merges two equal bench towers by itself once a merge window
 * is open, and leaves them alone before that. A Lua script enters the game and passes on faked
 * server answers, while the C++ side places the towers, renders frames and reads the managers.
 * Enter has to come first, since the session it starts drives the loop.
 */
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "battle/game_manager.h"
#include "combat/monsters/monster_manager.h"
#include "combat/towers/tower_attacker.h"
#include "combat/towers/tower_behavior.h"
#include "combat/towers/tower_manager.h"
#include "framework/common_method_static.h"
#include "progression/auto_combine/auto_combine_manager.h"
#include "support/battle_fixture.h"
#include "support/log_capture.h"
#include "support/test_module.h"

namespace OrvixLogic {
namespace {

/// Enters the game through the sample's session, with one free merge start and no window, and answers for the
/// server. The session runs its battle loop in the rendered frames from then on.
constexpr char ENTRY[] = R"(
local App = require "app"
local Session = require "game.session"

local fire = require "test.fire"

function App:Enter()
    self.session = Session(function() end)
    self.session:Start()
    fire("ntfRoleInfo", {
        server_ms_time = 1700000000000, uid = 10001, join_season = false, season_max_stage = 0,
        in_world_boss = false, in_cycle_challenge = false, cur_map = 1, reborn_count = 0, max_stage = 0,
        cur_map_stage = 1, cur_map_stage_max = 0, ads_build_exp = 0, diamond = 0, prop_coin = 0, halidom = 0,
        weapon_essences = 0, weapon_chips = 0, enchant_stone = 0, enchant_essence = 0, talent = 0,
        auto_merge_count = 1, auto_merge_end_time = 0, level = 1, exp = 0, battle_hero_id = 0, battle_pet_id = 0,
        artifact_level = 0, research_level = 0,
    })
    fire("ntfEnterGameEnd")
end

function App:Answer(name, ...)
    fire(name, ...)
end
)";

class SampleAutoMergeModule : public testing::Test {
protected:
    // The battle member is built before this body runs, so the fixture already exists when the
    // module starts and the tables are filled.
    SampleAutoMergeModule() {
        StartSampleModule("test/entry.lua", ENTRY);
        battle.tables.LoadSample();
        battle.tables.FillLookupMaps();
    }

    static TowerManager& Towers() { return *GameManager::Instance().Get<TowerManager>(); }

    // Steps in sixtieths of a second, so Play(2) renders about 120 frames; zero or less renders
    // none.
    void Play(float seconds) {
        constexpr float FRAME = 1.0f / 60;
        for (float played = 0; played < seconds; played += FRAME)
            battle.Frame(FRAME);
    }

    BattleFixture battle;
};

TEST_F(SampleAutoMergeModule, TheSessionsBattleLoopMergesEqualBenchTowersWhileTheServerGrantsAWindow) {
    LogCapture log;
    CallModule("Enter");
    GameManager::Instance().Get<MonsterManager>()->ClearAndStopSpawn();
    for (const int slot : {0, 1}) {
        ASSERT_GE(Towers().SpawnAtFactory(1, slot, SpawnTowerType::LoadData), 0);
        // Equal levels make the pair mergeable: two towers of level 2 become one of level 3.
        Towers().FactoryLocation2TowerMap().at(slot)->m_attacker->SetLevel(2);
    }
    Play(2);
    EXPECT_EQ(Towers().FactoryTowerCount(), 2) << "no window, no merge";

    // The end is counted from the current time, so the window is still open when the next frames
    // run.
    const int end = CommonMethodStatic::NowTimeStamp() + 60;
    CallModule("Answer", {std::string("respAutoMerge"), 0, 0, end});
    ASSERT_TRUE(GameManager::Instance().Get<AutoCombineManager>()->OnAutoCombine());
    Play(2);
    // Must hold before front() is called below, which needs a tower on the bench.
    ASSERT_EQ(Towers().FactoryTowerCount(), 1) << "the loop hands the bench over every frame";
    EXPECT_EQ(Towers().GetFactoryTowers().front()->m_attacker->Level(), 3);
    EXPECT_TRUE(log.Failures().empty());
}

}  // namespace
}  // namespace OrvixLogic
