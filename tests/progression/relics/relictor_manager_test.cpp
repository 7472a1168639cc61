/*
 * Drives RelictorManager through a logged-in battle and checks what it answers, sends, shows and
 * logs. A test sets the server state, logs in, delivers loads, and calls a Try method; the request
 * lands in a list, and nothing changes until the test delivers the answer itself. Four outlets are
 * watched: the sent requests, the UI requests, the listener's lines and the log. The UI and
 * listener lists are emptied when taken, whereas the requests pile up over a test. Damage is read
 * back as class and pet records and as one total.
 */
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "battle/map_events.h"
#include "config/constants/common_dic_config.h"
#include "config/indexer_static.h"
#include "config/records/tower_data.h"
#include "config/rows/relic_rows.h"
#include "effects/bonuses/unit_additive.h"
#include "platform/scene/scene_object.h"
#include "presentation/audio/audio_player.h"
#include "progression/relics/relic_records.h"
#include "progression/relics/relictor_manager.h"
#include "server_client/server_records.h"
#include "support/battle_fixture.h"
#include "support/log_capture.h"
#include "support/ui_requests.h"

namespace OrvixLogic {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using Draw = RelictorManager::ETryDrawRelictorResult;
using Upgrade = RelictorManager::ETryUpgradeRelictorResult;
using Breakthrough = RelictorManager::ECanBreakthroughResult;
using Research = RelictorManager::ECanUpgradeResearchResult;
using Enchant = ERelictorEnchantType;
using testing_relics::EnchantAttribute;

/// Writes down what the relic screens hear: "draw 2", "upgrade 1 0 9" (star and level before), "exploded 1 2", …
class Listener : public Object, public IRelictorManagerCallback {
public:
    void OnDrawRelictor(RelictorData& relic) override { Note("draw", relic); }
    void OnRepoRelictor(RelictorData& relic) override { Note("repo", relic); }
    void OnUpgradeRelictor(RelictorData& relic, int oldStar, int oldLevel) override {
        lines.push_back(fmt::format("upgrade {} {} {}", relic.m_rawRelic->id, oldStar, oldLevel));
    }
    // The count still includes the relic being dissolved: with relics 1 and 2 owned, dissolving 1
    // is noted as "exploded 1 2".
    void OnExplodedRelictor(RelictorData& relic, int relictorCount) override {
        lines.push_back(fmt::format("exploded {} {}", relic.m_rawRelic->id, relictorCount));
    }
    void OnBreakthrough() override { lines.push_back("breakthrough"); }
    void OnRelictorEnchantChanged(RelictorData& relic) override { Note("enchant", relic); }

    // Empties the list as it hands it over, so each expectation sees just the events since the
    // previous call.
    std::vector<std::string> Take() { return std::exchange(lines, {}); }

