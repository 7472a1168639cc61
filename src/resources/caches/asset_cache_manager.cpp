/*
 * Decides when a loaded source of assets may be released. Entries wait in a temporary list or are
 * tracked in a used or a not used list, and a timer moves them between these by their counts and
 * releases those idle for long enough. `OnLoadObject` ties an asset to its entry, and must come
 * before `OnCreateSceneObject`, which counts each instance of that asset on the entry. Two maps
 * lead back from an instance to its original and from there to the entry, so that destroying the
 * instance lowers the right count.
 */
#include "resources/caches/asset_cache_manager.h"

#include <algorithm>
#include <limits>

#include "framework/events/event_dispatch.h"
#include "framework/logging/log_mgr.h"
#include "framework/timers/timer_mgr.h"
#include "platform/assets/reserved_memory.h"
#include "platform/core/ordered_map.h"
#include "platform/frame/application.h"
#include "platform/frame/frame_clock.h"
#include "platform/scene/scene_object.h"

namespace {

/// `visit` moves each entry away from the head, so that the limited walks of successive ticks take turns.
template <class Function>
void VisitFromHead(LinkedList<AssetCache>& list, bool limitTick, const Function& visit) {
    // A limit of 10 visits ten entries and breaks off at the eleventh. `visit` may relink or
    // release the entry in hand, so `Walk` has to bear that.
    int visited = 0;
    for (const Ref<AssetCache>& cache : list.Walk()) {
        if (limitTick && ++visited > AssetCacheManager::cCacheTickCount) break;
        visit(cache);
    }
}

std::vector<Ref<AssetCache>> Listed(LinkedList<AssetCache>& list) {
    std::vector<Ref<AssetCache>> caches;
    VisitFromHead(list, false, [&](const Ref<AssetCache>& cache) { caches.push_back(cache); });
    return caches;
}

void Release(AssetCache& cache, bool isUnloadTrue) {
    if (isUnloadTrue) {
        cache.UnLoad();
    } else {
        cache.UnUsed();
    }
}

}  // namespace

AssetCacheManager::AssetCacheManager()
    : mRunTime(TimerMgr::Instance().EveryFrame({this, &AssetCacheManager::OnTimerEvent}, false)) {}

AssetCacheManager::~AssetCacheManager() {
    // The timer calls back into this object, so it must not outlive it.
    DisposeTimer(mRunTime);
}

// A count of 0 is allowed and merely tracks the entry. One on the not used list stays there until
// the next update sees its new count.
void AssetCacheManager::AddOrUpdateUsedList(const Ref<AssetCache>& newCache, int refCount) {
    if (!newCache) return;
    if (!IsTracked(*newCache)) mUsedCacheList.AddLast(newCache->LinkListNode());
    CacheAddRefCount(newCache, refCount, true);
}

bool AssetCacheManager::CacheAddRefCount(const Ref<AssetCache>& cache, int refCount, bool isUseTime) {
    if (!cache) return false;
    // Read before the move to the used list, which would change the answer. It also earns the
    // entry a fresh time below, whatever `isUseTime` says.
    const bool wasTemporary = mTempAssetList.Contains(cache->LinkListNode());
    if (wasTemporary) mUsedCacheList.AddLast(cache->LinkListNode());
    if (!IsTracked(*cache)) return false;

    cache->AddRefCount(refCount);
    if (isUseTime || wasTemporary) cache->SetLastUsedTime(GetCurrentTime());
    return true;
}

bool AssetCacheManager::CacheDecRefCount(const Ref<AssetCache>& cache, int refCount, bool isUseTime) {
    if (!cache || !IsTracked(*cache)) return false;
    // Tested before the count falls, so the last release of a reference starts the idle time,
    // while a surplus one on an idle entry does not prolong its stay.
    if (isUseTime && cache->RefCount() > 0) cache->SetLastUsedTime(GetCurrentTime());
    cache->DecRefCount(refCount);
    return true;
}

