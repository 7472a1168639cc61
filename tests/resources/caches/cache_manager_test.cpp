/*
 * Checks when the cache manager releases an entry and whether it does so hard or soft. Entries
 * that note their own release are registered with it, and time is then moved by hand, without a
 * frame loop. Most tests read the result from the used and not used lists, the number of entries
 * and the notes. The last two tests use the real cache classes instead, because they depend on how
 * those are reused from a pool.
 */
#include <gmock/gmock.h>

#include "framework/events/event_dispatch.h"
#include "framework/timers/timer_mgr.h"
#include "platform/assets/plain_assets.h"
#include "platform/frame/frame_clock.h"
#include "platform/scene/scene_object.h"
#include "resources/caches/asset_bundle_cache.h"
#include "resources/caches/asset_cache_manager.h"
#include "resources/caches/resource_asset_cache.h"
#include "support/log_capture.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// Notes how it was released, and may hold a reference on another entry until then.
struct NotingCache : AssetCache {
    // Each release adds its word to the text, so an entry released twice would show as "hardhard"
    // and not pass for one release.
    void OnUnLoad() override { End("hard"); }
    void OnUnUsed() override { End("soft"); }
    void OnUnloadAsset(const Ref<PlatformObject>&) override {}

    // Gives back the one reference that this entry holds on its dependency, which may leave that
    // one unused in turn. An entry without a dependency passes null here.
    void End(const char* how) {
        releases += how;
        AssetCacheManager::Instance().CacheDecRefCount(dependency, 1, true);
    }

    std::string releases;
    // Stays set after the release, so the dependency object can still be inspected when the
    // manager has let go of it.
    Ref<AssetCache> dependency;
};

// All these assets have the same name and content, so only their identity tells them apart.
Ref<PlatformObject> NewAsset() {
    return Make<TextFile>("text", Bytes());
}

// The clock moves before the timers run, so that their callbacks already see the new time. With 0
// the timers run while the time stands still.
void Tick(float seconds) {
    FrameClock::Advance(seconds);
    TimerMgr::Instance().ScaleTick(seconds);
}

struct CacheManagerTest : testing::Test {
    // Registers a fresh asset under a new entry and then adds the references in one call. With 0
    // the entry is unused from the start and may be released as time passes.
    Ref<NotingCache> Tracked(int references) {
        const Ref<NotingCache> cache = Make<NotingCache>();
        caches.OnLoadObject(NewAsset(), cache);
        caches.CacheAddRefCount(cache, references, true);
        return cache;
    }

    AssetCacheManager& caches = AssetCacheManager::Instance();
};

TEST_F(CacheManagerTest, EntryGoesTenSecondsAfterItsLastReference) {
    const Ref<NotingCache> cache = Tracked(1);
    // A minute goes by without effect, since the wait counts only from the loss of the last
    // reference.
    Tick(60);
    EXPECT_THAT(caches.UsedCacheList(), ElementsAre(cache));

    // Taking 5 from a count of 1 stops at 0. The wait begins here and runs 9.5 + 0 + 0.5 = 10
    // seconds.
    caches.CacheDecRefCount(cache, 5, true);
    Tick(9.5f);
    caches.CacheDecRefCount(cache, 1, true);  // At 0 this is no use.
    Tick(0);
    EXPECT_EQ(cache->RefCount(), 0);
    EXPECT_THAT(caches.NotUsedCacheList(), ElementsAre(cache));

    Tick(0.5f);
    EXPECT_EQ(cache->releases, "hard");
    // An entry that has been released cannot be taken again, even by a caller that still holds the
    // object.
    EXPECT_FALSE(caches.CacheAddRefCount(cache, 1, true));
}

TEST_F(CacheManagerTest, TicksTakeTurnsOverFiveEntries) {
    for (int i = 0; i < 12; ++i) {
        Tracked(0);
    }
    // All twelve are old enough at the first tick, but a tick handles at most five: 12 - 5 = 7, 7
    // - 5 = 2, and then the last two.
    for (const int left : {7, 2, 0}) {
        Tick(10);
        EXPECT_EQ(caches.AllBunldeCnt(), left);
    }
}

TEST_F(CacheManagerTest, TemporaryEntryGoesAtTheNextTickUnlessItIsTaken) {
    const Ref<NotingCache> dropped = Make<NotingCache>(), taken = Make<NotingCache>(), tracked = Tracked(0);
    // One entry is added twice and must still be released once. Another is already tracked, so
    // adding it as temporary must not cut its ten seconds short.
    for (const Ref<NotingCache>& cache : {dropped, dropped, taken, tracked}) {
        caches.AddTempAsset(cache);
    }
    EXPECT_TRUE(caches.CacheAddRefCount(taken, 1, true));
    Tick(1);

    EXPECT_EQ(dropped->releases, "hard");
    EXPECT_THAT(caches.UsedCacheList(), ElementsAre(taken));
    EXPECT_THAT(caches.NotUsedCacheList(), ElementsAre(tracked));
}

TEST_F(CacheManagerTest, MemorySweepBeginsAtTheLimitAndThenRests) {
    const Ref<NotingCache> first = Tracked(0), held = Tracked(1);
    // Leaves the total one byte below the limit. It is worked out after both entries are made, so
    // that whatever they reserve is counted.
    MemoryCharge charge(AssetCacheManager::cCacheMemoryLimit - TotalReservedBytes() - 1);
    Tick(1);
    EXPECT_EQ(first->releases, "");

    // With this byte the total equals the limit, which is enough to start the sweep. The first
    // entry is only 2 seconds old by then, so its age cannot be the cause.
    const MemoryCharge lastByte(1);
    Tick(1);
    EXPECT_EQ(first->releases, "hard");

    // The sweep rests for ten seconds: 5 + 4.5 = 9.5 is too early, and 0.5 more is enough. The
    // second entry is then 5 seconds old, so it goes because of the sweep and not by age. The
    // referenced entry is spared throughout.
    Tick(5);
    const Ref<NotingCache> second = Tracked(0);
    Tick(4.5f);
    EXPECT_EQ(second->releases, "");
    Tick(0.5f);
    EXPECT_EQ(second->releases, "hard");
    EXPECT_EQ(held->releases, "");
}

