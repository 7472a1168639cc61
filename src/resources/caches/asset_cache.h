#pragma once

#include <unordered_set>

#include "framework/containers/linked_list.h"
#include "platform/scene/platform_object.h"

/// One loaded source of assets, with what `AssetCacheManager` needs to decide when it may go. Only the manager counts
/// and releases entries. A released entry soon stands for another source, so keep none past its release.
class AssetCache : public Object {
public:
    /// Never below 0.
    int RefCount() const { return mRefCount; }
    /// Both give the new count.
    int AddRefCount(int refCount);
    int DecRefCount(int refCount);

    /// Real seconds since the start.
    float LastUsedTime() const { return mLastUsedTime; }
    void SetLastUsedTime(float value) { mLastUsedTime = value; }

    // The ids of the assets that were loaded from the source.
    void AddObj(ObjectId id) { mObjSet.insert(id); }
    bool existsObj(ObjectId id) const { return mObjSet.contains(id); }
    void RemoveObj(const PlatformObject* obj);
    void RemoveObj(ObjectId id) { mObjSet.erase(id); }
    void RemoveAllObj() { mObjSet.clear(); }
    const std::unordered_set<ObjectId>& Objs() const { return mObjSet; }

    /// The hard release: a bundle goes with all that was loaded from it.
    void UnLoad();
    /// The soft release: what was loaded stays.
    void UnUsed();
    /// Nothing for an asset that is not this entry's.
    void UnloadAsset(const Ref<PlatformObject>& asset);

    virtual bool IsNotUsed() const { return mRefCount <= 0; }

protected:
    virtual void OnUnLoad() = 0;
    virtual void OnUnUsed() {}
    virtual void OnUnloadAsset(const Ref<PlatformObject>& asset) = 0;

private:
    friend class AssetCacheManager;

    ListNode<AssetCache>& LinkListNode() { return m_LinkListNode; }

    float mLastUsedTime = 0;
    int mRefCount = 0;
    std::unordered_set<ObjectId> mObjSet;
    ListNode<AssetCache> m_LinkListNode{this};
};
