/*
 * Plays the science tree as a whole: the login files the rows into nodes, the server's messages
 * set their levels, and a level drives its effect on towers, monsters and the economy. Asking for
 * a level only sends a request, so the tests hand in the server's answers themselves. Two journals
 * write into one list, which shows the order in which listeners are told. Announcements and
 * interface requests pile up until a test takes them, so a test clears them before a step it wants
 * to look at alone.
 */
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "battle/economy/resource_manager.h"
#include "battle/map_events.h"
#include "config/indexer_static.h"
#include "config/records/science_data.h"
#include "config/records/tower_data.h"
#include "config/rows/tower_rows.h"
#include "config/tables/config_finder.h"
#include "effects/bonuses/unit_additive.h"
#include "progression/science/effectors/science_effector.h"
#include "progression/science/effectors/science_effector_tower_effect.h"
#include "progression/science/science_battle.h"
#include "progression/science/science_tree_manager.h"
#include "support/log_capture.h"
#include "support/ui_requests.h"

namespace OrvixLogic {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// Writes down what the tree announces, under its name: "A points 25", "B up 1", "A reset".
class Journal : public Object, public IScienceTreeCallback {
public:
    // Keeps the address of the list and not a copy, so that both journals write into the same one
    // and their order can be read. The list must outlive them.
    Journal(std::string name, std::vector<std::string>& lines) : m_name(std::move(name)), m_lines(&lines) {}

    void OnInvestPointChanged(int point) override { m_lines->push_back(fmt::format("{} points {}", m_name, point)); }
    void OnScienceLevelUp(int id) override { m_lines->push_back(fmt::format("{} up {}", m_name, id)); }
    void OnResetScienceTree() override { m_lines->push_back(m_name + " reset"); }

private:
    std::string m_name;
    std::vector<std::string>* m_lines;
};

// Machine: 1 damage of every class (10, 20, 30 points); 2 range of sharp towers after 1; 5 of an unknown type; 7
// after a node that is none; 9 quick follow-ups. Magic: 3 the cooldown of magic towers, once 50 points are in magic;
// 8 worth 50 points; 10 slows monsters. Resource: 4 sale prices. 6 is of a tree that is none.
constexpr char NODES[] = R"([
    {"id": 1, "science_type": 0, "need_exp_for_level": "10,20,30", "effect_type": 2,
     "effect_paramfor_level": "500,1000,1500"},
    {"id": 2, "science_type": 0, "need_science_id": 1, "need_science_level": 3, "need_exp_for_level": "5,5",
     "effect_type": 1, "effect_params1": 1, "effect_paramfor_level": "1000,2000"},
    {"id": 3, "science_type": 1, "condition_params": 50, "need_exp_for_level": "1", "effect_type": 0,
     "effect_params1": 3, "effect_paramfor_level": "2000"},
    {"id": 4, "science_type": 2, "need_exp_for_level": "5,10", "effect_type": 7, "effect_paramfor_level": "1000,2000"},
    {"id": 5, "science_type": 0, "need_exp_for_level": "1", "effect_type": 30, "effect_paramfor_level": "1"},
    {"id": 6, "science_type": 5, "need_exp_for_level": "1", "effect_type": 2, "effect_paramfor_level": "1"},
    {"id": 7, "science_type": 0, "need_science_id": 99, "need_exp_for_level": "1", "effect_type": 11,
     "effect_paramfor_level": "1"},
    {"id": 8, "science_type": 1, "need_exp_for_level": "50", "effect_type": 12, "effect_paramfor_level": "1"},
    {"id": 9, "science_type": 0, "need_exp_for_level": "1", "effect_type": 4, "effect_params2": 10000,
     "effect_paramfor_level": "5000"},
    {"id": 10, "science_type": 1, "need_exp_for_level": "1", "effect_type": 6, "effect_paramfor_level": "2000"}])";

class ScienceTreeTest : public ScienceBattleTest {
protected:
    // The journals are registered from a hook that runs before the login tells the points; after
    // `LogInScience` they would have missed "points 40". The talent is set first because the login
    // reads it. The interface requests of the login are dropped at the end.
    ScienceTreeTest() {
        SetNodes(NODES);
        battle.state->talent = 40;
        GameManager::OnAfterInitManager = [this] {
            ScienceTreeManager& tree = *Game().Get<ScienceTreeManager>();
            tree.Regist(first.get());
            tree.Regist(second.get());
        };
        LogInScience();
        economy = Game().Get<ResourceManager>();
        ui->Take();
    }

