/*
 * Checks the sample game server's answers by talking to it as a client and, in some tests, by
 * feeding those answers to the real game managers. GameClient enters with an account and returns
 * the server's events; the helpers below turn their arguments into the records that the game
 * takes. A BattleFixture then loads the tables, logs in, receives the records and ends the login,
 * in that order. The fixture's first server has no players file, so tests about saved players
 * write one or call Restart first. Players live on in the server between clients of the same
 * account, which is how a second entry shows what the first one changed.
 */
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "combat/towers/tower_manager.h"
#include "config/records/pet_data.h"
#include "config/records/skill_data.h"
#include "config/records/tower_data.h"
#include "effects/pets/pet_manager.h"
#include "effects/skills/skill_manager.h"
#include "platform/storage/files.h"
#include "progression/inventory/inventory_manager.h"
#include "progression/inventory/tower_item_relative_data.h"
#include "sample_game_client.h"
#include "server/game/game_server.h"
#include "server/game/sample_answers.h"
#include "server_client/server_records.h"
#include "support/battle_fixture.h"
#include "support/log_capture.h"
#include "support/paths.h"
#include "support/temp_folder.h"

using sample::CallList;
using sample::CallRecord;
using sample::CallValue;
using sample::GameServer;
using sample::SamplePlayers;
using testing::AllOf;
using testing::Contains;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::Ge;
using testing::IsEmpty;
using testing::Le;
using testing::Not;
using testing::Pair;
using testing::SizeIs;

namespace {

/// The map records of an entry, as map id -> best level.
std::map<std::int64_t, std::int64_t> History(const std::vector<ServerEvent>& entry) {
    // Reads each record by position, the map first and its best level second, so the order of the
    // fields matters here, unlike in the helpers below.
    std::map<std::int64_t, std::int64_t> history;
    for (const CallValue& item : std::get<CallList>(Find(entry, "ntfMapHistoryStage").arguments.at(0).value)) {
        const auto& record = std::get<CallRecord>(item.value);
        history[IntegerOf(record.at(0).second)] = IntegerOf(record.at(1).second);
    }
    return history;
}

/// The bag of an entry, as the module hands it to the game.
std::vector<Ref<Drovik::BagWeapon>> Bag(const std::vector<ServerEvent>& entry) {
    // Looks the fields up by name, so a missing one throws and fails the test. The casts narrow to
    // the widths of the game's record, such as one byte for the quality.
    std::vector<Ref<Drovik::BagWeapon>> bag;
    for (const CallValue& item : std::get<CallList>(Find(entry, "ntfAllItemLoad").arguments.at(0).value)) {
        const std::map<std::string, CallValue> fields = Fields(item);
        const auto record = Make<Drovik::BagWeapon>();
        record->UID = static_cast<std::uint64_t>(IntegerOf(fields.at("UID")));
        record->ResID = static_cast<std::int32_t>(IntegerOf(fields.at("ResID")));
        record->Quality = static_cast<std::uint8_t>(IntegerOf(fields.at("Quality")));
        record->Level = static_cast<std::int32_t>(IntegerOf(fields.at("Level")));
        record->Tower = static_cast<std::int32_t>(IntegerOf(fields.at("Tower")));
        bag.push_back(record);
    }
    return bag;
}

/// The pet records of an event's argument, as the module hands them to the game.
std::vector<Ref<Drovik::PetInfo>> PetInfos(const CallValue& list) {
    // Takes the list itself and not the entry, because the list is argument 0 of "ntfPetList" but
    // argument 1 of "respUpLevelPet".
    std::vector<Ref<Drovik::PetInfo>> infos;
    for (const CallValue& item : std::get<CallList>(list.value)) {
        const std::map<std::string, CallValue> fields = Fields(item);
        const auto info = Make<Drovik::PetInfo>();
        info->pet_id = static_cast<std::uint8_t>(IntegerOf(fields.at("pet_id")));
        info->level = static_cast<std::uint8_t>(IntegerOf(fields.at("level")));
        info->num = static_cast<std::uint16_t>(IntegerOf(fields.at("num")));
        infos.push_back(info);
    }
    return infos;
}

/// The skill cooldowns of an entry, as the module hands them to the game.
std::vector<Ref<Drovik::SkillCD>> SkillCooldowns(const std::vector<ServerEvent>& entry) {
    // CD is the moment at which the cooldown ends, in seconds on the server's clock, and 0 for a
    // skill that was never cast.
    std::vector<Ref<Drovik::SkillCD>> cooldowns;
    for (const CallValue& item : std::get<CallList>(Find(entry, "ntfSkillCD").arguments.at(0).value)) {
        const std::map<std::string, CallValue> fields = Fields(item);
        const auto cooldown = Make<Drovik::SkillCD>();
        cooldown->Id = static_cast<std::uint8_t>(IntegerOf(fields.at("Id")));
        cooldown->CD = static_cast<std::int32_t>(IntegerOf(fields.at("CD")));
        cooldowns.push_back(cooldown);
    }
    return cooldowns;
}

// Members are initialised in the order of their declaration: the path needs the folder, and the
// server needs the tables. The server, declared last, is also the first to be destroyed.
class SampleGameAnswersThreads : public testing::Test {
protected:
    /// Starts the server anew on the players file.
    void Restart() {
        // The old server has to go before the file is read. In the assignment alone, the new
        // players would be loaded while the old server still existed.
        server.reset();
        server = std::make_unique<GameServer>(sample::SampleAnswers(std::make_shared<SamplePlayers>(file), tables));
    }