    std::vector<std::string> lines;

private:
    void Note(const char* what, const RelictorData& relic) {
        lines.push_back(fmt::format("{} {}", what, relic.m_rawRelic->id));
    }
};

// Keeps the order of the list, so comparisons with ElementsAre also fix the order in which relics
// are held.
std::vector<int> Ids(const std::vector<Ref<RelictorData>>& relics) {
    std::vector<int> ids;
    ids.reserve(relics.size());
    for (const Ref<RelictorData>& relic : relics)
        ids.push_back(static_cast<int>(relic->m_rawRelic->id));
    return ids;
}

// Relics 1 and 2 add 0.05 and 0.1 of damage a level to every tower class and to class 2 (`Blast`), relic 3 0.03 to
// the pet, relic 4 nothing; their damage percents are 0.1, 0.1, 0.2 and 0 a level. Relic 2 costs half the others.
// Breakthrough level n caps the relics at 10 n and needs 2, 2 and 3 relics; its factor is 1.5, 2, 3; the upgrade
// prices take the coefficients 1, 1.5 and 2 up to the levels 10, 20 and beyond. Research level n asks for the stage
// 20, 50, 90, the cap 10 n, 1000, 20000 and the largest count of relic currency, and 50, 200, 500 diamonds.
class RelicTest : public testing::Test {
protected:
    RelicTest() {
        // The sample goes in before the relic tables, so that the rows written below are the last
        // ones set for them.
        battle.tables.LoadSample();
        // Coefficients, damage and effect values are ten-thousandths: damage 1000 is 0.1 and
        // effect_params 500 is 0.05 a level.
        battle.tables.Set<RelictorDataItem>(R"([
            {"id": 1, "level_coef": 10000, "damage": 1000, "effect": 0, "effect_params": 500, "level_max": 30,
             "effect_params1": 0},
            {"id": 2, "level_coef": 5000, "damage": 1000, "effect": 0, "effect_params": 1000, "level_max": 30,
             "effect_params1": 2},
            {"id": 3, "level_coef": 10000, "damage": 2000, "effect": 19, "effect_params": 300, "level_max": 5},
            {"id": 4, "level_coef": 10000, "damage": 0, "effect": 24, "effect_params": 1, "level_max": 100}])");
        battle.tables.Set<RelictorLevelDataItem>(R"([
            {"id": 1, "relic_count": 2, "relic_level": 10, "additive": 1.5, "upgrade_cost_coef": 10000},
            {"id": 2, "relic_count": 2, "relic_level": 20, "additive": 2, "upgrade_cost_coef": 15000},
            {"id": 3, "relic_count": 3, "relic_level": 30, "additive": 3, "upgrade_cost_coef": 20000}])");
        // The rows are out of order on purpose, as the reward list must come out sorted. The costs
        // are strings, which lets row 3 ask for the largest 64-bit count; "3,,4" and "lots"
        // exercise the parsing of damaged input.
        battle.tables.Set<RelictorResearchDataItem>(R"([
            {"id": 2, "condition_stage": 50, "condition_level": 20, "unlock_count": 2, "relic_cost": "20000",
             "diamond_cost": 200, "reward_arr": "", "reward_essence": 40, "max_output": "lots"},
            {"id": 1, "condition_stage": 20, "condition_level": 10, "unlock_count": 1, "relic_cost": "1000",
             "diamond_cost": 50, "reward_arr": "3,,4", "reward_essence": 0, "max_output": "5000"},
            {"id": 3, "condition_stage": 90, "condition_level": 30, "unlock_count": 3,
             "relic_cost": "18446744073709551615", "diamond_cost": 500, "reward_arr": "", "max_output": "0"}])");
        battle.tables.FillLookupMaps();
        // Level 1 means a cap of 10, and stage 100 meets the highest research condition of 90, so
        // neither gets in the way unless a test changes it.
        battle.state->artifactLevel = 1;
        battle.state->maxStage = 100;
        RoleData& role = *battle.role;
        // The handlers write the request down and answer nothing. A test can therefore look at the
        // state between request and answer, and has to deliver the answer on its own.
        role.reqBuyArtifact = [this] { requests.push_back("buy"); };
        role.reqReObtainArtifact = [this](int id) { requests.push_back(fmt::format("reobtain {}", id)); };
        role.reqUpLevelArtifact = [this](int id, int steps) { requests.push_back(fmt::format("up {} {}", id, steps)); };
        role.reqResolveArtifact = [this](int id) { requests.push_back(fmt::format("resolve {}", id)); };
        role.reqBreakThroughArtifact = [this] { requests.push_back("breakthrough"); };
        role.reqUplevelArtifactResearch = [this] { requests.push_back("research"); };
    }

    void Start() {
        // Changes to battle.state or the tables that the login should see have to be made before
        // this call.
        battle.Login();
        relics = battle.Game().Get<RelictorManager>();
        // The listener joins after the login and must join again after each new one, because the
        // manager is fetched anew.
        relics->Regist(listener.get());
        // Drops what the login itself asked of the UI, so that the tests start from an empty list.
        ui->Take();
    }

    void Load(const std::vector<testing_relics::ArtifactEntry>& entries) {
        battle.Deliver("ntfAllRelictorLoad", {testing_relics::Artifacts(entries)});
    }
    /// The enchant load that follows the relics' at a login, and works out their damage.
    void LoadEnchants(int relic = 0, const std::vector<Ref<Drovik::EnchantAttr>>& attributes = {}) {
        std::vector<Ref<Drovik::ArtifactEnchant>> records;
        // With relic 0 the message carries an empty list but is sent all the same, because its
        // arrival is what works out the damage.
        if (relic != 0) {
            records.push_back(Make<Drovik::ArtifactEnchant>());
            records.back()->artifact_id = relic;
            records.back()->attr_list = attributes;
        }
        battle.Deliver("ntfArtifactEnchantInfo", {records});
    }
    // This sets the amount of relic currency, not a relic; the relics themselves come in through
    // Load.
    void SetRelic(std::uint64_t relic) { battle.Deliver("ntfRelicLoad", {relic}); }
    void SetDiamonds(std::uint32_t diamonds) { battle.Deliver("ntfDiamondLoad", {diamonds}); }
    void ChangeMap(EMapChangedType type) {
        // Raises just the event. A test has to set the matching flag in battle.state first, as a
        // real change of map would find it set.
        battle.Game().FindManager<IMapEvents>()->MapChangingEvent().Raise(type, {});
    }

    // GetRelictor gives null for an id without a relic, so this is meant for ids that the table
    // holds.
    RelictorData& Relic(int id) { return *relics->GetRelictor(id); }
    double Total() { return relics->GetRelictorDamagePercentAdditive().ToDouble(); }
    /// The relics' record of a tower of the class.
    const TowerAdditive& ClassRecord(int towerClass) {
        // The first tower found will do, since the record depends on the class. A class without a
        // tower throws, so a gap in the sample ends the test with a clear message instead of a
        // null dereference.
        for (const auto& [id, tower] : IndexerStatic::Instance().TowerMap) {
            if (tower->m_iClass == towerClass) return *relics->GetTowerAdditive(*tower);
        }
        throw std::logic_error(fmt::format("the sample has no tower of class {}", towerClass));
    }

    // Declared ahead of the battle, so it is constructed before it and destroyed after it, and
    // lines logged while the battle is set up or torn down fall within its lifetime.
    LogCapture log;
    BattleFixture battle;
    const Ref<UiRequests> ui = UiRequests::Connect();
    const Ref<Listener> listener = Make<Listener>();
    std::vector<std::string> requests;
    RelictorManager* relics = nullptr;
};

