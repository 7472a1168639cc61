/*
 * Checks how the game server handles items, rune stones, merging and granted resources, as a
 * client sees it. Each test starts a server on a players file in its own temporary folder, logs in
 * by account name, sends calls and compares the events that come back. It then restarts the server
 * on the same file, or starts it on a prepared one, and reads the entry events to see what was
 * kept. The helpers at the top turn those events into maps and records that compare easily.
 */
#include <cstdint>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "platform/storage/files.h"
#include "sample_game_client.h"
#include "server/game/game_server.h"
#include "server/game/sample_answers.h"
#include "support/log_capture.h"
#include "support/paths.h"
#include "support/temp_folder.h"

using sample::CallList;
using sample::CallRecord;
using sample::CallValue;
using sample::GameServer;
using sample::SamplePlayers;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::Pair;

namespace {

/// The items of an entry: uid -> (tower, level).
std::map<std::int64_t, std::pair<std::int64_t, std::int64_t>> Items(const std::vector<ServerEvent>& entry) {
    // Keyed by uid, so the map's size counts distinct items. A record that lacks one of the three
    // fields throws and fails the test.
    std::map<std::int64_t, std::pair<std::int64_t, std::int64_t>> items;
    for (const CallValue& item : std::get<CallList>(Find(entry, "ntfAllItemLoad").arguments.at(0).value)) {
        const auto fields = Fields(item);
        items[IntegerOf(fields.at("UID"))] = {IntegerOf(fields.at("Tower")), IntegerOf(fields.at("Level"))};
    }
    return items;
}

/// Rune stones as uid -> (tower, hole, level), from a list of stone records.
using Stones = std::map<std::int64_t, std::tuple<std::int64_t, std::int64_t, std::int64_t>>;
// Serves both the full list of an entry and the short list in an upgrade's answer. Tower 0 means
// the bag, where the hole is 0 as well, so several stones may share (0, 0).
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
        // The old server must be gone before the new one starts on the same file; assigning alone
        // would build the new one first. Tests close their clients before this, by ending a block.
        server.reset();
        server = std::make_unique<GameServer>(sample::SampleAnswers(std::make_shared<SamplePlayers>(file), tables));
    }

    /// The one answer of that name to the call.
    CallList Answer(GameClient& client, const std::string& call, const CallList& arguments, const std::string& answer) {
        // The list of events is a temporary, but the arguments are copied out before it goes.
        // Other events among the answers are ignored, and a missing answer throws.
        return Find(client.Answers(call, arguments), answer).arguments;
    }

    // Members are destroyed from the last to the first, so the server stops before its folder goes
    // and the log outlives both.
    LogCapture log;
    TempFolder folder;
    // Only a path: unless a test writes the file first, the server starts without one and the
    // accounts are new players.
    const std::filesystem::path file = folder / "players.json";
    const std::shared_ptr<const sample::SampleTables> tables =
        sample::SampleTables::FromFolder(SourcePath("sample/tables"));
    std::unique_ptr<GameServer> server;
};

// The first argument of the answers to these calls.
constexpr std::int64_t DONE = 0, FAILED = 1;
constexpr std::int64_t INT64_LIMIT = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t UINT32_LIMIT = std::numeric_limits<std::uint32_t>::max();

/// The bag record of an item with no random stats.
CallRecord ItemRecord(std::int64_t uid, std::int64_t kind, std::int64_t quality, std::int64_t level,
                      std::int64_t tower) {
    return {{"UID", uid},     {"ResID", kind},  {"Quality", quality},
            {"Level", level}, {"Tower", tower}, {"PropList", CallList{}}};
}