    // The client is made on the current server, so it should be gone before Restart destroys that
    // one.
    GameClient Client(const std::string& account = "ada") const { return GameClient(*server, account); }

    LogCapture log;
    TempFolder folder;
    const std::filesystem::path file = folder / "players.json";
    const std::shared_ptr<const sample::SampleTables> tables =
        sample::SampleTables::FromFolder(SourcePath("sample/tables"));
    std::unique_ptr<GameServer> server =
        std::make_unique<GameServer>(sample::SampleAnswers(std::make_shared<SamplePlayers>(), tables));
};

TEST_F(SampleGameAnswersThreads, EnteringSendsTheRoleBagAndHistoryInOrderAndTheOfflineTimeOnceSeen) {
    // Taken before the server acts. Together with the time after the answer it brackets the
    // server's clock without a fixed tolerance.
    const std::int64_t before = NowSeconds();
    GameClient ada = Client();
    const std::vector<ServerEvent> first = ada.Enter();
    EXPECT_THAT(Names(first), ElementsAre("ntfRoleInfo", "ntfAllItemLoad", "ntfRuneStoneInfo", "ntfSkillCD",
                                          "ntfPetList", "ntfScienceLoad", "ntfScienceList", "ntfAllRelictorLoad",
                                          "ntfArtifactEnchantInfo", "ntfMapHistoryStage", "ntfEnterGameEnd"));
    const auto role = Role(first);
    EXPECT_EQ(role.size(), 28u) << "one field for each of the role record's getters";
    // The division drops the milliseconds, so the value can be compared with the whole seconds on
    // both sides.
    EXPECT_THAT(IntegerOf(role.at("server_ms_time")) / 1000, AllOf(Ge(before), Le(NowSeconds())));
    for (const auto& [field, value] : std::map<std::string, std::int64_t>{
             {"cur_map", 1}, {"cur_map_stage", 1}, {"cur_map_stage_max", 0}, {"max_stage", 0}, {"level", 1}}) {
        EXPECT_EQ(IntegerOf(role.at(field)), value) << field;
    }
    EXPECT_THAT(History(first), IsEmpty());
    EXPECT_FALSE(log.Has("the tables lack")) << "a new player's relics are rows of the sample's tables";

    // A second client of the same account, made while the first still exists. The player is known
    // by now, so "ntfOfflineTime" joins the events just before the end.
    const std::vector<ServerEvent> again = Client().Enter();
    EXPECT_THAT(Names(again),
                ElementsAre("ntfRoleInfo", "ntfAllItemLoad", "ntfRuneStoneInfo", "ntfSkillCD", "ntfPetList",
                            "ntfScienceLoad", "ntfScienceList", "ntfAllRelictorLoad", "ntfArtifactEnchantInfo",
                            "ntfMapHistoryStage", "ntfOfflineTime", "ntfEnterGameEnd"));
    EXPECT_THAT(IntegerOf(Find(again, "ntfOfflineTime").arguments.at(0)), AllOf(Ge(before), Le(NowSeconds())));
    EXPECT_EQ(Role(again).at("uid"), role.at("uid"));
    EXPECT_NE(Role(Client("bob").Enter()).at("uid"), role.at("uid")) << "the uid prefixes the client's saved keys";
}

TEST_F(SampleGameAnswersThreads, ANewPlayersBagMakesATowerOfEveryAttackModeValid) {
    const auto bag = Bag(Client().Enter());
    BattleFixture battle;
    // Rows first, then the lookup maps built from them, and both before the login, whose managers
    // work on the tables.
    battle.tables.LoadSample();
    battle.tables.FillLookupMaps();
    battle.Game().Login(battle.role);
    // Delivered between Login and LoginEnd, as the bag belongs to the events of an entry.
    battle.Deliver("ntfAllItemLoad", {bag});
    battle.Game().LoginEnd();

    // A set keeps each mode once, however many towers share it, and in the order of the enum,
    // which is why ElementsAre can list them in a fixed order.
    std::set<ETowerAttackMode> valid;
    const auto& inventory = *battle.Game().Get<OrvixLogic::InventoryManager>();
    for (const auto& [id, towerItems] : inventory.TowerItemRelativeMap()) {
        if (towerItems->IsValid()) valid.insert(towerItems->GetTowerData()->m_eAttackMode);
    }
    EXPECT_THAT(valid, ElementsAre(ETowerAttackMode::None, ETowerAttackMode::Blast, ETowerAttackMode::Through,
                                   ETowerAttackMode::Spelling, ETowerAttackMode::Bounce, ETowerAttackMode::Call));
    EXPECT_THAT(log.Failures(), IsEmpty());
}

TEST_F(SampleGameAnswersThreads, ANewPlayerOwnsEveryPetFightsWithTheFirstAndMayChangeItAndLevelOneUp) {
    GameClient ada = Client();
    const std::vector<ServerEvent> entry = ada.Enter();
    BattleFixture battle;
    battle.tables.LoadSample();
    battle.tables.FillLookupMaps();
    // The pet that fights comes from the role event and not from the pet list, so it is set before
    // the login.
    battle.state->battlePetId = static_cast<int>(IntegerOf(Role(entry).at("battle_pet_id")));
    battle.Game().Login(battle.role);
    battle.Deliver("ntfPetList", {PetInfos(Find(entry, "ntfPetList").arguments.at(0))});
    battle.Game().LoginEnd();
    auto& pets = *battle.Game().Get<OrvixLogic::PetManager>();
    for (const Ref<OrvixLogic::UPetRelativeData>& pet : pets.PetList()) {
        EXPECT_EQ(pet->Level(), 1) << pet->Pet()->ID;
    }
    ASSERT_TRUE(pets.GetCurrentBattlePet());
    EXPECT_EQ(pets.GetCurrentBattlePet()->Pet()->ID, 1u);
    EXPECT_THAT(battle.Game().Get<OrvixLogic::TowerManager>()->GetOtherTowers(), SizeIs(1)) << "the pet is on the map";

    // A pet of the first rarity, at level 1, pays 4 of its 20 cards for level 2; pet 9 is none of the sample's.
    const std::vector<ServerEvent> change = ada.Answers("reqChangePet", {4});
    // A 0 first means accepted, followed by the pet that now fights.
    EXPECT_EQ(change.at(0).arguments, (CallList{0, 4}));
    const std::vector<ServerEvent> level = ada.Answers("reqUpLevelPet", {4});
    ASSERT_THAT(Names(level), ElementsAre("respUpLevelPet"));
    // The server's own answers are passed on to the game, so the checks below cover both sides:
    // pet 4 fights, has level 2 and keeps 20 - 4 = 16 cards.
    battle.Deliver("respChangeBattlePet",
                   {std::uint32_t{0}, static_cast<int>(IntegerOf(change.at(0).arguments.at(1)))});
    battle.Deliver("respUpLevelPet", {std::uint32_t{0}, PetInfos(level.at(0).arguments.at(1))});
    EXPECT_EQ(pets.GetCurrentBattlePet()->Pet()->ID, 4u);
    EXPECT_EQ(pets.PetMap().at(4)->Level(), 2);
    EXPECT_EQ(pets.PetMap().at(4)->CardCount(), 16);
    EXPECT_EQ(IntegerOf(ada.Answers("reqUpLevelPet", {9}).at(0).arguments.at(0)), 1);
    // A refusal carries 1 and then 0, not the id that was asked for.
    EXPECT_EQ(ada.Answers("reqChangePet", {9}).at(0).arguments, (CallList{1, 0}));
    EXPECT_THAT(log.Failures(), IsEmpty());
}

TEST_F(SampleGameAnswersThreads, ASkillCastIsAnsweredWithTheEndOfItsCooldownWhichTheNextEntryBrings) {
    GameClient ada = Client();
    std::vector<std::pair<int, int>> table;  // The sample's skills and their cooldowns in seconds.
    // Read straight from the JSON, so the expected values do not depend on the server's own
    // reading of the table. The file has milliseconds, and whole seconds are compared: 1500 would
    // count as 1.
    for (const auto& row : nlohmann::json::parse(ReadTextFile(SourcePath("sample/tables/SkillDataItem.json")))) {
        table.emplace_back(row.at("id"), row.at("cooldown").get<int>() / 1000);
    }
    std::vector<std::pair<int, int>> sent;
    for (const Ref<Drovik::SkillCD>& cooldown : SkillCooldowns(ada.Enter())) {
        sent.emplace_back(cooldown->Id, cooldown->CD);
    }
    // Has to stop the test on a mismatch, because the loop below uses one index for both lists.
    ASSERT_EQ(sent.size(), table.size()) << "every skill of the table";
    for (std::size_t index = 0; index < sent.size(); ++index) {
        // Compares by position, so the server must also keep the order of the table.
        EXPECT_EQ(sent[index], std::make_pair(table[index].first, 0)) << "never cast";
    }

    const std::int64_t before = NowSeconds();
    std::int64_t rallyEnd = 0;
    for (const auto& [id, cooldown] : table) {
        const std::vector<ServerEvent> answer = ada.Answers("reqUseSkill", {id, 1});
        ASSERT_THAT(Names(answer), ElementsAre("respUseSkill"));
        EXPECT_EQ(IntegerOf(answer[0].arguments.at(0)), 0) << id;
        EXPECT_EQ(IntegerOf(answer[0].arguments.at(1)), id);
        // The server's clock read something between `before` and now, so the end lies in that span
        // moved by the cooldown. With a cooldown of 30, a start at 1000 and an answer by 1001, it
        // is 1030 or 1031.
        EXPECT_THAT(IntegerOf(answer[0].arguments.at(2)), AllOf(Ge(before + cooldown), Le(NowSeconds() + cooldown)))
            << "the cooldown of the client's table, on the server's clock";
        // Kept for the last check, where the game must arrive at the same end time for skill 1.
        if (id == 1) rallyEnd = IntegerOf(answer[0].arguments.at(2));
    }
    // Refused casts have 1 in front and no end time. This one relies on the cooldown of skill 1
    // being longer than the loop above takes.
    EXPECT_EQ(ada.Answers("reqUseSkill", {1, 1}).at(0).arguments, (CallList{1, 1, 0})) << "still cooling down";
    EXPECT_EQ(ada.Answers("reqUseSkill", {99, 1}).at(0).arguments, (CallList{1, 99, 0})) << "no such skill";
    // An id beyond one byte is answered with 0, while the unknown 99 comes back as it was sent.
    EXPECT_EQ(ada.Answers("reqUseSkill", {300, 1}).at(0).arguments, (CallList{1, 0, 0}));
    EXPECT_TRUE(log.Has("The game server refuses a cast of skill 99"));

    // The next entry brings the end times, which the battle pet's skills start with.
    const std::vector<ServerEvent> entry = Client().Enter();
    BattleFixture battle;
    battle.tables.LoadSample();
    battle.tables.FillLookupMaps();
    // Puts the battle on the server's clock before the login; otherwise an end time from the
    // server could not be turned into time left.
    battle.state->serverMilliseconds = IntegerOf(Role(entry).at("server_ms_time"));
    battle.state->battlePetId = static_cast<int>(IntegerOf(Role(entry).at("battle_pet_id")));
    battle.Game().Login(battle.role);
    // The cooldowns arrive before the pets, in the same order as the server sends them, so they
    // are known when the pet's skills are set up.
    battle.Deliver("ntfSkillCD", {SkillCooldowns(entry)});
    battle.Deliver("ntfPetList", {PetInfos(Find(entry, "ntfPetList").arguments.at(0))});
    battle.Game().LoginEnd();
    const auto& skills = battle.Game().Get<OrvixLogic::SkillManager>()->SkillList();
    ASSERT_FALSE(skills.empty());
    EXPECT_EQ(skills[0]->m_skillData->m_iId, 1u) << "pet 1's first skill";
    // The game counts time left where the server sends an end: an end at 1030 with the clock at
    // 1010 leaves 20.
    EXPECT_EQ(skills[0]->m_cooldown(), static_cast<float>(rallyEnd - battle.ServerSeconds()));
}

TEST_F(SampleGameAnswersThreads, ABossLevelPassedIsAnsweredWithItsRewardAndEveryLevelIsRecorded) {
    struct Case {
        CallList arguments;
        bool rewarded;
        bool refused;
    };
    // Of the accepted levels, 5 and 10 are rewarded, 9 and 12 are not. Refused are 0 and -5,
    // though both are multiples of 5, a level sent as a string, a call without arguments and a
    // level above the maximum.
    const Case cases[] = {
        {{9}, false, false},   {{5}, true, false}, {{12}, false, false},
        {{10}, true, false},   {{0}, false, true}, {{-5}, false, true},
        {{"10"}, false, true}, {{}, false, true},  {{SamplePlayers::MAX_LEVEL + 5}, false, true},
    };
    GameClient ada = Client();
    ada.Enter();
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        SCOPED_TRACE(index);
        const Case& check = cases[index];
        // Each case looks for a refusal in the log, so one left by an earlier case would spoil the
        // check.
        log.Clear();
        const std::vector<ServerEvent> answers = ada.Answers("ntfPassStage", check.arguments);
        if (check.rewarded) {
            ASSERT_THAT(Names(answers), ElementsAre("ntfBossReward"));
            // Success and an empty list: the reward event comes even though nothing is in it.
            EXPECT_EQ(answers[0].arguments, (CallList{0, CallList{}}));
        } else {
            EXPECT_THAT(answers, IsEmpty());
        }
        EXPECT_EQ(log.Has("The game server refuses ntfPassStage"), check.refused);
    }
    const std::vector<ServerEvent> entry = Client().Enter();
    // The highest accepted level counts, not the last: 10 came after 12 and did not lower it, and
    // the refused ones left no trace.
    EXPECT_EQ(IntegerOf(Role(entry).at("max_stage")), 12);
    EXPECT_EQ(IntegerOf(Role(entry).at("cur_map_stage_max")), 12);
    EXPECT_THAT(History(entry), ElementsAre(Pair(1, 12)));
}