TEST_F(RelicTest, AwakeMakesEveryRelicUndrawnAndTheLevelRecordsOfTheTables) {
    Start();
    EXPECT_THAT(Ids(relics->ValidRelictorList()), ElementsAre(1, 2, 3, 4));
    EXPECT_THAT(relics->RelictorList(), IsEmpty());
    EXPECT_THAT(relics->RelictorRepoList(), IsEmpty());
    EXPECT_EQ(relics->GetRelictor(0), nullptr);
    EXPECT_EQ(relics->GetRelictor(5), nullptr);

    const auto& levels = relics->BreakthroughLevelDataMap();
    // Three rows give four records: level 0 is added with zeros, so that looking up the level
    // below the first one finds something.
    ASSERT_EQ(levels.size(), 4u);
    EXPECT_EQ(std::tuple(levels.at(0)->m_count, levels.at(0)->m_level, levels.at(0)->m_additive),
              std::tuple(0, 0, 0.0f));
    EXPECT_EQ(std::tuple(levels.at(2)->m_count, levels.at(2)->m_level, levels.at(2)->m_additive),
              std::tuple(2, 20, 2.0f));
    EXPECT_EQ(relics->GetCurrentBreakthroughLevelData()->m_id, 1);
    EXPECT_FALSE(relics->IsBreakthroughMaxLevel());

    EXPECT_THAT(relics->GetResearchLevelData(1)->rewards, ElementsAre(3, 4)) << "empty pieces are dropped";
    EXPECT_EQ(relics->GetResearchLevelData(3)->upgradeRelicCost, std::numeric_limits<std::uint64_t>::max());
    // A count that can't be read becomes 0 and leaves one log line; the rest of the row is still
    // used.
    EXPECT_EQ(relics->GetResearchLevelData(2)->maxOutput, 0u);
    EXPECT_EQ(log.Count(R"(RelictorResearchDataItem 2: max_output "lots" is no count)"), 1);
    EXPECT_EQ(relics->GetResearchLevelData(0)->unlockCount, 0) << "level 0 lets no relic carry enchants";
    EXPECT_EQ(relics->GetResearchLevelData(4), nullptr);
    // A level is listed for either kind of reward: level 1 has items but no essence, level 2 has
    // 40 essence but no items, and level 3 has neither.
    std::vector<int> rewarded;
    for (const auto& research : relics->ResearchLevelRewardDataList())
        rewarded.push_back(research->level);
    EXPECT_THAT(rewarded, ElementsAre(1, 2)) << "in ascending level order, whatever the table's";
}

// The ids are expected to run from 1 to the number of rows. With two rows, 1 and 2 are looked up,
// so 2 is logged as absent and 3, though it has a row, is left out too.
TEST_F(RelicTest, AGapInTheRelicIdsLeavesThatRelicOutWithALogLine) {
    battle.tables.Set<RelictorDataItem>(R"([{"id": 1, "level_max": 5}, {"id": 3, "level_max": 5}])");
    Start();
    EXPECT_THAT(Ids(relics->ValidRelictorList()), ElementsAre(1));
    EXPECT_EQ(log.Count("The relic table has 2 rows but none of id 2"), 1);
}

// Levels without a record are refused and the starting values stay: 1 for breakthrough, 0 for
// research.
TEST_F(RelicTest, TheLoginTakesOnlyLevelsThatHaveRecords) {
    battle.state->artifactLevel = 7;
    battle.state->researchLevel = 9;
    Start();
    EXPECT_EQ(relics->BreakthroughLevel(), 1);
    EXPECT_EQ(relics->ResearchLevel(), 0);
    EXPECT_EQ(log.Count("artifact_level: breakthrough level 7 has no record; the level stays 1"), 1);
    EXPECT_EQ(log.Count("research_level: research level 9 has no record; the level stays 0"), 1);
}

TEST_F(RelicTest, TheLoadPutsEachRelicWhereTheServerSaysAndActivatesTheOwnedOnesWhateverTheMap) {
    Start();
    // The four entries cover owned, dissolved, a status that is neither, and an id without a row.
    // The level is taken over in each of the first three cases, whatever list the relic ends up
    // in.
    Load({{1, 5, 1, 1}, {2, 3, 0, 3}, {3, 2, 0, 2}, {99, 1, 0, 1}});
    EXPECT_THAT(Ids(relics->RelictorList()), ElementsAre(1));
    EXPECT_THAT(Ids(relics->RelictorRepoList()), ElementsAre(2));
    EXPECT_THAT(Ids(relics->ValidRelictorList()), ElementsAre(4)) << "status 2 leaves relic 3 in no list";
    EXPECT_EQ(std::tuple(Relic(1).Level(), Relic(1).Star(), Relic(1).IsActive()), std::tuple(5, 1, true));
    EXPECT_EQ(std::tuple(Relic(2).Level(), Relic(2).IsActive()), std::tuple(3, false));
    EXPECT_EQ(Relic(3).Level(), 2);
    EXPECT_EQ(log.Count("ntfAllRelictorLoad: relic 99 is none, or was loaded already"), 1);

    // The flag alone is set and no map event is raised, so this shows that a load activates owned
    // relics without looking at the flag.
    battle.state->inWorldBoss = true;
    Load({{1, 9, 9, 1}, {4, 1, 0, 1}});
    EXPECT_THAT(Ids(relics->RelictorList()), ElementsAre(1, 4));
    EXPECT_EQ(Relic(1).Level(), 5) << "an owned relic is not looked at again";
    EXPECT_TRUE(Relic(4).IsActive());
    EXPECT_EQ(log.Count("relic 1 is none, or was loaded already"), 1);
}

