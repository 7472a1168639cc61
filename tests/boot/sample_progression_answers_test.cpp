/*
 * Plays calls of the progression features (science nodes, relics, enchants, automatic merges, hero
 * choice) against a game server in the test's own process and compares its answers, in order, with
 * expected ones. The prices and limits come from small replacement tables merged over the
 * sample's, so the expected numbers can be worked out by hand. Progress lives in a players file in
 * a temporary folder: a test writes it, restarts the server on it, and enters again with a second
 * client to see what was kept. A last test reads the tables from a CDN tree and compares them with
 * the folder's.
 */
#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "config/rows/relic_rows.h"
#include "platform/storage/files.h"
#include "platform/storage/zip_archive.h"
#include "sample_game_client.h"
#include "server/game/game_server.h"
#include "server/game/sample_answers.h"
#include "server/game/sample_tables.h"
#include "support/log_capture.h"
#include "support/paths.h"
#include "support/temp_folder.h"

using sample::CallList;
using sample::CallRecord;
using sample::CallValue;
using sample::GameServer;
using sample::SamplePlayers;
using sample::SampleTables;
using testing::AllOf;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::Ge;
using testing::IsEmpty;
using testing::Le;
using testing::Pair;
using testing::SizeIs;

namespace {

using Json = nlohmann::ordered_json;
using Answer = std::pair<std::string, CallList>;

/// The sample's tables, with some of them replaced by rows of a test's own; the cells that those leave out are 0 or
/// empty.
std::shared_ptr<const SampleTables> TablesWith(const std::map<std::string, std::string>& replaced) {
    // The map is captured by copy, so the loader does not depend on the caller's temporary. A
    // table without a sample file is reported as absent before the replacements are looked at, so
    // a replacement cannot add a table, only change one.
    return std::make_shared<const SampleTables>([replaced](const std::string& table) -> std::optional<std::string> {
        const std::filesystem::path file = SourcePath("sample/tables") / (table + ".json");
        if (!FileExists(file)) return std::nullopt;
        const auto found = replaced.find(table);
        if (found == replaced.end()) return ReadTextFile(file);
        // The sample's first row lends its column names and tells strings from numbers. A sample
        // file without rows throws here, as there is nothing to model the blank row on.
        Json blank = Json::parse(ReadTextFile(file)).at(0);
        for (Json& cell : blank) {
            cell = cell.is_string() ? Json("") : Json(0);
        }
        Json rows = Json::array();
        for (const Json& given : Json::parse(found->second)) {
            // The given cells are merged over a copy of the blank row: {"id": 2} in
            // PlayerLevelDataItem becomes a full row whose unlock_hero_id is 0, which stands for
            // no hero.
            rows.push_back(blank);
            rows.back().update(given);
        }
        return rows.dump();
    });
}

/// Three relics, three breakthrough levels (relic level caps 10, 20 and 30, price coefficients 1, 2 and 3), two
/// research levels, two enchant types (type 1 of qualities 0 and 1, type 5 of quality 0 alone), three science nodes,
/// and three heroes: hero 1 for player level 1, hero 2 for level 3 and hero 3 for none.
std::shared_ptr<const SampleTables> TestTables() {
    // A coefficient is written in ten-thousandths: level_coef 10000 counts as 1 and 5000 as a
    // half. Tables not named here keep the sample's rows, so expectations such as the 300 seconds
    // of an automatic merge rest on the sample files. Changing a number here changes the sums
    // worked out in the tests below.
    return TablesWith({
        {"RelictorDataItem", R"([{"id": 1, "level_coef": 10000, "level_max": 100},
                                 {"id": 2, "level_coef": 10000, "level_max": 12},
                                 {"id": 3, "level_coef": 5000, "level_max": 100}])"},
        {"RelictorLevelDataItem", R"([{"id": 1, "relic_count": 2, "relic_level": 10, "upgrade_cost_coef": 10000},
                                      {"id": 2, "relic_count": 2, "relic_level": 20, "upgrade_cost_coef": 20000},
                                      {"id": 3, "relic_count": 3, "relic_level": 30, "upgrade_cost_coef": 30000}])"},
        {"RelictorResearchDataItem", R"([{"id": 1, "unlock_count": 1, "relic_cost": "0", "max_output": "0"},
                                         {"id": 2, "condition_stage": 20, "condition_level": 20, "unlock_count": 2,
                                          "relic_cost": "1000", "diamond_cost": 50, "max_output": "0"}])"},
        {"RelictorEnchantValueDataItem", R"([{"id": 1, "value_min": "100000,200000", "value_level": "10000,20000",
                                              "level_max": "10,10"},
                                             {"id": 5, "value_min": "300000", "value_level": "0",
                                              "level_max": "1"}])"},
        {"RelictorEnchantQualityDataItem", R"([{"id": 0, "weight": 1}, {"id": 1, "weight": 1},
                                               {"id": 2, "weight": 5}])"},
        {"ScienceDataItem", R"([{"id": 1, "science_type": 0, "need_exp_for_level": "1,2,3",
                                 "effect_paramfor_level": "5,10,15"},
                                {"id": 2, "science_type": 0, "need_science_id": 1, "condition_params": 3,
                                 "need_exp_for_level": "2", "effect_paramfor_level": "5"},
                                {"id": 3, "science_type": 1, "need_exp_for_level": "1",
                                 "effect_paramfor_level": "5"}])"},
        {"HeroDataItem", R"([{"id": 1, "hero_skill": "1"}, {"id": 2, "hero_skill": "1"},
                             {"id": 3, "hero_skill": "1"}])"},
        {"PlayerLevelDataItem", R"([{"id": 1, "unlock_hero_id": 1}, {"id": 2}, {"id": 3, "unlock_hero_id": 2},
                                    {"id": 4}, {"id": 5, "unlock_hero_id": 2}])"},
    });
}

