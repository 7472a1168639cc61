/*
 * Checks that copies of a template can be lent out, given back and lent again without carrying
 * anything over from one user to the next. Spawn and Despawn work through the pool of the copy's
 * template, and a ticket tells one spawn of a copy from a later spawn of the same copy. Delayed
 * despawns fall due while RunSeconds runs frames. The fixture's two templates serve the tests of
 * the pool's bookkeeping, while the last test plays a whole animated unit through a reuse.
 */
#include <gmock/gmock.h>

#include "platform/animation/animator.h"
#include "platform/animation/tween.h"
#include "platform/assets/stores/folder_store.h"
#include "platform/render/particle_system.h"
#include "platform/scene/scene_pool.h"
#include "platform/scene/scenes.h"
#include "support/frames.h"
#include "support/test_content.h"

namespace {

class ScenePoolTest : public testing::Test {
protected:
    // Both templates are made before this body runs, although they are declared below it, so
    // effect can already take a child.
    ScenePoolTest() { effect->CreateChild("Spark"); }

    const Ref<SceneObject> root = SceneObject::CreateTemplate("Root");
    const Ref<SceneObject> effect = SceneObject::CreateTemplate("Effect");
};

TEST_F(ScenePoolTest, GivenBackCopiesAreSwitchedOffWithoutParentAndTakenAgainBeforeAnyIsMade) {
    TemplatePool& pool = ScenePool::PoolFor(root);
    const Ref<SceneObject> holder = SceneObject::Create("Holder");
    std::vector<Ref<SceneObject>> copies;
    // Three rounds ask for twelve copies, but the second and third take the four that the first
    // gave back, so MadeCount ends at 4.
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 4; ++i) {
            copies.push_back(ScenePool::Spawn(root, {1, 2, 3}, Rotation::FromEuler(0, 90, 0), &holder->GetTransform()));
            EXPECT_TRUE(copies.back()->IsActiveInScene());
            EXPECT_EQ(copies.back()->GetTransform().Position(), (Vector3{1, 2, 3}));
        }
        for (const Ref<SceneObject>& copy : copies) {
            EXPECT_TRUE(ScenePool::Despawn(*copy));
            EXPECT_FALSE(copy->IsActive());
            EXPECT_EQ(copy->GetTransform().Parent(), nullptr);
        }
        copies.clear();
    }
    EXPECT_EQ(std::tuple(pool.MadeCount(), pool.KeptCount()), std::tuple(4, 4));
    // Prefill tops up to a total: with four copies kept it makes two more, not six.
    pool.Prefill(6);
    EXPECT_EQ(std::tuple(pool.MadeCount(), pool.KeptCount()), std::tuple(6, 6));
    EXPECT_FALSE(ScenePool::Despawn(*holder)) << "not a pool's";
}

TEST_F(ScenePoolTest, ALateDespawnOfAnEarlierSpawnLeavesTheCopysNextUserAlone) {
    const Ref<SceneObject> first = ScenePool::Spawn(root);
    const std::uint64_t ticket = TemplatePool::TicketOf(*first);
    ASSERT_TRUE(ScenePool::Despawn(*first));
    EXPECT_FALSE(ScenePool::Despawn(*first)) << "given back twice";
    const Ref<SceneObject> again = ScenePool::Spawn(root);
    ASSERT_EQ(again, first);
    // The object is the same one, so nothing but the ticket shows that this call belongs to the
    // spawn before.
    EXPECT_FALSE(ScenePool::PoolFor(root).Despawn(*again, ticket));
    EXPECT_TRUE(again->IsActive());

    // The delayed call is accepted at once while the copy stays out. The immediate despawn then
    // ends that spawn, so the half second still runs when the third spawn begins, and
    // RunSeconds(1) goes past it.
    ASSERT_TRUE(ScenePool::Despawn(*again, 0.5f));
    ScenePool::Despawn(*again);
    const Ref<SceneObject> third = ScenePool::Spawn(root);
    RunSeconds(1);
    EXPECT_TRUE(third->IsActive()) << "the delayed despawn was for the earlier spawn";
}

TEST_F(ScenePoolTest, ADelayedDespawnWaitsItsSecondsOfTheScaledClock) {
    const Ref<SceneObject> copy = ScenePool::Spawn(effect);
    ScenePool::Despawn(*copy, 0.5f);
    RunSeconds(0.25f);
    EXPECT_TRUE(copy->IsActive());
    // A quarter second was too early for the delay of 0.5; this brings the total to 0.75 and past
    // it.
    RunSeconds(0.5f);
    EXPECT_FALSE(copy->IsActive());
    EXPECT_EQ(ScenePool::PoolFor(effect).KeptCount(), 1);
}

