/*
 * Runs the sample's Lua session against a scripted server and compares three things: the C++
 * managers and role data, the requests the session hands out, and the texts its page buttons
 * return. Enter loads a fixed set of progress, after which Answer feeds in single server events.
 * Requests are recorded in App.calls whether or not App.online lets them out, and nothing answers
 * them unless a test does so itself. Enter must therefore precede every read of the role or the
 * managers.
 */
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "battle/game_manager.h"
#include "config/records/hero_data.h"
#include "config/role_data.h"
#include "progression/auto_combine/auto_combine_manager.h"
#include "progression/heroes/hero_manager.h"
#include "progression/relics/relictor_manager.h"
#include "progression/science/science_tree_manager.h"
#include "support/battle_fixture.h"
#include "support/log_capture.h"
#include "support/test_module.h"

namespace OrvixLogic {
namespace {

/// Stands in for the sample server in the module: it enters the game with the progression events in the values and
/// the order that the server sends them, and answers as it would. The session's calls are kept, and go out only while
/// `App.online` is set.
constexpr char SERVER[] = R"(
local App = require "app"
local Session = require "game.session"

local ROLE = {
    server_ms_time = 1700000000000, uid = 10001, join_season = false, season_max_stage = 0, in_world_boss = false,
    in_cycle_challenge = false, cur_map = 1, reborn_count = 0, max_stage = 0, cur_map_stage = 1,
    cur_map_stage_max = 0, ads_build_exp = 0, diamond = 200, prop_coin = 0, halidom = 500, weapon_essences = 0,
    weapon_chips = 0, enchant_stone = 2, enchant_essence = 3000, talent = 5, auto_merge_count = 3,
    auto_merge_end_time = 0, level = 3, exp = 0, battle_hero_id = 1, battle_pet_id = 0, artifact_level = 1,
    research_level = 1,
}

-- The first archer's two epic items unlock its holes 0 to 2; its stone in hole 1 is at the highest level.
local ITEMS = {
    {UID = 1, ResID = 1, Quality = 2, Level = 1, Tower = 1, PropList = {}},
    {UID = 2, ResID = 2, Quality = 2, Level = 1, Tower = 1, PropList = {}},
}
local STONES = {
    {uid = 1, stone_type = 5, quality = 1, level = 1, exp = 0, damage_type = 1, tower = 1, index = 0},
    {uid = 2, stone_type = 5, quality = 1, level = 5, exp = 0, damage_type = 1, tower = 1, index = 1},
    {uid = 4, stone_type = 2, quality = 2, level = 2, exp = 0, damage_type = 4, tower = 0, index = 0},
}

local fire = require "test.fire"
local Pages = require "ui.progression_pages"

App.calls = {}
App.online = false

function App:Enter()
    self.session = Session(function(name, ...)
        table.insert(App.calls, table.concat({name, ...}, " "))
        return App.online
    end)
    self.session:Start()
    fire("ntfRoleInfo", ROLE)
    fire("ntfAllItemLoad", ITEMS)
    fire("ntfRuneStoneInfo", STONES)
    fire("ntfScienceLoad", 5)
    fire("ntfScienceList", {{Id = 1, Level = 1}}, {})
    fire("ntfAllRelictorLoad", {{ID = 1, Level = 3, Star = 0, Status = 1}, {ID = 2, Level = 2, Star = 0, Status = 3}})
    fire("ntfArtifactEnchantInfo", {{artifact_id = 1, attr_list = {
        {enchant_id = 1, quality = 1, value = 250000}, {enchant_id = 2, quality = 0, value = 150000},
        {enchant_id = 3, quality = 0, value = 120000}, {enchant_id = 4, quality = 0, value = 100000},
        {enchant_id = 1, quality = 0, value = 180000}}}})
    fire("ntfEnterGameEnd")
end

function App:Answer(name, ...)
    fire(name, ...)
end

function App:StartAutoMerge()
    self.session.role:StartAutoMerge()
end

function App:ChangeHero(hero)
    self.session.role:ChangeHero(hero)
end

-- Taps the button `label` of the progression page's first row whose text begins with `row`, and checks what it shows
-- and which calls the session was handed.
function App:Tap(page, row, label, online, shows, calls)
    App.online, App.calls = online, {}
    for _, entry in ipairs(Pages[page]({role = self.session.role})) do
        if entry.text:sub(1, #row) == row then
            for _, action in ipairs(entry.actions or {}) do
                if action[1] == label then
                    local shown, handed = action[2](), table.concat(App.calls, "; ")
                    assert(shown == shows and handed == calls,
                           string.format("showed %s and handed \"%s\"", tostring(shown), handed))
                    return
                end
            end
        end
    end
    error("no row " .. row .. " with a button " .. label)
end

function App:ExpectCalls(expected)
    local calls = table.concat(App.calls, "; ")
    assert(calls == expected, calls)
end
)";

class SampleProgressionModule : public testing::Test {
protected:
    SampleProgressionModule() {
        StartSampleModule("test/server.lua", SERVER);
        battle.tables.LoadSample();
        battle.tables.FillLookupMaps();
    }