// Keeps only the name and the arguments of each event, in the order sent, so that a whole answer
// can be compared by one matcher.
std::vector<Answer> Answers(const std::vector<ServerEvent>& events) {
    std::vector<Answer> answers;
    answers.reserve(events.size());
    for (const ServerEvent& event : events) {
        answers.emplace_back(event.name, event.arguments);
    }
    return answers;
}

/// A call and what the server answers to it.
struct Step {
    const char* call;
    CallList arguments;
    // In the order sent: notices of changed currencies come before the response, and a refusal is
    // the response alone.
    std::vector<Answer> answers;
};

/// Makes the calls one after another, each expecting its answers.
void Play(GameClient& client, std::span<const Step> steps) {
    for (std::size_t index = 0; index < steps.size(); ++index) {
        // Adds the step's index, counted from 0, to a failure's message. A failed step does not
        // stop the run, and later steps build on the state it leaves, so the first index reported
        // is the one to look at.
        SCOPED_TRACE(index);
        EXPECT_THAT(Answers(client.Answers(steps[index].call, steps[index].arguments)),
                    ElementsAreArray(steps[index].answers));
    }
}

// The status defaults to 1, which is what the tests expect of relics that are drawn or taken back.
CallRecord RelicRecord(std::int64_t id, std::int64_t level, std::int64_t star, std::int64_t status = 1) {
    return {{"ID", id}, {"Level", level}, {"Star", star}, {"Status", status}};
}

/// The attributes of an answer's or an entry's enchant list, as type, quality and value.
std::vector<std::array<std::int64_t, 3>> Attributes(const CallValue& list) {
    std::vector<std::array<std::int64_t, 3>> attributes;
    // std::get throws if the value is not a list, so an answer of the wrong shape fails the test
    // instead of passing as empty.
    for (const CallValue& record : std::get<CallList>(list.value)) {
        const auto fields = Fields(record);
        attributes.push_back(
            {IntegerOf(fields.at("enchant_id")), IntegerOf(fields.at("quality")), IntegerOf(fields.at("value"))});
    }
    return attributes;
}

/// Whether a rolled attribute lies in the test tables: type 1 of quality 0 or 1, or type 5 of quality 0.
bool FitsTheTables(const std::array<std::int64_t, 3>& attribute) {
    const auto [type, quality, value] = attribute;
    // The table gives a lowest value, a step and ten levels: 100000 + 9 × 10000 = 190000 for
    // quality 0, and 200000 + 9 × 20000 = 380000 for quality 1. Only the range is checked, not
    // that the value falls on a step.
    if (type == 1 && quality == 0) return value >= 100'000 && value <= 190'000;
    if (type == 1 && quality == 1) return value >= 200'000 && value <= 380'000;
    // Type 5 has a single level, hence a single value. Quality 2 is refused for both types: the
    // quality table gives it the greatest weight, but neither type has a value for it, so a roll
    // must not end there.
    return type == 5 && quality == 0 && value == 300'000;
}

// The order of the members matters. The server is declared last, so it is destroyed first, while
// the folder with its players file and the log capture still exist.
class SampleProgressionThreads : public testing::Test {
protected:
    // Runs after every member is initialized, so the path and the tables are ready. The test has
    // written no players file yet, so "ada" starts as a new player.
    SampleProgressionThreads() { Restart(); }

    /// Starts the server anew on the players file.
    void Restart() {
        // The old server goes first. With the assignment alone, the new one would be built while
        // the old was still alive, both over the same players file.
        server.reset();
        server = std::make_unique<GameServer>(sample::SampleAnswers(std::make_shared<SamplePlayers>(file), tables));
    }

    /// Makes the progress of player "ada" the record given, whose fields left out take a new player's values.
    void SetProgress(const std::string& progress) {
        // Writes a file with this one player in it, so the progress must be a complete JSON
        // object. The restart has to follow, because a server gets its players when it is built.
        folder.Write("players.json", R"({"ada": {"uid": 10001, "progress": )" + progress + "}}");
        Restart();
    }

