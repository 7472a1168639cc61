/*
 * Checks a pool that keeps a released object parked under its key for a while before anyone else
 * may have it. Until 30 seconds have passed, Create with the same key returns that object. A timer
 * sweep then moves it to the free list, where it serves any key, or discards it if that list is
 * full. The tests move the clock by hand and count the OnDestroy calls.
 */
#include <gmock/gmock.h>

#include "framework/pools/object_time_pool.h"

namespace {

constexpr int UNBOUNDED = -1;

class Costume : public ITimePoolObj<char> {
public:
    char GetHashKey() const override { return key; }
    void OnDestroy() override { ++destroyed; }

    char key = 0;
    int destroyed = 0;
};

class ObjectTimePoolTest : public testing::Test {
protected:
    void MakePool(int free, int parked, int perSweep) {
        pool = Make<ObjectTimePool<char, Costume>>(free, parked, perSweep);
    }

    /// Hands out one object for each key, and then releases them in that order.
    std::vector<Ref<Costume>> Park(std::string_view keys) {
        std::vector<Ref<Costume>> costumes;
        for (const char key : keys) {
            // GetHashKey answers with this field, so it has to be set before the release below.
            costumes.emplace_back(pool->Create(key))->key = key;
        }
        for (const Ref<Costume>& costume : costumes) {
            pool->Destroy(costume);
        }
        return costumes;
    }

    static void SweepAfter(double seconds) {
        FrameClock::PassRealTime(seconds);
        // The sweep hangs on an unscaled timer that follows the clock moved above, so the tick
        // itself can pass 0.
        TimerMgr::Instance().UnScaleTick(0);
    }

    std::pair<int, int> ParkedAndFree() const { return {pool->GetNotUsedListCount(), pool->GetPoolCount()}; }

    Ref<ObjectTimePool<char, Costume>> pool;
};

TEST_F(ObjectTimePoolTest, KeyGetsItsObjectBackUntilTheGracePeriodEnds) {
    MakePool(UNBOUNDED, UNBOUNDED, UNBOUNDED);
    const Ref<Costume> costume = Park("a")[0];
    SweepAfter(29);
    EXPECT_NE(pool->Create('b'), costume);
    EXPECT_EQ(pool->Create('a'), costume);
    EXPECT_TRUE(costume->IsUsed());

    pool->Destroy(costume);
    // Releasing starts the time afresh: 58 seconds have passed in all, but just 29 since the last
    // release. One more second reaches the limit of 30, which is inclusive.
    SweepAfter(29);
    EXPECT_TRUE(pool->IsNoDestroy('a'));
    SweepAfter(1);
    EXPECT_FALSE(pool->IsNoDestroy('a'));
    EXPECT_EQ(costume->destroyed, 1);

    // The object is free already, so releasing it again must not store it twice.
    pool->Destroy(costume);
    EXPECT_EQ(ParkedAndFree(), std::pair(0, 1));
    EXPECT_EQ(pool->Create('b'), costume);
}

TEST_F(ObjectTimePoolTest, ParkingFreesTheEarliestAtTheBoundAndTheLastOfTheSameKey) {
    MakePool(UNBOUNDED, 2, UNBOUNDED);
    // With room for two, the first c pushes out a, the earliest. The second c then replaces the
    // first c and leaves b alone, so b and the later c stay parked.
    const auto costumes = Park("abcc");
    EXPECT_EQ(ParkedAndFree(), std::pair(2, 2));
    EXPECT_FALSE(pool->IsNoDestroy('a'));
    EXPECT_EQ(pool->GetFromNotUsed('b'), costumes[1]);
    EXPECT_EQ(pool->GetFromNotUsed('c'), costumes[3]);

    MakePool(UNBOUNDED, 0, UNBOUNDED);
    Park("a");
    EXPECT_EQ(ParkedAndFree(), std::pair(0, 1));
}

TEST_F(ObjectTimePoolTest, SweepKeepsToItsBoundsAndDiscardedObjectsStayOut) {
    MakePool(1, UNBOUNDED, 1);
    const auto costumes = Park("abc");
    // All three have expired, but one sweep handles one object, so a alone becomes free.
    SweepAfter(30);
    EXPECT_EQ(ParkedAndFree(), std::pair(2, 1));
    // This sweep takes b, finds the single free place filled and discards it. Releasing b
    // afterwards must not bring it back.
    SweepAfter(0);
    EXPECT_EQ(costumes[1]->destroyed, 1);
    pool->Destroy(costumes[1]);
    EXPECT_EQ(ParkedAndFree(), std::pair(1, 1));

    pool->Clear(true);
    EXPECT_EQ(costumes[2]->destroyed, 1);
    EXPECT_EQ(ParkedAndFree(), std::pair(0, 0));
}

TEST_F(ObjectTimePoolTest, DisposedOrDroppedPoolGivesItsTimerBack) {
    const int spareTimers = TimerMgr::Instance().TimerPoolCount();
    MakePool(UNBOUNDED, UNBOUNDED, UNBOUNDED);
    // Replacing the pool drops the first one, and the second is disposed below. The one count at
    // the end so covers both ways of giving the timer back.
    MakePool(UNBOUNDED, UNBOUNDED, UNBOUNDED);
    Park("a");
    pool->Dispose();
    SweepAfter(60);
    EXPECT_TRUE(pool->IsNoDestroy('a'));
    EXPECT_EQ(TimerMgr::Instance().TimerPoolCount(), spareTimers);
}

}  // namespace
