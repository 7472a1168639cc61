/*
 * Opens one bundle, at once or through a task in some wait's list, and takes assets out of it. A
 * background open either attaches to a task already under way or makes a new one, and the record's
 * own handler stores the bundle before the root's handler looks at the result. The root's frame
 * timer ends the wait once its list is empty, while a failed open ends it at once. LoadObject
 * remembers assets by lower-case name, and LoadObjectAsync shares requests by name and type. A
 * record that is in use does not give back its references on dependencies.
 */
#include "resources/bundles/asset_info.h"

#include <algorithm>

#include "framework/tasks/task_list.h"
#include "framework/timers/timer_mgr.h"
#include "platform/assets/stores/bundle.h"
#include "platform/assets/texture.h"
#include "platform/text/strings.h"
#include "resources/async_operation_mgr.h"
#include "resources/bundles/asset_loader.h"
#include "resources/caches/asset_cache_manager.h"
#include "resources/resource_mgr.h"
#include "resources/tasks/bundle_create_async_task.h"
#include "resources/tasks/www_file_load_task.h"

namespace {

/// The user data of a wait and of an open is its record, held weakly, since the record holds them.
Any AsUserData(AssetInfo* asset) {
    return Weak<AssetInfo>(Share(asset));
}

// Null when the data is not a record, and also when the record has gone.
Ref<AssetInfo> RecordOf(const Any& userData) {
    const Weak<AssetInfo>* asset = userData.Get<Weak<AssetInfo>>();
    return asset ? asset->lock() : nullptr;
}

// "a/b/box.prefab" gives "box.prefab". Without a slash rfind gives npos, and npos + 1 wraps to 0,
// so the whole name is kept.
std::string NameInBundle(const std::string& fileName) {
    return fileName.substr(fileName.rfind('/') + 1);
}

}  // namespace

AssetInfo::AssetInfo(std::string fileName) : mFileName(std::move(fileName)) {}

AssetInfo::~AssetInfo() {
    ClearTaskData();
}

void AssetInfo::AddSubFile(const std::string& fileName) {
    if (fileName.empty()) return;
    // The list points into the set, whose elements stay in place when it rehashes. A name must
    // therefore not be erased from the set while the list refers to it.
    if (const auto [name, isNew] = mChildFileNameHashs.insert(fileName); isNew) mChildFileNames.push_back(&*name);
}

void AssetInfo::InitDependFileCapity(int cap) {
    // A negative capacity becomes 0 here, since as an unsigned size it would be huge and reserve
    // would throw.
    if (mDependFileNames.empty()) mDependFileNames.reserve(std::max(cap, 0));
}

void AssetInfo::AddDependFile(const std::string& fileName, int refCount) {
    if (!fileName.empty()) mDependFileNames.push_back({fileName, std::max(refCount, 0)});
}

std::string AssetInfo::GetDependFileName(int index) const {
    return index >= 0 && index < DependFileCount() ? mDependFileNames[index].fileName : "";
}

int AssetInfo::GetDependFileRef(int index) const {
    return index >= 0 && index < DependFileCount() ? mDependFileNames[index].refCount : 0;
}

void AssetInfo::DecUsingCnt() {
    // Stops at zero, so that a decrement that comes after ClearUsingCnt does no harm. At -1 the
    // next load would only bring the count to 0, and IsUsing would miss it.
    if (m_UsingCnt > 0) --m_UsingCnt;
}

bool AssetInfo::Load() {
    // A background open may be under way meanwhile. EndOpen then keeps the bundle opened here and
    // closes the late one.
    if (!mBundle && !mFileName.empty() && OpensFromFile(mCompressType)) mBundle = Bundle::Open(mFileName);
    return IsVaild();
}

// True means that the bundle is open or that an open is pending. Whether a pending one succeeds
// shows only in its result.
bool AssetInfo::LoadAsync(TaskList* taskList, int priority) {
    if (IsVaild()) return true;
    if (mFileName.empty() || !taskList) return false;
    // Looks for either kind of task, so a record has at most one open under way, whichever method
    // began it.
    if (JoinOpen(*taskList)) return true;

    m_AsyncTask = BundleCreateAsyncTask::Create(mFileName, priority);
    m_AsyncTask->StartLoad();
    StartOpen(*taskList, m_AsyncTask, {this, &AssetInfo::OnLocalAsyncResult});
    return true;
}