TEST_F(RelicTest, ADrawIsCheckedSentAndMaskedAndOnlyItsAnswerMovesTheRelic) {
    Start();
    SetRelic(12);
    // The result is called NotEnoughDiamond, but the amount that falls short here is relic
    // currency. The price is that of the count after the draw, so with nothing owned it is the
    // price for 1.
    EXPECT_EQ(relics->TryDrawRelictor(), Draw::NotEnoughDiamond) << "the first draw costs 13";
    SetRelic(13);
    EXPECT_EQ(relics->TryDrawRelictor(), Draw::Success);
    EXPECT_THAT(requests, ElementsAre("buy"));
    EXPECT_THAT(ui->Take(), ElementsAre("ShowTipMask(1005)"));
    EXPECT_THAT(relics->RelictorList(), IsEmpty());

    // The answer carries the error code first and then the relic. The mask goes away before the
    // code is looked at, so a refusal can't leave the screen blocked.
    battle.Deliver("respDrawRelictor", {std::uint32_t(7), std::uint32_t(2)});
    EXPECT_THAT(ui->Take(), ElementsAre("HideMask(1005)", "ShowErrorCode(7)"));
    EXPECT_EQ(log.Count("文物抽取回调: 7"), 1);
    EXPECT_THAT(relics->RelictorList(), IsEmpty());

    battle.Deliver("respDrawRelictor", {std::uint32_t(0), std::uint32_t(2)});
    EXPECT_THAT(ui->Take(), ElementsAre("HideMask(1005)"));
    EXPECT_THAT(Ids(relics->RelictorList()), ElementsAre(2));
    EXPECT_THAT(Ids(relics->ValidRelictorList()), ElementsAre(1, 3, 4));
    EXPECT_EQ(std::tuple(Relic(2).Level(), Relic(2).Star(), Relic(2).IsActive()), std::tuple(1, 0, true));
    EXPECT_THAT(listener->Take(), ElementsAre("draw 2"));

    // Relic 2 is owned by now, and 0 and 77 don't exist. Each of these answers lifts the mask and
    // leaves a log line, but the lists stay as they are and no listener is told.
    for (const std::uint32_t id : {2u, 0u, 77u})
        battle.Deliver("respDrawRelictor", {std::uint32_t(0), id});
    EXPECT_THAT(ui->Take(), ElementsAre("HideMask(1005)", "HideMask(1005)", "HideMask(1005)"));
    EXPECT_EQ(log.Count("respDrawRelictor: relic 2 is not where the answer expects it"), 1);
    EXPECT_EQ(log.Count("respDrawRelictor: relic 0 is none"), 1);
    EXPECT_EQ(log.Count("respDrawRelictor: relic 77 is none"), 1);
    EXPECT_THAT(listener->Take(), IsEmpty());

    // Relic 3 arrives dissolved and still counts as drawn: what matters is that no undrawn relic
    // is left, not that all are owned.
    Load({{1, 1, 0, 1}, {3, 1, 0, 3}, {4, 1, 0, 1}});
    EXPECT_EQ(relics->TryDrawRelictor(), Draw::GetAllAlready);
    EXPECT_THAT(requests, ElementsAre("buy"));
    EXPECT_THAT(ui->Take(), IsEmpty());

    battle.Logout();
    battle.Deliver("respDrawRelictor", {std::uint32_t(0), std::uint32_t(3)});
    EXPECT_THAT(ui->Take(), IsEmpty()) << "the manager hears nothing after the logout";
}

