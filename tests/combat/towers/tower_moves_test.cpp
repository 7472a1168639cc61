/*
 * Moves, merges, swaps, builds and sells towers through the manager and checks that slots, lists,
 * saves, coins and journal agree afterward. LoginWithTowers lays out a small bench and stage and
 * clears the journal, so later lines come from the test's own actions. A move is judged by its
 * numeric result, where 0 means refused and nothing changed. Since a swap or merge empties or
 * refills slots, the tests take a Ref to a unit before the move and compare it with the slots
 * after.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "combat/towers/tower_world.h"

namespace OrvixLogic {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Plain numbers keep the checks short. Here 34 is a bench tower put on an empty stage slot, 12 a
// merge and 9 a swap on the bench, 33 a swap from bench to stage, 65 a swap from stage to bench,
// and 0 a refusal.
constexpr int Result(EMoveTowerResult result) {
    return static_cast<int>(result);
}

class TowerMovesTest : public TowerTest {
protected:
    /// Bench slots 0 to 7 and stage slots 0 to 2 open; towers of id 1 at level 7 on bench 0 and 1, id 3 on bench 2,
    /// id 5 on stage 0.
    void LoginWithTowers() {
        // Builder level 5 admits levels 5 to 15, so the saved 7s and 5s come back unchanged.
        world->builderLevel = 5;
        world->mapMaxLevel = 3;
        saves->savedFactory = {{1, 7}, {1, 7}, {2, 5}};
        saves->savedStage = {{3, 5}};
        Login();
        journal->lines.clear();
    }
};

TEST_F(TowerMovesTest, BenchTowerMovesOntoAnEmptyStageSlot) {
    LoginWithTowers();
    const Ref<TowerBehavior> tower = Factory(2);
    EXPECT_EQ(Result(Towers().TryMoveTowerToStage(tower, 1)), 34);

    EXPECT_EQ(Stage(1), tower);
    EXPECT_EQ(Factory(2), nullptr);
    // The list follows arrival: the moved tower goes behind the one already on stage.
    EXPECT_THAT(Towers().GetStageTowers(), ElementsAre(Stage(0), tower));
    EXPECT_EQ(Towers().FactoryTowerCount(), 2);
    EXPECT_TRUE(tower->m_bInStage);
    EXPECT_EQ(tower->m_iLocation, 1);
    EXPECT_EQ(tower->position, (Vector3{10, 0, 0}));
    EXPECT_THAT(journal->lines, ElementsAre("drag 3 34"));
    EXPECT_EQ(saves->savedStage[1].x, 2);
    EXPECT_EQ(saves->savedFactory[2].x, 0);

    // A Ref of the test's own, because the argument of the next call is the map's entry for slot
    // 0. The move clears that entry, so the manager cannot rely on it for the tower afterward.
    const Ref<TowerBehavior> other = Factory(0);
    EXPECT_EQ(Result(Towers().TryMoveTowerToStage(Towers().FactoryLocation2TowerMap().at(0), 2)), 34)
        << "the bench's own entry, which the move empties, is as good a handle as any";
    EXPECT_EQ(Stage(2), other);
    EXPECT_EQ(other->m_iLocation, 2);
}

TEST_F(TowerMovesTest, EqualTowersMergeOneLevelUpUntilTheCapAndTheSourceIsAlwaysUsed) {
    LoginWithTowers();
    const Ref<TowerBehavior> source = Factory(0);
    EXPECT_EQ(Result(Towers().TryMoveTowerToFactory(source, 1, false)), 12);
    EXPECT_EQ(LevelOf(Factory(1)), 8);
    EXPECT_EQ(Factory(0), nullptr);
    EXPECT_FALSE(source->IsValid());
    EXPECT_EQ(Towers().FactoryTowerCount(), 2);

    battle.Logout();
    // The cap is ten above the builder's level, here 30. Merging two towers of level 30 therefore
    // gains no level but still uses up the source.
    world->builderLevel = 20;
    saves->savedFactory = {{1, 30}, {1, 30}};
    Login();
    const Ref<TowerBehavior> capped = Factory(0);
    EXPECT_EQ(Result(Towers().TryMoveTowerToFactory(capped, 1, false)), 12);
    EXPECT_EQ(LevelOf(Factory(1)), 30);
    EXPECT_FALSE(capped->IsValid());
    EXPECT_EQ(Towers().FactoryTowerCount(), 1);
}

TEST_F(TowerMovesTest, DifferentTowersSwapAndKeepTheirListsOrder) {
    LoginWithTowers();
    const Ref<TowerBehavior> first = Factory(0);
    const Ref<TowerBehavior> other = Factory(2);
    // A swap within the bench exchanges slots and leaves the list as it was: first, Factory(1),
    // other. This is why the list checked further down starts with the tower now on slot 2.
    EXPECT_EQ(Result(Towers().TryMoveTowerToFactory(first, 2, false)), 9);
    EXPECT_EQ(Factory(0), other);
    EXPECT_EQ(Factory(2), first);
    EXPECT_EQ(other->position.x, 0);

    const Ref<TowerBehavior> staged = Stage(0);
    EXPECT_EQ(Result(Towers().TryMoveTowerToFactory(staged, 0, false)), 65);
    EXPECT_EQ(Stage(0), other);
    EXPECT_TRUE(other->m_bInStage);
    EXPECT_FALSE(staged->m_bInStage);
    EXPECT_THAT(Towers().GetFactoryTowers(), ElementsAre(first, Factory(1), staged))
        << "each took the other's place in the list";
    EXPECT_THAT(Towers().GetStageTowers(), ElementsAre(other));
    // Staged returns to the slot it came from, this time as a bench tower displacing the one on
    // stage.
    EXPECT_EQ(Result(Towers().TryMoveTowerToStage(staged, 0)), 33);
    EXPECT_EQ(Stage(0), staged);
}

TEST_F(TowerMovesTest, RefusedMovesChangeNothing) {
    LoginWithTowers();
    const Ref<TowerBehavior> staged = Stage(0);
    const int savesBefore = saves->stageSaves;
    EXPECT_EQ(Result(Towers().TryMoveTowerToStage(staged, 0)), 0) << "put back on its own slot";
    EXPECT_EQ(Result(Towers().TryMoveTowerToStage(staged, 5)), 0) << "locked";
    EXPECT_EQ(Result(Towers().TryMoveTowerToStage(staged, 40)), 0) << "no such slot";
    EXPECT_EQ(Result(Towers().TryMoveTowerToFactory(staged, 9, false)), 0) << "locked";
    // Marks the target of a merge still being shown. A player's move onto it is refused, while a
    // true third argument lets the merge's own move through.
    Factory(1)->CanAutoCombine_target = false;
    EXPECT_EQ(Result(Towers().TryMoveTowerToFactory(Factory(0), 1, false)), 0) << "its merge is being shown";
    EXPECT_EQ(Result(Towers().TryMoveTowerToFactory(Factory(0), 1, true)), 12) << "unless it is the merge itself";
    // The one accepted move saved the stage layout once, even though it took place on the bench;
    // the refusals saved nothing.
    EXPECT_EQ(saves->stageSaves, savesBefore + 1);
    EXPECT_THAT(journal->lines, ElementsAre("drag 1 12"));
}

TEST_F(TowerMovesTest, StageMoveBlocksNest) {
    LoginWithTowers();
    // Each false adds a block and each true lifts one, never below zero. The calls of this test
    // take the count through 1, 2, 1, 0, 0 and 1.
    Towers().SetMoveTowerToStageValid(false);
    Towers().SetMoveTowerToStageValid(false);
    Towers().SetMoveTowerToStageValid(true);
    EXPECT_EQ(Result(Towers().TryMoveTowerToStage(Factory(2), 1)), 0);
    Towers().SetMoveTowerToStageValid(true);
    Towers().SetMoveTowerToStageValid(true);
    EXPECT_EQ(Result(Towers().TryMoveTowerToStage(Factory(2), 1)), 34);
    Towers().SetMoveTowerToStageValid(false);
    EXPECT_EQ(Result(Towers().TryMoveTowerToStage(Stage(1), 2)), 0) << "the surplus trues were not kept";
}

TEST_F(TowerMovesTest, BuildingPaysThePriceAndFillsTheFirstOpenEmptyBenchSlot) {
    LoginWithTowers();
    // Enough for two builds at a price of 10, leaving 5. The build without a battle tower in
    // between must cost nothing, or the second one could not be paid.
    world->coin = Value(25);
    EXPECT_TRUE(Towers().TrySpawnAtFactory());
    EXPECT_EQ(Factory(3)->m_id, 1);
    EXPECT_EQ(LevelOf(Factory(3)), 5);
    EXPECT_EQ(world->coin.ToIntString(), "15");
    EXPECT_EQ(saves->savedFactory[3].x, 1);
    EXPECT_EQ(saves->savedFactory[3].y, 5);
    EXPECT_THAT(journal->lines, ElementsAre("spawn 1 build"));

    world->nextTower = nullptr;
    EXPECT_FALSE(Towers().TrySpawnAtFactory()) << "no battle tower to build";
    EXPECT_EQ(world->coin.ToIntString(), "15");
    world->nextTower = world->battleTowers[1];
    EXPECT_TRUE(Towers().TrySpawnAtFactory());
    EXPECT_FALSE(Towers().TrySpawnAtFactory()) << "5 coins are less than the price";
    EXPECT_EQ(world->coin.ToIntString(), "5");
    EXPECT_EQ(Towers().FactoryTowerCount(), 5);
}

TEST_F(TowerMovesTest, FullBenchShowsItAndBuildsNothing) {
    world->factorySlots = 2;
    saves->savedFactory = {{1, 1}, {1, 1}};
    Login();
    EXPECT_FALSE(Towers().TrySpawnAtFactory());
    EXPECT_EQ(world->fullShown, 1);
    // A full bench has to be noticed before the price is taken.
    EXPECT_DOUBLE_EQ(world->coin.ToDouble(), 1000);
}

TEST_F(TowerMovesTest, BuildBonusesRaiseTheNewTowersLevel) {
    world->builderLevel = 10;
    Login();
    Towers().SetBuildBetterChance(1);
    Towers().SetBuildBetterLevel(2);
    for (int build = 0; build < 3; ++build)
        ASSERT_TRUE(Towers().TrySpawnAtFactory());
    // All three come out at level 13, three above the builder's 10, so at a chance of 1 the bonus
    // does not vary from build to build.
    for (const Ref<TowerBehavior>& tower : Towers().GetFactoryTowers())
        EXPECT_EQ(LevelOf(tower), 13);
}

TEST_F(TowerMovesTest, SellingPaysForTheLevelAndEmptiesTheSlotOnce) {
    LoginWithTowers();
    const Ref<TowerBehavior> tower = Factory(0);
    Towers().RecoverTower(tower);
    // Half of 10 for the builder level 5, doubled for each of the two levels above it.
    EXPECT_DOUBLE_EQ(world->coin.ToDouble(), 1020);
    EXPECT_THAT(journal->lines, ElementsAre("sell 1 20"));
    EXPECT_EQ(Factory(0), nullptr);
    EXPECT_FALSE(tower->IsValid());
    EXPECT_EQ(Towers().FactoryTowerCount(), 2);
    EXPECT_EQ(saves->savedFactory[0].x, 0);

    // The Ref still points to the sold unit, so a second sale can be asked for. The manager must
    // see that it stands on no slot.
    Towers().RecoverTower(tower);
    EXPECT_DOUBLE_EQ(world->coin.ToDouble(), 1020) << "a tower on no slot is not paid twice";

    Towers().SetSellTowerValid(false);
    Towers().RecoverTower(Factory(1));
    EXPECT_EQ(Towers().FactoryTowerCount(), 2);
    Towers().SetSellTowerValid(true);
    Towers().RecoverTower(Factory(1));
    EXPECT_EQ(Towers().FactoryTowerCount(), 1);
}

TEST_F(TowerMovesTest, ChallengeMovesAreNotSaved) {
    LoginWithTowers();
    // The state alone stops the saving; no map event is raised, so the towers of the login stay in
    // place and can be moved and sold.
    battle.state->inWorldBoss = true;
    const int savesBefore = saves->factorySaves + saves->stageSaves;
    EXPECT_EQ(Result(Towers().TryMoveTowerToStage(Factory(2), 1)), 34);
    Towers().RecoverTower(Factory(0));
    EXPECT_EQ(saves->factorySaves + saves->stageSaves, savesBefore);
}

TEST_F(TowerMovesTest, SameTowersAreListedFromTheLastAndNoneDuringAutomaticCombining) {
    LoginWithTowers();
    ASSERT_TRUE(Towers().TrySpawnAtFactory());
    Towers().OnBuilderLevelChanged(7, true);  // The new tower on bench 3 joins the two at level 7.
    // The tower asked about is left out of its own list. Bench 2 was also raised to 7, but its id
    // is 3.
    EXPECT_THAT(*Towers().GetSameTowerInFactory(Factory(0)), ElementsAre(3, 1));
    EXPECT_THAT(Towers().GetSameTowerInStage(Factory(0)), IsEmpty());
    world->autoCombine = true;
    // No value is a different answer from an empty list: the first means automatic combining is
    // running, the second that nothing matches.
    EXPECT_FALSE(Towers().GetSameTowerInFactory(Factory(0)).has_value());
}

}  // namespace
}  // namespace OrvixLogic