    // Empties the list as it hands it out, so a check sees only what was announced since the last
    // call.
    std::vector<std::string> Events() { return std::exchange(events, {}); }
    static void RaiseMapChange(EMapChangedType type) {
        Game().FindManager<IMapEvents>()->MapChangingEvent().Raise(type, {});
    }
    std::vector<int> Levels() const {
        std::vector<int> levels;
        for (const Ref<UScienceDataStore>& node : science->AllScienceStoreDataList())
            levels.push_back(node->CurrentLevel());
        return levels;
    }

    // These members are ready before the constructor's body runs, so the log and the interface
    // requests are caught from the login on. `events` stands before the journals because they take
    // its address.
    LogCapture loginLog;
    const Ref<UiRequests> ui = UiRequests::Connect();
    std::vector<std::string> events;
    const Ref<Journal> first = Make<Journal>("A", events);
    const Ref<Journal> second = Make<Journal>("B", events);
    ResourceManager* economy = nullptr;
};

std::vector<std::uint32_t> Ids(const std::vector<Ref<UScienceDataStore>>& nodes) {
    std::vector<std::uint32_t> ids;
    ids.reserve(nodes.size());
    for (const Ref<UScienceDataStore>& node : nodes)
        ids.push_back(node->Data()->ID());
    return ids;
}

TEST_F(ScienceTreeTest, AwakeFilesTheNodesByTreeAndPassesOverBadRows) {
    const auto& trees = science->ScienceStoreDataListMap();
    ASSERT_EQ(trees.size(), 3u);
    EXPECT_THAT(Ids(trees.at(0)), ElementsAre(1, 2, 5, 7, 9));
    EXPECT_THAT(Ids(trees.at(1)), ElementsAre(3, 8, 10));
    EXPECT_THAT(Ids(trees.at(2)), ElementsAre(4));
    EXPECT_THAT(Ids(science->AllScienceStoreDataList()), ElementsAre(1, 2, 3, 4, 5, 7, 8, 9, 10));
    EXPECT_FALSE(science->AllScienceStoreDataMap().contains(6));
    // Row 6 is dropped altogether, for no tree could hold it. Row 5 has a valid tree and only goes
    // without an effect, so it stays a node that can take levels.
    EXPECT_EQ(loginLog.Count("Science 6 is of tree 5, which is none"), 1);
    EXPECT_EQ(loginLog.Count("Science 5 has effect type 30, which is none"), 1);
    EXPECT_FALSE(Node(5).ScienceEffector());

    // A node of no known type takes its level and attaches nothing.
    DeliverLevels({{5, 1}});
    EXPECT_EQ(Node(5).CurrentLevel(), 1);
    EXPECT_EQ(Node(5).InvestPoint(), 1);

    // One record per class, which every tower of the class holds; the pet's row, of no class, gets the empty one.
    EXPECT_EQ(science->GetTowerAdditive(*IndexerStatic::GetTower(1)),
              science->GetTowerAdditive(*IndexerStatic::GetTower(2)));
    EXPECT_NE(&ClassRecord(1), &ClassRecord(2));
    // A record made from the row, so the changes of class below do not touch the table. Classes
    // run from 1 to 4; 0 and 5 lie just outside and both get the default record.
    const Ref<TowerData> petRow = Make<TowerData>(*OrvixStatic::ConfigFinder<TowerDataItem>::Find(101u));
    petRow->m_iClass = 0;
    EXPECT_EQ(science->GetTowerAdditive(*petRow), TowerAdditive::Default());
    petRow->m_iClass = 5;
    EXPECT_EQ(science->GetTowerAdditive(*petRow), TowerAdditive::Default());
    const Ref<TowerBehavior> tower = StageTower(1, 0);
    // The tower holds the very record and not a copy, so a node's later change reaches it at once.
    EXPECT_EQ(tower->m_multiAdditive->m_map.at(ETowerAdditiveSourceType::Science).get(), &ClassRecord(1));
    EXPECT_EQ(Game().FindManager<ITowerScience>().get(), static_cast<ITowerScience*>(science));
}

