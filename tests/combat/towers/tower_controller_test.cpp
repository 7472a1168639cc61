/*
 * Steps a battle in fixed frames and checks how a tower picks, keeps and drops its targets, turns
 * toward them and times its attacks. LoginWithTower writes the tower's row and its saved slot
 * before the login, because the login builds the tower from both. The tests then place monsters in
 * `world`, advance with Step and read the controller's target array, often through Targets. Much
 * of the timing rests on range queries falling on steps 1, 9 and 17: a change on a step in between
 * was not brought by a scheduled query.
 */
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "combat/towers/pet_behavior.h"
#include "combat/towers/tower_controller.h"
#include "combat/towers/tower_world.h"
#include "config/records/pet_data.h"

namespace OrvixLogic {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// At speed 1 seven steps make 0.233 s and eight make 0.267 s, so a quarter of a second has passed
// on the eighth step after a query.
constexpr float STEP = 1.0f / 30;

/// One tower of range 4 and cooldown 1 s on stage slot 0, at the origin, and monsters placed by the tests.
class TowerControllerTest : public TowerTest {
protected:
    void LoginWithTower(int damageCount, int attackMode = 0) {
        battle.tables.Put<TowerDataItem>(fmt::format(R"({{"id": 1, "range": 40000, "cooldown": 1000,
            "damage_count": {}, "attack_mode": {}, "rotate_speed": 100000}})",
                                                     damageCount, attackMode));
        // The first entry is stage slot 0, and its pair is the tower's class and level.
        saves->savedStage = {{1, 1}};
        Login();
        tower = Stage(0);
    }

    /// The current targets, by their progress.
    std::vector<float> Targets() const {
        std::vector<float> progress;
        const TowerController& controller = *tower->m_controller;
        progress.reserve(static_cast<std::size_t>(controller.ValidTargetCount()));
        // Entries at or past ValidTargetCount do not count as targets, so the walk stops there.
        // Progress serves as the monster's identity, which is why the tests give monsters distinct
        // values except where they want a tie.
        for (int index = 0; index < controller.ValidTargetCount(); ++index) {
            progress.push_back(As<ITowerTarget>(controller.Targets()[index].get())->Progress());
        }
        return progress;
    }

    void Step(int steps = 1) { battle.Frames(steps, STEP); }

    Ref<TowerBehavior> tower;
};

TEST_F(TowerControllerTest, RangeIsAskedEveryQuarterSecondOfGameTime) {
    LoginWithTower(1);
    world->AddMonster({1, 0, 1}, 5);
    Step(17);
    EXPECT_EQ(world->queries, 3) << "steps 1, 9 and 17 at speed 1";

    battle.Game().SetGameSpeed(2);
    world->queries = 0;
    // A step now covers 0.067 s of game time, so four steps make 0.267 s and the queries fall on
    // the fourth and the eighth.
    Step(8);
    EXPECT_EQ(world->queries, 2) << "every fourth step at speed 2";
}

TEST_F(TowerControllerTest, SingleTargetIsTheFurthestAlongAndTheLaterOnATie) {
    LoginWithTower(1);
    world->AddMonster({1, 0, 0}, 3);
    const Ref<FakeMonster> tieFirst = world->AddMonster({0, 0, 1}, 7);
    const Ref<FakeMonster> tieLater = world->AddMonster({0, 0, 2}, 7);
    world->AddMonster({50, 0, 0}, 99);  // Out of range.
    Step();
    EXPECT_EQ(tower->m_controller->Targets()[0], tieLater);
    EXPECT_EQ(tower->m_controller->ValidTargetCount(), 1);

    // Step 2 lies between the queries of steps 1 and 9, so the replacement cannot wait for the
    // next scheduled one.
    tieLater->alive = false;
    Step();
    EXPECT_EQ(tower->m_controller->Targets()[0], tieFirst) << "a dead target is replaced at once, between queries";
}

TEST_F(TowerControllerTest, SeveralTargetsInDescendingProgress) {
    LoginWithTower(3);
    for (const float progress : {2.0f, 9.0f, 4.0f, 7.0f, 1.0f})
        world->AddMonster({0, 0, 1}, progress);
    Step();
    EXPECT_THAT(Targets(), ElementsAre(9, 7, 4));

    // Leaves the monsters of progress 2 and 9. The eight steps that follow reach the query of step
    // 9, which finds just these two for three places.
    world->monsters.resize(2);
    Step(8);
    EXPECT_THAT(Targets(), ElementsAre(9, 2));
}

TEST_F(TowerControllerTest, DamageCountAboveTheTargetArrayTakesTheTenFurthest) {
    LoginWithTower(12);
    // The furthest monsters are listed last, so taking the first ten found would give 0 to 9 and
    // fail.
    for (int monster = 0; monster < 15; ++monster)
        world->AddMonster({0, 0, 1}, static_cast<float>(monster));
    Step();
    EXPECT_THAT(Targets(), ElementsAreArray({14, 13, 12, 11, 10, 9, 8, 7, 6, 5}));
    Step();
    EXPECT_EQ(tower->m_controller->ValidTargetCount(), 10) << "and keeps them";
}