bool AssetInfo::LoadWWW(TaskList* taskList) {
    if (IsVaild()) return true;
    if (mFileName.empty() || !taskList) return false;
    if (JoinOpen(*taskList)) return true;

    m_WWWTask = WWWFileLoadTask::LoadFileName(mFileName, LoadPriority::Normal);
    // The use count goes up only in StartOpen, so there is nothing to undo here.
    if (!m_WWWTask) return false;
    StartOpen(*taskList, m_WWWTask, {this, &AssetInfo::OnLocalWWWResult});
    return true;
}

Ref<ITask> AssetInfo::OpenTask() const {
    if (m_AsyncTask) return m_AsyncTask;
    return m_WWWTask;
}

Ref<TaskList> AssetInfo::CreateTaskList(Delegate<void(bool)> onEnd) {
    // A second call during a wait keeps the list and the timer and only adds its callback, so both
    // callers hear the same outcome.
    if (!m_TaskList) {
        m_TaskList = Make<TaskList>();
        m_TaskList->SetUserData(AsUserData(this));
        m_Timer = TimerMgr::Instance().EveryFrame({this, &AssetInfo::OnTimerEvt}, false);
    }
    if (onEnd) m_EndEvt.push_back(std::move(onEnd));
    return m_TaskList;
}

void AssetInfo::AddNoOwnerToTaskList(TaskList* taskList, const Ref<ITask>& task) {
    // A task that the list already holds is skipped, which also keeps the root's handler from
    // being added twice.
    if (!taskList || !task || taskList->Contains(task.get())) return;
    taskList->AddTask(task, false);
    if (const Ref<AssetInfo> root = RecordOf(taskList->UserData()))
        task->AddResultEvent({root.get(), &AssetInfo::OnTaskResult});
}

void AssetInfo::EndWait(bool isOk) {
    // A callback may drop the last outside reference to this record, so one is held until all have
    // run.
    const Ref<AssetInfo> self = Share(this);
    // Taken out before ClearTaskData, which would empty the list of callbacks. They run after it,
    // so a callback that calls CreateTaskList gets a fresh wait.
    const auto callbacks = std::exchange(m_EndEvt, {});
    ClearTaskData();
    for (const auto& onEnd : callbacks) {
        FrameLoop::Guard([&] { onEnd(isOk); });
    }
}

void AssetInfo::ClearTaskData() {
    m_EndEvt.clear();
    DisposeTimer(m_Timer);
    GiveUpOpen();

    // The member is emptied before tasks are released, so an OnTaskResult that arrives meanwhile
    // finds no list and returns.
    const Ref<TaskList> taskList = std::exchange(m_TaskList, nullptr);
    for (const Weak<AssetInfo>& entry : std::exchange(m_Opening, {})) {
        const Ref<AssetInfo> asset = entry.lock();
        // Entries stay in m_Opening after their open has ended, so a record may by now be opening
        // again for another root. Only an open that still belongs to this list is given up.
        if (asset && asset->OpenTask() && asset->OpenTask()->Owner() == taskList) asset->GiveUpOpen();
    }
    if (taskList) taskList->Clear();
}

Ref<PlatformObject> AssetInfo::LoadObject(const std::string& fileName, TypeId type) {
    const std::string name = ToLower(fileName);
    // Asked before the bundle, so an asset already taken out can still be had after
    // BundleUnLoadFalse.
    if (Ref<PlatformObject> asset = GetOrgAsset(name)) return asset;
    // AddSubFile stores names as given, so a child name must already be lower-case to be found
    // here.
    if (!mBundle || !ContainFileNameHash(name)) return nullptr;

    Ref<PlatformObject> asset = mBundle->LoadOfType(NameInBundle(name), type);
    AddOrgResMap(name, asset);
    return asset;
}

std::optional<AssetList> AssetInfo::LoadSubs(const std::string& fileName, TypeId type) {
    const std::string name = ToLower(fileName);
    if (!mBundle || !ContainFileNameHash(name)) return std::nullopt;
    return mBundle->LoadAllOfType(NameInBundle(name), type);
}

void AssetInfo::PreLoadAll(TypeId type, const Delegate<void(AssetInfo&, const Ref<PlatformObject>&)>& OnLoadEvt) {
    // Walks a copy, so a callback may add child files without upsetting the loop. Names added
    // meanwhile are not visited.
    for (const std::string* name : std::vector(mChildFileNames)) {
        const Ref<PlatformObject> asset = LoadObject(*name, type);
        if (asset && OnLoadEvt) OnLoadEvt(*this, asset);
    }
}

