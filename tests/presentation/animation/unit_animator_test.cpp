/*
 * Checks what tower and summon animators pass on to a view and what they hold back. Calls go into
 * an animator, and a fake view lists what comes out, in order. Before a view is registered, floats
 * wait with their latest value while triggers are lost; afterwards both go straight through.
 * Values that are not finite never reach the view.
 */
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "battle/unit_entity.h"
#include "fake_animation_view.h"
#include "presentation/animation/summon_animator.h"
#include "presentation/animation/tower_animator.h"
#include "support/log_capture.h"

namespace OrvixLogic {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

using FakeView = test::FakeAnimationView;

// The member initialisers run before the constructor's body, so the unit exists when the animator
// is added to it. The id 7 lets a test see which unit a call was for.
template <class Animator>
struct AnimatedUnit {
    AnimatedUnit() {
        unit->m_id = 7;
        animator = unit->AddComponent<Animator>();
    }

    Ref<UnitEntity> unit = Make<UnitEntity>();
    Ref<Animator> animator;
    Ref<FakeView> view = Make<FakeView>();
};

std::string Float(const std::string& name, float value) {
    return FakeView::Float(name, value);
}

TEST(UnitAnimatorTest, FloatsWaitForTheViewWithTheirLastValueAndTriggersDoNot) {
    AnimatedUnit<TowerAnimator> tower;
    tower.animator->TrySetAnimationFloat("Speed", 1);
    tower.animator->TrySetAnimationTrigger("Down");
    tower.animator->TrySetAnimationFloat("AttackValue", 3);
    tower.animator->TrySetAnimationFloat("Speed", 2);
    EXPECT_EQ(tower.animator->Listener(), nullptr);

    tower.animator->Register(*tower.view);
    // Speed was set to 1 and then to 2: the later value replaced the earlier one but kept its
    // place ahead of AttackValue. The trigger Down, sent in between, is gone.
    EXPECT_THAT(tower.view->calls, ElementsAre(Float("Speed", 2), Float("AttackValue", 3)));
    EXPECT_THAT(tower.view->units, ElementsAre(7, 7));

    tower.animator->TrySetAnimation(TowerAnim::Attack);
    tower.animator->TrySetAnimationFloat("Speed", 4);
    EXPECT_THAT(tower.view->calls,
                ElementsAre(Float("Speed", 2), Float("AttackValue", 3), "Attack", Float("Speed", 4)));

    tower.animator->Deregist(*Make<FakeView>());
    EXPECT_EQ(tower.animator->Listener(), nullptr) << "any listener clears it";
    // Sent while no view listens, this trigger is lost like the one before the first registration.
    tower.animator->TrySetAnimation(TowerAnim::Idle);
    const auto next = Make<FakeView>();
    tower.animator->Register(*next);
    EXPECT_THAT(next->calls, IsEmpty()) << "the waiting list was emptied at the first registration";
}

TEST(UnitAnimatorTest, EnumerationsNameTheirTriggers) {
    AnimatedUnit<TowerAnimator> tower;
    AnimatedUnit<SummonAnimator> summon;
    tower.animator->Register(*tower.view);
    summon.animator->Register(*summon.view);
    // The trigger names need not match the enumerators: Victory is sent as "Win".
    for (const TowerAnim anim : {TowerAnim::Idle, TowerAnim::Down, TowerAnim::Attack, TowerAnim::Victory}) {
        tower.animator->TrySetAnimation(anim);
    }
    summon.animator->TrySetAnimation(SummonAnim::Boom);
    summon.animator->TrySetAnimation(SummonAnim::Hide);
    EXPECT_THAT(tower.view->calls, ElementsAre("Idle", "Down", "Attack", "Win"));
    EXPECT_THAT(summon.view->calls, ElementsAre("Boom", "Hide"));

    LogCapture log;
    // Numbers outside the enumeration send nothing and log one line each, so the call counts stay
    // at 4 and 2.
    tower.animator->TrySetAnimation(static_cast<TowerAnim>(9));
    summon.animator->TrySetAnimation(static_cast<SummonAnim>(-1));
    EXPECT_EQ(tower.view->calls.size(), 4u);
    EXPECT_EQ(summon.view->calls.size(), 2u);
    EXPECT_EQ(log.Count("No trigger for"), 2);
}

TEST(UnitAnimatorTest, AttackSpeedRisesOnlyForIntervalsShorterThanTheClip) {
    AnimatedUnit<TowerAnimator> tower;
    tower.animator->Register(*tower.view);
    // The length of the attack clip, from which the speeds below are worked out as clip length
    // over interval.
    tower.animator->SetDefaultAttackInterval(1.5f);

    struct Case {
        float interval;
        bool force;
        std::vector<std::string> sent;
    };
    // The rows build on each other, so their order matters. 1.5 / 0.5 = 3 is sent once, and the
    // same interval again sends nothing unless forced. Force also lets a longer interval slow the
    // clip, 1.5 / 3 = 0.5. The last row differs from the interval sent before it, so 1.5 / 0.75 =
    // 2 goes out without force.
    const Case cases[] = {
        {1.5f, false, {}},  // as long as the clip
        {3, false, {}},     // longer
        {0.5f, false, {Float(TowerAnimator::ATTACK_VALUE, 3)}},
        {0.5f, false, {}},  // the one last sent
        {0.5f, true, {Float(TowerAnimator::ATTACK_VALUE, 3)}},
        {3, true, {Float(TowerAnimator::ATTACK_VALUE, 0.5f)}},
        {0.75f, false, {Float(TowerAnimator::ATTACK_VALUE, 2)}},
    };
    for (const Case& c : cases) {
        // Cleared for each row, so that a row is compared with its own calls alone.
        tower.view->calls.clear();
        tower.animator->SetAttackInterval(c.interval, c.force);
        EXPECT_EQ(tower.view->calls, c.sent) << c.interval << (c.force ? " forced" : "");
    }
    EXPECT_EQ(tower.animator->NowAttackInterval(), 0.75f);
}

TEST(UnitAnimatorTest, NoInfinityOrNaNReachesTheView) {
    AnimatedUnit<TowerAnimator> tower;
    LogCapture log;
    // Sent before the view is registered, to show that a NaN does not join the waiting floats.
    tower.animator->TrySetAnimationFloat("Speed", std::numeric_limits<float>::quiet_NaN());
    tower.animator->Register(*tower.view);
    EXPECT_THAT(tower.view->calls, IsEmpty()) << "a NaN is not kept for the view either";

    tower.animator->TrySetAnimationFloat("Speed", std::numeric_limits<float>::infinity());
    tower.animator->SetAttackInterval(0, true);  // A clip length over no time.
    EXPECT_EQ(tower.animator->NowAttackInterval(), 1) << "an interval that was not sent is not taken";
    // A clip length of 0 is taken, which turns the next division into 0 / 0, a NaN instead of an
    // infinity.
    tower.animator->SetDefaultAttackInterval(0);
    tower.animator->SetAttackInterval(0, true);  // Nothing over nothing.
    tower.animator->SetDefaultAttackInterval(std::numeric_limits<float>::quiet_NaN());
    EXPECT_THAT(tower.view->calls, IsEmpty());
    // The NaN clip length was refused, so the 0 set before it still stands.
    EXPECT_EQ(tower.animator->DefaultAttackPlayTime(), 0);
    // One line for each refusal: the NaN and the infinite float, the two intervals of 0 and the
    // NaN clip length.
    EXPECT_EQ(log.Count("not finite") + log.Count("No attack speed") + log.Count("cannot last"), 5);
}

}  // namespace
}  // namespace OrvixLogic
