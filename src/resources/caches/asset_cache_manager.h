#pragma once

#include <cstdint>
#include <unordered_map>

#include "framework/singleton_static.h"
#include "resources/caches/asset_cache.h"

class ITimer;
class SceneObject;
class Timer;

/// Decides when loaded bundles and built-in assets are released: those of one-off loads at the next tick, and the
/// unreferenced others after ten idle seconds, when memory runs short, or on demand.
///
/// A tracked entry is in the used or the not-used list. Counts change at once, but an entry changes lists only when a
/// walk visits it, so every release asks the entry itself. Null entries and objects that do not exist are ignored.
class AssetCacheManager : public SingletonStatic<AssetCacheManager> {
public:
    static constexpr float cCacheUnUsedTime = 10;  ///< Real seconds.
    static constexpr int cCacheTickCount = 5;      ///< The entries of each list that a tick visits.
    static constexpr bool cIsUseCacheMemoryClear = true;
    static constexpr std::uint32_t cCacheMemoryLimit = 200 * 1024 * 1024;
    static constexpr int cAssetBundleMaxCount = 200;
    static constexpr bool cIsCheckAssetBundleCount = false;
    static constexpr float m_MemClearMaxTime = 10;  ///< Scaled seconds between two memory sweeps.

    // Raised on `EventDispatch` around a release, with the entry.
    static constexpr const char* Event_CACHEDESTROY_START = "OnCacheStartDestroy";
    static constexpr const char* EVENT_CACHEDESTROY_END = "OnCacheEndDestroy";

    AssetCacheManager();
    ~AssetCacheManager() override;

    /// Adds references, and tracks the entry if it is not tracked yet.
    void AddOrUpdateUsedList(const Ref<AssetCache>& newCache, int refCount);
    /// False for an entry that is neither tracked nor temporary. A temporary one is tracked from now on.
    bool CacheAddRefCount(const Ref<AssetCache>& cache, int refCount, bool isUseTime);
    /// False for an entry that is not tracked.
    bool CacheDecRefCount(const Ref<AssetCache>& cache, int refCount, bool isUseTime);

    /// Registers a loaded asset and tracks its entry. An asset that is registered already keeps the entry that it has.
    void OnLoadObject(const Ref<PlatformObject>& orgObj, const Ref<AssetCache>& cache);
    Ref<AssetCache> FindOrgObjCache(const Ref<PlatformObject>& orgObj) const;
    void RemoveOrgObj(const Ref<PlatformObject>& orgObj, bool isUnloadAsset);
    /// Unloads one asset through its entry, unless it is a template.
    void OnUnloadAsset(const Ref<AssetCache>& cache, const Ref<PlatformObject>& orgObj);

    /// Marks an entry for release at the next tick. Nothing for a tracked one.
    void AddTempAsset(const Ref<AssetCache>& cache);
    void RemoveTempAsset(const Ref<AssetCache>& cache);

    /// The instance holds one reference on its template's entry until `OnDestroySceneObject`.
    bool OnCreateSceneObject(const Ref<SceneObject>& instObj, const Ref<SceneObject>& orgObj);
    void OnDestroySceneObject(ObjectId instObjId);
    bool GetInstSceneObjectOrgId(ObjectId instId, ObjectId& orgId) const;
    Ref<AssetCache> FindInstSceneObjectCache(const Ref<SceneObject>& target) const;

    /// Makes room before `addCount` more bundles open.
    void CheckAssetBundleCount(int addCount);

    /// Releases an entry whatever its count: with its assets when `isUnloadTrue`, else without.
    void Unload(const Ref<AssetCache>& cache, bool isUnloadTrue) { RemoveCache(cache, isUnloadTrue); }
    /// Releases every unused entry however recent its use and, unless `isStep`, then those that only they used.
    void ClearUnUsed(bool isStep);
    /// With `checkRef`, spares the entries in use. True when any was released.
    bool ClearAllNotUsedList(bool checkRef);
    void ClearAllUsedList();
    void ClearAllLists();
    /// Releases and forgets everything, without events.
    void AutoUpdateClear(bool isUnloadTrue);

    std::vector<Ref<AssetCache>> UsedCacheList();
    std::vector<Ref<AssetCache>> NotUsedCacheList();
    int UsedCacheCount() const { return mUsedCacheList.Count(); }
    int NotUsedCacheCount() const { return mNotUsedCacheList.Count(); }
    int AllBunldeCnt() const { return UsedCacheCount() + NotUsedCacheCount(); }

    static float GetCurrentTime();
    static std::uint64_t GetTotalReservedMemory();
    /// Only half of it counts inside a development tool.
    static std::uint64_t GetCheckMemorySize();

private:
    bool IsTracked(AssetCache& cache) const;
    Ref<AssetCache> FindCacheOfId(ObjectId orgId) const;
    /// By value, since the caller's may be the very one that the release clears.
    void RemoveCache(Ref<AssetCache> cache, bool isUnloadTrue);

    void OnTimerEvent(Timer& timer, float deltTime);
    void UnLoadTempAssetInfo();
    void UpdateUsedList(float timer, bool limitTick);
    void UpdateNotUsedList(float timer, bool limitTick);
    bool CanClearMem() const;
    void ResetMemMaxClearTime() { m_MemClearTime = m_MemClearMaxTime; }
    void UpdateMemClearTime(float deltTime);

    float m_MemClearTime = 0;  ///< Scaled seconds until the memory is looked at again.
    LinkedList<AssetCache> mNotUsedCacheList;
    LinkedList<AssetCache> mUsedCacheList;
    std::unordered_map<ObjectId, Ref<AssetCache>> mObjCacheMap;  ///< By asset.
    std::unordered_map<ObjectId, ObjectId> mInstObjToObjMap;     ///< Each instance's template.
    Ref<ITimer> mRunTime;
    LinkedList<AssetCache> mTempAssetList;
};