    // The client is made on the current server, so one made before a restart must not be used
    // after it. A second client of the same account can enter while the first still exists; the
    // tests use that to read the state back.
    GameClient Client(const std::string& account = "ada") const { return GameClient(*server, account); }

    LogCapture log;
    TempFolder folder;
    const std::filesystem::path file = folder / "players.json";
    // Shared by each server the test starts, so a restart changes the players and not the tables.
    std::shared_ptr<const SampleTables> tables = TestTables();
    std::unique_ptr<GameServer> server;
};

TEST_F(SampleProgressionThreads, ANewPlayerOwnsTwoRelicsOneEnchantedAndTheEntryLeavesOutWhatTheTablesLack) {
    const std::vector<ServerEvent> entry = Client().Enter();
    const auto role = Role(entry);
    for (const auto& [field, value] : std::map<std::string, std::int64_t>{{"halidom", 500},
                                                                          {"diamond", 200},
                                                                          {"enchant_stone", 2},
                                                                          {"enchant_essence", 3000},
                                                                          {"talent", 5},
                                                                          {"artifact_level", 1},
                                                                          {"research_level", 1},
                                                                          {"auto_merge_count", 3},
                                                                          {"auto_merge_end_time", 0},
                                                                          {"battle_hero_id", 1}}) {
        EXPECT_EQ(IntegerOf(role.at(field)), value) << field;
    }
    EXPECT_EQ(Find(entry, "ntfScienceLoad").arguments, (CallList{5}));
    // The second list is empty in every expectation of these tests: even node 3, whose science
    // type is 1, is listed in the first.
    EXPECT_EQ(Find(entry, "ntfScienceList").arguments, (CallList{CallList{}, CallList{}}));
    // The event has one argument, which is itself the list of relics.
    EXPECT_EQ(Find(entry, "ntfAllRelictorLoad").arguments,
              (CallList{CallValue(CallList{RelicRecord(1, 3, 0), RelicRecord(2, 2, 0)})}));
    const auto& enchanted = std::get<CallList>(Find(entry, "ntfArtifactEnchantInfo").arguments.at(0).value);
    // An assertion rather than an expectation, as the next lines index the first element.
    ASSERT_THAT(enchanted, SizeIs(1));
    EXPECT_EQ(IntegerOf(Fields(enchanted[0]).at("artifact_id")), 1);
    EXPECT_THAT(Attributes(Fields(enchanted[0]).at("attr_list")), SizeIs(5));
    // Checked before the progress is replaced below, whose records are meant to cause such lines.
    EXPECT_FALSE(log.Has("the tables lack"));

    // One good record of each kind among those that the tables lack: node 9 and relic 7 do not
    // exist, and node 3 has one level, not four. The entry is expected to list the good ones and
    // to log the others, rather than to fail.
    SetProgress(R"({"science": [{"id": 1, "level": 2}, {"id": 9, "level": 1}, {"id": 3, "level": 4}],
                    "relics": [{"id": 3, "level": 4, "star": 0, "status": 3}, {"id": 7, "level": 1, "star": 0,
                                "status": 1}]})");
    const std::vector<ServerEvent> kept = Client().Enter();
    EXPECT_EQ(Find(kept, "ntfScienceList").arguments,
              (CallList{CallList{CallRecord{{"Id", 1}, {"Level", 2}}}, CallList{}}));
    EXPECT_EQ(Find(kept, "ntfAllRelictorLoad").arguments, (CallList{CallValue(CallList{RelicRecord(3, 4, 0, 3)})}));
    EXPECT_TRUE(log.Has("science node 9 at level 1: the tables lack it"));
    EXPECT_TRUE(log.Has("science node 3 at level 4: the tables lack it")) << "its highest level is 1";
    EXPECT_TRUE(log.Has("relic 7: the tables lack it"));
}