TEST_F(RelicTest, ReobtainingAndDissolvingMoveRelicsBetweenTheOwnedAndTheDissolved) {
    Start();
    Load({{1, 4, 0, 1}, {2, 7, 2, 3}});
    LoadEnchants(1, {EnchantAttribute(Enchant::TowerDamage, 500000, 0)});
    ASSERT_EQ(relics->UnlockedEnchantCount(), 1);

    // One relic is owned, so buying one back is priced for a count of 2, which is 19; 18 falls one
    // short.
    SetRelic(18);
    EXPECT_FALSE(relics->TryRepoRelictor(Relic(1))) << "not dissolved";
    EXPECT_THAT(ui->Take(), IsEmpty());
    EXPECT_FALSE(relics->TryRepoRelictor(Relic(2))) << "a second relic costs 19";
    EXPECT_THAT(ui->Take(), ElementsAre("ShowMessageTipByLocalizeId(104001)"));
    SetRelic(19);
    EXPECT_TRUE(relics->TryRepoRelictor(Relic(2)));
    battle.Deliver("respRepoRelictor", {std::uint32_t(5), std::uint32_t(2)});
    EXPECT_EQ(log.Count("文物回购回调: 5"), 1);
    EXPECT_THAT(Ids(relics->RelictorRepoList()), ElementsAre(2));
    battle.Deliver("respRepoRelictor", {std::uint32_t(0), std::uint32_t(2)});
    EXPECT_THAT(Ids(relics->RelictorList()), ElementsAre(1, 2));
    // Bought back, the relic starts over at level 1 without stars, although it was loaded with
    // level 7 and star 2.
    EXPECT_EQ(std::tuple(Relic(2).Level(), Relic(2).Star(), Relic(2).IsActive()), std::tuple(1, 0, true));
    EXPECT_THAT(ui->Take(), ElementsAre("ShowTipMask(1005)", "HideMask(1005)", "ShowErrorCode(5)", "HideMask(1005)"));
    EXPECT_THAT(listener->Take(), ElementsAre("repo 2"));

    SetDiamonds(74);
    // Of the two refusals just one shows a tip, as the list taken further down confirms. Two owned
    // relics lie within the first ten, hence the fee of 75.
    EXPECT_FALSE(relics->TryExplodedRelictor(Relic(3))) << "not owned";
    EXPECT_FALSE(relics->TryExplodedRelictor(Relic(1))) << "the fee is 75";
    SetDiamonds(75);
    EXPECT_TRUE(relics->TryExplodedRelictor(Relic(1)));
    EXPECT_THAT(requests, ElementsAre("reobtain 2", "resolve 1"));
    battle.Deliver("respExplodedRelictor", {std::uint32_t(9), std::uint32_t(1)});
    EXPECT_EQ(log.Count("文物分解回调: 9"), 1);
    EXPECT_THAT(ui->Take(), ElementsAre("ShowMessageTipByLocalizeId(105001)", "ShowTipMask(1005)", "HideMask(1005)"))
        << "a failed dissolve shows no error code";
    EXPECT_TRUE(Relic(1).IsActive());

    battle.Deliver("respExplodedRelictor", {std::uint32_t(0), std::uint32_t(1)});
    EXPECT_THAT(Ids(relics->RelictorList()), ElementsAre(2));
    EXPECT_THAT(Ids(relics->RelictorRepoList()), ElementsAre(1));
    // A dissolved relic keeps its level of 4 but loses its enchants, and with them its place in
    // the count of relics that carry some.
    EXPECT_EQ(std::tuple(Relic(1).Level(), Relic(1).IsActive()), std::tuple(4, false));
    EXPECT_THAT(Relic(1).m_enchantDataList, IsEmpty());
    EXPECT_EQ(relics->UnlockedEnchantCount(), 0);
    EXPECT_THAT(listener->Take(), ElementsAre("exploded 1 2"));
}

TEST_F(RelicTest, AnUpgradeIsHeldByTheRowThenByTheBreakthroughAndSendsTheStepsTheCapAllows) {
    // The upgrade's sound goes through these scene objects, so they are created before the login
    // and held until the test ends. The log line about the absent clip then shows that the sound
    // was asked for.
    const Ref<SceneObject> client = SceneObject::Create("OrvixClient");
    const Ref<AudioPlayer> audio = SceneObject::Create("Player")->AddComponent<AudioPlayer>();
    Start();
    Load({{1, 9, 0, 1}, {2, 30, 0, 1}, {3, 5, 0, 1}, {4, 10, 0, 1}});
    SetRelic(583);
    // Relic 2 is at level 30 and so beyond the breakthrough cap of 10 as well; getting MaxLevel
    // shows that the row's limit is checked first. Relic 4 may go up to 100 by its row, which
    // leaves the breakthrough as its obstacle.
    EXPECT_EQ(relics->TryUpgradeRelictor(Relic(2), 1), Upgrade::MaxLevel)
        << "at the row's cap, above the breakthrough's";
    EXPECT_EQ(relics->TryUpgradeRelictor(Relic(4), 1), Upgrade::NeedBreakthrough);
    // From 9 to 10 for 100, the star for 363 and 10 to 11 for 121: all asked for are priced.
    EXPECT_EQ(relics->TryUpgradeRelictor(Relic(1), 2), Upgrade::NotEnoughRelic);
    EXPECT_THAT(ui->Take(), IsEmpty());
    SetRelic(584);
    // Two steps are priced at 584, but the cap of 10 leaves room for one from level 9, so the
    // request asks for a single step.
    EXPECT_EQ(relics->TryUpgradeRelictor(Relic(1), 2), Upgrade::Success);
    EXPECT_THAT(requests, ElementsAre("up 1 1"));
    EXPECT_THAT(ui->Take(), ElementsAre("ShowTipMask(1005)"));

    // The values are the error code, the relic, its new level and its new star. With an error the
    // new level is ignored, and relic 1 stays at 9.
    battle.Deliver("respUpLevelArtifact", {std::uint32_t(3), 1, 10, 1});
    EXPECT_EQ(log.Count("文物升级回调: 3"), 1);
    EXPECT_EQ(Relic(1).Level(), 9);
    battle.Deliver("respUpLevelArtifact", {std::uint32_t(0), 1, 10, 1});
    EXPECT_EQ(std::tuple(Relic(1).Level(), Relic(1).Star()), std::tuple(10, 1));
    EXPECT_THAT(listener->Take(), ElementsAre("upgrade 1 0 9"));
    EXPECT_EQ(log.Count("Can'find audioClip by ID ,id is 1003"), 1) << "the upgrade's sound is asked for";
    EXPECT_THAT(ui->Take(), ElementsAre("HideMask(1005)", "ShowErrorCode(3)", "HideMask(1005)"));

    battle.Deliver("respUpLevelArtifact", {std::uint32_t(0), 9, 5, 0});
    EXPECT_EQ(log.Count("respUpLevelArtifact: relic 9 is none"), 1);
    EXPECT_THAT(listener->Take(), IsEmpty());
}