TEST_F(ScienceTreeTest, TheLoginAndTheServerTellTheUnspentPointsLastListenerFirst) {
    EXPECT_THAT(Events(), ElementsAre("B points 40", "A points 40"));
    EXPECT_EQ(science->ValidSciencePoint(), 40);

    LogCapture log;
    battle.Deliver("ntfScienceLoad", {25});
    EXPECT_EQ(log.Count("剩余科技点变化: 25"), 1);
    EXPECT_THAT(Events(), ElementsAre("B points 25", "A points 25"));
    // Node 1 at level 2 is worth 10 + 20 = 30 points and node 4 at level 1 is worth 5, so 35 are
    // invested. With the 25 unspent that makes 60 in all.
    DeliverLevels({{1, 2}, {4, 1}});
    EXPECT_EQ(science->ValidSciencePoint(), 25) << "the list takes no points";
    EXPECT_EQ(science->GetInvestPoint(EScienceTreeType::Machine), 30);
    EXPECT_EQ(science->GetInvestPoint(EScienceTreeType::Resource), 5);
    EXPECT_EQ(science->GetTotalInvestPoint(), 35);
    EXPECT_EQ(science->AllSciencePoint(), 60);
    EXPECT_THAT(Events(), IsEmpty());
}

TEST_F(ScienceTreeTest, TheServersLevelsAddTheirPricesAndALevelPastTheHighestIsRefused) {
    LogCapture log;
    // Bad entries are passed over one by one: node 4 stands behind both of them and still gets its
    // level.
    DeliverLevels({{1, 2}, {99, 1}, {2, 3}, {4, 1}});
    EXPECT_EQ(Node(1).CurrentLevel(), 2);
    EXPECT_EQ(Node(1).InvestPoint(), 30) << "10 for level 1 and 20 for level 2";
    // Equal only by coincidence: this 30 is the price of the third level, while the one above is
    // what the first two cost together.
    EXPECT_EQ(Node(1).NeedPoint(), 30);
    EXPECT_EQ(log.Count("ntfScienceList: science 99 is none"), 1);
    EXPECT_EQ(log.Count("ntfScienceList: science 2 cannot be at level 3, its highest is 2"), 1);
    EXPECT_EQ(Node(2).CurrentLevel(), 0);
    EXPECT_TRUE(Node(4).IsActive());
    EXPECT_FLOAT_EQ(economy->SellTowerPriceIncomeCoef(), 0.1f);
    for (int towerClass = 1; towerClass <= 4; ++towerClass)
        EXPECT_FLOAT_EQ(ClassRecord(towerClass).m_damagePercent, 0.1f) << "class " << towerClass;

    // A lower level keeps the points and takes the effect back to it; a higher one pays the steps between.
    Node(4).SetLevel(2, true);
    EXPECT_EQ(Node(4).InvestPoint(), 15);
    EXPECT_FLOAT_EQ(economy->SellTowerPriceIncomeCoef(), 0.2f) << "the level's value, not the sum of both";
    Node(4).SetLevel(1, true);
    EXPECT_EQ(Node(4).InvestPoint(), 15);
    EXPECT_FLOAT_EQ(economy->SellTowerPriceIncomeCoef(), 0.1f);
    Node(4).SetLevel(2, false);
    EXPECT_FLOAT_EQ(economy->SellTowerPriceIncomeCoef(), 0.1f) << "without andActive the effect stays";
    EXPECT_EQ(Node(4).NeedPoint(), -1) << "at the highest level";
    // Level 0 from the server clears the node completely, with the 15 points that it had kept at
    // the lower level.
    DeliverLevels({{4, 0}});
    EXPECT_EQ(Node(4).InvestPoint(), 0);
    EXPECT_FALSE(Node(4).IsActive());
    EXPECT_FLOAT_EQ(economy->SellTowerPriceIncomeCoef(), 0);
}