// An asset that is already mapped keeps its first entry, and `cache` is then ignored. A new one
// puts its entry among the not used, where the fresh time gives the caller `cCacheUnUsedTime` to
// start counting on it.
void AssetCacheManager::OnLoadObject(const Ref<PlatformObject>& orgObj, const Ref<AssetCache>& cache) {
    if (!Exists(orgObj) || !cache) return;
    if (const Ref<AssetCache> known = FindOrgObjCache(orgObj)) {
        if (known->RefCount() == 0) known->SetLastUsedTime(GetCurrentTime());
        return;
    }
    cache->SetLastUsedTime(GetCurrentTime());
    cache->AddObj(orgObj->InstanceId());
    if (!IsTracked(*cache)) mNotUsedCacheList.AddLast(cache->LinkListNode());
    mObjCacheMap.emplace(orgObj->InstanceId(), cache);
}

Ref<AssetCache> AssetCacheManager::FindOrgObjCache(const Ref<PlatformObject>& orgObj) const {
    return Exists(orgObj) ? FindCacheOfId(orgObj->InstanceId()) : nullptr;
}

void AssetCacheManager::RemoveOrgObj(const Ref<PlatformObject>& orgObj, bool isUnloadAsset) {
    if (!Exists(orgObj)) return;
    // The entry's id set is cleared of the asset first, since `RemoveObj` wants a living object
    // and `DestroyNow` may follow.
    if (const Ref<AssetCache> cache = FindOrgObjCache(orgObj)) cache->RemoveObj(orgObj.get());
    mObjCacheMap.erase(orgObj->InstanceId());
    if (isUnloadAsset) orgObj->DestroyNow();
}

void AssetCacheManager::OnUnloadAsset(const Ref<AssetCache>& cache, const Ref<PlatformObject>& orgObj) {
    // Scene objects are left out: their originals are not unloaded singly by this way.
    if (!cache || !IsTracked(*cache) || As<SceneObject>(orgObj)) return;
    cache->UnloadAsset(Ref(orgObj));  // A copy, since the caller's may be the entry's own.
}

void AssetCacheManager::AddTempAsset(const Ref<AssetCache>& cache) {
    // An entry already on some list stays there, so a tracked one can't fall back to being
    // temporary.
    if (cache && !cache->LinkListNode().IsLinked()) mTempAssetList.AddLast(cache->LinkListNode());
}

void AssetCacheManager::RemoveTempAsset(const Ref<AssetCache>& cache) {
    if (cache) mTempAssetList.Remove(cache->LinkListNode());
}

bool AssetCacheManager::OnCreateSceneObject(const Ref<SceneObject>& instObj, const Ref<SceneObject>& orgObj) {
    if (!Exists(instObj) || !Exists(orgObj)) return false;
    // A second call for one instance is refused, since it would add a reference that its single
    // destruction could not give back.
    if (mInstObjToObjMap.contains(instObj->InstanceId())) {
        LogMgr::Instance().LogError("_OnCreateSceneObject: instObj's Id is exist");
        return false;
    }
    const Ref<AssetCache> cache = FindOrgObjCache(orgObj);
    if (!cache) {
        LogMgr::Instance().LogError("_OnCreateSceneObject: not call Load SceneObject");
        return false;
    }
    AddOrUpdateUsedList(cache, 1);
    mInstObjToObjMap.emplace(instObj->InstanceId(), orgObj->InstanceId());
    return true;
}

void AssetCacheManager::OnDestroySceneObject(ObjectId instObjId) {
    // `extract` takes the instance out of the map as it finds it, so a repeated call gives back
    // nothing. If the original has no entry any more, `CacheDecRefCount` gets null and does
    // nothing.
    if (const auto instance = mInstObjToObjMap.extract(instObjId))
        CacheDecRefCount(FindCacheOfId(instance.mapped()), 1, true);
}

