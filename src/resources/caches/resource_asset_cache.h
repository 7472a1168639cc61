#pragma once

#include <string>

#include "resources/caches/asset_cache.h"
#include "resources/class_pool.h"

/// The cache entry of one built-in asset. Its release only makes the loader forget the asset, which stays in memory
/// until the next sweep for unused assets.
class ResourceAssetCache : public AssetCache, public ClassPool<ResourceAssetCache> {
public:
    static Ref<ResourceAssetCache> Create(const Ref<PlatformObject>& target, const std::string& fileName,
                                          TypeId targetType);

    // All three are empty after the release.
    const Ref<PlatformObject>& Target() const { return mTarget; }
    /// The type that the load asked for.
    TypeId TargetType() const { return mTargetType; }
    const std::string& FileName() const { return mFileName; }

protected:
    void OnUnLoad() override;
    void OnUnUsed() override;
    void OnUnloadAsset(const Ref<PlatformObject>& asset) override;

private:
    void CheckSceneObject();

    Ref<PlatformObject> mTarget;
    TypeId mTargetType;
    bool mIsSceneObject = false;
    std::string mFileName;
};
