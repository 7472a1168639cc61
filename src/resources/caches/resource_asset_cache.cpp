#include "resources/caches/resource_asset_cache.h"

#include "framework/logging/log_mgr.h"
#include "platform/frame/application.h"
#include "platform/scene/scene_object.h"
#include "resources/built_in/resources_loader.h"
#include "resources/caches/asset_cache_manager.h"
#include "resources/resource_mgr.h"

Ref<ResourceAssetCache> ResourceAssetCache::Create(const Ref<PlatformObject>& target, const std::string& fileName,
                                                   TypeId targetType) {
    Ref<ResourceAssetCache> cache = TakeFromPool();
    cache->mTarget = target;
    cache->mTargetType = targetType;
    cache->mFileName = fileName;
    cache->CheckSceneObject();
    return cache;
}

void ResourceAssetCache::OnUnLoad() {
    if (mIsSceneObject && Application::IsEditor()) {
        LogMgr::Instance().LogWarning("ResourceAssetCache OnUnLoad: SceneObject is not UnLoad in EditorMode!");
    }
    OnUnUsed();
}

void ResourceAssetCache::OnUnUsed() {
    ResourceMgr::Instance().ResLoader().OnCacheDestroy(this);
    mTarget = nullptr;
    mTargetType = {};
    mFileName.clear();
    CheckSceneObject();
    InPool();
}

void ResourceAssetCache::OnUnloadAsset(const Ref<PlatformObject>& asset) {
    if (mIsSceneObject) return;
    AssetCacheManager& caches = AssetCacheManager::Instance();
    const bool isTarget = asset == mTarget;
    caches.RemoveOrgObj(asset, true);
    if (!isTarget) {
        if (!IsNotUsed()) return;
        caches.RemoveOrgObj(mTarget, true);
    }
    caches.Unload(Share(this), true);
}

void ResourceAssetCache::CheckSceneObject() {
    mIsSceneObject = mTargetType == TypeId::Of<SceneObject>();
}