TEST_F(ScenePoolTest, GivingBackARootFirstGivesBackThePooledCopiesBelowItToTheirOwnPools) {
    // A second pool for the same template, beside the one that PoolFor gives. A copy has to return
    // to the pool that it came from, which the template alone could not tell.
    const Ref<TemplatePool> own = Make<TemplatePool>(effect);
    const Ref<SceneObject> view = ScenePool::Spawn(root);
    const Ref<SceneObject> timed = ScenePool::Spawn(effect, &view->GetTransform());
    const Ref<SceneObject> other = own->Spawn(&timed->GetTransform());
    const std::uint64_t ticket = TemplatePool::TicketOf(*timed);

    // The copies hang in a chain, view over timed over other, so giving back the top one has to
    // reach two levels down and into two different pools.
    ASSERT_TRUE(ScenePool::Despawn(*view));
    EXPECT_EQ(view->GetTransform().ChildCount(), 0);
    EXPECT_EQ(std::tuple(ScenePool::PoolFor(effect).KeptCount(), own->KeptCount()), std::tuple(1, 1));
    EXPECT_EQ(other->GetTransform().Parent(), nullptr);
    EXPECT_FALSE(ScenePool::PoolFor(effect).Despawn(*timed, ticket)) << "the timer that would give it back comes late";
}

TEST_F(ScenePoolTest, KeptCopiesThatAScenesUnloadDestroyedAreNotHandedOut) {
    Scenes::Load("Battle", {});
    const Ref<SceneObject> copy = ScenePool::Spawn(root);
    ScenePool::Despawn(*copy);
    Scenes::Load("Next", {});
    // The reference is still held, yet the object counts as gone, so a pool cannot go by its
    // references alone when it picks a kept copy.
    EXPECT_FALSE(Exists(copy));
    const Ref<SceneObject> fresh = ScenePool::Spawn(root);
    EXPECT_TRUE(Exists(fresh) && fresh != copy);
}

/// A unit whose death tips its body over, shrinks it and hides its flag, with sparks about it.
TEST(ScenePoolReuseTest, AReusedCopyStartsAsANewOneWould) {
    const TestContent content{{
        {"builtin/Unit.prefab", R"({"Animator": {"controller": {
            "parameters": {"Dead": "trigger", "Pace": 1},
            "states": {"Walk": {"clip": {"length": 1, "loop": true, "tracks": {"Body": {"position": [[0, 0], [1, 0]]}}},
                                "speed": "Pace"},
                       "Dead": {"clip": {"tracks": {"Body": {"rotation": [[0, 0], [1, [0, 0, 80]]],
                                                             "scale": [[0, 1], [1, 0.2]]},
                                                    "Flag": {"active": [[0, true], [0.5, false]]}}}}},
            "transitions": [{"from": "Walk", "to": "Dead", "when": "Dead"}]}},
          "children": {"Body": {"position": [0, 1, 0], "scale": 2}, "Flag": {},
                       "Sparks": {"ParticleSystem": {"rate": 40, "startLifetime": 5}}}})"},
    }};
    const Ref<SceneObject> unit = BuiltInStore()->Load<SceneObject>("Unit");
    // Gathers what the two clips can change: the body's position, rotation and scale, and whether
    // the flag is on.
    const auto pose = [](const Ref<SceneObject>& copy) {
        const Transform& body = *copy->GetTransform().FindChild("Body");
        return std::tuple(body.LocalPosition(), body.LocalRotation(), body.LocalScale(),
                          copy->GetTransform().FindChild("Flag")->Owner().IsActive());
    };
    const Ref<SceneObject> copy = ScenePool::Spawn(unit);
    // Taken before any frame has run, as the measure for the reused copy.
    const auto fresh = pose(copy);
    const Ref<Animator> animator = copy->FindComponent<Animator>();
    const Ref<ParticleSystem> sparks = copy->FindComponentBelow<ParticleSystem>();
    RunSeconds(0.25f);
    animator->SetFloat("Pace", 3);
    animator->SetTrigger("Dead");
    RunSeconds(1.5f);
    // The one transition leaves Walk, and the unit is already in Dead, so nothing uses up this
    // second trigger. It is still set when the copy is given back.
    animator->SetTrigger("Dead");
    // Ten seconds outlast the test, so the tween would go on pulling at the next user's body
    // unless the despawn ended it.
    const Ref<Tween> slide = Tween::MoveLocal(*copy->GetTransform().FindChild("Body"), {5, 0, 0}, 10);
    ASSERT_NE(pose(copy), fresh);
    ASSERT_GT(sparks->ParticleCount(), 0);

    ScenePool::Despawn(*copy);
    ASSERT_EQ(ScenePool::Spawn(unit), copy);
    EXPECT_EQ(pose(copy), fresh);
    EXPECT_EQ(std::tuple(animator->Status().state, animator->Status().normalizedTime), std::tuple("Walk", 0));
    EXPECT_FALSE(animator->IsTriggerSet("Dead"));
    EXPECT_EQ(animator->FloatValue("Pace"), 1);
    EXPECT_FALSE(slide->IsPlaying());
    EXPECT_EQ(sparks->ParticleCount(), 0);

    // The first copy is out again, so this spawn has to make a new one. Running both for the same
    // half second also shows differences that a look at the start would miss, such as in the
    // timing of the sparks.
    const Ref<SceneObject> other = ScenePool::Spawn(unit);
    RunSeconds(0.5f);
    EXPECT_EQ(pose(copy), pose(other)) << "posed as the new copy beside it";
    EXPECT_EQ(sparks->ParticleCount(), other->FindComponentBelow<ParticleSystem>()->ParticleCount());
}

}  // namespace
