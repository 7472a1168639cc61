/*
 * Checks that a pool hands out the spare stored last, resets spares but not new objects, and
 * ignores null.
 */
#include <gmock/gmock.h>

#include "framework/pools/object_pool.h"

namespace {

class Spare : public Object {
public:
    int resets = 0;
};

TEST(ObjectPool, ResetsOnTheWayInAndOutButNeverANewObject) {
    Utils::ObjectPool<Spare> pool;
    pool.Init(1, nullptr, [](Spare& spare) { ++spare.resets; });
    const Ref<Spare> stocked = pool.GetObject();
    const Ref<Spare> fresh = pool.GetObject();
    // The object stocked by Init was reset on its way out. The fresh one was made on demand, and
    // its later Store and GetObject add one reset each.
    EXPECT_EQ(stocked->resets, 1);
    EXPECT_EQ(fresh->resets, 0);

    pool.Store(stocked);
    pool.Store(nullptr);
    pool.Store(fresh);
    EXPECT_THAT(pool.GetIter(), testing::ElementsAre(fresh, stocked));
    EXPECT_EQ(pool.GetObject(), fresh);
    EXPECT_EQ(fresh->resets, 2);
}

TEST(ObjectPool, InitDropsTheSparesAndUsesTheCreationFunction) {
    Utils::ObjectPool<Object> pool;
    EXPECT_THROW(pool.GetObject(), std::logic_error);
    pool.Store(Make<Spare>());
    // The stored Spare is discarded here, so the next object must come from the creation function.
    pool.Init(0, [] { return Make<Spare>(); });
    EXPECT_EQ(pool.Count(), 0);
    EXPECT_NE(pool.GetObject(), nullptr);
}

}  // namespace