// The result of `AddPoint` says only whether a request went out. The server's answer names the
// node but no level, so a good answer raises the node by one from where it stands.
TEST_F(ScienceTreeTest, AddPointChecksHereAndOnlyTheAnswerRaisesTheNode) {
    Events();
    LogCapture log;
    EXPECT_FALSE(science->AddPoint(Node(2))) << "node 1 has no level";
    EXPECT_FALSE(science->AddPoint(Node(3))) << "no points in magic";
    EXPECT_FALSE(science->AddPoint(Node(7)));
    EXPECT_EQ(log.Count("Science 7 needs science 99, which is none"), 1);
    EXPECT_THAT(ui->Take(), IsEmpty()) << "a locked node is refused without a tip";

    EXPECT_TRUE(science->AddPoint(Node(1)));
    EXPECT_THAT(requests, ElementsAre("up 1"));
    EXPECT_THAT(ui->Take(), IsEmpty()) << "no mask";
    EXPECT_EQ(Node(1).CurrentLevel(), 0);
    EXPECT_EQ(science->ValidSciencePoint(), 40) << "the server takes the points";

    LevelUpAnswer(1);
    EXPECT_EQ(Node(1).CurrentLevel(), 1);
    EXPECT_EQ(Node(1).InvestPoint(), 10);
    EXPECT_FLOAT_EQ(ClassRecord(3).m_damagePercent, 0.05f);
    // The points are told first, last listener first; then the new level, first listener first. A
    // successful reset announces itself in the same order.
    EXPECT_THAT(Events(), ElementsAre("B points 40", "A points 40", "A up 1", "B up 1"));

    LevelUpAnswer(1, 7);
    EXPECT_EQ(log.Count("科技升级回调: 7"), 1);
    EXPECT_EQ(Node(1).CurrentLevel(), 1);
    EXPECT_THAT(Events(), IsEmpty());
    EXPECT_THAT(ui->Take(), IsEmpty()) << "an error is only logged";

    // 5 points are too few for the 20 of node 1's second level but just enough for the first level
    // of node 2, which node 1 at level 1 already opens.
    battle.Deliver("ntfScienceLoad", {5});
    Events();
    EXPECT_FALSE(science->AddPoint(Node(1))) << "20 points needed";
    EXPECT_THAT(ui->Take(), ElementsAre("ShowMessageTipByLocalizeId(100017)"));
    EXPECT_TRUE(science->AddPoint(Node(2))) << "unlocked by node 1";

    // Both nodes are now at their highest level. Node 3 is locked as well, since its 1 point is
    // all that magic has and it needs 50; the lock is looked at first and refuses without a tip.
    DeliverLevels({{1, 3}, {3, 1}});
    EXPECT_FALSE(science->AddPoint(Node(1)));
    EXPECT_THAT(ui->Take(), ElementsAre("ShowMessageTipByLocalizeId(100016)"));
    EXPECT_FALSE(science->AddPoint(Node(3))) << "locked at its highest level: no tip";
    EXPECT_THAT(ui->Take(), IsEmpty());
    EXPECT_THAT(requests, ElementsAre("up 1", "up 2"));

    LevelUpAnswer(1);
    EXPECT_EQ(log.Count("respUpLevelScience: science 1 cannot be at level 4, its highest is 3"), 1);
    EXPECT_EQ(Node(1).CurrentLevel(), 3);
    LevelUpAnswer(42);
    EXPECT_EQ(log.Count("respUpLevelScience: science 42 is none"), 1);
    EXPECT_THAT(Events(), IsEmpty());
}

// Node 3 needs 50 points in magic, so the 75 in the other trees do not help. Its other check
// passes because it names no node to come before it. Node 8 costs exactly 50, and that is enough:
// the bound is included.
TEST_F(ScienceTreeTest, AConditionCountsOnlyThePointsOfTheNodesOwnTree) {
    DeliverLevels({{1, 3}, {4, 2}});
    EXPECT_FALSE(science->CheckScienceCondition(Node(3))) << "60 in machine and 15 in resource";
    EXPECT_TRUE(science->CheckScienceNeed(Node(3)));
    DeliverLevels({{8, 1}});
    EXPECT_TRUE(science->CheckUnlock(Node(3)));
    EXPECT_TRUE(science->AddPoint(Node(3)));
    EXPECT_THAT(requests, ElementsAre("up 3"));
}

