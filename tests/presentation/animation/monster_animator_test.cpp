/*
 * Checks the walking speed that a monster's animator sends to its view. A wave spawns real
 * monsters in a test world, a recording view is registered with the animator, and changes of game
 * speed or stun must reach it as Speed values. The calls are cleared after registration, since
 * that may already send something.
 */
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "combat/monsters/monster_world.h"
#include "fake_animation_view.h"
#include "presentation/animation/monster_animator.h"
#include "support/log_capture.h"

namespace OrvixLogic {
namespace {

using test::FakeAnimationView;
using testing::Each;
using testing::ElementsAre;

TEST(MonsterAnimatorTest, TheWalkKeepsPaceWithTheMonstersSpeedStunAndTheGameSpeed) {
    test::MonsterWorld world;
    world.StartWave("1,0");
    world.monsters->Update(0.1f, 1);
    ASSERT_EQ(world.Live().size(), 1u);
    MonsterBehavior& monster = *world.Live()[0];
    MonsterAnimator& animator = *monster.Animator();
    const auto view = Make<FakeAnimationView>();
    animator.Register(*view);
    view->calls.clear();

    animator.UpdateAnimSpeed();
    // Neither this change nor the stun is followed by UpdateAnimSpeed: both send a new Speed by
    // themselves.
    world.battle.Game().SetGameSpeed(2);
    monster.m_controller->SetStun(true, 1);
    EXPECT_THAT(view->calls, ElementsAre(FakeAnimationView::Float("Speed", 1), FakeAnimationView::Float("Speed", 2),
                                         FakeAnimationView::Float("Speed", 0)));
    EXPECT_THAT(view->units, Each(1));

    view->calls.clear();
    animator.TrySetAnimation(MonsterAnim::Dead);
    EXPECT_THAT(view->calls, ElementsAre("Dead"));
}

TEST(MonsterAnimatorTest, AMonsterRowThatDoesNotMoveStandsStillWithOneLineNamingTheRow) {
    // With false the test logs in itself, after the row has been put into the tables.
    test::MonsterWorld world(false);
    world.battle.tables.Put<MonsterDataItem>(R"({"id": 3, "type": 1, "health": 10, "move_speed": 0})");
    world.battle.Login();
    // Capturing starts before the wave, so that lines written while spawning count.
    LogCapture log;
    world.StartWave("3,0");
    world.monsters->Update(0.1f, 1);
    ASSERT_EQ(world.Live().size(), 1u);
    // A second monster of the same row shows that the line comes once per row, not per monster.
    const Ref<MonsterBehavior> second =
        world.monsters->Spawn(3, world.map->paths, 0, MonsterManager::ESpawnMonsterType::Manual);
    ASSERT_TRUE(second);
    const auto view = Make<FakeAnimationView>();
    MonsterAnimator& animator = *world.Live()[0]->Animator();
    animator.Register(*view);
    view->calls.clear();
    animator.UpdateAnimSpeed();
    world.Live()[0]->m_controller->SetStun(true, 1);
    second->Animator()->UpdateAnimSpeed();
    // The first monster's update and its stun each send 0. The second has no view registered, so
    // its update adds no call here.
    EXPECT_THAT(view->calls, ElementsAre(FakeAnimationView::Float("Speed", 0), FakeAnimationView::Float("Speed", 0)));
    // Relative to a move speed of 0 the pace would be 0 / 0, which is NaN.
    EXPECT_EQ(log.Count("not finite"), 0);
    EXPECT_EQ(log.Count("The monster row 3 has move speed 0"), 1);
}

}  // namespace
}  // namespace OrvixLogic
