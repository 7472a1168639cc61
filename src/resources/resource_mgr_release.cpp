#include "platform/assets/plain_assets.h"
#include "platform/assets/texture.h"
#include "platform/frame/application.h"
#include "platform/scene/scene_object.h"
#include "resources/bundles/asset_info.h"
#include "resources/bundles/asset_loader.h"
#include "resources/caches/asset_bundle_cache.h"
#include "resources/caches/asset_cache_manager.h"
#include "resources/resource_mgr.h"

namespace {

/// Outside play no frame comes to its end.
void DestroyWhenPossible(PlatformObject& object) {
    Application::IsPlaying() ? object.Destroy() : object.DestroyNow();
}

/// The entry of a loaded asset, or that of an instance's template.
Ref<AssetCache> FindCacheBehind(const Ref<PlatformObject>& target) {
    const AssetCacheManager& caches = AssetCacheManager::Instance();
    const Ref<AssetCache> own = caches.FindOrgObjCache(target);
    return own ? own : caches.FindInstSceneObjectCache(As<SceneObject>(target));
}

Ref<AssetInfo> BundleOf(const Ref<AssetCache>& cache) {
    const Ref<AssetBundleCache> entry = As<AssetBundleCache>(cache);
    return entry ? entry->Target() : nullptr;
}

Ref<AssetCache> CacheOfDependency(const AssetLoader& loader, const AssetInfo& bundle, int index) {
    const Ref<AssetInfo> dependency = loader.FindAssetInfo(bundle.GetDependFileName(index));
    return dependency ? dependency->Cache() : nullptr;
}

}  // namespace

void ResourceMgr::DestroyObject(const Ref<PlatformObject>& obj, bool isUnloadAsset) {
    if (!Exists(obj)) return;
    const Ref<Transform> transform = As<Transform>(obj);
    const Ref<PlatformObject> target = transform ? Share(&transform->Owner()) : obj;
    if (As<SceneComponent>(target)) return DestroyWhenPossible(*target);

    // With `isUnloadAsset` only a scene object can be left over, and that stays.
    if (UnLoadOrgObject(target, isUnloadAsset) || (isUnloadAsset && As<SceneObject>(target))) return;
    if (!m_IsQuitApp || !Application::IsPlaying()) DestroyWhenPossible(*target);
    if (As<SceneObject>(target)) OnDestroyInstObject(target->InstanceId());
}

bool ResourceMgr::UnLoadOrgObject(const Ref<PlatformObject>& orgObj, bool isUnloadAsset) {
    if (!Exists(orgObj)) return false;
    const Ref<PlatformObject> asset = orgObj;  // The caller's may be one that the unload clears.

    AssetCacheManager& caches = AssetCacheManager::Instance();
    if (const Ref<AssetCache> cache = caches.FindOrgObjCache(asset)) {
        const bool released = caches.CacheDecRefCount(cache, 1, /*isUseTime=*/true);
        if (released && isUnloadAsset) caches.OnUnloadAsset(cache, asset);
        return released;
    }

    if (!isUnloadAsset || As<SceneObject>(asset)) return false;
    const Ref<Sprite> sprite = As<Sprite>(asset);
    if (sprite && Exists(sprite->GetTexture())) sprite->GetTexture()->DestroyNow();
    asset->DestroyNow();
    return true;
}

void ResourceMgr::DestroyObjects(const AssetList& objs, bool isUnloadAsset) {
    for (const Ref<PlatformObject>& obj : AssetList(objs)) {
        DestroyObject(obj, isUnloadAsset);
    }
}

void ResourceMgr::DestroySprites(const SpriteList& sprites, bool isUnloadAsset) {
    DestroyObjects(sprites, isUnloadAsset);
}

void ResourceMgr::ABUnloadTrue(const Ref<PlatformObject>& target) {
    AssetCacheManager::Instance().Unload(FindCacheBehind(target), /*isUnloadTrue=*/true);
}

bool ResourceMgr::ABUnloadFalse(const Ref<PlatformObject>& target, bool unMySelf) {
    const Ref<AssetCache> cache = FindCacheBehind(target);
    if (!cache) return false;

    AssetCacheManager& caches = AssetCacheManager::Instance();
    if (unMySelf && caches.FindOrgObjCache(target) && !caches.CacheDecRefCount(cache, 1, /*isUseTime=*/true)) {
        return true;
    }
    unMySelf && cache->IsNotUsed() ? ABUnloadFalse(cache) : ABUnloadFalseDepend(cache);
    return true;
}

void ResourceMgr::ABUnloadFalse(const AssetList& targets, bool unMySelf) {
    for (const Ref<PlatformObject>& target : AssetList(targets)) {
        ABUnloadFalse(target, unMySelf);
    }
}

void ResourceMgr::ABUnloadFalse(const Ref<AssetCache>& cache) {
    if (!cache || !cache->IsNotUsed()) return;
    const Ref<AssetInfo> bundle = BundleOf(cache);
    AssetCacheManager::Instance().Unload(cache, /*isUnloadTrue=*/false);

    for (int index = 0; bundle && index < bundle->DependFileCount(); ++index) {
        ABUnloadFalse(CacheOfDependency(*mAssetLoader, *bundle, index));
    }
}

void ResourceMgr::ABUnloadFalseDepend(const Ref<AssetCache>& cache) {
    const Ref<AssetBundleCache> entry = As<AssetBundleCache>(cache);
    const Ref<AssetInfo> bundle = BundleOf(entry);
    if (!bundle || !entry->IsloadDecDepend() || bundle->IsUsing()) return;
    bundle->BundleUnLoadFalse();
    entry->SetIsloadDecDepend(false);

    AssetCacheManager& caches = AssetCacheManager::Instance();
    for (int index = 0; index < bundle->DependFileCount(); ++index) {
        const Ref<AssetCache> dependency = CacheOfDependency(*mAssetLoader, *bundle, index);
        if (caches.CacheDecRefCount(dependency, bundle->GetDependFileRef(index), /*isUseTime=*/true)) {
            ABUnloadFalse(dependency);
        }
    }
}

void ResourceMgr::CoroutineEndFrameABUnloadFalse(const Ref<PlatformObject>& obj, SceneComponent* parent,
                                                 bool unMySelf) {
    if (Exists(obj) && Exists(parent)) parent->StartRoutine(UnloadAtEndOfFrame(obj, unMySelf));
}

void ResourceMgr::CoroutneAudioClipABUnloadFalse(const Ref<SoundClip>& clip, SceneComponent* parent) {
    if (Exists(clip) && Exists(parent)) parent->StartRoutine(UnloadWhenLoaded(clip));
}

Routine ResourceMgr::UnloadAtEndOfFrame(Ref<PlatformObject> obj, bool unMySelf) {
    co_await m_EndFrame;
    ABUnloadFalse(obj, unMySelf);
}

Routine ResourceMgr::UnloadWhenLoaded(Ref<SoundClip> clip) {
    while (Exists(clip) && (clip->State() == SoundState::Loading || clip->State() == SoundState::Unloaded)) {
        co_await Wait::NextFrame();
    }
    ABUnloadFalse(clip, /*unMySelf=*/true);
}