TEST_F(SampleProgressionThreads, ScienceLevelsAreBoughtInTheTreesOrderAndAResetGivesEveryPointBack) {
    // The 5 points go 5 - 1 = 4, 4 - 2 = 2 and 2 - 2 = 0. Node 2 asks for node 1 and for 3 points
    // spent, which the first two levels of node 1 make up (1 + 2). The reset returns all 5. Node
    // 99 does not exist but its id is echoed, while 300 fails the check of the argument and is
    // answered with 0.
    const Step steps[] = {
        {"reqUpLevelScience", {2}, {{"respUpLevelScience", {1, 2}}}},  // Node 1 comes first.
        {"reqUpLevelScience", {1}, {{"respUpLevelScience", {0, 1}}, {"ntfScienceLoad", {4}}}},
        {"reqUpLevelScience", {2}, {{"respUpLevelScience", {1, 2}}}},  // 1 of 3 points spent in its tree.
        {"reqUpLevelScience", {1}, {{"respUpLevelScience", {0, 1}}, {"ntfScienceLoad", {2}}}},
        {"reqUpLevelScience", {2}, {{"respUpLevelScience", {0, 2}}, {"ntfScienceLoad", {0}}}},
        {"reqUpLevelScience", {3}, {{"respUpLevelScience", {1, 3}}}},  // No point left.
        {"reqUpLevelScience", {99}, {{"respUpLevelScience", {1, 99}}}},
        {"reqUpLevelScience", {300}, {{"respUpLevelScience", {1, 0}}}},
        {"reqResetScience", {}, {{"respResetScience", {0}}, {"ntfScienceLoad", {5}}}},
        {"reqResetScience", {}, {{"respResetScience", {1}}}},  // Nothing is spent.
        {"reqUpLevelScience", {3}, {{"respUpLevelScience", {0, 3}}, {"ntfScienceLoad", {4}}}},
        {"reqUpLevelScience", {3}, {{"respUpLevelScience", {1, 3}}}},  // At its highest level.
    };
    GameClient ada = Client();
    ada.Enter();
    Play(ada, steps);
    EXPECT_TRUE(log.Has("The game server refuses a level of science node 2: node 1 comes first"));
    EXPECT_TRUE(log.Has("The game server refuses reqUpLevelScience: its argument 1"));
    // Entering again shows the state the server kept, apart from the answers: 5 - 1 = 4 points,
    // and node 3 alone after the reset.
    const std::vector<ServerEvent> entry = Client().Enter();
    EXPECT_EQ(IntegerOf(Role(entry).at("talent")), 4);
    EXPECT_EQ(Find(entry, "ntfScienceList").arguments,
              (CallList{CallList{CallRecord{{"Id", 3}, {"Level", 1}}}, CallList{}}));
}

// The currency runs 500 - 26 = 474, then 474 - (9 + 16 + 25 + 36 + 49 + 64 + 81 + 100) = 94, then
// 94 + 26 = 120 for the dissolve and 94 again once the relic is taken back. Refusals cover an
// empty pool, the level cap, a purchase of 0 levels, a relic not owned, a second dissolve, taking
// back a relic that was not dissolved, and a string for an id.
TEST_F(SampleProgressionThreads, RelicsAreDrawnLevelledDissolvedAndTakenBackAtTheClientsPrices) {
    // A new player owns relics 1 and 2, and has 500 of the relic currency and 200 diamonds.
    const Step steps[] = {
        // The third relic costs 26, and is the one left.
        {"reqBuyArtifact", {}, {{"ntfRelicLoad", {474}}, {"respDrawRelictor", {0, 3}}}},
        {"reqBuyArtifact", {}, {{"respDrawRelictor", {1, 0}}}},
        // (L + 1)² for each level L from 2 to 9, up to the cap of breakthrough level 1.
        {"reqUpLevelArtifact", {2, 8}, {{"ntfRelicLoad", {94}}, {"respUpLevelArtifact", {0, 2, 10, 0}}}},
        {"reqUpLevelArtifact", {2, 1}, {{"respUpLevelArtifact", {1, 2, 10, 0}}}},
        {"reqUpLevelArtifact", {3, 0}, {{"respUpLevelArtifact", {1, 3, 1, 0}}}},
        {"reqUpLevelArtifact", {4, 1}, {{"respUpLevelArtifact", {1, 4, 0, 0}}}},
        // 75 diamonds for a dissolve while ten relics or fewer are owned; the draw price of 3 comes back.
        {"reqResolveArtifact",
         {1},
         {{"ntfDiamondLoad", {125}}, {"ntfRelicLoad", {120}}, {"respExplodedRelictor", {0, 1}}}},
        {"reqResolveArtifact", {1}, {{"respExplodedRelictor", {1, 1}}}},
        {"reqReObtainArtifact", {2}, {{"respRepoRelictor", {1, 2}}}},
        {"reqReObtainArtifact", {1}, {{"ntfRelicLoad", {94}}, {"respRepoRelictor", {0, 1}}}},
        {"reqReObtainArtifact", {"1"}, {{"respRepoRelictor", {1, 0}}}},
    };
    GameClient ada = Client();
    ada.Enter();
    Play(ada, steps);
    // Relic 1 was at level 3 before its dissolve and is back at level 1, so taking it back
    // restores neither its levels nor its enchants.
    const std::vector<ServerEvent> entry = Client().Enter();
    EXPECT_EQ(Find(entry, "ntfAllRelictorLoad").arguments,
              (CallList{CallValue(CallList{RelicRecord(1, 1, 0), RelicRecord(2, 10, 0), RelicRecord(3, 1, 0)})}));
    EXPECT_EQ(Find(entry, "ntfArtifactEnchantInfo").arguments, (CallList{CallValue(CallList{})}))
        << "lost in the dissolve";
    EXPECT_EQ(IntegerOf(Role(entry).at("halidom")), 94);
    EXPECT_EQ(IntegerOf(Role(entry).at("diamond")), 125);
}