TEST_F(TowerControllerTest, PriorityMonstersInRangeComeFirst) {
    LoginWithTower(1);
    const Ref<FakeMonster> near = world->AddMonster({1, 0, 0}, 1);
    world->AddMonster({2, 0, 0}, 8);
    const Ref<FakeMonster> far = world->AddMonster({40, 0, 0}, 9);
    EXPECT_TRUE(tower->m_controller->AddPriorityMonster(far));
    // A monster already on the priority list is refused, and the list keeps its order: far, then
    // near.
    EXPECT_FALSE(tower->m_controller->AddPriorityMonster(far));
    EXPECT_TRUE(tower->m_controller->AddPriorityMonster(near));
    Step();
    EXPECT_THAT(Targets(), ElementsAre(8)) << "the first priority is out of range, and ends the walk";

    // With far gone, near heads the list. It is in range, so its progress of 1 wins over the 8
    // that the ordinary choice would take.
    EXPECT_TRUE(tower->m_controller->RemovePriorityMonster(far));
    Step(8);
    EXPECT_THAT(Targets(), ElementsAre(1));

    near->alive = false;
    Step();
    EXPECT_THAT(Targets(), ElementsAre(8)) << "a dead priority is passed over";
}

TEST_F(TowerControllerTest, PriorityMonstersLeadSeveralTargets) {
    LoginWithTower(2);
    world->AddMonster({0, 0, 1}, 5);
    const Ref<FakeMonster> slow = world->AddMonster({0, 0, 1}, 1);
    world->AddMonster({0, 0, 1}, 3);
    // The priority monster takes the first place despite the lowest progress; the remaining place
    // goes to the furthest of the others, 5 before 3.
    tower->m_controller->AddPriorityMonster(slow);
    Step();
    EXPECT_THAT(Targets(), ElementsAre(1, 5));
}

TEST_F(TowerControllerTest, InvisibleTargetsAreDroppedUnlessInvisibilityIsIgnored) {
    LoginWithTower(1);
    const Ref<FakeMonster> hidden = world->AddMonster({0, 0, 1}, 9);
    world->AddMonster({0, 0, 1}, 2);
    Step();
    hidden->visible = false;
    Step();
    EXPECT_THAT(Targets(), ElementsAre(2));

    tower->m_controller->SetIgnoreInvisible(true, 1);
    tower->m_controller->SetIgnoreInvisible(true, 1);
    // One false does not cancel two trues, so invisibility is still ignored and the hidden monster
    // is chosen again at the next query.
    tower->m_controller->SetIgnoreInvisible(false, 1);
    Step(8);
    EXPECT_THAT(Targets(), ElementsAre(9));
}

TEST_F(TowerControllerTest, DraggedTowerAimsAtNothingButADraggedPetKeepsAiming) {
    LoginWithTower(1);
    world->AddMonster({2, 0, 3}, 4);  // In reach of the tower and of the pet at (5, 1, 5).
    Step();
    tower->m_bIsDragging = true;
    Step();
    EXPECT_EQ(tower->m_controller->ValidTargetCount(), 0);

    const Ref<PetBehavior> pet = Towers().SpawnPet(IndexerStatic::GetPet(1));
    // Unlike the stage tower, a pet is spawned with m_bStopAttackWhenDragged off, so dragging
    // leaves its target in place.
    pet->m_bIsDragging = true;
    Step();
    EXPECT_EQ(pet->m_controller->ValidTargetCount(), 1);
}

TEST_F(TowerControllerTest, TowerTurnsTowardItsFirstTargetUnlessItSummons) {
    LoginWithTower(1);
    world->AddMonster({3, 0, 0}, 1);
    battle.Seconds(3, STEP);
    EXPECT_TRUE(NearlyEqual(tower->forward(), Vector3::RIGHT));

    battle.Logout();
    // Attack mode 5 is the summoning case: the tower still holds a target but keeps the facing it
    // started with.
    LoginWithTower(1, 5);
    world->AddMonster({3, 0, 0}, 1);
    battle.Seconds(3, STEP);
    EXPECT_EQ(tower->m_controller->ValidTargetCount(), 1);
    EXPECT_TRUE(NearlyEqual(tower->forward(), Vector3::FORWARD));
}

TEST_F(TowerControllerTest, BenchTowerNeverAimsButFinishesItsTurn) {
    saves->savedFactory = {{1, 1}};
    Login();
    const Ref<TowerBehavior> benched = Factory(0);
    // One unit from bench slot 0, which lies at (0, 0, -10), so distance is not what keeps the
    // tower from aiming.
    world->AddMonster({0, 0, -9}, 1);
    benched->rotation = Rotation::FromEuler(0, 90, 0);
    // Putting the tower down starts its turn from a yaw of 90 degrees back to forward, and the
    // turn has to run on although the bench makes no range query.
    benched->TryPut();
    battle.Seconds(1, STEP);
    EXPECT_EQ(benched->m_controller->ValidTargetCount(), 0);
    EXPECT_EQ(world->queries, 0);
    EXPECT_TRUE(NearlyEqual(benched->forward(), Vector3::FORWARD));
}

TEST_F(TowerControllerTest, AttackerBeginsAnAttackOncePerCooldownOfGameTime) {
    LoginWithTower(1);
    class Counter : public Object, public ITowerAttackerCallback {
    public:
        void OnBeginAttack(TowerAttacker& /*attacker*/) override { ++begun; }
        void OnEndAttack(TowerAttacker& /*attacker*/) override { ++ended; }
        int begun = 0;
        int ended = 0;
    };
    const Ref<Counter> counter = Make<Counter>();
    tower->m_attacker->Regist(counter.get());
    Step(30);
    EXPECT_EQ(counter->begun, 0) << "no target, no attack";

    world->AddMonster({0, 0, 1}, 1);
    // The idle second before this has not stored up extra attacks, and a third is not yet due when
    // the 60 steps end.
    Step(60);  // 2 s at a cooldown of 1 s: at once, then after 1 s.
    EXPECT_EQ(counter->begun, 2);
    EXPECT_EQ(counter->ended, 2);
}

}  // namespace
}  // namespace OrvixLogic