/// The entry's bag record of that item.
CallValue ItemOf(const std::vector<ServerEvent>& entry, std::int64_t uid) {
    for (const CallValue& item : std::get<CallList>(Find(entry, "ntfAllItemLoad").arguments.at(0).value)) {
        if (IntegerOf(Fields(item).at("UID")) == uid) return item;
    }
    // An empty value equals no item record, so a missing item shows up as a failed comparison.
    return {};
}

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
        // Stands for one argument that is an empty list, which is not the same as having no
        // argument.
        const CallList none;
        // The rows run in order on one player, and each relies on what the earlier ones left. An
        // equip call names the item to take off, the item to put on and the tower, with 0 for
        // neither. Item 11 dissolves only because the fifth row took it off again. The bare 7 is
        // refused since it isn't a list, and the merge because a new player has no debris.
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
    // A new server and a new login, so what follows can only come from the file.
    Restart();
    GameClient ada(*server, "ada");
    const auto items = Items(ada.Enter());
    EXPECT_FALSE(items.contains(11));
    EXPECT_THAT(items.at(2), Pair(1, 4));  // Tower and level.
    EXPECT_THAT(items.at(1), Pair(1, 1));
    // A new player's 14 items less the dissolved one.
    EXPECT_EQ(items.size(), 13u);
}

TEST_F(SampleItemStoneAnswers, StonesAreSocketedTakenOutAndUpgradedForABagStoneAndTheFileKeepsThem) {
    Restart();
    {
        GameClient ada(*server, "ada");
        // Stones 1 to 3 sit in tower 1, in holes 0 to 2; stones 4 and 5 lie in the bag.
        EXPECT_EQ(StonesOf(ada.Enter()),
                  (Stones{{1, {1, 0, 1}}, {2, {1, 1, 1}}, {3, {1, 2, 1}}, {4, {0, 0, 2}}, {5, {0, 0, 1}}}));
        const CallList refused = {FAILED, 0, 0, 0};
        // The arguments are stone, tower and hole, and stone 0 empties the hole. Hole 3 is the
        // last one: 5 is refused below.
        EXPECT_EQ(Answer(ada, "reqReplaceRuneStone", {4, 1, 3}, "respReplaceRuneStone"), (CallList{DONE, 4, 1, 3}));
        EXPECT_EQ(Answer(ada, "reqReplaceRuneStone", {4, 1, 4}, "respReplaceRuneStone"), refused);  // Not in the bag.
        EXPECT_EQ(Answer(ada, "reqReplaceRuneStone", {5, 1, 5}, "respReplaceRuneStone"), refused);  // No such hole.
        // Stone 5 takes the hole, and stone 4 goes back to the bag.
        EXPECT_EQ(Answer(ada, "reqReplaceRuneStone", {5, 1, 3}, "respReplaceRuneStone"), (CallList{DONE, 5, 1, 3}));
        EXPECT_EQ(Answer(ada, "reqReplaceRuneStone", {0, 1, 3}, "respReplaceRuneStone"), (CallList{DONE, 0, 1, 3}));
        EXPECT_EQ(Answer(ada, "reqReplaceRuneStone", {0, 1, 3}, "respReplaceRuneStone"), refused);  // Empty already.

        // Both stones are in the bag again by now. The answer holds the result, the upgraded stone
        // and the uids of the stones spent on it.
        const CallList first = Answer(ada, "reqUpgradeRuneStone", {1}, "respUpgradeRuneStone");
        // Stops here on a short answer, as the lines below index into it.
        ASSERT_EQ(first.size(), 3u);
        EXPECT_EQ(IntegerOf(first[0]), DONE);
        EXPECT_EQ(StonesOf(first[1]), (Stones{{1, {1, 0, 2}}}));
        EXPECT_EQ(first[2], CallValue(CallList{4}));  // The first stone of the bag.
        EXPECT_EQ(Answer(ada, "reqUpgradeRuneStone", {5}, "respUpgradeRuneStone"),
                  (CallList{FAILED, CallList{}, CallList{}}));  // In the bag.
        // Spends stone 5, the last one in the bag, and takes stone 1 from level 2 to 3.
        EXPECT_EQ(IntegerOf(Answer(ada, "reqUpgradeRuneStone", {1}, "respUpgradeRuneStone")[0]), DONE);
        EXPECT_EQ(Answer(ada, "reqUpgradeRuneStone", {1}, "respUpgradeRuneStone"),
                  (CallList{FAILED, CallList{}, CallList{}}));  // The bag is empty.
    }
    Restart();
    GameClient ada(*server, "ada");
    // Two upgrades took stone 1 from level 1 to 3 and used up stones 4 and 5, so three are left.
    EXPECT_EQ(StonesOf(ada.Enter()), (Stones{{1, {1, 0, 3}}, {2, {1, 1, 1}}, {3, {1, 2, 1}}}));
    // The server reads back the file it wrote itself without a complaint.
    EXPECT_FALSE(log.Has("players file"));
}

