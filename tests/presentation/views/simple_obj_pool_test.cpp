/*
 * Checks the pools that lend out copies of a template and take them back. A pool is found by its
 * template, made on the first request or spawn, and shared by all later calls. Copies go out
 * active and come back inactive, and keep their scale in between unless a reset is asked for.
 */
#include <gmock/gmock.h>

#include "presentation/views/simple_obj_pool.h"
#include "support/log_capture.h"

namespace OrvixLogic {
namespace {

// Each test gets new templates, and so pools that no earlier test has touched.
class SimpleObjPoolTest : public testing::Test {
protected:
    const Ref<SceneObject> shot = SceneObject::CreateTemplate("Shot");
    const Ref<SceneObject> spark = SceneObject::CreateTemplate("Spark");
};

// The pool starts with 32 copies, and the later request for 0 and 8 changes nothing. Of 40 spawns,
// 32 come from stock and 8 are made, so none are left and 40 were made; when all return, it holds
// 40.
TEST_F(SimpleObjPoolTest, APoolIsMadeOnceWithItsFirstSizesAndGrowsAsCopiesComeBack) {
    SimpleObjPool::ObjPool& pool = SimpleObjPool::GetPool(shot, 32, 64);
    EXPECT_EQ(&SimpleObjPool::GetPool(shot, 0, 8), &pool);
    EXPECT_EQ(pool.Count(), 32);

    std::vector<Ref<SceneObject>> out;
    for (int i = 0; i < 40; ++i) {
        out.push_back(SimpleObjPool::Spawn(shot));
        EXPECT_TRUE(out.back()->IsActive());
    }
    EXPECT_EQ(std::tuple(pool.Count(), pool.MadeCount()), std::tuple(0, 40));
    for (const Ref<SceneObject>& copy : out) {
        EXPECT_TRUE(SimpleObjPool::Despawn(shot, *copy));
        EXPECT_FALSE(copy->IsActive());
    }
    EXPECT_EQ(pool.Count(), 40);

    // The spawn itself makes this pool, so the later sizes of 16 come too late to fill it: one
    // copy made, one in stock.
    SimpleObjPool::Despawn(spark, *SimpleObjPool::Spawn(spark));
    EXPECT_EQ(
        std::tuple(SimpleObjPool::GetPool(spark, 16, 16).Count(), SimpleObjPool::GetPool(spark, 0, 0).MadeCount()),
        std::tuple(1, 1))
        << "a template first met in a spawn gets an empty pool";
}

// Below a parent at x = 10, an offset of 1 lands at 11 in local space and at 1 in world space.
TEST_F(SimpleObjPoolTest, SpawnsPlaceTheCopyInTheSpaceAskedForAndResetsKeepTheScaleUnlessAsked) {
    const Ref<SceneObject> parent = SceneObject::Create("Parent");
    parent->GetTransform().SetPosition({10, 0, 0});
    const Ref<SceneObject> local =
        SimpleObjPool::Spawn(shot, parent->GetTransform(), {1, 0, 0}, Rotation::IDENTITY, PoseSpace::Local);
    const Ref<SceneObject> world =
        SimpleObjPool::Spawn(shot, parent->GetTransform(), {1, 0, 0}, Rotation::IDENTITY, PoseSpace::World);
    EXPECT_EQ(local->GetTransform().Position(), (Vector3{11, 0, 0}));
    EXPECT_EQ(world->GetTransform().Position(), (Vector3{1, 0, 0}));

    // The other copy is still out, so the scaled one is the only spare and the next spawns must
    // get it.
    local->GetTransform().SetLocalScale({2, 2, 2});
    SimpleObjPool::Despawn(shot, *local);
    const Ref<SceneObject> kept = SimpleObjPool::SpawnAndReset(shot, parent->GetTransform(), false);
    EXPECT_EQ(std::tuple(kept->GetTransform().LocalPosition(), kept->GetTransform().LocalScale()),
              std::tuple(Vector3::ZERO, Vector3{2, 2, 2}));
    SimpleObjPool::Despawn(shot, *kept);
    EXPECT_EQ(SimpleObjPool::SpawnAndReset(shot, true)->GetTransform().LocalScale(), Vector3::ONE);
}

// A refused return leaves the copy out, so its own pool can still take it. Had the second return
// been accepted, the pool would list one copy twice and the last two spawns would be equal.
TEST_F(SimpleObjPoolTest, ACopyGivenBackTwiceOrToAnotherPoolIsLoggedAndNeverHandedOutTwice) {
    const LogCapture log;
    const Ref<SceneObject> copy = SimpleObjPool::Spawn(shot);
    EXPECT_FALSE(SimpleObjPool::Despawn(spark, *copy));
    EXPECT_TRUE(SimpleObjPool::Despawn(shot, *copy));
    EXPECT_FALSE(SimpleObjPool::Despawn(shot, *copy));
    EXPECT_EQ(log.Count("is not out of the pool"), 2);
    EXPECT_NE(SimpleObjPool::Spawn(shot), SimpleObjPool::Spawn(shot));
}

}  // namespace
}  // namespace OrvixLogic
