#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <gmock/gmock.h>

#include "platform/storage/files.h"
#include "sample_game_client.h"
#include "server/game/game_server.h"
#include "server/game/sample_answers.h"
#include "support/log_capture.h"
#include "support/paths.h"
#include "support/temp_folder.h"

using sample::CallList;
using sample::CallValue;
using sample::GameServer;
using sample::SamplePlayers;
using testing::ElementsAre;
using testing::Pair;

namespace {

/// The items of an entry: uid -> (tower, level).
std::map<std::int64_t, std::pair<std::int64_t, std::int64_t>> Items(const std::vector<ServerEvent>& entry) {
    std::map<std::int64_t, std::pair<std::int64_t, std::int64_t>> items;
    for (const CallValue& item : std::get<CallList>(Find(entry, "ntfAllItemLoad").arguments.at(0).value)) {
        const auto fields = Fields(item);
        items[IntegerOf(fields.at("UID"))] = {IntegerOf(fields.at("Tower")), IntegerOf(fields.at("Level"))};
    }
    return items;
}

/// Rune stones as uid -> (tower, hole, level), from a list of stone records.
using Stones = std::map<std::int64_t, std::tuple<std::int64_t, std::int64_t, std::int64_t>>;
Stones StonesOf(const CallValue& list) {
    Stones stones;
    for (const CallValue& stone : std::get<CallList>(list.value)) {
        const auto fields = Fields(stone);
        stones[IntegerOf(fields.at("uid"))] = {IntegerOf(fields.at("tower")), IntegerOf(fields.at("index")),
                                               IntegerOf(fields.at("level"))};
    }
    return stones;
}

Stones StonesOf(const std::vector<ServerEvent>& entry) {
    return StonesOf(Find(entry, "ntfRuneStoneInfo").arguments.at(0));
}

class SampleItemStoneAnswers : public testing::Test {
protected:
    void Restart() {
        server.reset();
        server = std::make_unique<GameServer>(sample::SampleAnswers(std::make_shared<SamplePlayers>(file), tables));
    }

    /// The one answer of that name to the call.
    CallList Answer(GameClient& client, const std::string& call, const CallList& arguments, const std::string& answer) {
        return Find(client.Answers(call, arguments), answer).arguments;
    }