TEST_F(RelicTest, ABreakthroughNeedsEnoughRelicsAtTheCapAndThePriceOfTheCap) {
    Start();
    Load({{1, 10, 0, 1}});
    SetRelic(1'000'000);
    EXPECT_EQ(relics->CanBreakthrough(), Breakthrough::MismatchCondition) << "two relics are needed";
    Load({{2, 9, 0, 1}});
    EXPECT_EQ(relics->TryBreakthrough(), Breakthrough::MismatchCondition) << "both at level 10";
    // An answer without a request is enough to bring relic 2 to level 10. The listener is emptied
    // afterwards, so the upgrade doesn't show up among the breakthrough events.
    battle.Deliver("respUpLevelArtifact", {std::uint32_t(0), 2, 10, 0});
    listener->Take();
    SetRelic(249);
    EXPECT_EQ(relics->TryBreakthrough(), Breakthrough::NotEnoughRelic) << "the price of cap 10 is 250";
    SetRelic(250);
    EXPECT_EQ(relics->CanBreakthrough(), Breakthrough::Success);
    EXPECT_THAT(requests, IsEmpty()) << "a check sends nothing";
    // Clears what the answer and the refused attempts above asked of the UI, so that the long list
    // below begins with the mask of the request.
    ui->Take();
    EXPECT_EQ(relics->TryBreakthrough(), Breakthrough::Success);
    EXPECT_THAT(requests, ElementsAre("breakthrough"));

    battle.Deliver("respBreakThroughArtifact", {std::uint32_t(7), 2});
    EXPECT_EQ(log.Count("突破回调: 7"), 1);
    // A level without a record still lifts the mask, but changes no level and tells no listener.
    battle.Deliver("respBreakThroughArtifact", {std::uint32_t(0), 5});
    EXPECT_EQ(log.Count("respBreakThroughArtifact: breakthrough level 5 has no record; the level stays 1"), 1);
    EXPECT_EQ(relics->BreakthroughLevel(), 1);
    EXPECT_THAT(listener->Take(), IsEmpty());
    // The level is taken from the answer as it stands, so it may jump from 1 to 3 and need not be
    // the next one.
    battle.Deliver("respBreakThroughArtifact", {std::uint32_t(0), 3});
    EXPECT_EQ(relics->BreakthroughLevel(), 3);
    EXPECT_THAT(listener->Take(), ElementsAre("breakthrough"));
    EXPECT_THAT(ui->Take(), ElementsAre("ShowTipMask(1005)", "HideMask(1005)", "ShowErrorCode(7)", "HideMask(1005)",
                                        "HideMask(1005)", "ShowMessageTipByLocalizeId(104065)"));
    EXPECT_TRUE(relics->IsBreakthroughMaxLevel());
    EXPECT_EQ(relics->CanBreakthrough(), Breakthrough::MaxLevel);
}

TEST_F(RelicTest, AResearchUpgradeChecksStageCapRelicsAndDiamondsAndItsAnswerEndsTheWait) {
    battle.state->maxStage = 19;
    Start();
    // Both amounts meet level 1 exactly, so the stage of 19, one below the required 20, is the
    // sole reason for the refusal.
    SetRelic(1000);
    SetDiamonds(50);
    EXPECT_EQ(relics->CanUpgradeResearch(), Research::NeedHigherStage);
    // The higher stage is given to the server state between logout and login, so the new login
    // brings it in.
    battle.Logout();
    battle.state->maxStage = 50;
    Start();
    // The amounts are each tried one below the price while the other is met, 999 of 1000 and then
    // 49 of 50, so that each result has a single cause.
    SetRelic(999);
    SetDiamonds(50);
    EXPECT_EQ(relics->CanUpgradeResearch(), Research::NotEnoughRelic);
    SetRelic(1000);
    SetDiamonds(49);
    EXPECT_EQ(relics->TryUpgradeResearch(), Research::NotEnoughDiamond);
    SetDiamonds(50);
    EXPECT_THAT(ui->Take(), IsEmpty());
    EXPECT_EQ(relics->TryUpgradeResearch(), Research::Success);
    EXPECT_THAT(requests, ElementsAre("research"));

    battle.Deliver("respUplevelArtifactResearch", {std::int16_t{1}});
    EXPECT_EQ(relics->ResearchLevel(), 1);
    EXPECT_THAT(ui->Take(), ElementsAre("ShowTipMask(1005)", "HideMask(1005)"));
    SetRelic(1'000'000);
    SetDiamonds(1000);
    EXPECT_EQ(relics->CanUpgradeResearch(), Research::NeedHigherBreakthroughLevel)
        << "level 2 asks for the cap 20, and breakthrough level 1 gives 10";

    // This answer holds a level and no error code. The mask is lifted even when the level has no
    // record, as the wait would not end otherwise.
    battle.Deliver("respUplevelArtifactResearch", {std::int16_t{8}});
    EXPECT_EQ(log.Count("respUplevelArtifactResearch: research level 8 has no record; the level stays 1"), 1);
    EXPECT_THAT(ui->Take(), ElementsAre("HideMask(1005)"));
    // The notification sets the level just like the answer does, but it ends no wait, so the UI
    // hears nothing. A negative level is refused like one that is too high.
    battle.Deliver("ntfResearchLevelChanged", {std::int16_t{3}});
    battle.Deliver("ntfResearchLevelChanged", {std::int16_t{-1}});
    EXPECT_EQ(relics->ResearchLevel(), 3);
    EXPECT_EQ(log.Count("ntfResearchLevelChanged: research level -1 has no record"), 1);
    EXPECT_THAT(ui->Take(), IsEmpty());
    EXPECT_TRUE(relics->IsResearchMaxLevel());
    EXPECT_EQ(relics->CanUpgradeResearch(), Research::MaxLevel);
}