TEST_F(SampleGameAnswersThreads, ARebirthGoesToAnotherMapOfTheSampleAndNeverToTheCurrentOrAnUnknownOne) {
    std::vector<std::int64_t> tableMaps;
    for (const auto& row : nlohmann::json::parse(ReadTextFile(SourcePath("sample/tables/MapDataItem.json")))) {
        tableMaps.push_back(row.at("id"));
    }
    // Ties the server's fixed list of maps to the sample's table, in the same order, so a map
    // added to just one of them fails here.
    ASSERT_THAT(tableMaps, ElementsAreArray(SamplePlayers::MAPS));

    const CallList refused = {1, 0, 0, 0, 0};
    const struct {
        // The cases build on each other. The player starts on map 1, so going there is refused; 4
        // and 0 are no maps, 257 does not fit a byte, and {2} and {2, -1} lack a usable second
        // argument. Then {2, 7} succeeds, which makes map 2 the current one and the next request
        // for it a refusal, and {1, 1} leads back.
        CallList arguments;
        CallList answer;
    } cases[] = {
        {{1, 7}, refused},  {{4, 7}, refused},         {{0, 7}, refused}, {{257, 7}, refused},       {{2}, refused},
        {{2, -1}, refused}, {{2, 7}, {0, 2, 1, 0, 0}}, {{2, 1}, refused}, {{1, 1}, {0, 1, 1, 0, 0}},
    };
    GameClient ada = Client();
    ada.Enter();
    for (const auto& check : cases) {
        SCOPED_TRACE((IntegerOf(check.arguments.at(0))));
        const std::vector<ServerEvent> answers = ada.Answers("reqReborn", check.arguments);
        ASSERT_THAT(Names(answers), ElementsAre("respReborn"));
        EXPECT_EQ(answers[0].arguments, check.answer);
    }
    // Two of the requests were accepted, so the count is 2, and the second of them ended on map 1
    // at its first level.
    const auto role = Role(Client().Enter());
    EXPECT_EQ(IntegerOf(role.at("cur_map")), 1);
    EXPECT_EQ(IntegerOf(role.at("cur_map_stage")), 1);
    EXPECT_EQ(IntegerOf(role.at("reborn_count")), 2);
}