    LogCapture log;
    TempFolder folder;
    const std::filesystem::path file = folder / "players.json";
    const std::shared_ptr<const sample::SampleTables> tables =
        sample::SampleTables::FromFolder(SourcePath("sample/tables"));
    std::unique_ptr<GameServer> server;
};

constexpr std::int64_t DONE = 0, FAILED = 1;

TEST_F(SampleItemStoneAnswers, ItemsMoveBetweenTowersAndTheBagRiseAndDissolveAndTheFileKeepsThem) {
    Restart();
    {
        GameClient ada(*server, "ada");
        ada.Enter();
        struct Case {
            const char* call;
            CallList arguments;
            const char* answer;
            CallList expected;
        };
        const CallList none;
        const Case cases[] = {
            {"reqEquipWeapon", {11, 0, 6}, "respEquipItem", {DONE, 11, 0, 6}},   // Off tower 6.
            {"reqEquipWeapon", {11, 0, 6}, "respEquipItem", {FAILED, 0, 0, 6}},  // Not there any more.
            {"reqEquipWeapon", {0, 12, 6}, "respEquipItem", {FAILED, 0, 0, 6}},  // Not in the bag.
            {"reqEquipWeapon", {0, 11, 6}, "respEquipItem", {DONE, 0, 11, 6}},   // Back on.
            {"reqEquipWeapon", {11, 0, 6}, "respEquipItem", {DONE, 11, 0, 6}},   // And off again.
            {"reqUpLevelWeapon", {2, 1, 4, 1}, "respItemLevelUp", {DONE, 2, 1, 4}},
            {"reqUpLevelWeapon", {2, 1, 3, 1}, "respItemLevelUp", {FAILED, 2, 1, 0}},  // No higher level.
            {"reqUpLevelWeapon", {99, 1, 2, 1}, "respItemLevelUp", {FAILED, 99, 1, 0}},
            // Only bag items dissolve; the answer lists those kept.
            {"reqResolveWeapon", {CallList{11, 1, 99}}, "respItemExploded", {DONE, CallList{1, 99}}},
            {"reqResolveWeapon", {7}, "respItemExploded", {FAILED, none}},
            {"reqMergeWeapon", {0, 1}, "respSynthesisItem", {FAILED, none}},
        };
        for (const Case& check : cases) {
            SCOPED_TRACE(check.call);
            EXPECT_EQ(Answer(ada, check.call, check.arguments, check.answer), check.expected);
        }
    }
    Restart();
    GameClient ada(*server, "ada");
    const auto items = Items(ada.Enter());
    EXPECT_FALSE(items.contains(11));
    EXPECT_THAT(items.at(2), Pair(1, 4));  // Tower and level.
    EXPECT_THAT(items.at(1), Pair(1, 1));
    EXPECT_EQ(items.size(), 13u);
}

TEST_F(SampleItemStoneAnswers, StonesAreSocketedTakenOutAndUpgradedForABagStoneAndTheFileKeepsThem) {
    Restart();
    {
        GameClient ada(*server, "ada");
        EXPECT_EQ(StonesOf(ada.Enter()),
                  (Stones{{1, {1, 0, 1}}, {2, {1, 1, 1}}, {3, {1, 2, 1}}, {4, {0, 0, 2}}, {5, {0, 0, 1}}}));
        const CallList refused = {FAILED, 0, 0, 0};
        EXPECT_EQ(Answer(ada, "reqReplaceRuneStone", {4, 1, 3}, "respReplaceRuneStone"), (CallList{DONE, 4, 1, 3}));
        EXPECT_EQ(Answer(ada, "reqReplaceRuneStone", {4, 1, 4}, "respReplaceRuneStone"), refused);  // Not in the bag.
        EXPECT_EQ(Answer(ada, "reqReplaceRuneStone", {5, 1, 5}, "respReplaceRuneStone"), refused);  // No such hole.
        // Stone 5 takes the hole, and stone 4 goes back to the bag.
        EXPECT_EQ(Answer(ada, "reqReplaceRuneStone", {5, 1, 3}, "respReplaceRuneStone"), (CallList{DONE, 5, 1, 3}));
        EXPECT_EQ(Answer(ada, "reqReplaceRuneStone", {0, 1, 3}, "respReplaceRuneStone"), (CallList{DONE, 0, 1, 3}));
        EXPECT_EQ(Answer(ada, "reqReplaceRuneStone", {0, 1, 3}, "respReplaceRuneStone"), refused);  // Empty already.

        const CallList first = Answer(ada, "reqUpgradeRuneStone", {1}, "respUpgradeRuneStone");
        ASSERT_EQ(first.size(), 3u);
        EXPECT_EQ(IntegerOf(first[0]), DONE);
        EXPECT_EQ(StonesOf(first[1]), (Stones{{1, {1, 0, 2}}}));
        EXPECT_EQ(first[2], CallValue(CallList{4}));  // The first stone of the bag.
        EXPECT_EQ(Answer(ada, "reqUpgradeRuneStone", {5}, "respUpgradeRuneStone"),
                  (CallList{FAILED, CallList{}, CallList{}}));  // In the bag.
        EXPECT_EQ(IntegerOf(Answer(ada, "reqUpgradeRuneStone", {1}, "respUpgradeRuneStone")[0]), DONE);
        EXPECT_EQ(Answer(ada, "reqUpgradeRuneStone", {1}, "respUpgradeRuneStone"),
                  (CallList{FAILED, CallList{}, CallList{}}));  // The bag is empty.
    }
    Restart();
    GameClient ada(*server, "ada");
    EXPECT_EQ(StonesOf(ada.Enter()), (Stones{{1, {1, 0, 3}}, {2, {1, 1, 1}}, {3, {1, 2, 1}}}));
    EXPECT_FALSE(log.Has("players file"));
}

TEST_F(SampleItemStoneAnswers, AStoneOfTheFileThatRepeatsAUidOrAHoleIsLeftOut) {
    ReplaceFile(file, std::string_view(R"({"ada": {"stones": [
        {"uid": 1, "stone_type": 5, "quality": 1, "level": 1, "damage_type": 1, "tower": 1, "index": 0},
        {"uid": 1, "stone_type": 5, "quality": 1, "level": 1, "damage_type": 1, "tower": 0, "index": 0},
        {"uid": 2, "stone_type": 5, "quality": 1, "level": 1, "damage_type": 1, "tower": 1, "index": 0},
        {"uid": 3, "stone_type": 5, "quality": 1, "level": 9, "damage_type": 1, "tower": 0, "index": 0},
        {"uid": 4, "stone_type": 2, "quality": 2, "level": 2, "damage_type": 4, "tower": 0, "index": 0}]}})"));
    Restart();
    GameClient ada(*server, "ada");
    EXPECT_EQ(StonesOf(ada.Enter()), (Stones{{1, {1, 0, 1}}, {4, {0, 0, 2}}}));
    EXPECT_TRUE(log.Has("bad rune stone"));
}

}  // namespace