bool AssetInfo::LoadObjectAsync(const std::string& fileName, TypeId type, int priority, RequestCallback onProcess) {
    const AsyncLoadKey key = {ToLower(fileName), type};
    if (!mBundle || !type || !ContainFileNameHash(key.fileName)) return false;
    if (const Ref<RequestItem> pending = FindAsyncLoadDict(key)) {
        // The newcomer's priority is not passed on to the request it joins.
        pending->AddOnProcess(std::move(onProcess));
        return true;
    }
    const Ref<AssetRequest> request = mBundle->RequestOfType(NameInBundle(key.fileName), type);
    request->SetPriority(priority);
    return AddAsyncOperation(key, request, std::move(onProcess));
}

Ref<PlatformObject> AssetInfo::GetOrgAsset(const std::string& fileName) const {
    const Ref<PlatformObject>* asset = FindValue(m_OrgResMap, fileName);
    // An entry can outlast its asset. It then counts as absent, and LoadObject asks the bundle
    // again.
    return asset && Exists(*asset) ? *asset : nullptr;
}

bool AssetInfo::GetOrgResMap(const std::string& fileName, Ref<PlatformObject>& asset) const {
    asset = GetOrgAsset(fileName);
    return asset != nullptr;
}

// A failed load leaves no entry, so the next call tries again. A new asset replaces whatever the
// name had before.
void AssetInfo::AddOrgResMap(const std::string& fileName, const Ref<PlatformObject>& asset) {
    if (!fileName.empty() && Exists(asset)) m_OrgResMap[fileName] = asset;
}

void AssetInfo::UnLoad(bool isDecDepend) {
    // Has to come before UnUsed, which lets go of the bundle and closes it without destroying its
    // assets.
    if (mBundle) mBundle->CloseAndUnloadAssets();
    UnUsed(isDecDepend);
}

void AssetInfo::UnUsed(bool isDecDepend) {
    // Read before the bundle is dropped below. A record that was not open does not give back
    // references, so a second call does not release the dependencies twice.
    const bool wasOpen = IsVaild();
    m_OrgResMap.clear();
    m_AsyncLoadDict.clear();
    mCache = nullptr;
    BundleUnLoadFalse();
    ClearTaskData();
    // Needed before DecDependInfo, because RemoveDepend does nothing for a record in use.
    ClearUsingCnt();
    if (wasOpen && isDecDepend) DecDependInfo();
}

void AssetInfo::BundleUnLoadFalse() {
    if (const Ref<Bundle> bundle = std::exchange(mBundle, nullptr)) bundle->Close();
}

void AssetInfo::OnUnloadAsset(const Ref<PlatformObject>& asset) {
    std::erase_if(m_OrgResMap, [&](const auto& entry) { return entry.second == asset; });
    const Sprite* sprite = As<Sprite>(asset.get());
    const Ref<Texture> texture = sprite ? sprite->GetTexture() : nullptr;
    AssetCacheManager::Instance().RemoveOrgObj(asset, true);
    AssetCacheManager::Instance().RemoveOrgObj(texture, true);
}

void AssetInfo::RemoveDepend(AssetInfo* asset) {
    if (!asset || asset->DependFileCount() == 0 || asset->IsUsing() || !Loader()) return;
    const detail::Visit visit(*asset);
    for (const DependFileInfo& file : asset->DependFileNames()) {
        const Ref<AssetInfo> dependency = Loader()->FindAssetInfo(file.fileName);
        if (!dependency || dependency->IsLocalUsing()) continue;
        // Takes off the amount that AssetLoader::AddOrUpdateDependAssetCache put on: a refCount of
        // 3 adds 3 there and removes 3 here. The two must stay equal.
        AssetCacheManager::Instance().CacheDecRefCount(dependency->Cache(), file.refCount, true);
    }
}

AssetLoader* AssetInfo::Loader() {
    return &ResourceMgr::Instance().GetAssetLoader();
}

bool AssetInfo::JoinOpen(TaskList& taskList) {
    const Ref<ITask> task = OpenTask();
    // With no open under way the task is null, which this call ignores.
    AddNoOwnerToTaskList(&taskList, task);
    return task != nullptr;
}