TEST_F(SampleProgressionThreads, AnUpgradeBuysTheStarOfEachTenLevelsAtTheCoefficientOfTheLevelItStartsFrom) {
    // Breakthrough level 2 raises the cap to 20, without which no relic could pass level 10. The
    // currency is ample, so prices alone decide the sums. Relic 3 already has the star of level 10
    // and so pays for the level only.
    SetProgress(R"({"halidom": 100000, "artifact_level": 2,
                    "relics": [{"id": 1, "level": 9, "star": 0, "status": 1},
                               {"id": 3, "level": 10, "star": 1, "status": 1}]})");
    GameClient ada = Client();
    ada.Enter();
    // From 9: the level (100), at 10 the star (363), then the level (121), all at coefficient 1, which holds up to
    // level 10 and at it.
    EXPECT_THAT(
        Answers(ada.Answers("reqUpLevelArtifact", {1, 2})),
        ElementsAre(Pair("ntfRelicLoad", CallList{100000 - 584}), Pair("respUpLevelArtifact", CallList{0, 1, 11, 1})));
    // From 11 at coefficient 2: 2 × 144.
    EXPECT_THAT(Answers(ada.Answers("reqUpLevelArtifact", {1, 1})),
                ElementsAre(Pair("ntfRelicLoad", CallList{100000 - 584 - 288}),
                            Pair("respUpLevelArtifact", CallList{0, 1, 12, 1})));
    // Half a relic coefficient: 11 × 0.5 × 11 = 60.5, which rounds to the even 60.
    EXPECT_THAT(Answers(ada.Answers("reqUpLevelArtifact", {3, 1})),
                ElementsAre(Pair("ntfRelicLoad", CallList{100000 - 584 - 288 - 60}),
                            Pair("respUpLevelArtifact", CallList{0, 3, 11, 1})));
}

TEST_F(SampleProgressionThreads, ABreakthroughAndAResearchLevelAskForTheirRelicsStageAndCurrencies) {
    // Relic 2 is one level short of the first breakthrough, which needs two relics at level 10, so
    // a single upgrade turns the refusal into a success.
    SetProgress(R"({"halidom": 10000, "relics": [{"id": 1, "level": 10, "star": 0, "status": 1},
                                                 {"id": 2, "level": 9, "star": 0, "status": 1}]})");
    GameClient ada = Client();
    ada.Enter();
    EXPECT_THAT(Answers(ada.Answers("reqBreakThroughArtifact")),
                ElementsAre(Pair("respBreakThroughArtifact", CallList{1, 1})))
        << "two relics at level 10 are needed";
    // This response carries only the research level and no result code, so a refusal shows as the
    // level staying the same.
    EXPECT_THAT(Answers(ada.Answers("reqUplevelArtifactResearch")),
                ElementsAre(Pair("respUplevelArtifactResearch", CallList{1})))
        << "the unchanged level: stage 20 and a relic level cap of 20 are needed";
    ada.Answers("reqUpLevelArtifact", {2, 1});  // 100.
    EXPECT_THAT(Answers(ada.Answers("reqBreakThroughArtifact")),
                ElementsAre(Pair("ntfRelicLoad", CallList{10000 - 100 - 250}),
                            Pair("respBreakThroughArtifact", CallList{0, 2})));
    // The next breakthrough needs two relics at level 20, and both are at 10.
    EXPECT_THAT(Answers(ada.Answers("reqBreakThroughArtifact")),
                ElementsAre(Pair("respBreakThroughArtifact", CallList{1, 2})));
    // The breakthrough raised the cap to 20, so of the two conditions only the stage is still
    // unmet.
    EXPECT_THAT(Answers(ada.Answers("reqUplevelArtifactResearch")),
                ElementsAre(Pair("respUplevelArtifactResearch", CallList{1})))
        << "stage 20 is not reached";
    ada.Answers("ntfPassStage", {20});
    // The second research row asks for 1000 of the relic currency and 50 diamonds: 9650 - 1000 =
    // 8650 and 200 - 50 = 150.
    EXPECT_THAT(Answers(ada.Answers("reqUplevelArtifactResearch")),
                ElementsAre(Pair("ntfRelicLoad", CallList{10000 - 100 - 250 - 1000}),
                            Pair("ntfDiamondLoad", CallList{150}), Pair("respUplevelArtifactResearch", CallList{2})));
    // The research table ends at level 2, so the level stays.
    EXPECT_THAT(Answers(ada.Answers("reqUplevelArtifactResearch")),
                ElementsAre(Pair("respUplevelArtifactResearch", CallList{2})));
    const auto role = Role(Client().Enter());
    EXPECT_EQ(IntegerOf(role.at("artifact_level")), 2);
    EXPECT_EQ(IntegerOf(role.at("research_level")), 2);
}