TEST_F(RelicTest, TheClassAndPetRecordsSumTheOwnedRelicsAndStayTheSameObjects) {
    Start();
    // Relic 1 gives both classes 4 × 0.05 = 0.2, and relic 2 adds 2 × 0.1 to class 2 for 0.4 in
    // all. Relic 3 gives the pet 3 × 0.03 = 0.09, and the dissolved relic 4 nothing.
    Load({{1, 4, 0, 1}, {2, 2, 0, 1}, {3, 3, 0, 1}, {4, 1, 0, 3}});
    // These references are taken once and read again after the upgrades. If an update replaced the
    // record instead of changing it in place, whoever holds the old one would keep stale values.
    const TowerAdditive& sharp = ClassRecord(1);
    const TowerAdditive& blast = ClassRecord(2);
    EXPECT_FLOAT_EQ(sharp.m_damagePercent, 0.2f);
    EXPECT_FLOAT_EQ(blast.m_damagePercent, 0.4f);
    EXPECT_FLOAT_EQ(relics->GetPetAdditive()->m_damagePercent, 0.09f);

    battle.Deliver("respUpLevelArtifact", {std::uint32_t(0), 2, 3, 0});
    EXPECT_FLOAT_EQ(blast.m_damagePercent, 0.5f) << "the level-3 value alone, in the record that the towers hold";
    EXPECT_FLOAT_EQ(sharp.m_damagePercent, 0.2f);
    // Level 6 gives 6 × 0.05 = 0.3 for class 1, and for class 2 another 3 × 0.1 on top, 0.6
    // together.
    battle.Deliver("respUpLevelArtifact", {std::uint32_t(0), 1, 6, 0});
    EXPECT_FLOAT_EQ(sharp.m_damagePercent, 0.3f);
    EXPECT_FLOAT_EQ(blast.m_damagePercent, 0.6f) << "a relic for every class refreshes each class";

    SetDiamonds(1000);
    relics->TryExplodedRelictor(Relic(3));
    battle.Deliver("respExplodedRelictor", {std::uint32_t(0), std::uint32_t(3)});
    // The comparison is exact, so no rounding remainder of 0.09 may stay behind once the relic is
    // gone.
    EXPECT_EQ(relics->GetPetAdditive()->m_damagePercent, 0);
}

TEST_F(RelicTest, ChallengesTakeEveryRelicBonusAwayAndLeavingGivesItBack) {
    struct Mode {
        bool BattleFixture::RoleState::*flag;
        EMapChangedType in, out;
    };
    for (const Mode mode :
         {Mode{&BattleFixture::RoleState::inWorldBoss, EMapChangedType::InWorldBoss, EMapChangedType::OutWorldBoss},
          Mode{&BattleFixture::RoleState::inCycleChallenge, EMapChangedType::InCycleChallenge,
               EMapChangedType::OutCycleChallenge}}) {
        SCOPED_TRACE(static_cast<int>(mode.in));
        // The pointer is null in the first round and reset at the end of each, so both modes begin
        // with a login of their own.
        if (!relics) Start();
        Load({{1, 4, 1, 1}, {3, 3, 0, 1}});
        LoadEnchants();
        relics->SetStarDamageAmplifyIncome(0.1f);
        const double total = Total();
        // Relic 1 brings 0.1 × 4, doubled by its star, which is 0.8; relic 3 brings 0.2 × 3 = 0.6.
        ASSERT_NEAR(total, 0.8 + 0.6, 1e-6);

        (*battle.state).*mode.flag = true;
        // The flag is set before the event is raised here, and cleared before the event for
        // leaving.
        ChangeMap(mode.in);
        EXPECT_EQ(ClassRecord(2).m_damagePercent, 0);
        EXPECT_EQ(relics->GetPetAdditive()->m_damagePercent, 0);
        EXPECT_FALSE(Relic(1).IsActive());
        EXPECT_EQ(Total(), 0);
        EXPECT_EQ(relics->GetStarDamageAmplify(), 0);
        // The draw is accepted during the challenge, and the relic is owned from then on, but it
        // stays inactive until the map is left.
        battle.Deliver("respDrawRelictor", {std::uint32_t(0), std::uint32_t(2)});
        EXPECT_FALSE(Relic(2).IsActive()) << "drawn in a challenge";
        EXPECT_EQ(ClassRecord(2).m_damagePercent, 0);

        (*battle.state).*mode.flag = false;
        ChangeMap(mode.out);
        EXPECT_TRUE(Relic(1).IsActive() && Relic(2).IsActive() && Relic(3).IsActive());
        // Relic 1 gives 4 × 0.05, and relic 2, drawn at level 1, adds 0.1. The same relic raises
        // the total by 0.1 × 1.
        EXPECT_FLOAT_EQ(ClassRecord(2).m_damagePercent, 0.2f + 0.1f);
        EXPECT_FLOAT_EQ(relics->GetPetAdditive()->m_damagePercent, 0.09f);
        EXPECT_NEAR(Total(), total + 0.1, 1e-6) << "the draw in the challenge counted";
        EXPECT_FLOAT_EQ(relics->GetStarDamageAmplify(), 0.1f);

        battle.Logout();
        relics = nullptr;
    }
}

