/*
 * Flies single projectiles and checks where they are, when they arrive and which events they
 * raise. A test logs in, spawns a shot whose tower row picks the motion, and aims it with
 * `SetTarget` at a point or `SetFollowTarget` at a unit. It then calls `OnUpdate` itself, so that
 * step length and game speed are exact; only the last test leaves the updates to the battle.
 * Aiming starts a flight and fixes its duration, so it comes before the first update.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "combat/projectiles/projectile_world.h"

namespace OrvixLogic::test {
namespace {

constexpr float STEP = 1.0f / 16;  ///< Exact in binary, so that arrivals fall on a step.

// 10 units at 20 a second: 0.5 s of game time, 8 steps of 1/16 s at speed 1 and 4 at speed 2.
TEST_F(ProjectileTest, LockedShotArrivesAfterItsFlightTimeInGameTime) {
    Login();
    for (const float speed : {1.0f, 2.0f}) {
        const Ref<ProjectileBehavior> shot = Shot(LOCKED);
        const Ref<UnitEntity> target = Target({10, 0, 0});
        const Ref<FlightJournal> journal = Make<FlightJournal>();
        shot->Regist(journal.get());
        shot->SetFollowTarget(target);
        EXPECT_FLOAT_EQ(shot->DoingAllTime(), 0.5f);

        // Integer division gives 4 steps at speed 1 and 2 at speed 2. Either way 0.25 s of game
        // time has passed, which puts the shot at x = 5.
        const int halfway = 4 / static_cast<int>(speed);
        for (int step = 0; step < halfway; ++step)
            shot->OnUpdate(STEP, speed);
        EXPECT_NEAR(shot->position.x, 5, 1e-4) << "speed " << speed;
        EXPECT_FALSE(shot->MoveFinish());

        EXPECT_EQ(FlyUntilArrived(*shot, STEP, speed), halfway) << "speed " << speed;
        EXPECT_EQ(shot->position, target->position);
        EXPECT_EQ(shot->m_endPosition, target->position);
        EXPECT_EQ(journal->finishes, 1);
        // The step that arrives reports an update as well as the finish: 8 updates at speed 1, 4
        // at speed 2.
        EXPECT_EQ(journal->updates, 2 * halfway);
    }
}

TEST_F(ProjectileTest, LockedShotReachesAMovingTargetAtTheFixedTime) {
    Login();
    const Ref<ProjectileBehavior> shot = Shot(LOCKED);
    const Ref<UnitEntity> target = Target({10, 0, 0});
    shot->SetFollowTarget(target);
    // The flight time stays the 0.5 s set on aiming although the target drifts away. Seven steps
    // (0.4375 s) fall short, and the eighth lands where the unit is by then: z = 8 × 0.5 = 4.
    for (int step = 0; step < 7; ++step) {
        target->position = target->position + Vector3{0, 0, 0.5f};
        shot->OnUpdate(STEP, 1);
        EXPECT_FALSE(shot->MoveFinish()) << "step " << step;
    }
    target->position = target->position + Vector3{0, 0, 0.5f};
    shot->OnUpdate(STEP, 1);
    EXPECT_TRUE(shot->MoveFinish());
    EXPECT_EQ(shot->position, (Vector3{10, 0, 4}));
}

TEST_F(ProjectileTest, LockedShotAimsAtTheMonsterViewsHitPoint) {
    // Has to come before `Login`, which adds the view manager only if the flag is already set.
    withViews = true;
    Login();
    const Ref<UnitEntity> target = Target({10, 0, 0});
    const Ref<ProjectileBehavior> locked = Shot(LOCKED);
    locked->SetFollowTarget(target);
    FlyUntilArrived(*locked, STEP, 1);
    EXPECT_EQ(locked->position, (Vector3{10, 1, 0}));

    // The arc aims at the unit itself.
    const Ref<ProjectileBehavior> arc = Shot(PARABOLIC);
    arc->SetFollowTarget(target);
    FlyUntilArrived(*arc, STEP, 1);
    EXPECT_EQ(arc->position, target->position);
}

TEST_F(ProjectileTest, DelayedShotStandsStillAndThenLandsOnItsTarget) {
    Login();
    const Ref<ProjectileBehavior> shot = Shot(DELAYED, {1, 2, 3});
    const Ref<FlightJournal> journal = Make<FlightJournal>();
    shot->Regist(journal.get());
    shot->SetTarget({8, 0, 8});
    const Rotation facing = shot->rotation;
    for (int step = 0; step < 4; ++step)
        shot->OnUpdate(STEP, 1);  // 0.25 s
    EXPECT_EQ(shot->position, (Vector3{1, 2, 3}));
    EXPECT_EQ(shot->rotation, facing);
    // Waiting steps count as updates too, so listeners also hear from a shot that does not move.
    EXPECT_EQ(journal->updates, 4);
    EXPECT_EQ(journal->finishes, 0);
    shot->OnUpdate(STEP, 1);  // 0.3125 s
    EXPECT_TRUE(shot->MoveFinish());
    EXPECT_EQ(shot->position, (Vector3{8, 0, 8}));
    EXPECT_EQ(journal->finishes, 1);
}

TEST_F(ProjectileTest, ArcFallsWithTheSquareOfTheTime) {
    Login();
    const Ref<ProjectileBehavior> shot = Shot(PARABOLIC, {0, 3, 0});
    shot->SetTarget({8, 0, 0});  // √73 away at 20 a second.
    const float total = shot->DoingAllTime();
    EXPECT_FLOAT_EQ(total, std::sqrt(73.0f) / 20);
    const float quarter = total / 4;
    shot->OnUpdate(quarter, 1);
    shot->OnUpdate(quarter, 1);
    // x grows evenly while the drop grows with the square of the elapsed share: at half time y = 3
    // − 3 × 0.5² = 2.25 and x = 4, at three quarters y = 3 − 3 × 0.75² = 1.3125.
    EXPECT_NEAR(shot->position.y, 2.25, 1e-5);
    EXPECT_NEAR(shot->position.x, 4, 1e-4);
    shot->OnUpdate(quarter, 1);
    EXPECT_NEAR(shot->position.y, 3 - 3 * 0.5625, 1e-5);
    // Slightly more than a quarter, since four rounded quarters could add up to just under the
    // total and leave the shot in the air.
    shot->OnUpdate(quarter * 1.001f, 1);
    EXPECT_TRUE(shot->MoveFinish());
    EXPECT_EQ(shot->position, (Vector3{8, 0, 0}));
}

TEST_F(ProjectileTest, ArrivedShotIgnoresUpdatesUntilReaimed) {
    Login();
    const Ref<ProjectileBehavior> shot = Shot(LOCKED);
    const Ref<FlightJournal> journal = Make<FlightJournal>();
    shot->Regist(journal.get());
    shot->SetTarget({2, 0, 0});
    FlyUntilArrived(*shot, STEP, 1);
    const int updates = journal->updates;
    shot->OnUpdate(STEP, 1);
    EXPECT_EQ(journal->updates, updates);
    EXPECT_EQ(journal->finishes, 1);

    // A bounce: the new flight starts where it stands, and the fixed point stays.
    const Ref<UnitEntity> next = Target({2, 0, 4});
    shot->SetFollowTarget(next);
    EXPECT_EQ(shot->m_startPosition, (Vector3{2, 0, 0}));
    // 4 units at 20 a second. Three steps give only 0.1875 s, so the fourth is the one that
    // arrives.
    EXPECT_FLOAT_EQ(shot->DoingAllTime(), 0.2f);
    EXPECT_EQ(shot->TargetPoint(), (Vector3{2, 0, 0}));
    EXPECT_EQ(FlyUntilArrived(*shot, STEP, 1), 4);
    EXPECT_EQ(shot->position, next->position);
    EXPECT_EQ(journal->finishes, 2);
}

TEST_F(ProjectileTest, PiercingShotFliesLevel) {
    Login();
    const Ref<ProjectileThroughBehaviour> shot = Shot<ProjectileThroughBehaviour>(LOCKED, {0, 1, 0});
    shot->SetTarget({0, 3, 4});
    // The target's height gives way to the shot's own before the distance is measured: 4 units
    // take 0.2 s, while the slanted line of √20 would take about 0.22 s.
    EXPECT_EQ(shot->TargetPoint(), (Vector3{0, 1, 4}));
    EXPECT_FLOAT_EQ(shot->DoingAllTime(), 0.2f);
    shot->OnUpdate(STEP, 1);
    EXPECT_FLOAT_EQ(shot->position.y, 1);
    FlyUntilArrived(*shot, STEP, 1);
    EXPECT_EQ(shot->position, (Vector3{0, 1, 4}));
}

// A speed of 0 would divide by zero and never arrive; such a shot lands at its first update.
TEST_F(ProjectileTest, ShotWithoutSpeedArrivesAtItsFirstUpdate) {
    Login();
    const Ref<ProjectileBehavior> shot = Shot(STANDING);
    shot->SetTarget({6, 0, 0});
    EXPECT_EQ(shot->DoingAllTime(), 0);
    shot->OnUpdate(STEP, 1);
    EXPECT_TRUE(shot->MoveFinish());
    EXPECT_EQ(shot->position, (Vector3{6, 0, 0}));
}

TEST_F(ProjectileTest, ShotOfAnOwnerThatIsNoTowerFliesLockedWithoutSpeed) {
    Login();
    // The owner is a plain unit, so no tower row supplies a motion or a speed. The shot falls back
    // to `Lock` and lands at its first update.
    const Ref<ProjectileBehavior> shot = Projectiles().Spawn<ProjectileBehavior>(1, Target({}));
    EXPECT_EQ(shot->BulletMotionMode(), EBulletMotionMode::Lock);
    shot->SetTarget({3, 0, 0});
    shot->OnUpdate(STEP, 1);
    EXPECT_TRUE(shot->MoveFinish());

    // With no owner at all, the same update does not bring the shot to its target.
    const Ref<ProjectileBehavior> orphan = Projectiles().Spawn<ProjectileBehavior>(1, nullptr);
    orphan->SetTarget({3, 0, 0});
    orphan->OnUpdate(STEP, 1);
    EXPECT_FALSE(orphan->MoveFinish());
}

TEST_F(ProjectileTest, ShotDestroyedInItsOwnUpdateStops) {
    Login();
    const Ref<ProjectileBehavior> shot = Shot(LOCKED);
    const Ref<FlightJournal> journal = Make<FlightJournal>();
    // The listener runs before the step's arrival is applied. The shot must notice that it was
    // destroyed meanwhile: it neither moves to the target nor reports a finish.
    journal->onUpdate = [](ProjectileBehavior& projectile) { projectile.Destroy(); };
    shot->Regist(journal.get());
    shot->SetTarget({0.5f, 0, 0});  // Would arrive in this step.
    shot->OnUpdate(STEP, 1);
    EXPECT_FALSE(shot->IsValid());
    EXPECT_FALSE(shot->MoveFinish());
    EXPECT_EQ(shot->position, Vector3::ZERO);
    EXPECT_EQ(journal->finishes, 0);
    EXPECT_TRUE(Projectiles().AllProjectile().empty());
}

TEST_F(ProjectileTest, PropertyBagReadsZeroForAKeyNeverWritten) {
    Login();
    const Ref<ProjectileBehavior> shot = Shot(LOCKED);
    EXPECT_EQ(shot->Item(TOWER_BULLET_BATCH), 0);
    shot->SetItem(TOWER_BULLET_BATCH, 7);
    shot->SetItem("ScienceEffector_TowerEffect_DamageCount", 2);
    EXPECT_EQ(shot->Item(TOWER_BULLET_BATCH), 7);
    EXPECT_EQ(shot->Item("ScienceEffector_TowerEffect_DamageCount"), 2);
}

TEST_F(ProjectileTest, EntityManagerFliesTheShotsOnTheFixedStep) {
    Login();
    const Ref<ProjectileBehavior> shot = Shot(LOCKED);
    shot->SetTarget({10, 0, 0});
    battle.Seconds(0.25f, 1.0f / 30);
    // A loose window around x = 5, because frames of 1/30 s need not line up with the fixed step.
    // The later 0.3 s bring the total to 0.55 s, past the flight time of 0.5 s.
    EXPECT_GT(shot->position.x, 4);
    EXPECT_LT(shot->position.x, 6);
    battle.Seconds(0.3f, 1.0f / 30);
    EXPECT_TRUE(shot->MoveFinish());
}

}  // namespace
}  // namespace OrvixLogic::test
