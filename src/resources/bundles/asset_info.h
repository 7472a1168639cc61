#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "resources/async_operation_item.h"
#include "resources/bundles/asset_compress_type.h"
#include "resources/bundles/async_load_key.h"
#include "resources/resource_loader.h"

class AssetLoader;
class AssetRequest;
class Bundle;
class BundleCreateAsyncTask;
class ITask;
class ITimer;
class TaskList;
class Timer;
class WWWFileLoadTask;

struct DependFileInfo {
    std::string fileName;  ///< The path of the bundle depended on.
    int refCount = 0;      ///< The references held on its cache entry.
};

/// One bundle of the index: what the index says of it, the bundle while it is open, and the assets taken out of it.
///
/// The record that a background load asks for is its root. It owns the wait: one list with the opens of all the
/// bundles that the load needs, ticked every frame. Each open belongs to the wait that started it, and others join it.
class AssetInfo : public Object {
public:
    using RequestCallback = Delegate<void(AssetRequest& request, bool isDone)>;

    explicit AssetInfo(std::string fileName);
    ~AssetInfo() override;

    /// The path of the bundle's file.
    const std::string& FileName() const { return mFileName; }
    AssetCompressType CompressType() const { return mCompressType; }
    void SetCompressType(AssetCompressType value) { mCompressType = value; }

    /// Ignores an empty name and one that it has.
    void AddSubFile(const std::string& fileName);
    bool HasChildFiles() const { return !mChildFileNames.empty(); }
    bool ContainFileNameHash(const std::string& fileName) const { return mChildFileNameHashs.contains(fileName); }

    void InitDependFileCapity(int cap);
    /// Ignores an empty name. A negative count is 0.
    void AddDependFile(const std::string& fileName, int refCount);
    const std::vector<DependFileInfo>& DependFileNames() const { return mDependFileNames; }
    int DependFileCount() const { return static_cast<int>(mDependFileNames.size()); }
    /// Outside the list these give the empty text and 0.
    std::string GetDependFileName(int index) const;
    int GetDependFileRef(int index) const;

    /// Whether a background load is under way: the bundle's own open, or an asset's request.
    bool IsUsing() const { return m_UsingCnt > 0; }
    void AddUsingCnt() { ++m_UsingCnt; }
    void DecUsingCnt();
    void ClearUsingCnt() { m_UsingCnt = 0; }

    /// Set while a walk over the dependencies is inside this record, so that a cycle ends.
    bool IsLocalUsing() const { return mIsLocalUsing; }
    void SetIsLocalUsing(bool value) { mIsLocalUsing = value; }

    /// Null while the bundle has no cache entry.
    const Ref<AssetCache>& Cache() const { return mCache; }
    void SetCache(Ref<AssetCache> value) { mCache = std::move(value); }

    /// Whether the bundle is open.
    bool IsVaild() const { return mBundle != nullptr; }
    /// Opens this bundle alone.
    bool Load();
    /// Both start the open in `taskList`, or join the one under way. One that they start keeps the record in use until
    /// it ends or is given up, so a list that is no record's wait must run to its end.
    bool LoadAsync(TaskList* taskList, int priority);
    bool LoadWWW(TaskList* taskList);
    const Ref<BundleCreateAsyncTask>& AsyncTask() const { return m_AsyncTask; }
    const Ref<WWWFileLoadTask>& WWWTask() const { return m_WWWTask; }
    /// Whichever of the two is under way, or null.
    Ref<ITask> OpenTask() const;

    /// This record's wait, begun if need be. `onEnd` gets true when the list has run empty and false when a bundle
    /// failed to open. The wait is over by then, so `onEnd` may begin another.
    Ref<TaskList> CreateTaskList(Delegate<void(bool)> onEnd);
    /// Makes `taskList` wait for a task that another list runs.
    static void AddNoOwnerToTaskList(TaskList* taskList, const Ref<ITask>& task);
    /// Ends the wait and tells its callbacks.
    void EndWait(bool isOk);
    /// Ends the wait without a word, and gives up the opens that it runs and this record's own.
    void ClearTaskData();