void AssetInfo::StartOpen(TaskList& taskList, const Ref<ITask>& task, Delegate<void(ITask&)> onResult) {
    // Paired with the decrement in EndOpen or in GiveUpOpen, whichever comes first.
    AddUsingCnt();
    // Names the record being opened, not the root. OnTaskResult reads it to see whether that
    // bundle did open.
    task->SetUserData(AsUserData(this));
    // Ahead of the waits' handlers, so that whoever they tell finds this record ready for another try.
    task->AddResultEvent(std::move(onResult));
    taskList.AddTask(task, true);
    if (const Ref<AssetInfo> root = RecordOf(taskList.UserData())) {
        root->m_Opening.push_back(Share(this));
        task->AddResultEvent({root.get(), &AssetInfo::OnTaskResult});
    }
}

void AssetInfo::OnLocalAsyncResult(ITask& task) {
    // A task that was given up no longer matches the member, so its late result is ignored. The
    // member is cleared before EndOpen, which leaves room for another open.
    if (&task == m_AsyncTask.get()) EndOpen(std::exchange(m_AsyncTask, nullptr)->GetBundle());
}

void AssetInfo::OnLocalWWWResult(ITask& task) {
    if (&task == m_WWWTask.get()) EndOpen(std::exchange(m_WWWTask, nullptr)->GetBundle());
}

void AssetInfo::EndOpen(const Ref<Bundle>& bundle) {
    DecUsingCnt();
    // A failed open brings a null bundle. The record then stays closed, and that is how
    // OnTaskResult recognises the failure.
    if (!mBundle) {
        mBundle = bundle;
    } else if (bundle) {
        bundle->Close();
    }
}

void AssetInfo::GiveUpOpen() {
    const Ref<ITask> task = OpenTask();
    if (!task) return;
    // Cleared before the release, so a result delivered during it matches neither member and
    // cannot lower the use count a second time.
    m_AsyncTask = nullptr;
    m_WWWTask = nullptr;
    DecUsingCnt();
    task->Release();
}

void AssetInfo::OnTimerEvt([[maybe_unused]] Timer& timer, [[maybe_unused]] float elapsed) {
    const Ref<TaskList> taskList = m_TaskList;
    if (!taskList) return;
    taskList->ProcessDoneContinue(&AssetInfo::DoCheckTaskVaild);
    // A handler may have ended this wait and begun another during the call above, and the new one
    // must not be ended here. A list that never got a task is empty too, so its wait ends with
    // true.
    if (m_TaskList == taskList && taskList->IsEmpty()) EndWait(true);
}

void AssetInfo::OnTaskResult(ITask& task) {
    if (!m_TaskList || !m_TaskList->Contains(&task)) return;
    // Out of the list, a failed wait does not release it before the roots that joined it have heard.
    m_TaskList->RemoveTask(&task);
    const Ref<AssetInfo> opened = RecordOf(task.UserData());
    // One failed bundle ends the whole wait. After a success the timer ends it, once the other
    // tasks are gone too.
    if (!opened || !opened->IsVaild()) EndWait(false);
}

bool AssetInfo::DoCheckTaskVaild(ITask& task) {
    return task.UserData().HasValue();
}

bool AssetInfo::AddAsyncOperation(const AsyncLoadKey& key, const Ref<AssetRequest>& request,
                                  RequestCallback onProcess) {
    const Ref<RequestItem> item =
        AsyncOperationMgr::Instance().AddAsyncOperation<AssetRequest, AsyncLoadKey>(request, std::move(onProcess));
    if (!item) return false;
    // The key lets OnAsyncLoadEvt find the entry to erase from the request alone.
    item->SetUserData(key);
    item->AddOnProcess({this, &AssetInfo::OnAsyncLoadEvt});
    m_AsyncLoadDict[key] = request;
    return true;
}

Ref<AssetInfo::RequestItem> AssetInfo::FindAsyncLoadDict(const AsyncLoadKey& key) const {
    const Weak<AssetRequest>* request = FindValue(m_AsyncLoadDict, key);
    if (!request) return nullptr;
    const auto item = AsyncOperationMgr::Instance().FindItem<AssetRequest, AsyncLoadKey>(request->lock().get());
    // One that is making its last calls would not call a newcomer.
    return item && !item->GetIsDone() ? item : nullptr;
}

void AssetInfo::OnAsyncLoadEvt(AssetRequest& request, bool isDone) {
    if (!isDone) return;
    const auto item = AsyncOperationMgr::Instance().FindItem<AssetRequest, AsyncLoadKey>(&request);
    // A callback may already have started a new request under the same key. Its entry is still
    // pending and stays.
    if (item && !FindAsyncLoadDict(item->UserData())) m_AsyncLoadDict.erase(item->UserData());
}