TEST_F(CacheManagerTest, ClearFollowsDependenciesUnlessItIsOneStep) {
    Ref<NotingCache> cache = Tracked(0);
    for (int i = 0; i < 3; ++i) {
        const Ref<NotingCache> dependency = Tracked(1);
        // Hangs the new entry on the one before it and moves on to the new one. The chain ends
        // with four entries whose counts are 0, 1, 1, 1.
        std::exchange(cache, dependency)->dependency = dependency;
    }
    // One step releases the only entry at 0 and leaves three, although the next one has just lost
    // its reference. The full clear goes on until that no longer frees anything.
    caches.ClearUnUsed(true);
    EXPECT_EQ(caches.AllBunldeCnt(), 3);
    caches.ClearUnUsed(false);
    EXPECT_EQ(caches.AllBunldeCnt(), 0);
}

TEST_F(CacheManagerTest, InstanceHoldsOneReferenceOnItsTemplate) {
    const LogCapture log;
    const Ref<SceneObject> original = SceneObject::CreateTemplate("Box"), instance = SceneObject::Create("Box");
    EXPECT_FALSE(caches.OnCreateSceneObject(instance, original));

    const Ref<NotingCache> cache = Tracked(1);
    caches.OnLoadObject(original, cache);
    EXPECT_TRUE(caches.OnCreateSceneObject(instance, original));
    // Reporting the same instance again is refused and adds nothing: 1 from Tracked and 1 from the
    // instance make 2.
    EXPECT_FALSE(caches.OnCreateSceneObject(instance, original));
    EXPECT_EQ(caches.FindInstSceneObjectCache(instance), cache);
    EXPECT_EQ(cache->RefCount(), 2);
    EXPECT_TRUE(log.Has("not call Load SceneObject") && log.Has("instObj's Id is exist"));

    caches.OnDestroySceneObject(instance->InstanceId());
    // The second report of the same instance finds nothing to give back, so the count goes from 2
    // to 1 and not to 0.
    caches.OnDestroySceneObject(instance->InstanceId());
    EXPECT_EQ(cache->RefCount(), 1);
}

TEST_F(CacheManagerTest, UpdateReleasesEverythingSoftlyWithoutEvents) {
    int events = 0;
    EventDispatch::Instance().AddEvent<Any>("OnCacheStartDestroy", [&](const Any&) { ++events; });
    const Ref<NotingCache> temporary = Make<NotingCache>(), held = Tracked(1);
    const Ref<PlatformObject> asset = NewAsset();
    caches.AddTempAsset(temporary);
    caches.OnLoadObject(asset, held);

    // The held entry goes too, in spite of its reference. The minute that follows shows that
    // neither is released a second time by a timer.
    caches.AutoUpdateClear(false);
    Tick(60);

    EXPECT_EQ(temporary->releases + held->releases, "softsoft");
    EXPECT_FALSE(caches.FindOrgObjCache(asset));
    EXPECT_EQ(events, 0);
}

TEST_F(CacheManagerTest, ListenerMayReuseTheEntryThatHasJustGone) {
    const Ref<AssetBundleCache> first = AssetBundleCache::Create(nullptr);
    first->SetIsloadDecDepend(false);
    caches.AddOrUpdateUsedList(first, 0);
    // Runs while the clear is still at work and asks for a new entry. The pool hands out the
    // object that has just been released, which is why the used list is expected to hold the first
    // entry again.
    EventDispatch::Instance().AddEvent<Any>("OnCacheEndDestroy", [&](const Any&) {
        caches.AddOrUpdateUsedList(AssetBundleCache::Create(nullptr), std::numeric_limits<int>::max());
    });
    caches.ClearUnUsed(false);
    // The count is already the largest int, and one more leaves it there instead of wrapping round
    // to a negative number.
    caches.CacheAddRefCount(first, 1, true);

    EXPECT_THAT(caches.UsedCacheList(), ElementsAre(first));
    // The flag was turned off before the release, so finding it on shows that a reused entry does
    // not inherit old settings.
    EXPECT_TRUE(first->IsloadDecDepend());
    EXPECT_EQ(first->RefCount(), std::numeric_limits<int>::max());
}

TEST_F(CacheManagerTest, BuiltInEntryOutlastsAPartButNotItsOwnAsset) {
    const Ref<PlatformObject> whole = NewAsset(), part = NewAsset();
    const Ref<AssetCache> cache = ResourceAssetCache::Create(whole, "sheet", TypeId::Of<TextFile>());
    // The count of 2 does not protect the entry: when its own asset is unloaded, it leaves the
    // list and goes back to the pool.
    caches.AddOrUpdateUsedList(cache, 2);
    caches.OnLoadObject(whole, cache);
    caches.OnLoadObject(part, cache);

    caches.OnUnloadAsset(cache, part);
    EXPECT_FALSE(Exists(part));
    EXPECT_TRUE(Exists(whole));

    caches.OnUnloadAsset(cache, whole);
    EXPECT_FALSE(Exists(whole));
    EXPECT_THAT(caches.UsedCacheList(), IsEmpty());
    EXPECT_EQ(ResourceAssetCache::GetPoolCount(), 1);
}

}  // namespace