// The mask goes up with the request, and both a failed and a successful answer must take it down,
// or it would stay after a failure. With nothing invested no request is sent, so no mask is shown
// either.
TEST_F(ScienceTreeTest, AResetWaitsBehindItsMaskAndClearsOnlyOnASuccessfulAnswer) {
    LogCapture log;
    science->ClearScience();
    EXPECT_EQ(log.Count("不需要清空科技"), 1);
    EXPECT_THAT(requests, IsEmpty());
    EXPECT_THAT(ui->Take(), IsEmpty());

    DeliverLevels({{1, 2}, {4, 2}});
    science->ClearScience();
    EXPECT_THAT(requests, ElementsAre("reset"));
    EXPECT_THAT(ui->Take(), ElementsAre("ShowTipMask(1006)"));
    Events();

    battle.Deliver("respResetScience", {std::uint32_t(7)});
    EXPECT_THAT(ui->Take(), ElementsAre("HideMask(1006)"));
    EXPECT_EQ(log.Count("重置科技回调: 7"), 1);
    EXPECT_THAT(Levels(), ElementsAre(2, 0, 0, 2, 0, 0, 0, 0, 0));
    EXPECT_FLOAT_EQ(economy->SellTowerPriceIncomeCoef(), 0.2f);
    EXPECT_THAT(Events(), IsEmpty());

    battle.Deliver("respResetScience", {std::uint32_t(0)});
    EXPECT_THAT(ui->Take(), ElementsAre("HideMask(1006)"));
    EXPECT_THAT(Levels(), ElementsAre(0, 0, 0, 0, 0, 0, 0, 0, 0));
    EXPECT_EQ(science->GetTotalInvestPoint(), 0);
    EXPECT_FALSE(Node(4).IsActive());
    EXPECT_FLOAT_EQ(economy->SellTowerPriceIncomeCoef(), 0);
    EXPECT_EQ(ClassRecord(1).m_damagePercent, 0);
    EXPECT_EQ(science->ValidSciencePoint(), 40) << "the server sends the points";
    EXPECT_THAT(Events(), ElementsAre("B points 40", "A points 40", "A reset", "B reset"));
}

/// A challenge, and whether the role still reports it when its end is announced.
struct Challenge {
    EMapChangedType in;
    EMapChangedType out;
    bool BattleFixture::RoleState::*flag;
    bool flagAtEnd;
};

class ScienceChallengeTest : public ScienceTreeTest, public testing::WithParamInterface<Challenge> {};

// Follows different kinds of nodes through a challenge: 1 feeds the towers' records, 4 the
// economy, 9 listens on attackers and 5 has no effect at all. They go off at the start and come
// back at the end.
TEST_P(ScienceChallengeTest, NoScienceWorksInItAndItsEndRestoresTheLevelsReachedMeanwhile) {
    const Challenge& challenge = GetParam();
    const Ref<TowerBehavior> tower = StageTower(1, 0);
    DeliverLevels({{1, 2}, {4, 1}, {9, 1}, {5, 1}});
    EXPECT_EQ(tower->m_attacker->m_allRegistedCB.size(), 1u) << "the follow-up node listens";

    (*battle.state).*challenge.flag = true;
    RaiseMapChange(challenge.in);
    EXPECT_EQ(ClassRecord(1).m_damagePercent, 0);
    EXPECT_FLOAT_EQ(economy->SellTowerPriceIncomeCoef(), 0);
    EXPECT_THAT(tower->m_attacker->m_allRegistedCB, IsEmpty());
    for (const Ref<UScienceDataStore>& node : science->AllScienceStoreDataList())
        EXPECT_FALSE(node->IsActive()) << node->Data()->ID();

    // Levels still come, and only count once the challenge is over.
    LevelUpAnswer(1);
    LevelUpAnswer(4);
    EXPECT_EQ(Node(1).CurrentLevel(), 3);
    EXPECT_EQ(Node(4).InvestPoint(), 15);
    // Working the class record out anew must also give 0 while the challenge lasts, although node
    // 1 stands at level 3.
    science->RefreshAdditive(1);
    EXPECT_EQ(ClassRecord(1).m_damagePercent, 0);
    EXPECT_FLOAT_EQ(economy->SellTowerPriceIncomeCoef(), 0);
    EXPECT_FALSE(Node(4).IsActive());

    (*battle.state).*challenge.flag = challenge.flagAtEnd;
    RaiseMapChange(challenge.out);
    // Nodes 1 and 4 have reached levels 3 and 2 meanwhile, so the end brings 1500 and 2000, or
    // 0.15 and 0.2, and not the 0.1 that both gave before.
    EXPECT_FLOAT_EQ(ClassRecord(1).m_damagePercent, 0.15f);
    EXPECT_FLOAT_EQ(economy->SellTowerPriceIncomeCoef(), 0.2f);
    EXPECT_EQ(tower->m_attacker->m_allRegistedCB.size(), 1u);
    EXPECT_TRUE(Node(5).IsActive());
    EXPECT_FALSE(Node(2).IsActive()) << "a node without a level stays off";
}