    /// An asset that was taken out before is given whatever its type.
    Ref<PlatformObject> LoadObject(const std::string& fileName, TypeId type);
    /// The asset and its sub-assets, as far as they are of `type`. They are not remembered.
    std::optional<AssetList> LoadSubs(const std::string& fileName, TypeId type);
    void PreLoadAll(TypeId type, const Delegate<void(AssetInfo&, const Ref<PlatformObject>&)>& OnLoadEvt);
    /// False when the bundle is not open or lacks the asset. Requests for one name and type share one of the store's.
    bool LoadObjectAsync(const std::string& fileName, TypeId type, int priority, RequestCallback onProcess);
    /// The store's requests bring the sub-assets along anyway.
    bool LoadSubsAsync(const std::string& fileName, TypeId type, int priority, RequestCallback onProcess) {
        return LoadObjectAsync(fileName, type, priority, std::move(onProcess));
    }

    /// The asset that was taken out under this name, if it still exists.
    Ref<PlatformObject> GetOrgAsset(const std::string& fileName) const;
    bool GetOrgResMap(const std::string& fileName, Ref<PlatformObject>& asset) const;
    void AddOrgResMap(const std::string& fileName, const Ref<PlatformObject>& asset);

    /// Closes the bundle and destroys its assets. Requests under way still end, with nothing.
    void UnLoad(bool isDecDepend);
    /// As `UnLoad`, but the assets stay in memory.
    void UnUsed(bool isDecDepend);
    /// Only closes the bundle: the assets taken out are still handed out.
    void BundleUnLoadFalse();
    /// A sprite takes its texture with it.
    void OnUnloadAsset(const Ref<PlatformObject>& asset);

    /// Gives back the references on the dependencies, unless the record is in use.
    void DecDependInfo() { RemoveDepend(this); }
    static void RemoveDepend(AssetInfo* asset);

    /// The front door's bundle loader.
    static AssetLoader* Loader();

private:
    using RequestItem = AsyncOperationItem<AssetRequest, AsyncLoadKey>;

    bool JoinOpen(TaskList& taskList);
    void StartOpen(TaskList& taskList, const Ref<ITask>& task, Delegate<void(ITask&)> onResult);
    void OnLocalAsyncResult(ITask& task);
    void OnLocalWWWResult(ITask& task);
    /// Keeps `bundle` unless one was opened another way meanwhile.
    void EndOpen(const Ref<Bundle>& bundle);
    void GiveUpOpen();

    void OnTimerEvt(Timer& timer, float elapsed);
    void OnTaskResult(ITask& task);
    static bool DoCheckTaskVaild(ITask& task);

    bool AddAsyncOperation(const AsyncLoadKey& key, const Ref<AssetRequest>& request, RequestCallback onProcess);
    Ref<RequestItem> FindAsyncLoadDict(const AsyncLoadKey& key) const;
    void OnAsyncLoadEvt(AssetRequest& request, bool isDone);

    bool mIsLocalUsing = false;
    Ref<WWWFileLoadTask> m_WWWTask;
    Ref<BundleCreateAsyncTask> m_AsyncTask;
    Ref<TaskList> m_TaskList;
    std::vector<Weak<AssetInfo>> m_Opening;  ///< The records whose opens the wait has started.
    Ref<ITimer> m_Timer;
    std::vector<Delegate<void(bool)>> m_EndEvt;
    int m_UsingCnt = 0;
    std::unordered_set<std::string> mChildFileNameHashs;
    std::vector<const std::string*> mChildFileNames;                 ///< The same names, in the order of the index.
    StructKeyMap<AsyncLoadKey, Weak<AssetRequest>> m_AsyncLoadDict;  ///< Not the items, which get reused.
    std::unordered_map<std::string, Ref<PlatformObject>> m_OrgResMap;
    std::vector<DependFileInfo> mDependFileNames;
    Ref<Bundle> mBundle;
    std::string mFileName;
    AssetCompressType mCompressType = AssetCompressType::astNone;
    Ref<AssetCache> mCache;
};

namespace detail {

/// Keeps a record's `IsLocalUsing` set for the length of a scope.
class Visit {
public:
    explicit Visit(AssetInfo& asset) : m_asset(asset) { asset.SetIsLocalUsing(true); }
    Visit(const Visit&) = delete;
    Visit& operator=(const Visit&) = delete;
    ~Visit() { m_asset.SetIsLocalUsing(false); }

private:
    AssetInfo& m_asset;
};

}  // namespace detail
