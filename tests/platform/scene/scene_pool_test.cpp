#include <gmock/gmock.h>

#include "platform/scene/scene_pool.h"
#include "platform/scene/scenes.h"
#include "support/frames.h"

namespace {

class ScenePoolTest : public testing::Test {
protected:
    ScenePoolTest() { effect->CreateChild("Spark"); }

    const Ref<SceneObject> root = SceneObject::CreateTemplate("Root");
    const Ref<SceneObject> effect = SceneObject::CreateTemplate("Effect");
};

TEST_F(ScenePoolTest, GivenBackCopiesAreSwitchedOffWithoutParentAndTakenAgainBeforeAnyIsMade) {
    TemplatePool& pool = ScenePool::PoolFor(root);
    const Ref<SceneObject> holder = SceneObject::Create("Holder");
    std::vector<Ref<SceneObject>> copies;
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
    EXPECT_FALSE(ScenePool::PoolFor(root).Despawn(*again, ticket));
    EXPECT_TRUE(again->IsActive());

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
    RunSeconds(0.5f);
    EXPECT_FALSE(copy->IsActive());
    EXPECT_EQ(ScenePool::PoolFor(effect).KeptCount(), 1);
}

TEST_F(ScenePoolTest, GivingBackARootFirstGivesBackThePooledCopiesBelowItToTheirOwnPools) {
    const Ref<TemplatePool> own = Make<TemplatePool>(effect);
    const Ref<SceneObject> view = ScenePool::Spawn(root);
    const Ref<SceneObject> timed = ScenePool::Spawn(effect, &view->GetTransform());
    const Ref<SceneObject> other = own->Spawn(&timed->GetTransform());
    const std::uint64_t ticket = TemplatePool::TicketOf(*timed);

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
    EXPECT_FALSE(Exists(copy));
    const Ref<SceneObject> fresh = ScenePool::Spawn(root);
    EXPECT_TRUE(Exists(fresh) && fresh != copy);
}

}  // namespace
