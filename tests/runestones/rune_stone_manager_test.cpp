/*
 * Drives the rune stone manager with the messages a server would send and checks what it makes of
 * them. A delivered list fills each tower's holes and the bag; the types of the stones in the
 * leading holes form a five-digit recipe id, and a matching recipe together with the worst stone's
 * quality makes the tower an owner of a suit object that towers share by type. A journal
 * registered after the login records the announcements in order. The parameterised tests send bad
 * records and answers and expect them to be logged and to leave holes and bag alone.
 */
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "config/rows/rune_stone_rows.h"
#include "runestones/monster_bound_suit.h"
#include "runestones/rune_battle.h"
#include "support/log_capture.h"
#include "support/ui_requests.h"

namespace OrvixLogic {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using T = ERuneStoneEffectType;
using Q = EItemQuality;
using D = ERuneStoneDamageType;

constexpr int SHARP_TOWER = 1;
constexpr int BLAST_TOWER = 3;

/// Writes down what the manager announces: "refresh 1 22200 22200", "change 1 22200", "replace 2".
class SuitJournal : public Object, public IRuneStoneManagerCallback {
public:
    SuitJournal() = default;
    /// Writes into another journal's lines, each after `name`, so that they show the order across listeners.
    SuitJournal(std::string name, SuitJournal& other) : m_name(std::move(name) + " "), m_lines(&other.lines) {}

    // The second id is the lock recipe, which the tests here expect to equal the effect recipe.
    void OnSuitRefresh(int towerId, std::uint32_t effectRecipeId, std::uint32_t lockRecipeId) override {
        Write(fmt::format("refresh {} {} {}", towerId, effectRecipeId, lockRecipeId));
    }
    void OnSuitChange(int towerId, std::uint32_t effectRecipeId) override {
        Write(fmt::format("change {} {}", towerId, effectRecipeId));
    }
    void OnRuneStoneReplace(int index) override { Write(fmt::format("replace {}", index)); }
    void OnRuneStoneUnequip(int index) override { Write(fmt::format("unequip {}", index)); }
    void OnRuneStoneUpgrade(int index) override { Write(fmt::format("upgrade {}", index)); }

    std::vector<std::string> lines;

private:
    void Write(const std::string& line) { m_lines->push_back(m_name + line); }

    std::string m_name;
    // Points at this journal's own lines unless the second constructor redirects it, in which case
    // the other journal must outlive this one.
    std::vector<std::string>* m_lines = &lines;
};

// Logs in with tower items of a chosen quality, which decides how many holes count for a recipe,
// and offers views of holes, bag and owners that matchers can compare. The journal joins only
// after the login, so announcements made during it are not in its lines.
class RuneStoneManagerTest : public RuneBattleTest {
protected:
    void LogInAt(Q itemQuality) {
        LogInWithItems(itemQuality);
        Runes().Regist(journal.get());
    }

    // A tower without a hole list gives an empty vector, whereas a tower with a list gives five
    // entries, 0 for each empty hole. The two cases can therefore be told apart in an expectation.
    static std::vector<std::uint64_t> Holes(int towerId) {
        const RuneStoneManager::HoleList* holes = Runes().GetHoleList(towerId);
        return holes ? std::vector<std::uint64_t>(holes->begin(), holes->end()) : std::vector<std::uint64_t>{};
    }
    static std::vector<std::uint64_t> Bag() {
        std::vector<std::uint64_t> uids;
        for (const auto& [uid, stone] : Runes().AllRuneStoneInBag())
            uids.push_back(uid);
        return uids;
    }
    /// The level index of each owner of the suit type.
    static std::vector<int> Owners(T type) { return Suit(type).OwnerLevelList(); }

