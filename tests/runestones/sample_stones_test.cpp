#include <gtest/gtest.h>

#include "runestones/rune_stone_manager.h"
#include "support/battle_fixture.h"
#include "support/log_capture.h"
#include "support/test_module.h"

namespace OrvixLogic {
namespace {

/// The sample module's converter of the stone events, fed with the plain values that the sample server sends.
constexpr char STONES[] = R"(
local App = require "app"
local ServerValues = require "game.server_values"

local STONES = {
    {uid = 1, stone_type = 5, quality = 1, level = 1, exp = 0, damage_type = 1, tower = 1, index = 0},
    {uid = 2, stone_type = 5, quality = 1, level = 2, exp = 0, damage_type = 1, tower = 1, index = 1},
    {uid = 4, stone_type = 2, quality = 2, level = 2, exp = 0, damage_type = 4, tower = 0, index = 0},
}

function App:FireStones()
    local typed = ServerValues.Convert("ntfRuneStoneInfo", {STONES}, 1)
    assert(typed, "the stones convert")
    Drovik.Event.fireOut("ntfRuneStoneInfo", typed)
    typed = ServerValues.Convert("respReplaceRuneStone", {0, 4, 1, 2}, 4)
    Drovik.Event.fireOut("respReplaceRuneStone", typed)
end
)";

/// The module starts first, as it does in the game: it registers the tables.
class SampleStonesTest : public testing::Test {
protected:
    SampleStonesTest() {
        StartSampleModule("test/stones.lua", STONES);
        battle.tables.LoadSample();
        battle.tables.FillLookupMaps();
    }

    static RuneStoneManager& Runes() { return *GameManager::Instance().Get<RuneStoneManager>(); }

    BattleFixture battle;
};

TEST_F(SampleStonesTest, TheModuleHandsTheServersStonesToTheManager) {
    battle.Login();
    LogCapture log;
    CallModule("FireStones");
    const RuneStoneManager::HoleList* holes = Runes().GetHoleList(1);
    ASSERT_NE(holes, nullptr);
    EXPECT_EQ((*holes)[0], 1U);
    EXPECT_EQ((*holes)[1], 2U);
    EXPECT_EQ((*holes)[2], 4U) << "socketed from the bag";
    EXPECT_TRUE(Runes().AllRuneStoneInBag().empty());
    // Sharp stones of levels 1 and 2, and an Epic stone of every type at level 2.
    EXPECT_DOUBLE_EQ(Runes().GetTowerRuneStoneDamageAdd(1),
                     double{1.1f} * double{1.2f} * (double{1.1f} * double{1.2f}));
    EXPECT_TRUE(log.Failures().empty());
}

}  // namespace
}  // namespace OrvixLogic