TEST_F(SampleProgressionThreads, EnchantsAreUnlockedWithinTheResearchsSlotsAndRolledAnewOutsideTheLockedOnes) {
    // Both unlocking and rolling anew answer a refusal with relic 0 and an empty list.
    const CallList noRelic = {0, CallList{}};
    {
        // The client lives in a block of its own, so that it is gone before the server is replaced
        // below.
        GameClient first = Client();
        first.Enter();
        EXPECT_THAT(Answers(first.Answers("reqUnlockArtifactEnchant", {2})),
                    ElementsAre(Pair("respUnlockArtifactEnchant", noRelic)))
            << "research level 1 lets one relic carry enchants, and relic 1 does";
    }

    // Research level 2 lets two relics carry enchants, and neither record has any, so the unlock
    // of relic 2 is within the limit. The stones are left out and take a new player's 2.
    SetProgress(R"({"research_level": 2, "enchant_essence": 10000,
                    "relics": [{"id": 1, "level": 1, "star": 0, "status": 1}, {"id": 2, "level": 1, "star": 0,
                                "status": 1}]})");
    GameClient ada = Client();
    ada.Enter();
    std::vector<ServerEvent> unlock = ada.Answers("reqUnlockArtifactEnchant", {2});
    ASSERT_THAT(Names(unlock), ElementsAre("ntfEnchantStoneLoad", "respUnlockArtifactEnchant"));
    EXPECT_EQ(unlock[0].arguments, (CallList{1}));
    EXPECT_EQ(IntegerOf(unlock[1].arguments.at(0)), 2);
    std::vector<std::array<std::int64_t, 3>> attributes = Attributes(unlock[1].arguments.at(1));
    ASSERT_THAT(attributes, SizeIs(5));
    // The roll is random, so the values can only be checked against the tables' ranges.
    for (const auto& attribute : attributes) {
        EXPECT_TRUE(FitsTheTables(attribute)) << attribute[0] << " " << attribute[1] << " " << attribute[2];
    }
    // A stone and a place for a second relic are still left, so what is refused is unlocking the
    // same relic twice.
    EXPECT_THAT(Answers(ada.Answers("reqUnlockArtifactEnchant", {2})),
                ElementsAre(Pair("respUnlockArtifactEnchant", noRelic)));

    // Slot i is kept when bit i is set; essence 1000, 1500, 2000, 2500 or 4000 for 0 to 4 slots kept.
    const struct {
        // 5 keeps slots 0 and 2: 10000 - 2000 = 8000. 33 sets bits 0 and 5, but there are five
        // slots, so only slot 0 counts: 8000 - 1500 = 6500. 31 keeps all five and is refused, as
        // is -1, which has every bit set. The second 15 fails because 1500 is less than the 4000
        // it costs.
        std::int64_t mask;
        std::int64_t essenceLeft;  ///< 0 for a refusal.
    } refreshes[] = {{5, 8000}, {33, 6500}, {31, 0}, {-1, 0}, {0, 5500}, {15, 1500}, {15, 0}};
    for (const auto& refresh : refreshes) {
        SCOPED_TRACE(refresh.mask);
        const std::vector<ServerEvent> answer = ada.Answers("reqRefreshEnchantAttrs", {2, refresh.mask, 1});
        // 0 can stand for a refusal because no accepted roll in the list uses up the essence
        // exactly.
        if (refresh.essenceLeft == 0) {
            EXPECT_THAT(Answers(answer), ElementsAre(Pair("respSaveEnchantAttrs", noRelic)));
            continue;
        }
        ASSERT_THAT(Names(answer), ElementsAre("ntfEnchantEssenceLoad", "respSaveEnchantAttrs"));
        EXPECT_EQ(answer[0].arguments, (CallList{refresh.essenceLeft}));
        const std::vector<std::array<std::int64_t, 3>> rolled = Attributes(answer[1].arguments.at(1));
        ASSERT_THAT(rolled, SizeIs(5));
        for (std::size_t slot = 0; slot < rolled.size(); ++slot) {
            // Only kept slots are compared with the roll before. A slot rolled anew may get the
            // same attribute by chance, so a difference cannot be demanded.
            if (refresh.mask & (1 << slot)) {
                EXPECT_EQ(rolled[slot], attributes[slot]) << "slot " << slot << " is kept";
            }
            EXPECT_TRUE(FitsTheTables(rolled[slot]));
        }
        // The next roll is compared with this one, so the copy must follow each accepted roll;
        // refusals skip it above because they must change nothing.
        attributes = rolled;
    }
    EXPECT_TRUE(log.Has("new enchants of relic 2: every slot is locked"));
    const std::vector<ServerEvent> entry = Client().Enter();
    const auto& enchanted = std::get<CallList>(Find(entry, "ntfArtifactEnchantInfo").arguments.at(0).value);
    ASSERT_THAT(enchanted, SizeIs(1));
    EXPECT_EQ(Attributes(Fields(enchanted[0]).at("attr_list")), attributes);
}

