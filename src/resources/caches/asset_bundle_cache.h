#pragma once

#include "resources/caches/asset_cache.h"
#include "resources/class_pool.h"

class AssetInfo;

/// The cache entry of one bundle. It counts as used while a load from the bundle is under way.
class AssetBundleCache : public AssetCache, public ClassPool<AssetBundleCache> {
public:
    static Ref<AssetBundleCache> Create(const Ref<AssetInfo>& target);

    /// Null after the release.
    Ref<AssetInfo> Target() const { return mTarget.lock(); }

    /// Whether the bundle holds references on its dependencies, which its release gives back. True in a new entry.
    bool IsloadDecDepend() const { return mIsloadDecDepend; }
    void SetIsloadDecDepend(bool value) { mIsloadDecDepend = value; }

    bool IsNotUsed() const override;

protected:
    void OnUnLoad() override;
    void OnUnUsed() override;
    void OnUnloadAsset(const Ref<PlatformObject>& asset) override;

private:
    void Reset();

    bool mIsloadDecDepend = true;
    Weak<AssetInfo> mTarget;
};
