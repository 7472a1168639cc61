// The half of `AssetLoader` that loads in the background.

#include "framework/tasks/task_list.h"
#include "platform/assets/stores/asset_request.h"
#include "platform/assets/texture.h"
#include "platform/text/strings.h"
#include "resources/bundles/asset_info.h"
#include "resources/bundles/asset_loader.h"
#include "resources/caches/asset_cache_manager.h"
#include "resources/resource_mgr.h"

using enum ResourceCacheType;

namespace {

/// The part of a sprite load's progress that is the texture's.
constexpr float TEXTURE_SHARE = 0.9f;

}  // namespace

// The cache entry is updated before `onEnd`, so the callback finds the scene's bundle already
// registered. An unknown scene gives a null record, which `WhenOpen` refuses.
bool AssetLoader::OnSceneLoadAsync(const std::string& sceneName, Action onEnd, int priority) {
    const std::string key = SceneKey(sceneName);
    AssetInfo* asset = FindAssetInfo(key).get();
    return WhenOpen(asset, priority, key, [=, this](bool isOk) {
        if (!isOk) return;
        AddOrUpdateAssetCache(*asset);
        if (onEnd) onEnd();
    });
}

bool AssetLoader::LoadObjectAsyncOfType(TypeId type, const std::string& fileName, ResourceCacheType cacheType,
                                        int priority, LoadProgress<PlatformObject> onProcess) {
    const std::string name = ToLower(fileName);
    AssetInfo* asset = FindAssetInfo(name).get();
    return WhenOpen(asset, priority, name, [=, this](bool isOk) {
        // A failed open and a refused request both end in this one final report. When `WhenOpen`
        // itself returns false, `onProcess` stays silent and the result is the only sign.
        const bool hasBegun = isOk && DoLoadObjectAsync(*asset, type, name, cacheType, priority, onProcess);
        if (!hasBegun && onProcess) onProcess(1, true, nullptr);
    });
}

bool AssetLoader::LoadSpritesAsync(const std::string& fileName, SpritesProgress onProcess, int priority) {
    const std::string name = ToLower(TransFileName(fileName, ".tex"));
    // Scales the texture's progress to the first nine tenths, so half a texture reports 0.45. A
    // texture that arrives is not reported as the end, since its sprites follow. Only a missing
    // one closes the load here, with its progress unscaled.
    const auto onTexture = [=, this](float progress, bool isDone, const Ref<Texture>& texture) {
        const bool hasFailed = isDone && !texture;
        if (onProcess) onProcess(hasFailed ? progress : progress * TEXTURE_SHARE, hasFailed, std::nullopt);
        if (isDone && texture) LoadSpritesAsync_(name, texture, rctRefAdd, priority, onProcess);
    };
    return LoadObjectAsync(name, rctRefAdd, priority, LoadProgress<Texture>(this, onTexture));
}

bool AssetLoader::PreloadAllType(const std::string& abFileName, TypeId type, Action onEnd, int priority) {
    if (!type) return false;
    AssetInfo* asset = FindAssetInfo(abFileName).get();
    return WhenOpen(asset, priority, "", [=, this](bool isOk) {
        if (isOk) DoPreloadAllType(*asset, type);
        if (onEnd) onEnd();
    });
}

bool AssetLoader::LoadAsyncAssetInfo(AssetInfo* asset, TaskList* taskList, int& addCount, int priority,
                                     const std::string& resFileName, Completion onEnd) {
    return OpenInBackground(
        asset, taskList, addCount, resFileName, std::move(onEnd),
        [priority](AssetInfo& record, TaskList& list) { return record.LoadAsync(&list, priority); });
}

bool AssetLoader::LoadWWWAsseetInfo(AssetInfo* asset, TaskList* taskList, int& addCount, const std::string& resFileName,
                                    Completion onEnd) {
    return OpenInBackground(asset, taskList, addCount, resFileName, std::move(onEnd),
                            [](AssetInfo& record, TaskList& list) { return record.LoadWWW(&list); });
}

bool AssetLoader::WhenOpen(AssetInfo* asset, int priority, const std::string& resFileName, Completion onEnd) {
    if (!asset) return false;
    // Keeps the record for the length of this call, as `onEnd` may run inside it and the map's own
    // reference could go meanwhile.
    const Ref<AssetInfo> held = Share(asset);
    int addCount = 0;
    if (OpensFromFile(asset->CompressType())) {
        return LoadAsyncAssetInfo(asset, nullptr, addCount, priority, resFileName, std::move(onEnd));
    }
    // Succeeds only for a bundle that is open already, as another one's dependency.
    if (!LoadAssetInfo(asset, addCount, resFileName)) return false;
    onEnd(true);
    return true;
}

bool AssetLoader::OpenInBackground(AssetInfo* asset, TaskList* taskList, int& addCount, const std::string& resFileName,
                                   Completion onEnd, const OpenStarter& start) {
    if (!asset) return false;
    if (asset->IsVaild() || asset->GetOrgAsset(resFileName)) {
        if (onEnd) onEnd(true);
        return true;
    }
    if (taskList) return QueueOpen(*asset, *taskList, addCount, start);

    // The list is filled before `onEnd` is registered below. A refusal therefore ends the wait
    // without running this `onEnd`, which keeps the rule that a false result brings no callback.
    if (!QueueOpen(*asset, *asset->CreateTaskList(nullptr), addCount, start)) {
        asset->EndWait(false);
        return false;
    }
    asset->CreateTaskList(Completion(this, [=, this](bool isOk) {
        // Meanwhile an idle dependency may have been released, or an open given up by a wait that failed elsewhere.
        int reopened = 0;
        // Stops at the first failure: after a failed wait nothing more is opened, and the bundle
        // itself loads only once its dependencies are open.
        const bool isOpen = isOk && OpenDependencies(*asset, reopened) && asset->Load();
        if (onEnd) onEnd(isOpen);
    }));
    return true;
}