bool AssetCacheManager::GetInstSceneObjectOrgId(ObjectId instId, ObjectId& orgId) const {
    const ObjectId* found = FindValue(mInstObjToObjMap, instId);
    orgId = found ? *found : 0;
    return found != nullptr;
}

Ref<AssetCache> AssetCacheManager::FindInstSceneObjectCache(const Ref<SceneObject>& target) const {
    ObjectId orgId = 0;
    return Exists(target) && GetInstSceneObjectOrgId(target->InstanceId(), orgId) ? FindCacheOfId(orgId) : nullptr;
}

void AssetCacheManager::CheckAssetBundleCount(int addCount) {
    // Reaching the limit is enough: with a limit of 100 and 97 bundles held, adding 3 starts the
    // clearing.
    if (cIsCheckAssetBundleCount && addCount + AllBunldeCnt() >= cAssetBundleMaxCount) ClearUnUsed(false);
}

// Releasing a bundle can give back references on others, so one round may free more for the next.
// If A alone holds B, the first round releases A, the second B, and the third releases nothing and
// ends the loop. `isStep` stops after one round.
void AssetCacheManager::ClearUnUsed(bool isStep) {
    const float now = GetCurrentTime();
    do {
        UpdateUsedList(now, false);
        UpdateNotUsedList(now, false);
    } while (ClearAllNotUsedList(true) && !isStep);
}

// Pays no heed to idle time. With `checkRef`, entries in use go back to the used list; without it
// they are released as well.
bool AssetCacheManager::ClearAllNotUsedList(bool checkRef) {
    bool released = false;
    for (const Ref<AssetCache>& cache : mNotUsedCacheList.Walk()) {
        if (checkRef && !cache->IsNotUsed()) {
            mUsedCacheList.AddLast(cache->LinkListNode());
        } else {
            RemoveCache(cache, true);
            released = true;
        }
    }
    return released;
}

void AssetCacheManager::ClearAllUsedList() {
    for (const Ref<AssetCache>& cache : mUsedCacheList.Walk()) {
        RemoveCache(cache, true);
    }
}

// The temporary list is left alone, unlike in `AutoUpdateClear`.
void AssetCacheManager::ClearAllLists() {
    ClearAllNotUsedList(false);
    ClearAllUsedList();
}

// Empties all three lists whatever the counts, without the two events that `RemoveCache` sends.
// The maps are cleared as a whole at the end in place of id by id.
void AssetCacheManager::AutoUpdateClear(bool isUnloadTrue) {
    for (LinkedList<AssetCache>* list : {&mTempAssetList, &mNotUsedCacheList, &mUsedCacheList}) {
        // Asks for the head anew each time, so entries that a release adds to this list are caught
        // too. The unlinking is what brings the loop forward.
        while (const Ref<AssetCache> cache = list->First()) {
            cache->LinkListNode().Unlink();
            Release(*cache, isUnloadTrue);
        }
    }
    mObjCacheMap.clear();
    mInstObjToObjMap.clear();
}

std::vector<Ref<AssetCache>> AssetCacheManager::UsedCacheList() {
    return Listed(mUsedCacheList);
}

std::vector<Ref<AssetCache>> AssetCacheManager::NotUsedCacheList() {
    return Listed(mNotUsedCacheList);
}

float AssetCacheManager::GetCurrentTime() {
    return FrameClock::RealTime();
}

std::uint64_t AssetCacheManager::GetTotalReservedMemory() {
    return TotalReservedBytes();
}

std::uint64_t AssetCacheManager::GetCheckMemorySize() {
    // In the editor only half the reserved memory counts, so the limit is met at twice the amount.
    return Application::IsEditor() ? GetTotalReservedMemory() / 2 : GetTotalReservedMemory();
}

bool AssetCacheManager::IsTracked(AssetCache& cache) const {
    // The temporary list doesn't count, which is why counting calls first move an entry out of it.
    return mUsedCacheList.Contains(cache.LinkListNode()) || mNotUsedCacheList.Contains(cache.LinkListNode());
}