TEST_F(SampleProgressionThreads, AnAutomaticMergeSpendsAFreeStartAndAHeroIsChosenOncePerWorld) {
    GameClient ada = Client();
    ada.Enter();
    // Taken before the call, so that together with the time read afterwards it bounds the end from
    // both sides and the test holds even if the second changes in between.
    const std::int64_t before = NowSeconds();
    const std::vector<ServerEvent> merge = ada.Answers("reqAutoMerge");
    ASSERT_THAT(Names(merge), ElementsAre("onAutoMergeCountChanged", "respAutoMerge"));
    // The count before and after the start.
    EXPECT_EQ(merge[0].arguments, (CallList{3, 2}));
    EXPECT_EQ(IntegerOf(merge[1].arguments.at(0)), 0);
    EXPECT_EQ(IntegerOf(merge[1].arguments.at(1)), 2);
    const std::int64_t end = IntegerOf(merge[1].arguments.at(2));
    EXPECT_THAT(end, AllOf(Ge(before + 300), Le(NowSeconds() + 300))) << "the sample's global value";
    // The refusal repeats the count and the end time unchanged, so it neither spends a start nor
    // prolongs the running merge.
    EXPECT_THAT(Answers(ada.Answers("reqAutoMerge")), ElementsAre(Pair("respAutoMerge", CallList{1, 2, end})))
        << "one runs";

    const struct {
        CallList arguments;
        std::int64_t code;
    } choices[] = {{{2}, 1}, {{"2"}, 1}};  // Hero 1 is this world's.
    for (const auto& choice : choices) {
        // Only the result code is compared: the hero was chosen already, and a string is no hero
        // id.
        EXPECT_EQ(IntegerOf(ada.Answers("reqChangeHero", choice.arguments).at(0).arguments.at(0)), choice.code);
    }
    ada.Answers("reqReborn", {2, 5});
    EXPECT_EQ(IntegerOf(Role(Client().Enter()).at("battle_hero_id")), 0) << "a new world has its hero chosen anew";
    EXPECT_THAT(Answers(ada.Answers("reqChangeHero", {2})), ElementsAre(Pair("respChangeHero", CallList{1, 2})))
        << "player level 3 unlocks it";
    // Brings the player to level 3, at which the same request for hero 2 that was just refused
    // succeeds below.
    ada.Answers("ntfSycnStageInfo", {1, 3, 0});
    // No player level unlocks hero 3, and hero 9 is not in the tables; both are refused with the
    // id echoed.
    EXPECT_THAT(Answers(ada.Answers("reqChangeHero", {3})), ElementsAre(Pair("respChangeHero", CallList{1, 3})));
    EXPECT_THAT(Answers(ada.Answers("reqChangeHero", {9})), ElementsAre(Pair("respChangeHero", CallList{1, 9})));
    // The refusals before this did not use up the world's one choice. Levels 3 and 5 both name
    // hero 2, and the lower one counts, as the player is only at level 3.
    EXPECT_THAT(Answers(ada.Answers("reqChangeHero", {2})), ElementsAre(Pair("respChangeHero", CallList{0, 2})));
    const auto role = Role(Client().Enter());
    EXPECT_EQ(IntegerOf(role.at("battle_hero_id")), 2);
    // The new world leaves the merge alone: its count and its end time are those from before.
    EXPECT_EQ(IntegerOf(role.at("auto_merge_count")), 2);
    EXPECT_EQ(IntegerOf(role.at("auto_merge_end_time")), end);
}

