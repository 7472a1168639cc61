#include "resources/caches/asset_cache.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

/// The index sets how many references a bundle holds on another, so a sum may be out of range.
int ClampedCount(std::int64_t count) {
    return static_cast<int>(std::clamp<std::int64_t>(count, 0, std::numeric_limits<int>::max()));
}

}  // namespace

int AssetCache::AddRefCount(int refCount) {
    mRefCount = ClampedCount(std::int64_t{mRefCount} + refCount);
    return mRefCount;
}

int AssetCache::DecRefCount(int refCount) {
    if (mRefCount > 0) mRefCount = ClampedCount(std::int64_t{mRefCount} - refCount);
    return mRefCount;
}

void AssetCache::RemoveObj(const PlatformObject* obj) {
    if (Exists(obj)) RemoveObj(obj->InstanceId());
}

void AssetCache::UnLoad() {
    RemoveAllObj();
    OnUnLoad();
    mRefCount = 0;
}

void AssetCache::UnUsed() {
    RemoveAllObj();
    OnUnUsed();
    mRefCount = 0;
}

void AssetCache::UnloadAsset(const Ref<PlatformObject>& asset) {
    if (!Exists(asset) || !existsObj(asset->InstanceId())) return;
    RemoveObj(asset->InstanceId());
    OnUnloadAsset(asset);
}