TEST_F(SampleGameAnswersThreads, ThePlayersFileKeepsEveryChangeAcrossARestart) {
    // The server that the fixture starts with has no file, so the restart comes first to have this
    // one save its players.
    Restart();
    const std::vector<ServerEvent> first = Client().Enter();
    {
        // This block ends the clients before the server they were made on is replaced.
        GameClient ada = Client();
        // The arguments are stage, level and experience. Being at stage 14 means 13 passed, so the
        // best of map 1 becomes 13.
        ada.Answers("ntfSycnStageInfo", {14, 3, 40});
        ada.Answers("reqReborn", {2, 14});
        // Sent after the rebirth, so it counts for map 2: at stage 3 the best there is 2, while
        // the 13 of map 1 remains the overall maximum. The experience is set to 55, not added to
        // the 40.
        ada.Answers("ntfSycnStageInfo", {3, 3, 55});
        Client("bob").Enter();
        // The name is no valid JSON text as it stands, and must not keep the other players from
        // being saved.
        Client("caf\xe9").Enter();  // Not UTF-8.
    }
    // Taken once the clients are gone, so it is an upper bound for the time at which the server
    // last saw the player; the check below allows 2 seconds the other way.
    const std::int64_t lastSeen = NowSeconds();
    Restart();

    const std::vector<ServerEvent> entry = Client().Enter();
    const auto role = Role(entry);
    for (const auto& [field, value] : std::map<std::string, std::int64_t>{{"cur_map", 2},
                                                                          {"cur_map_stage", 3},
                                                                          {"cur_map_stage_max", 2},
                                                                          {"max_stage", 13},
                                                                          {"reborn_count", 1},
                                                                          {"level", 3},
                                                                          {"exp", 55},
                                                                          {"uid", IntegerOf(Role(first).at("uid"))}}) {
        EXPECT_EQ(IntegerOf(role.at(field)), value) << field;
    }
    EXPECT_THAT(History(entry), ElementsAre(Pair(1, 13), Pair(2, 2)));
    // The bag must come back item for item, not be dealt anew.
    EXPECT_EQ(Find(entry, "ntfAllItemLoad").arguments, Find(first, "ntfAllItemLoad").arguments);
    EXPECT_THAT(IntegerOf(Find(entry, "ntfOfflineTime").arguments.at(0)), AllOf(Ge(lastSeen - 2), Le(lastSeen)));
    EXPECT_NE(Role(Client("bob").Enter()).at("uid"), role.at("uid"));
    // Neither saving nor loading had anything to report, not even for the name that is not UTF-8.
    EXPECT_FALSE(log.Has("players file"));
}