TEST_F(SampleProgressionThreads, TheProgressSurvivesARestartAndABadRecordInThePlayersFileIsLeftOut) {
    {
        GameClient ada = Client();
        ada.Enter();
        ada.Answers("reqUpLevelScience", {1});
        ada.Answers("reqBuyArtifact");
        ada.Answers("reqAutoMerge");
    }
    // Read from the server that made the changes. The relic's enchants are rolled at random and
    // the end time depends on the clock, so the state is compared with this entry and not with
    // fixed values.
    const std::vector<ServerEvent> before = Client().Enter();
    Restart();
    const std::vector<ServerEvent> after = Client().Enter();
    EXPECT_EQ(Role(after).at("talent"), Role(before).at("talent"));
    EXPECT_EQ(Role(after).at("halidom"), Role(before).at("halidom"));
    EXPECT_EQ(Role(after).at("auto_merge_end_time"), Role(before).at("auto_merge_end_time"));
    for (const char* event : {"ntfScienceList", "ntfAllRelictorLoad", "ntfArtifactEnchantInfo"}) {
        EXPECT_EQ(Find(after, event).arguments, Find(before, event).arguments) << event;
    }

    // Drops what the first half logged, so that the lines found below come from the bad file.
    log.Clear();
    // Each fault stands alone: a negative amount, a node id out of range, a node listed twice, a
    // relic of status 2, enchants on a relic of status 3, and a quality of 9. The last record of
    // relic 1 is good and is kept although an earlier one has the same id, because that one was
    // rejected and does not count as a duplicate.
    SetProgress(R"({"diamond": -5, "science": [{"id": 300, "level": 1}, {"id": 1, "level": 1}, {"id": 1, "level": 2}],
                    "relics": [{"id": 1, "level": 2, "star": 0, "status": 2},
                               {"id": 2, "level": 2, "star": 0, "status": 3,
                                "enchants": [{"type": 1, "quality": 0, "value": 100000}]},
                               {"id": 3, "level": 2, "star": 0, "status": 1,
                                "enchants": [{"type": 1, "quality": 9, "value": 100000}]},
                               {"id": 1, "level": 5, "star": 0, "status": 1,
                                "enchants": [{"type": 5, "quality": 0, "value": 300000}]}]})");
    const std::vector<ServerEvent> entry = Client().Enter();
    // The bad amount gives way to a new player's 200, and the rest of the record is still read.
    EXPECT_EQ(IntegerOf(Role(entry).at("diamond")), 200);
    EXPECT_EQ(Find(entry, "ntfScienceList").arguments,
              (CallList{CallList{CallRecord{{"Id", 1}, {"Level", 1}}}, CallList{}}));
    EXPECT_EQ(Find(entry, "ntfAllRelictorLoad").arguments, (CallList{CallValue(CallList{RelicRecord(1, 5, 0)})}));
    // The level is part of the text where an id occurs twice, so that the line is tied to the
    // rejected record and not to the accepted one.
    for (const std::string line :
         {"has diamond = -5", "bad science record {\"id\":300", "bad science record {\"id\":1,\"level\":2",
          "bad relic record {\"id\":1,\"level\":2", "bad relic record {\"id\":2", "bad relic record {\"id\":3"}) {
        EXPECT_TRUE(log.Has(line)) << line;
    }
}

TEST(SampleTablesThreads, AreReadFromTheCdnTreeAsTheClientDownloadsThem) {
    LogCapture log;
    TempFolder cdn;
    ZipWriter bundle;
    // HeroDataItem is left out of the bundle, so that the test also shows what a missing table
    // leads to.
    for (const char* table : {"RelictorDataItem", "ScienceDataItem", "ResGlobalCfgItem"}) {
        const std::string text = ReadTextFile(SourcePath("sample/tables") / (std::string(table) + ".json"));
        bundle.Add(std::string("@staticjson/") + table + ".json", Bytes(text.begin(), text.end()));
    }
    const Bytes zip = bundle.Finish();
    // The lookup goes from version.txt, which names the folder v1 and the file list, to the list's
    // line for staticjson.ab, and from there to this file, which is stored under the name given in
    // that line.
    cdn.Write("v1/0123456789abcdef0123456789abcdef", std::string(zip.begin(), zip.end()));
    cdn.Write("v1/fedcba9876543210fedcba9876543210.txt",
              "dll.ab=00000000000000000000000000000000;10;True\r\n"
              "staticjson.ab=0123456789abcdef0123456789abcdef;100;True\r\n");
    cdn.Write("version.txt", "res=v1\r\nfileList=fedcba9876543210fedcba9876543210");

    const auto fromCdn = SampleTables::FromCdn(cdn.Path());
    const auto fromFolder = SampleTables::FromFolder(SourcePath("sample/tables"));
    // Without this, two empty sets of tables would compare as equal below and the test would show
    // nothing.
    ASSERT_FALSE(fromCdn->relics.empty());
    // The maps hold their rows through pointers, which differ between the two loads, so an id and
    // one cell of each row are copied out and compared by value.
    std::vector<std::pair<std::int64_t, int>> cdnRelics, folderRelics;
    for (const auto& [id, row] : fromCdn->relics)
        cdnRelics.emplace_back(id, row->level_coef);
    for (const auto& [id, row] : fromFolder->relics)
        folderRelics.emplace_back(id, row->level_coef);
    EXPECT_EQ(cdnRelics, folderRelics);
    EXPECT_EQ(fromCdn->science.size(), fromFolder->science.size());
    EXPECT_EQ(fromCdn->autoMergeSeconds, 300);
    // The missing table leaves its part empty and is logged, but the check of the failures below
    // shows that it does not count as one.
    EXPECT_TRUE(fromCdn->heroUnlockLevels.empty());
    EXPECT_TRUE(log.Has("has no table HeroDataItem"));
    EXPECT_THAT(log.Failures(), IsEmpty());

    // A folder that does not exist gives empty tables rather than an error. This comes after the
    // check of the failures, which therefore says nothing about what is logged here.
    EXPECT_TRUE(SampleTables::FromCdn(cdn / "elsewhere")->relics.empty());
    EXPECT_TRUE(log.Has("finds no tables in the CDN tree"));
}

}  // namespace