// In the second mode the role's flag is still set when the end is announced, so the effects have
// to come back on the event itself and not wait for the flag.
INSTANTIATE_TEST_SUITE_P(Modes, ScienceChallengeTest,
                         testing::Values(Challenge{EMapChangedType::InWorldBoss, EMapChangedType::OutWorldBoss,
                                                   &BattleFixture::RoleState::inWorldBoss, false},
                                         Challenge{EMapChangedType::InCycleChallenge,
                                                   EMapChangedType::OutCycleChallenge,
                                                   &BattleFixture::RoleState::inCycleChallenge, true}));

// Towers 1 and 5 are the first of classes 1 and 3. Both stand before the levels arrive, so the
// bonuses have to reach towers that are already built.
TEST_F(ScienceTreeTest, TowerStatNodesChangeTheTowersOfTheirClassesLive) {
    const Ref<TowerBehavior> sharp = StageTower(1, 0);
    const Ref<TowerBehavior> magic = StageTower(5, 1);
    TowerAttacker& sharpAttacks = *sharp->m_attacker;
    TowerAttacker& magicAttacks = *magic->m_attacker;
    const double sharpDamage = sharpAttacks.SelfDamage().ToDouble();
    const double magicDamage = magicAttacks.SelfDamage().ToDouble();
    const float sharpRange = sharpAttacks.Range();
    const float magicCooldown = magicAttacks.Cooldown();

    // Damage 10 % for all, range 20 % for sharp towers, cooldown 20 % for magic ones.
    DeliverLevels({{1, 2}, {2, 2}, {3, 1}});
    EXPECT_NEAR(sharpAttacks.SelfDamage().ToDouble() / sharpDamage, 1.1, 1e-6);
    EXPECT_NEAR(magicAttacks.SelfDamage().ToDouble() / magicDamage, 1.1, 1e-6);
    const float rowRange = sharp->Data()->m_fRange;
    // Bonuses are added up before they multiply the row's range: 1 + 10 + 0.2 gives 11.2 times,
    // and not 11 * 1.2 = 13.2.
    EXPECT_FLOAT_EQ(sharpAttacks.Range(), rowRange * (1 + 10 + 0.2f)) << "the test's own range bonus is 10";
    EXPECT_FLOAT_EQ(sharpRange, rowRange * (1 + 10));
    // A cooldown bonus divides: 20 % leaves 1 / 1.2 of the row's cooldown, about 0.83, and not
    // 0.8.
    EXPECT_FLOAT_EQ(magicAttacks.Cooldown(), magic->Data()->m_fCooldown / 1.2f);
    EXPECT_FLOAT_EQ(magicCooldown, magic->Data()->m_fCooldown);
    EXPECT_EQ(ClassRecord(2).m_rangePercent, 0);
}

// Uses a node for each kind of target that an effect could leave changed: 4 for the economy, 9 for
// an attacker and 10 for a monster.
TEST_F(ScienceTreeTest, TheLogoutDetachesEveryEffectThoughTheEconomyEndedBefore) {
    const Ref<TowerBehavior> tower = StageTower(1, 0);
    const Ref<MonsterBehavior> monster = SpawnMonster();
    // Holds the manager beyond the logout so that its coefficient can still be read afterwards.
    // The tower and the monster are held by their own references for the same reason.
    const Ref<ResourceManager> kept = Share(economy);
    const float speed = monster->m_controller->Speed();
    DeliverLevels({{4, 2}, {9, 1}, {10, 1}});
    EXPECT_FLOAT_EQ(kept->SellTowerPriceIncomeCoef(), 0.2f);
    EXPECT_EQ(tower->m_attacker->m_allRegistedCB.size(), 1u);
    EXPECT_FLOAT_EQ(monster->m_controller->Speed(), speed * 0.8f);

    LogCapture log;
    battle.Logout();
    EXPECT_THAT(log.Failures(), IsEmpty());
    EXPECT_FLOAT_EQ(kept->SellTowerPriceIncomeCoef(), 0);
    EXPECT_THAT(tower->m_attacker->m_allRegistedCB, IsEmpty());
    EXPECT_FLOAT_EQ(monster->m_controller->Speed(), speed) << "the monster gets its speed back";
}

}  // namespace
}  // namespace OrvixLogic