    const Ref<SuitJournal> journal = Make<SuitJournal>();
};

TEST_F(RuneStoneManagerTest, ATowerWithoutStonesHasFactorOneNoRecipeNoSuitAndOnlyEmptyHoles) {
    LogInAt(Q::Myth);
    EXPECT_EQ(Runes().GetTowerRuneStoneDamageAdd(SHARP_TOWER), 1.0);
    EXPECT_EQ(Runes().GetActiveRecipeId(SHARP_TOWER, 4), 0U);
    EXPECT_EQ(Runes().GetActiveEffectType(SHARP_TOWER), T::Invalid);
    std::vector<Ref<RuneStone>> stones;
    // The result is false because no hole holds a stone, yet the vector is still filled with a
    // placeholder for each hole.
    EXPECT_FALSE(Runes().GetAllRuneStonesByTowerId(SHARP_TOWER, stones));
    // Stops the test on a wrong size, because the loop below indexes the vector without a check.
    ASSERT_EQ(stones.size(), 5U);
    for (int index = 0; index < 5; ++index) {
        EXPECT_TRUE(Runes().CheckTowerRuneHoleEmpty(SHARP_TOWER, index));
        EXPECT_FALSE(RuneStoneExtensions::IsValid(*stones[static_cast<std::size_t>(index)]));
        EXPECT_EQ(stones[static_cast<std::size_t>(index)]->Quality, Q::Random);
    }
}

TEST_F(RuneStoneManagerTest, TheFactorMultipliesTheStonesOfTheTowersDamageTypeAndOfEveryType) {
    LogInAt(Q::Myth);
    DeliverStones({Stone(1, 1, Q::Rare, 2, D::Sharp, SHARP_TOWER, 0), Stone(2, 2, Q::Rare, 5, D::All, SHARP_TOWER, 1),
                   Stone(3, 3, Q::Legendary, 5, D::Magic, SHARP_TOWER, 2),
                   Stone(4, 1, Q::Epic, 1, D::Explosion, BLAST_TOWER, 0)});
    // Upgrade rows: a one-type stone of level 2 gives 1.2, an every-type stone of level 5 1.25; Rare counts × 1,
    // Epic × 1.2.
    EXPECT_DOUBLE_EQ(Runes().GetTowerRuneStoneDamageAdd(SHARP_TOWER), double{1.2f} * double{1.25f});
    // The rows hold floats, so the expected value is widened from float as well: 1.1f is about
    // 1.10000002 as a double, and a plain 1.1 would miss the narrow tolerance of this comparison.
    // The explosion stone gives 1.1 × 1.2, about 1.32.
    EXPECT_DOUBLE_EQ(Runes().GetTowerRuneStoneDamageAdd(BLAST_TOWER), double{1.1f} * double{1.2f});
    EXPECT_DOUBLE_EQ(Towers().GetTowerRuneStoneDamageAdd(SHARP_TOWER), double{1.2f} * double{1.25f})
        << "as the attackers read it";
}

TEST_F(RuneStoneManagerTest, OnlyTheHolesUpToTheItemSetsQualityEnterTheRecipe) {
    LogInAt(Q::Rare);
    DeliverStones({Stone(1, 2, Q::Rare, 1, D::All, SHARP_TOWER, 0), Stone(2, 5, Q::Rare, 1, D::All, SHARP_TOWER, 1),
                   Stone(3, 3, Q::Rare, 1, D::All, SHARP_TOWER, 2)});
    // Rare items open holes 0 and 1 only. The stones have types 2, 5 and 3, so the third one is
    // left out and the first id tried is 25000, not 25300.
    EXPECT_EQ(Runes().GetEffectHoleIndex(SHARP_TOWER), 1);
    EXPECT_EQ(Runes().GetActiveRecipeId(SHARP_TOWER, 1), 0U) << "neither 25000 nor 20000 is a recipe";
    // The search drops the last stone's digit until a recipe fits: 25000 is tried first, then
    // 20000. The new row is found by the next call without another delivery or refresh.
    battle.tables.Put<RuneStoneRecipeDataItem>(R"({"id": 20000, "suit_effect": 9, "suit_level": 1})");
    EXPECT_EQ(Runes().GetActiveRecipeId(SHARP_TOWER, 1), 20000U);
    // Now both ids have a row, and the longer one must win over the 20000 found a moment ago.
    battle.tables.Put<RuneStoneRecipeDataItem>(R"({"id": 25000, "suit_effect": 9, "suit_level": 1})");
    EXPECT_EQ(Runes().GetActiveRecipeId(SHARP_TOWER, 1), 25000U);
    // Asking up to hole 4 brings the third stone back in, so the search starts at 25300 and falls
    // back to 25000.
    EXPECT_EQ(Runes().GetActiveRecipeId(SHARP_TOWER, 4), 25000U) << "25300 is none";
}

TEST_F(RuneStoneManagerTest, AHoleLeftEmptyEndsTheLeadingStonesAndTheLockRecipeIsTheEffectRecipe) {
    LogInAt(Q::Myth);
    // Hole 1 stays empty while 0, 2 and 3 are filled. The count stops at the gap and gives 1, but
    // the recipe id keeps the later digits with a 0 in the gap, which is why 20220 is the first id
    // tried.
    DeliverStones({Stone(1, 2, Q::Rare, 1, D::All, SHARP_TOWER, 0), Stone(2, 2, Q::Rare, 1, D::All, SHARP_TOWER, 2),
                   Stone(3, 2, Q::Rare, 1, D::All, SHARP_TOWER, 3)});
    EXPECT_EQ(Runes().GetTowerRuneStoneCount(SHARP_TOWER), 1);
    EXPECT_EQ(Runes().GetActiveRecipeId(SHARP_TOWER, 4), 0U) << "20220, 20200, 20000 and none is a recipe";
    // With false only the refresh is announced, and with true, as in the next test, a change
    // follows it. The journal is not cleared first, so the single line also shows that the
    // delivery announced nothing.
    Runes().RefreshRuneStoneSuit(SHARP_TOWER, false);
    EXPECT_THAT(journal->lines, ElementsAre("refresh 1 0 0"));
}

TEST_F(RuneStoneManagerTest, EachListenerHearsTheRefreshAndTheChangeBeforeTheNextHearsEither) {
    LogInAt(Q::Myth);
    // Shares the first journal's lines; with two separate lists the order between the listeners
    // could not be seen.
    const Ref<SuitJournal> second = Make<SuitJournal>("second", *journal);
    Runes().Regist(second.get());
    DeliverStones({Stone(1, 2, Q::Rare, 1, D::All, SHARP_TOWER, 0), Stone(2, 2, Q::Rare, 1, D::All, SHARP_TOWER, 1),
                   Stone(3, 2, Q::Rare, 1, D::All, SHARP_TOWER, 2)});
    journal->lines.clear();
    Runes().RefreshRuneStoneSuit(SHARP_TOWER, true);
    EXPECT_THAT(journal->lines, ElementsAre("refresh 1 22200 22200", "change 1 22200", "second refresh 1 22200 22200",
                                            "second change 1 22200"));
    // The manager was handed a plain pointer, and this journal ends with the test body while the
    // login still stands, so it has to be taken off first.
    Runes().Deregist(second.get());
}

TEST_F(RuneStoneManagerTest, TheSuitsQualityIsItsWorstStoneAndItsLevelTheRecipes) {
    LogInAt(Q::Myth);
    DeliverStones({Stone(1, 2, Q::Legendary, 1, D::All, SHARP_TOWER, 0),
                   Stone(2, 2, Q::Epic, 1, D::All, SHARP_TOWER, 1), Stone(3, 2, Q::Rare, 1, D::All, SHARP_TOWER, 2),
                   Stone(4, 2, Q::Legendary, 1, D::All, SHARP_TOWER, 3)});
    EXPECT_EQ(Runes().GetActiveEffectType(SHARP_TOWER), T::TrinityForce);
    // Legendary, Epic, Rare and Legendary give Rare: one weak stone sets the quality of the whole
    // suit, wherever it sits.
    EXPECT_EQ(Runes().GetTowerRuneStoneSuitQuality(SHARP_TOWER), Q::Rare);
    EXPECT_THAT(Owners(T::TrinityForce), ElementsAre(1)) << "recipe 22220 is of level 2: a Rare suit of four stones";
}

TEST_F(RuneStoneManagerTest, ASuitWithANormalStoneIsLoggedAndNotActive) {
    LogInAt(Q::Myth);
    LogCapture log;
    DeliverStones({Stone(1, 2, Q::Normal, 1, D::All, SHARP_TOWER, 0), Stone(2, 2, Q::Rare, 1, D::All, SHARP_TOWER, 1),
                   Stone(3, 2, Q::Rare, 1, D::All, SHARP_TOWER, 2)});
    // The recipe id is built from the stone types alone, so 22200 is still found. It is the Normal
    // quality, for which the suit has no parameter, that keeps the effect from becoming active.
    EXPECT_EQ(Runes().GetActiveRecipeId(SHARP_TOWER, 4), 22200U);
    EXPECT_TRUE(log.Has("has no parameter")) << testing::PrintToString(log.Lines());
    EXPECT_FALSE(log.Has("newEffect")) << testing::PrintToString(log.Lines());
    EXPECT_EQ(Runes().GetActiveEffectType(SHARP_TOWER), T::Invalid);
    EXPECT_THAT(Suit(T::TrinityForce).OwnerIdList(), IsEmpty());
}

TEST_F(RuneStoneManagerTest, TheChallengesCountEveryStoneAsLevelOneAndLeavingThemCountsItsLevelAgain) {
    LogInAt(Q::Myth);
    DeliverStones({Stone(1, 1, Q::Rare, 5, D::Sharp, SHARP_TOWER, 0)});
    ASSERT_DOUBLE_EQ(Runes().GetTowerRuneStoneDamageAdd(SHARP_TOWER), double{1.5f});
    // The pairs run one after the other on the same manager, so each way out must restore the full
    // factor of 1.5 before the next way in is tried.
    for (const auto& [in, out] : {std::pair{EMapChangedType::InWorldBoss, EMapChangedType::OutWorldBoss},
                                  std::pair{EMapChangedType::InCycleChallenge, EMapChangedType::OutCycleChallenge}}) {
        Runes().OnMapChanging(in, {});
        EXPECT_DOUBLE_EQ(Runes().GetTowerRuneStoneDamageAdd(SHARP_TOWER), double{1.1f});
        // Only the factor is worked out afresh, with level 1 giving 1.1. The stone object must
        // keep its level 5 and its 1.5, since leaving the challenge goes back to them. The map is
        // keyed by uid, so at(1) is the stone with uid 1.
        const Ref<RuneStone> stone = Runes().AllRuneStoneOnTower().at(1);
        EXPECT_EQ(stone->Level, 5) << "the stone shows its own level";
        EXPECT_DOUBLE_EQ(stone->Damage, double{1.5f});
        Runes().OnMapChanging(out, {});
        EXPECT_DOUBLE_EQ(Runes().GetTowerRuneStoneDamageAdd(SHARP_TOWER), double{1.5f});
    }
}

TEST_F(RuneStoneManagerTest, TowersOfOneSuitTypeShareItsObjectWhichTicksAndIsRebornOnceForAll) {
    LogInAt(Q::Myth);
    DeliverStones({Stone(1, 2, Q::Rare, 1, D::All, SHARP_TOWER, 0), Stone(2, 2, Q::Rare, 1, D::All, SHARP_TOWER, 1),
                   Stone(3, 2, Q::Rare, 1, D::All, SHARP_TOWER, 2), Stone(4, 2, Q::Epic, 1, D::All, BLAST_TOWER, 0),
                   Stone(5, 2, Q::Epic, 1, D::All, BLAST_TOWER, 1), Stone(6, 2, Q::Epic, 1, D::All, BLAST_TOWER, 2)});
    EXPECT_THAT(Suit(T::TrinityForce).OwnerIdList(), ElementsAre(SHARP_TOWER, BLAST_TOWER));
    // The index joins quality and recipe level: Rare at level 1 is 0 and Epic at level 1 is 3,
    // while the four-stone test above has Rare at level 2 as 1. Both towers use recipe 22200 here,
    // so only the quality tells them apart.
    EXPECT_THAT(Owners(T::TrinityForce), ElementsAre(0, 3));
    std::vector<float> ticks;
    int reborn = 0;
    Suit(T::TrinityForce).SetOnUpdate([&ticks](float deltaTime) { ticks.push_back(deltaTime); });
    Suit(T::TrinityForce).SetOnReborn([&reborn] { ++reborn; });
    // The second argument scales the first: 0.25 × 2 = 0.5. Two towers own the suit, so an update
    // run per owner would leave two entries in the list.
    Runes().Update(0.25f, 2);
    EXPECT_THAT(ticks, ElementsAre(0.5f)) << "the frame's game time, once";
    Runes().OnMapChanging(EMapChangedType::Reborn, {});
    EXPECT_EQ(reborn, 1);
}

TEST_F(RuneStoneManagerTest, SocketingAndEmptyingHolesMovesStonesAndRefreshesTheSuit) {
    LogInAt(Q::Myth);
    DeliverStones({Stone(1, 2, Q::Rare, 1, D::All, SHARP_TOWER, 0), Stone(2, 2, Q::Rare, 1, D::All, SHARP_TOWER, 1),
                   Stone(3, 2, Q::Rare, 1, D::All), Stone(4, 3, Q::Rare, 1, D::All)});
    // Two stones of type 2 make 22000, which has no recipe, so the suit has to wait for a third.
    EXPECT_EQ(Runes().GetActiveEffectType(SHARP_TOWER), T::Invalid);

    // The answer carries an error code, the stone's uid, the tower and the hole. Stone 3 leaves
    // the bag for hole 2, which completes 22200.
    battle.Deliver("respReplaceRuneStone",
                   {std::uint32_t{0}, std::uint64_t{3}, std::int32_t{SHARP_TOWER}, std::int8_t{2}});
    EXPECT_THAT(Holes(SHARP_TOWER), ElementsAre(1, 2, 3, 0, 0));
    EXPECT_THAT(Bag(), ElementsAre(4));
    EXPECT_EQ(Runes().GetActiveEffectType(SHARP_TOWER), T::TrinityForce);
    // An every-type stone of level 1 gives 1.05, so three of them make about 1.158.
    EXPECT_DOUBLE_EQ(Runes().GetTowerRuneStoneDamageAdd(SHARP_TOWER), double{1.05f} * double{1.05f} * double{1.05f});

    // Hole 2 is taken this time. Stone 4 of type 3 goes in and stone 3 has to return to the bag,
    // or it would be in neither place; the id becomes 22300 and the suit ends.
    battle.Deliver("respReplaceRuneStone",
                   {std::uint32_t{0}, std::uint64_t{4}, std::int32_t{SHARP_TOWER}, std::int8_t{2}});
    EXPECT_THAT(Holes(SHARP_TOWER), ElementsAre(1, 2, 4, 0, 0));
    EXPECT_THAT(Bag(), ElementsAre(3)) << "the stone it took the place of";
    EXPECT_EQ(Runes().GetActiveEffectType(SHARP_TOWER), T::Invalid) << "22300 to 20000 are no recipes";

    // The two answers above have written lines of their own, which must not mix with those of the
    // next one.
    journal->lines.clear();
    // A uid of 0 empties the hole. Hole 4 is empty already, so nothing moves, but the refresh, the
    // change and the unequip are still announced, in that order.
    battle.Deliver("respReplaceRuneStone",
                   {std::uint32_t{0}, std::uint64_t{0}, std::int32_t{SHARP_TOWER}, std::int8_t{4}});
    EXPECT_THAT(Holes(SHARP_TOWER), ElementsAre(1, 2, 4, 0, 0));
    EXPECT_THAT(Bag(), ElementsAre(3));
    EXPECT_THAT(journal->lines, ElementsAre("refresh 1 0 0", "change 1 0", "unequip 4"));
}

TEST_F(RuneStoneManagerTest, AnUpgradeReplacesTheSocketedStoneAndUsesUpTheBagsStones) {
    LogInAt(Q::Myth);
    DeliverStones({Stone(1, 1, Q::Rare, 1, D::Sharp, SHARP_TOWER, 3), Stone(2, 1), Stone(3, 1)});
    // The answer brings the upgraded stone as a full record, then the uids used up. Stone 2 leaves
    // the bag, while uid 9, which is not there, is passed over without stopping the rest.
    battle.Deliver(
        "respUpgradeRuneStone",
        {std::uint32_t{0}, std::vector<Ref<Drovik::RuneStoneInfo>>{Stone(1, 1, Q::Rare, 3, D::Sharp, SHARP_TOWER, 3)},
         std::vector<std::uint64_t>{2, 9}});
    EXPECT_EQ(Runes().AllRuneStoneOnTower().at(1)->Level, 3);
    EXPECT_DOUBLE_EQ(Runes().GetTowerRuneStoneDamageAdd(SHARP_TOWER), double{1.3f});
    EXPECT_THAT(Bag(), ElementsAre(3));
    // The number is the hole, not the uid. No refresh or change line comes with it, as there would
    // be after a replacement.
    EXPECT_THAT(journal->lines, ElementsAre("upgrade 3"));
}

TEST_F(RuneStoneManagerTest, ANewListStartsBagAndHolesAfreshAndATowerItLeavesWithoutStonesLosesItsSuit) {
    LogInAt(Q::Myth);
    DeliverStones({Stone(1, 2, Q::Rare, 1, D::All, SHARP_TOWER, 0), Stone(2, 2, Q::Rare, 1, D::All, SHARP_TOWER, 1),
                   Stone(3, 2, Q::Rare, 1, D::All, SHARP_TOWER, 2), Stone(4, 1)});
    ASSERT_EQ(Runes().GetActiveEffectType(SHARP_TOWER), T::TrinityForce);
    // The new list does not mention the sharp tower at all, so walking only the towers it names
    // would leave the old suit active there. Stone 2 moves to the other tower, which shows that
    // its earlier place is forgotten too.
    DeliverStones({Stone(5, 1), Stone(2, 2, Q::Rare, 1, D::All, BLAST_TOWER, 0)});
    EXPECT_THAT(Bag(), ElementsAre(5));
    EXPECT_THAT(Holes(SHARP_TOWER), IsEmpty());
    EXPECT_THAT(Holes(BLAST_TOWER), ElementsAre(2, 0, 0, 0, 0));
    EXPECT_EQ(Runes().GetActiveEffectType(SHARP_TOWER), T::Invalid);
    EXPECT_THAT(Suit(T::TrinityForce).OwnerIdList(), IsEmpty());
    // The suit object outlives its last owner, as the lookup still finds it, but it must no longer
    // be registered for monsters.
    EXPECT_FALSE(As<MonsterBoundSuit>(&Suit(T::TrinityForce))->IsRegistered());
}

// The name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores.
struct BadRecordCase {
    std::string name;
    Ref<Drovik::RuneStoneInfo> record;
    std::string logged;
};

class BadRecordTest : public RuneStoneManagerTest, public testing::WithParamInterface<BadRecordCase> {};

TEST_P(BadRecordTest, IsLoggedAndLeftOutWhileTheOthersLoad) {
    LogInAt(Q::Myth);
    LogCapture log;
    // The bad record sits between two good ones: stone 1 must be loaded before it, since two cases
    // clash with its hole or its uid, and stone 2 shows that loading goes on afterwards.
    DeliverStones({Stone(1, 2, Q::Rare, 1, D::All, SHARP_TOWER, 0), GetParam().record, Stone(2, 1)});
    EXPECT_THAT(Holes(SHARP_TOWER), ElementsAre(1, 0, 0, 0, 0));
    EXPECT_THAT(Bag(), ElementsAre(2));
    EXPECT_EQ(Runes().AllRuneStoneOnTower().size(), 1U);
    EXPECT_TRUE(log.Has(GetParam().logged)) << testing::PrintToString(log.Lines());
}

// The records are built outside any fixture, which is why Stone has to be static and public. Each
// one breaks a single rule: holes run from 0 to 4, for example, so 5 is the first index refused,
// and Myth is a quality for items but not for stones.
INSTANTIATE_TEST_SUITE_P(
    Records, BadRecordTest,
    testing::Values(
        BadRecordCase{"UnknownTower", RuneBattleTest::Stone(7, 2, Q::Rare, 1, D::All, 999, 1),
                      "the tower table has no tower 999"},
        BadRecordCase{"NoSuchHole", RuneBattleTest::Stone(7, 2, Q::Rare, 1, D::All, SHARP_TOWER, 5),
                      "a tower has no hole 5"},
        BadRecordCase{"HoleTaken", RuneBattleTest::Stone(7, 2, Q::Rare, 1, D::All, SHARP_TOWER, 0),
                      "hole 0 of tower 1 holds stone 1 already"},
        BadRecordCase{"UidTwice", RuneBattleTest::Stone(1, 2, Q::Rare, 1, D::All, SHARP_TOWER, 1),
                      "stone uid duplicate :1"},
        BadRecordCase{"MythQuality", RuneBattleTest::Stone(7, 2, Q::Myth, 1, D::All, SHARP_TOWER, 1), "the quality 4"},
        BadRecordCase{"LevelWithoutRow", RuneBattleTest::Stone(7, 2, Q::Rare, 9, D::All, SHARP_TOWER, 1),
                      "the level 9"},
        BadRecordCase{"NoSuchType", RuneBattleTest::Stone(7, 12, Q::Rare, 1, D::All, SHARP_TOWER, 1), "the type 12"},
        BadRecordCase{"NoUid", RuneBattleTest::Stone(0, 2, Q::Rare, 1, D::All), "the uid 0"}),
    [](const testing::TestParamInfo<BadRecordCase>& info) { return info.param.name; });

struct BadReplaceCase {
    std::string name;
    std::uint32_t errorCode;
    std::uint64_t uid;
    int tower;
    int index;
    std::string logged;
};

class BadReplaceTest : public RuneStoneManagerTest, public testing::WithParamInterface<BadReplaceCase> {};

// Starts with stone 1 in hole 0 and stone 2 in the bag, then sends one answer that must be
// refused. The empty journal shows that not even a refresh is announced.
TEST_P(BadReplaceTest, ChangesNothing) {
    LogInAt(Q::Myth);
    DeliverStones({Stone(1, 2, Q::Rare, 1, D::All, SHARP_TOWER, 0), Stone(2, 1)});
    const Ref<UiRequests> ui = UiRequests::Connect();
    LogCapture log;
    const BadReplaceCase& c = GetParam();
    battle.Deliver("respReplaceRuneStone",
                   {c.errorCode, c.uid, std::int32_t{c.tower}, static_cast<std::int8_t>(c.index)});
    EXPECT_THAT(Holes(SHARP_TOWER), ElementsAre(1, 0, 0, 0, 0));
    EXPECT_THAT(Bag(), ElementsAre(2));
    EXPECT_THAT(journal->lines, IsEmpty());
    EXPECT_TRUE(log.Has(c.logged)) << testing::PrintToString(log.Lines());
    // Only an error code from the server is shown to the player; an answer with code 0 that does
    // not fit the state is just logged.
    if (c.errorCode != 0) {
        EXPECT_THAT(ui->Take(), testing::Contains(fmt::format("ShowErrorCode({})", c.errorCode)));
    }
}

// The first case would succeed but for its code 7, as stone 2 is in the bag and hole 1 is free.
// The last names a stone that exists but sits in hole 0: only stones in the bag can be socketed.
INSTANTIATE_TEST_SUITE_P(
    Answers, BadReplaceTest,
    testing::Values(BadReplaceCase{"ServerError", 7, 2, SHARP_TOWER, 1, "替换符文石回调: 7"},
                    BadReplaceCase{"UnknownTower", 0, 2, 999, 1, "the tower table has no tower 999"},
                    BadReplaceCase{"NoSuchHole", 0, 2, SHARP_TOWER, 5, "a tower has no hole 5"},
                    BadReplaceCase{"StoneNotInTheBag", 0, 9, SHARP_TOWER, 1, "stone 9 is not in the bag"},
                    BadReplaceCase{"StoneInAHole", 0, 1, SHARP_TOWER, 1, "stone 1 is not in the bag"}),
    [](const testing::TestParamInfo<BadReplaceCase>& info) { return info.param.name; });

TEST_F(RuneStoneManagerTest, AnUpgradeOfNoSocketedStoneOrWithAnErrorChangesNothing) {
    LogInAt(Q::Myth);
    DeliverStones({Stone(1, 1, Q::Rare, 1, D::Sharp, SHARP_TOWER, 0), Stone(2, 1)});
    LogCapture log;
    // Each answer lists stone 2 as used up, so the bag that still holds it shows that a refused
    // upgrade consumes nothing.
    const auto upgrade = [](std::uint32_t code, std::vector<Ref<Drovik::RuneStoneInfo>> stones) {
        BattleFixture::Deliver("respUpgradeRuneStone", {code, stones, std::vector<std::uint64_t>{2}});
    };
    upgrade(5, {Stone(1, 1, Q::Rare, 3, D::Sharp, SHARP_TOWER, 0)});
    upgrade(0, {});
    // Stone 2 is known but lies in the bag, and an upgrade is accepted only for a stone in a hole.
    upgrade(0, {Stone(2, 1, Q::Rare, 3)});
    EXPECT_EQ(Runes().AllRuneStoneOnTower().at(1)->Level, 1);
    EXPECT_THAT(Bag(), ElementsAre(2));
    EXPECT_THAT(journal->lines, IsEmpty());
    EXPECT_TRUE(log.Has("强化符文石回调: 5"));
    EXPECT_TRUE(log.Has("强化符文石回调: count 0"));
    EXPECT_TRUE(log.Has("stone 2 is in no tower"));
}

TEST_F(RuneStoneManagerTest, LogoutTakesTheSuitsOffTheBattleAndFreesThem) {
    LogInAt(Q::Myth);
    // The monster is there before the suit, so the added listener below shows that a new suit also
    // binds to monsters already on the path. The local reference keeps the monster readable after
    // the logout.
    const Ref<MonsterBehavior> monster = SpawnMonster();
    const std::size_t preDamage = monster->m_health->OnPreDamage.Count();
    DeliverStones({Stone(1, 2, Q::Rare, 1, D::All, SHARP_TOWER, 0), Stone(2, 2, Q::Rare, 1, D::All, SHARP_TOWER, 1),
                   Stone(3, 2, Q::Rare, 1, D::All, SHARP_TOWER, 2)});
    ASSERT_EQ(monster->m_health->OnPreDamage.Count(), preDamage + 1);
    // A weak reference, since a strong one would itself keep the suit alive and hide whether the
    // logout frees it.
    const Weak<IRuneStoneEffector> suit = Runes().GetRuneStoneEffector(T::TrinityForce);
    LogCapture log;
    battle.Logout();
    EXPECT_TRUE(suit.expired());
    EXPECT_EQ(monster->m_health->OnPreDamage.Count(), preDamage);
    EXPECT_THAT(log.Failures(), IsEmpty());
}

}  // namespace
}  // namespace OrvixLogic