TEST_F(RelicTest, TheTotalDamageMultipliesEnchantsSetsAmplifiersAndPassedBreakthroughs) {
    Start();
    // These are the extra damages of a full set by quality: 0.5 makes the factor 1.5, and 1 makes
    // it 2.
    CommonDicConfig::Instance().GetQualityDataCache(3)->m_enchantSetDamage = 0.5f;
    CommonDicConfig::Instance().GetQualityDataCache(4)->m_enchantSetDamage = 1;
    Load({{1, 5, 1, 1}, {2, 0, 0, 1}});
    LoadEnchants(1, {EnchantAttribute(Enchant::TowerDamage, 500000, 0)});
    EXPECT_NEAR(Total(), 0.1 * 5 * 2 * 1.05, 1e-6) << "relic 2 at level 0 adds nothing";

    // Relic 1 gets the sum of the entries under 1 and 0: 1 + 0.2 + 0.1 = 1.3. The 5 under 2
    // changes nothing in the total, because relic 2 at level 0 has no damage to multiply.
    relics->SetDamageAmplify(ERelictorAmplifySource::RelictorEffector, 1, 0.2f);
    relics->SetDamageAmplify(ERelictorAmplifySource::RelictorEffector, 0, 0.1f);
    relics->SetDamageAmplify(ERelictorAmplifySource::PetEffector, 2, 5);
    EXPECT_NEAR(Total(), 1.05 * 1.3, 1e-6);
    EXPECT_EQ(relics->GetDamageAmplify(ERelictorAmplifySource::PetEffector, 1), 0);
    EXPECT_EQ(relics->GetDamageAmplify(ERelictorAmplifySource::PetEffector, 2), 5);
    // A source outside the enum is logged and not stored, which guards against an index that no
    // amplifier has.
    relics->SetDamageAmplify(static_cast<ERelictorAmplifySource>(9), 1, 1);
    EXPECT_EQ(log.Count("No relic amplifier comes from source 9"), 1);

    battle.Deliver("respBreakThroughArtifact", {std::uint32_t(0), 3});
    EXPECT_NEAR(Total(), 1.05 * 1.3 * 1.5 * 2, 1e-5) << "the factors of levels 1 and 2, not of 3";

    // Sharp damage has no rate: the attributes count only towards the set.
    const auto sharp = [](int quality) { return EnchantAttribute(Enchant::SharpDamage, 1000000, quality); };
    // Each enchant load replaces the previous attributes, so the factor 1.05 is gone from here on.
    // The lowest quality decides the set: three of quality 4 and two of 3 make a Legendary one
    // with the factor 1.5.
    LoadEnchants(1, {sharp(3), sharp(4), sharp(3), sharp(4), sharp(4)});
    EXPECT_EQ(Relic(1).m_enchantSetQuality, EItemQuality::Legendary);
    EXPECT_NEAR(Total(), 1.0 * 1.3 * 1.5 * 1.5 * 2, 1e-5);
    LoadEnchants(1, {sharp(4), sharp(4), sharp(4), sharp(4), sharp(4)});
    EXPECT_EQ(Relic(1).m_enchantSetQuality, EItemQuality::Myth);
    EXPECT_NEAR(Total(), 1.0 * 1.3 * 2 * 1.5 * 2, 1e-5);
    LoadEnchants(1, {sharp(4), sharp(4), sharp(4), sharp(4)});
    EXPECT_EQ(Relic(1).m_enchantSetQuality, EItemQuality::Normal) << "four make no set";
}

TEST_F(RelicTest, TheStarDamageIsTheIncomeTimesTheOwnedStars) {
    Start();
    // Three stars are owned, 1 + 2, which gives 0.3. The four stars of relic 3 don't count, as it
    // arrives dissolved.
    Load({{1, 5, 1, 1}, {2, 5, 2, 1}, {3, 5, 4, 3}});
    relics->SetStarDamageAmplifyIncome(0.1f);
    EXPECT_FLOAT_EQ(relics->GetStarDamageAmplify(), 0.3f);
    SetDiamonds(1000);
    relics->TryExplodedRelictor(Relic(2));
    // The stars of relic 2 go with the answer, not with the request before it, and leave 1 × 0.1.
    battle.Deliver("respExplodedRelictor", {std::uint32_t(0), std::uint32_t(2)});
    EXPECT_FLOAT_EQ(relics->GetStarDamageAmplify(), 0.1f);
    // With one star left the product would be 0.0001, and the exact comparison with 0 shows that
    // it is dropped, not merely small.
    relics->SetStarDamageAmplifyIncome(0.0001f);
    EXPECT_EQ(relics->GetStarDamageAmplify(), 0) << "an income this small counts as none";
}

}  // namespace
}  // namespace OrvixLogic