TEST_F(SampleGameAnswersThreads, AnUnreadablePlayersFileIsSetAsideAndTheServerStartsWithoutPlayers) {
    // The first two do not parse. The last two are valid JSON, yet not an object of accounts, and
    // must be treated alike.
    for (const std::string damaged : {"{\"ada\": {\"level\": ", "", "[1, 2]", "\"ada\""}) {
        SCOPED_TRACE(damaged);
        log.Clear();
        folder.Write("players.json", damaged);
        Restart();
        EXPECT_TRUE(log.Has("is damaged"));
        // The old content is kept byte for byte under another name, and each round replaces the
        // copy of the round before.
        EXPECT_EQ(folder.Read("players.json.damaged"), damaged);

        const std::vector<ServerEvent> entry = Client().Enter();
        EXPECT_THAT(Names(entry), Not(Contains("ntfOfflineTime"))) << "a new player";
        // The entry of a new player is enough to have the file written, and it parses again.
        EXPECT_NO_THROW(nlohmann::json::parse(folder.Read("players.json"))) << "written anew";
    }
}

TEST_F(SampleGameAnswersThreads, AValueOutOfRangeInThePlayersFileTakesANewPlayersValue) {
    // Each bad value is replaced on its own: map 9 becomes 1, level -3 becomes 1, and the
    // fractional experience and the quoted maximum become 0, while stage 12 stays. Of the lists,
    // just the bad elements go: the item of quality 9, one of the two that share UID 2, the bare
    // 7, map 300 and the record without a best level.
    folder.Write("players.json", R"({
        "ada": {"uid": 10005, "cur_map": 9, "cur_map_stage": 12, "level": -3, "exp": 1.5, "max_stage": "20",
                "last_seen": 1700000000,
                "bag": [{"UID": 1, "ResID": 1, "Quality": 9, "Level": 1, "Tower": 1},
                        {"UID": 2, "ResID": 2, "Quality": 1, "Level": 3, "Tower": 1},
                        {"UID": 2, "ResID": 3, "Quality": 1, "Level": 3, "Tower": 3}, 7],
                "history": [{"map": 300, "best": 4}, {"map": 1, "best": 7}, {"map": 2}]},
        "bob": {"uid": 10005},
        "cy": 4})");
    Restart();
    const std::vector<ServerEvent> entry = Client().Enter();
    const auto role = Role(entry);
    for (const auto& [field, value] : std::map<std::string, std::int64_t>{
             {"uid", 10005}, {"cur_map", 1}, {"cur_map_stage", 12}, {"level", 1}, {"exp", 0}, {"max_stage", 0}}) {
        EXPECT_EQ(IntegerOf(role.at(field)), value) << field;
    }
    const auto bag = Bag(entry);
    ASSERT_THAT(bag, SizeIs(1));
    EXPECT_EQ(bag[0]->UID, 2u);
    EXPECT_EQ(bag[0]->Level, 3);
    EXPECT_THAT(History(entry), ElementsAre(Pair(1, 7)));
    // A value in range is taken over as written, so the offline time is exactly the saved one.
    EXPECT_EQ(IntegerOf(Find(entry, "ntfOfflineTime").arguments.at(0)), 1700000000);

    std::set<std::int64_t> uids;
    // The file gives bob the same uid as ada, and cy's entry is a bare number. Both still get a
    // player, each with a uid of its own.
    for (const std::string account : {"ada", "bob", "cy"}) {
        uids.insert(IntegerOf(Role(Client(account).Enter()).at("uid")));
    }
    EXPECT_THAT(uids, SizeIs(3)) << "no two accounts share a uid";
    // Every correction leaves a line in the log that quotes the value or the element it concerns.
    for (const std::string line :
         {"on map 9", "has level = -3", "has exp = 1.5", "has max_stage = \"20\"", "bad item {\"UID\":1", "bad item 7",
          "bad map record {\"map\":300", "of another", "holds no record for cy"}) {
        EXPECT_TRUE(log.Has(line)) << line;
    }
}

TEST_F(SampleGameAnswersThreads, ACallWithoutAnAnswerIsLoggedOnceAndIgnored) {
    GameClient ada = Client();
    // The call is repeated to show that the log names an unknown one once, not once per call.
    for (int time = 0; time < 3; ++time) {
        EXPECT_THAT(ada.Answers("reqNoSuchCall", {3, 1}), IsEmpty());
    }
    EXPECT_EQ(log.Count("no answer to reqNoSuchCall"), 1);
    EXPECT_THAT(server->Clients(), SizeIs(1)) << "the client stays";
}

}  // namespace