    static GameManager& Game() { return GameManager::Instance(); }
    // Dereferences the role without a check, so it may be used only after Enter has created it;
    // the first test asserts this once before reading.
    static RoleData& Role() { return *Game().m_role; }
    static HeroManager& Heroes() { return *Game().Get<HeroManager>(); }

    // Finds the hero by its battle flag in the hero manager, not by the role's battle_hero_id, so
    // a test can compare the two records. Returns 0 when no hero is flagged.
    static int BattleHero() {
        for (const Ref<UHeroRelativeData>& hero : Heroes().HeroList()) {
            if (hero->IsBattle()) return static_cast<int>(hero->Hero()->ID);
        }
        return 0;
    }

    BattleFixture battle;
};

// App.online stays false here, so requests are recorded but reported as not sent; the answers are
// fed in by hand regardless.
TEST_F(SampleProgressionModule, TheModuleEntersWithTheServersProgressAndTheRoleFollowsItsAnswers) {
    LogCapture log;
    CallModule("Enter");
    ASSERT_TRUE(Game().m_role);
    EXPECT_EQ(Game().Get<ScienceTreeManager>()->ValidSciencePoint(), 5);
    // Enter sends two relics, with Status 1 and 3, and just one of them ends up in this list.
    EXPECT_EQ(Game().Get<RelictorManager>()->RelictorList().size(), 1u);
    // Five enchants arrive for the artifact, but a single one counts as unlocked at this point.
    EXPECT_EQ(Game().Get<RelictorManager>()->UnlockedEnchantCount(), 1);
    EXPECT_EQ(BattleHero(), 1);
    EXPECT_EQ(Game().Get<AutoCombineManager>()->FreeCount(), 3);

    // The loaded points replace the role's talent instead of adding to it: 5 from Enter becomes 3.
    CallModule("Answer", {std::string("ntfScienceLoad"), 3});
    CallModule("Answer", {std::string("respBreakThroughArtifact"), 0, 2});
    CallModule("Answer", {std::string("respUplevelArtifactResearch"), 2});
    EXPECT_EQ(Role().talent(), 3);
    EXPECT_EQ(Role().artifact_level(), 2);
    EXPECT_EQ(Role().research_level(), 2);

    CallModule("StartAutoMerge");
    // The role's clock is in milliseconds and the window's end in seconds. Dividing before the
    // cast keeps the value within an int: 1700000000000 gives 1700000000, plus 300 is 1700000300.
    const int end = static_cast<int>(Role().server_ms_time() / 1000) + 300;
    CallModule("Answer", {std::string("onAutoMergeCountChanged"), 3, 2});
    // The leading 0 means success, followed by the merges left and the window's end, both of which
    // must reach the role.
    CallModule("Answer", {std::string("respAutoMerge"), 0, 2, end});
    EXPECT_EQ(Role().auto_merge_count(), 2);
    EXPECT_EQ(Role().auto_merge_end_time(), end);
    EXPECT_TRUE(Game().Get<AutoCombineManager>()->OnAutoCombine());

    CallModule("ChangeHero", {2});
    // A first value other than 0 is a refusal. Hero 1 has to remain both in the manager's flag and
    // in the role's id, so that the two never disagree.
    CallModule("Answer", {std::string("respChangeHero"), 1, 2});
    EXPECT_EQ(BattleHero(), 1) << "a refusal changes nothing";
    EXPECT_EQ(Role().battle_hero_id(), 1);
    CallModule("Answer", {std::string("respChangeHero"), 0, 2});
    EXPECT_EQ(BattleHero(), 2) << "the session hands the answer to the hero manager";
    EXPECT_EQ(Role().battle_hero_id(), 2);
    // App.calls has not been cleared since the script was loaded, so this exact match also proves
    // that entering the game and handling the answers handed out no requests of their own.
    CallModule("ExpectCalls", {std::string("reqAutoMerge; reqChangeHero 2")});
    EXPECT_FALSE(log.Has("is dropped"));
}

// Each row of the table is one tap, checked for both the returned text and the exact request. No
// tap is answered, so the progress from Enter stays as it was and the same button can be tried
// offline first and online later.
TEST_F(SampleProgressionModule, PanelButtonSaysSentOnlyForARequestThatWentOutAndElseWhyNot) {
    LogCapture log;
    CallModule("Enter");
    // Tap compares row with the start of each entry's text, so the trailing space matters: "科技 "
    // skips the "科技点" row, which a bare "科技" would match too. In calls, the request name and its
    // arguments are joined by spaces, and an empty string means that nothing was handed over.
    // Stone 2 is such a case: at level 5 it is refused before any request, even online. Stone 4
    // goes to hole 2 of tower 1 because stones 1 and 2 fill holes 0 and 1, and removing stone 1
    // sends stone id 0 for its hole.
    const struct {
        const char* page;
        const char* row;
        const char* label;
        bool online;
        const char* shows;
        const char* calls;
    } taps[] = {
        {"Science", "科技点", "重置", false, "未连接服务器", "reqResetScience"},
        {"Science", "科技 ", "加点", false, "未连接服务器", "reqUpLevelScience 1"},
        {"RuneStones", "符石 #1", "升级", false, "未连接服务器", "reqUpgradeRuneStone 1"},
        {"RuneStones", "符石 #1", "卸下", false, "未连接服务器", "reqReplaceRuneStone 0 1 0"},
        {"RuneStones", "符石 #4", "镶嵌", false, "未连接服务器", "reqReplaceRuneStone 4 1 2"},
        {"RuneStones", "符石 #2", "升级", true, "已满级", ""},
        {"Relics", "遗物 ", "升级", false, "未连接服务器", "reqUpLevelArtifact 1 1"},
        {"Relics", "遗物 ", "升级", true, "成功", "reqUpLevelArtifact 1 1"},
        {"Science", "科技点", "重置", true, "已发送", "reqResetScience"},
        {"Science", "科技 ", "加点", true, "已发送", "reqUpLevelScience 1"},
        {"RuneStones", "符石 #1", "升级", true, "已发送", "reqUpgradeRuneStone 1"},
        {"RuneStones", "符石 #4", "镶嵌", true, "已发送，镶嵌到塔1 孔2", "reqReplaceRuneStone 4 1 2"},
    };
    for (const auto& tap : taps) {
        // Rows share labels and appear both offline and online, so the trace names all three parts
        // to tell which tap failed.
        SCOPED_TRACE(std::string(tap.row) + " " + tap.label + (tap.online ? " online" : " offline"));
        // Tap raises a Lua error on a mismatch or a missing button. Expecting no throw, instead of
        // asserting it, lets the remaining taps run after one has failed.
        EXPECT_NO_THROW(CallModule("Tap", {std::string(tap.page), std::string(tap.row), std::string(tap.label),
                                           tap.online, std::string(tap.shows), std::string(tap.calls)}));
    }
    EXPECT_TRUE(log.Failures().empty());
}

}  // namespace
}  // namespace OrvixLogic