Ref<AssetCache> AssetCacheManager::FindCacheOfId(ObjectId orgId) const {
    const Ref<AssetCache>* cache = FindValue(mObjCacheMap, orgId);
    return cache ? *cache : nullptr;
}

// Takes its own reference, since erasing from `mObjCacheMap` destroys the ones held there while
// the entry is still needed.
void AssetCacheManager::RemoveCache(Ref<AssetCache> cache, bool isUnloadTrue) {
    if (!cache) return;
    EventDispatch::Instance().TriggerEvent(Event_CACHEDESTROY_START, cache);
    // Has to run before the release, which empties the id set.
    for (const ObjectId id : cache->Objs()) {
        mObjCacheMap.erase(id);
    }
    // Before the release, after which a listener's load may take the entry from its pool.
    cache->LinkListNode().Unlink();
    Release(*cache, isUnloadTrue);
    // Listeners get an entry that is already released, with its ids gone, so what they need of it
    // must be taken at the start event.
    EventDispatch::Instance().TriggerEvent(EVENT_CACHEDESTROY_END, cache);
}

void AssetCacheManager::OnTimerEvent([[maybe_unused]] Timer& timer, float deltTime) {
    const float now = GetCurrentTime();
    UnLoadTempAssetInfo();
    // Runs before the used list is updated, so an entry that has just lost its last reference gets
    // its idle check on a later tick at the earliest.
    UpdateNotUsedList(now, true);
    UpdateUsedList(now, true);

    if (!cIsUseCacheMemoryClear) return;
    UpdateMemClearTime(deltTime);
    // Under memory pressure one pass releases unused entries without waiting for their idle time.
    // The countdown spaces such passes out.
    if (CanClearMem() && GetCheckMemorySize() >= cCacheMemoryLimit) {
        ResetMemMaxClearTime();
        ClearAllNotUsedList(true);
    }
}

// An entry is temporary until the next tick at most: here it is either released or tracked.
void AssetCacheManager::UnLoadTempAssetInfo() {
    for (const Ref<AssetCache>& cache : mTempAssetList.Walk()) {
        if (cache->IsNotUsed()) {
            RemoveCache(cache, true);
        } else {
            AddOrUpdateUsedList(cache, 0);  // The load that is under way is about to count on it.
        }
    }
}

void AssetCacheManager::UpdateUsedList(float timer, bool limitTick) {
    VisitFromHead(mUsedCacheList, limitTick, [&](const Ref<AssetCache>& cache) {
        const bool isReferenced = cache->RefCount() > 0;
        // Refreshed while references last, so that idle time is measured from the last use and not
        // from the load.
        if (isReferenced) cache->SetLastUsedTime(timer);
        (isReferenced ? mUsedCacheList : mNotUsedCacheList).AddLast(cache->LinkListNode());
    });
}

void AssetCacheManager::UpdateNotUsedList(float timer, bool limitTick) {
    VisitFromHead(mNotUsedCacheList, limitTick, [&](const Ref<AssetCache>& cache) {
        // Both conditions are needed. With a wait of 30 seconds, an entry last used at 100 may go
        // from 130 on, but a bundle with a load under way stays listed even with a count of 0.
        if (timer - cache->LastUsedTime() >= cCacheUnUsedTime && cache->IsNotUsed()) {
            RemoveCache(cache, true);
        } else {
            (cache->RefCount() > 0 ? mUsedCacheList : mNotUsedCacheList).AddLast(cache->LinkListNode());
        }
    });
}

bool AssetCacheManager::CanClearMem() const {
    // `denorm_min` is the smallest positive float, so in effect this asks whether the countdown
    // has reached 0.
    return m_MemClearTime <= std::numeric_limits<float>::denorm_min();
}

void AssetCacheManager::UpdateMemClearTime(float deltTime) {
    // Stops at 0: with 0.01 left, a frame of 0.016 gives 0 and not a negative time.
    m_MemClearTime = std::max(m_MemClearTime - deltTime, 0.0f);
}