TEST_F(SampleItemStoneAnswers, AStoneOfTheFileThatRepeatsAUidOrAHoleIsLeftOut) {
    // The first of two clashing stones wins. The second record repeats uid 1, stone 2 wants hole 0
    // of tower 1, which stone 1 has, and stone 3 has level 9, which is refused too. Stone 4 is
    // fine, and a bad neighbour doesn't cost the player the good ones.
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

TEST_F(SampleItemStoneAnswers, AMergeChargesTheQualitysDebrisForAnItemOfTheBagsFirstKindThatTheFileKeeps) {
    // A new player's bag holds items 1 to 14, the first of kind 1; the quality table asks 15 debris for quality 1
    // and 45 for quality 2.
    ReplaceFile(file, std::string_view(R"({"ada": {"progress": {"weapon_chips": 60}}})"));
    Restart();
    {
        GameClient ada(*server, "ada");
        ada.Enter();
        // From 60 debris, quality 2 takes 45 and leaves 15, and quality 1 takes those 15 and
        // leaves 0, so the exact price is enough. New uids follow the highest one: 14, then 15 and
        // 16.
        const struct {
            std::int64_t quality;
            std::int64_t debrisLeft;
            std::int64_t uid;
        } merges[] = {{2, 15, 15}, {1, 0, 16}};
        for (const auto& merge : merges) {
            SCOPED_TRACE(merge.quality);
            const std::vector<ServerEvent> answer = ada.Answers("reqMergeWeapon", {merge.quality, 3});
            // The new balance comes before the item. The check also guards the two indexes below.
            ASSERT_THAT(Names(answer), ElementsAre("ntfDebrisLoad", "respSynthesisItem"));
            EXPECT_EQ(answer[0].arguments, (CallList{merge.debrisLeft}));
            // The new item has kind 1, level 1 and tower 0, which is the bag; the 3 sent along
            // doesn't show in it.
            EXPECT_EQ(answer[1].arguments, (CallList{DONE, CallList{ItemRecord(merge.uid, 1, merge.quality, 1, 0)}}));
        }
    }
    log.Clear();  // The file above leaves most fields out; the one the server wrote holds them all.
    Restart();
    GameClient ada(*server, "ada");
    const std::vector<ServerEvent> entry = ada.Enter();
    EXPECT_EQ(ItemOf(entry, 15), CallValue(ItemRecord(15, 1, 2, 1, 0)));
    EXPECT_EQ(ItemOf(entry, 16), CallValue(ItemRecord(16, 1, 1, 1, 0)));
    // The 14 items at the start and the two merged ones.
    EXPECT_EQ(Items(entry).size(), 16u);
    EXPECT_EQ(IntegerOf(Role(entry).at("weapon_chips")), 0);
    EXPECT_FALSE(log.Has("players file"));
}

TEST_F(SampleItemStoneAnswers, AMergeIsRefusedForAnUnknownQualityTooLittleDebrisOrAnEmptyBagAndChargesNothing) {
    // Ada's one item lies in the bag; Bob's has the highest uid there is, so that no new item can have a higher one.
    ReplaceFile(file, std::string_view(R"({
        "ada": {"progress": {"weapon_chips": 20}, "bag": [{"UID": 5, "ResID": 3, "Quality": 0, "Level": 1, "Tower": 0}]},
        "bob": {"progress": {"weapon_chips": 20},
                "bag": [{"UID": 9223372036854775807, "ResID": 3, "Quality": 0, "Level": 1, "Tower": 0}]}})"));
    Restart();
    // The answer must come alone: a debris balance before it would mean that the player was
    // charged.
    const auto refused = [](GameClient& client, const CallList& arguments) {
        const std::vector<ServerEvent> answer = client.Answers("reqMergeWeapon", arguments);
        ASSERT_THAT(Names(answer), ElementsAre("respSynthesisItem"));
        EXPECT_EQ(answer[0].arguments, (CallList{FAILED, CallList{}}));
    };
    {
        GameClient ada(*server, "ada");
        ada.Enter();
        // Quality 9 is unknown, and "1" is text where a number belongs. The 20 debris would pay
        // for quality 1 at 15, so it is the type that gets it refused.
        const CallList refusals[] = {{9, 1}, {"1", 1}, {2, 1}};  // Quality 2 costs 45.
        for (const CallList& arguments : refusals) {
            SCOPED_TRACE(testing::PrintToString(arguments));
            refused(ada, arguments);
        }
        // Dissolves ada's only item, so the list of those kept is empty. The explicit CallValue
        // makes the list a single argument.
        EXPECT_EQ(Answer(ada, "reqResolveWeapon", {CallValue(CallList{5})}, "respItemExploded"),
                  (CallList{DONE, CallList{}}));
        refused(ada, {0, 1});  // Quality 0 costs 5, but there is no item to take the kind of.
        GameClient bob(*server, "bob");
        bob.Enter();
        // Bob can pay and has an item to take the kind of, so only the uid stands in the way: one
        // above the highest would overflow.
        refused(bob, {0, 1});
    }
    EXPECT_TRUE(log.Has("The game server refuses reqMergeWeapon"));
    // Both clients are closed by now. The balances are read from the file, to see that no refusal
    // was charged there either.
    Restart();
    for (const char* account : {"ada", "bob"}) {
        GameClient client(*server, account);
        EXPECT_EQ(IntegerOf(Role(client.Enter()).at("weapon_chips")), 20) << account;
    }
}

/// Each balance that the grant raises, the new player's after it and the most that the client takes.
struct Granted {
    const char* field;
    const char* news;
    std::int64_t afterGrant;
    std::int64_t limit;
};
// In the order in which the server sends them, which the test compares. Each sum is a new player's
// balance plus the grant, such as 200 + 10'000 = 10'200 diamonds; the last two start at 0.
constexpr Granted GRANTED[] = {
    {"halidom", "ntfRelicLoad", 500 + 1'000'000'000'000, INT64_LIMIT},
    {"diamond", "ntfDiamondLoad", 200 + 10'000, UINT32_LIMIT},
    {"enchant_stone", "ntfEnchantStoneLoad", 2 + 5, UINT32_LIMIT},
    {"enchant_essence", "ntfEnchantEssenceLoad", 3000 + 10'000, INT64_LIMIT},
    {"weapon_essences", "ntfItemExpLoad", 10'000, INT64_LIMIT},
    {"weapon_chips", "ntfDebrisLoad", 1'000, UINT32_LIMIT},
};

TEST_F(SampleItemStoneAnswers, AGrantSendsEachNewBalanceInTurnAndStopsAtTheClientsLimits) {
    // Bob starts one short of each limit.
    std::string nearLimits;
    for (const Granted& granted : GRANTED) {
        // Builds the inside of a JSON object, with a comma before each field but the first:
        // "halidom": 9223372036854775806, "diamond": 4294967294 and so on.
        nearLimits += fmt::format(R"({}"{}": {})", nearLimits.empty() ? "" : ", ", granted.field, granted.limit - 1);
    }
    // The view points into a joined string that lives until the call returns.
    ReplaceFile(file, std::string_view(R"({"bob": {"progress": {)" + nearLimits + "}}}"));
    Restart();
    // Takes the column to expect as a pointer to member, so one body checks both ada's plain sums
    // and bob's capped ones.
    const auto grant = [&](const std::string& account, std::int64_t Granted::*balance) {
        SCOPED_TRACE(account);
        GameClient client(*server, account);
        client.Enter();
        const std::vector<ServerEvent> answer = client.Answers("reqGrantResources");
        std::vector<std::string> names;
        for (const Granted& granted : GRANTED) {
            names.emplace_back(granted.news);
        }
        names.emplace_back("respGrantResources");
        // One event for each balance and then the answer, even where the limit cut the grant. A
        // mismatch leaves only this lambda, before the loop indexes the events.
        ASSERT_THAT(Names(answer), ElementsAreArray(names));
        for (std::size_t index = 0; index < std::size(GRANTED); ++index) {
            EXPECT_EQ(answer[index].arguments, (CallList{GRANTED[index].*balance})) << GRANTED[index].news;
        }
        EXPECT_EQ(answer.back().arguments, (CallList{DONE}));
    };
    grant("ada", &Granted::afterGrant);
    // Each grant is larger than the 1 that bob has room for, so all his balances end at the limit:
    // 4294967294 + 10'000 diamonds give 4294967295. For the 64-bit ones the plain sum would
    // overflow.
    grant("bob", &Granted::limit);
    log.Clear();
    Restart();
    // The client lives only for this expression; the role is a copy and stays valid after it has
    // gone.
    const auto role = [&](const std::string& account) { return Role(GameClient(*server, account).Enter()); };
    const auto ada = role("ada"), bob = role("bob");
    for (const Granted& granted : GRANTED) {
        EXPECT_EQ(IntegerOf(ada.at(granted.field)), granted.afterGrant) << granted.field;
        EXPECT_EQ(IntegerOf(bob.at(granted.field)), granted.limit) << granted.field;
    }
    EXPECT_FALSE(log.Has("players file"));
}

TEST_F(SampleItemStoneAnswers, ItemExperienceAndDebrisAreReadFromThePlayersFileAndOneOutOfRangeTakesANewPlayers) {
    // Ada's values are allowed: 9000000000 is beyond 32 bits, which item experience may be, and
    // 4294967295 is the most debris there can be. Bob's lie just outside, one below 0 and one
    // above that limit.
    ReplaceFile(file, std::string_view(R"({
        "ada": {"progress": {"weapon_essences": 9000000000, "weapon_chips": 4294967295}},
        "bob": {"progress": {"weapon_essences": -1, "weapon_chips": 4294967296}}})"));
    Restart();
    const auto role = [&](const std::string& account) { return Role(GameClient(*server, account).Enter()); };
    const auto ada = role("ada"), bob = role("bob");
    EXPECT_EQ(IntegerOf(ada.at("weapon_essences")), 9'000'000'000);
    EXPECT_EQ(IntegerOf(ada.at("weapon_chips")), UINT32_LIMIT);
    // Each bad field falls back by itself to a new player's 0, and bob can still enter.
    EXPECT_EQ(IntegerOf(bob.at("weapon_essences")), 0);
    EXPECT_EQ(IntegerOf(bob.at("weapon_chips")), 0);
    // The start of a message about either field, so this covers both of ada's values.
    EXPECT_FALSE(log.Has("ada has weapon"));
    EXPECT_TRUE(log.Has("bob has weapon_essences = -1, out of range"));
    EXPECT_TRUE(log.Has("bob has weapon_chips = 4294967296, out of range"));
}

}  // namespace
