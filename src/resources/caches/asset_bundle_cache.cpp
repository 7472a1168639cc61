/*
 * Ties a cache entry to a bundle by a weak reference, so the entry doesn't keep the bundle alive.
 * Both releases pass `mIsloadDecDepend` on to the bundle, then clear the entry and put it back in
 * the pool.
 */
#include "resources/caches/asset_bundle_cache.h"

#include "resources/bundles/asset_info.h"

Ref<AssetBundleCache> AssetBundleCache::Create(const Ref<AssetInfo>& target) {
    Ref<AssetBundleCache> cache = TakeFromPool();
    cache->mTarget = target;
    cache->mIsloadDecDepend = true;
    return cache;
}

bool AssetBundleCache::IsNotUsed() const {
    const Ref<AssetInfo> target = Target();
    // Once the bundle is gone, the count alone decides.
    return RefCount() <= 0 && !(target && target->IsUsing());
}

void AssetBundleCache::OnUnLoad() {
    if (const Ref<AssetInfo> target = Target()) target->UnLoad(mIsloadDecDepend);
    // Must follow the bundle's release, which needs the target and the flag, and precede `InPool`,
    // after which the entry may be handed out again.
    Reset();
    InPool();
}

void AssetBundleCache::OnUnUsed() {
    if (const Ref<AssetInfo> target = Target()) target->UnUsed(mIsloadDecDepend);
    Reset();
    InPool();
}

void AssetBundleCache::OnUnloadAsset(const Ref<PlatformObject>& asset) {
    if (const Ref<AssetInfo> target = Target()) target->OnUnloadAsset(asset);
}

void AssetBundleCache::Reset() {
    mTarget.reset();
    mIsloadDecDepend = true;
}