// Goes depth first, so dependencies start before the bundle that needs them. When A depends on B
// and neither is open, B is counted as 1 and started, then A as 2. The first refusal ends the
// walk, but what was started before it stays in the list.
bool AssetLoader::QueueOpen(AssetInfo& asset, TaskList& taskList, int& addCount, const OpenStarter& start) {
    if (asset.IsVaild() || asset.IsLocalUsing()) return true;
    // A bundle whose open is under way is not counted again, nor are its dependencies walked.
    // `start` still gets it, with this wait's list.
    if (!asset.OpenTask()) {
        const detail::Visit visit(asset);
        for (const Ref<AssetInfo>& dependency : FindDependencies(asset)) {
            if (!QueueOpen(*dependency, taskList, addCount, start)) return false;
        }
        AssetCacheManager::Instance().CheckAssetBundleCount(++addCount);
    }
    return start(asset, taskList);
}

bool AssetLoader::DoLoadObjectAsync(AssetInfo& asset, TypeId type, const std::string& fileName,
                                    ResourceCacheType cacheType, int priority, LoadProgress<PlatformObject> onProcess) {
    if (asset.GetOrgAsset(fileName)) {
        const Ref<PlatformObject> obj = LoadObjectOfType(type, fileName, cacheType);
        if (onProcess) onProcess(1, true, obj);
        return true;
    }

    // The dependencies too, since they get their references only when the asset has arrived.
    std::vector<Ref<AssetInfo>> inUse = FindDependencies(asset);
    inUse.push_back(Share(&asset));
    // Copies `inUse`, whose references keep the records alive for as long as the callback exists.
    // The plain reference to `asset` stays valid through them, as its own record is the last one
    // added.
    const auto onRequest = [=, this, &asset](AssetRequest& request, bool isDone) {
        const Ref<PlatformObject> obj = Exists(request.Result()) ? request.Result() : nullptr;
        if (isDone) {
            std::ranges::for_each(inUse, &AssetInfo::DecUsingCnt);
            OnLoadObjectAsync(fileName, asset, obj, cacheType);
        }
        if (onProcess) onProcess(request.Progress(), isDone, obj);
    };
    if (!asset.LoadObjectAsync(fileName, type, priority, {this, onRequest})) return false;
    // Counted only once the request is accepted, because a refused one never reaches the decrement
    // in `onRequest`.
    std::ranges::for_each(inUse, &AssetInfo::AddUsingCnt);
    return true;
}

void AssetLoader::OnLoadObjectAsync(const std::string& fileName, AssetInfo& asset, const Ref<PlatformObject>& obj,
                                    ResourceCacheType cacheType) {
    if (!asset.IsVaild()) return;  // Unloaded while the request ran.
    // Also treated as new when an unload has taken back the dependencies' references, so that they
    // are given again. `OnLoadObject` below relies on this having run first.
    AddRefAssetCache(asset, !asset.Cache() || IsAssetInfoUnloadDep(asset, fileName), cacheType);
    asset.AddOrgResMap(fileName, obj);
    OnLoadObject(asset, obj, cacheType);
}

// Past the first check, the texture goes to `DestroyObject` when the request is done, or at once
// if it is refused. `LoadSpritesAsync` ignores the result, so a failure reaches the user only
// through the last report.
bool AssetLoader::LoadSpritesAsync_(const std::string& fileName, const Ref<Texture>& texture,
                                    ResourceCacheType cacheType, int priority, SpritesProgress onProcess) {
    const Ref<AssetInfo> asset = FindAssetInfo(fileName);
    if (Exists(texture) && asset && asset->Cache()) {
        const auto onRequest = [=, this](AssetRequest& request, bool isDone) {
            if (isDone) {
                ResourceMgr::Instance().DestroyObject(texture, false);
                OnLoadSprites(*asset, request.Results(), cacheType);
            }
            // Fills the last tenth: a request at 0.5 reports 0.95, and a finished one reports 1.
            // The list goes out only with the final report.
            const float progress = request.Progress() / 10 + TEXTURE_SHARE;
            if (onProcess) onProcess(progress, isDone, isDone ? std::optional(request.Results()) : std::nullopt);
        };
        if (asset->LoadSubsAsync(fileName, TypeId::Of<Sprite>(), priority, {this, onRequest})) return true;
        ResourceMgr::Instance().DestroyObject(texture, false);
    }
    if (onProcess) onProcess(1, true, std::nullopt);
    return false;
}

void AssetLoader::DoPreloadAllType(AssetInfo& asset, TypeId type) {
    // Must come before `PreLoadAll`, since `OnPreaLoadObj` registers each object on the entry that
    // `asset.Cache()` gives.
    AddRefAssetCache(asset, !asset.Cache(), rctRefAdd);
    asset.PreLoadAll(type, &AssetLoader::OnPreaLoadObj);
}

void AssetLoader::OnPreaLoadObj(AssetInfo& asset, const Ref<PlatformObject>& obj) {
    AssetCacheManager::Instance().OnLoadObject(obj, asset.Cache());
}
