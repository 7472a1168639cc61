#pragma once

#include <string>

#include "framework/containers/linked_list.h"
#include "platform/core/any.h"
#include "resources/class_pool.h"
#include "resources/resource_cache_type.h"

/// One request that waits in a `LoaderNodeMgr`.
class LoaderNode : public Object, public ClassPool<LoaderNode> {
public:
    /// `callBack` counts only when it holds a `LoadProgress` of exactly `resType`.
    static Ref<LoaderNode> Create(const std::string& fileName, ResourceCacheType cacheType, TypeId resType,
                                  bool isAsync, const Any& callBack);
    /// Goes back to the pool.
    void Destroy();

    /// Loads a template, texture, material, shader, clip, controller or data asset through `ResourceMgr`; for any other
    /// type it does nothing. A load that fails or is refused reports that it is done, with no result.
    void DoLoad();

    ListNode<LoaderNode>& LinkNode() { return m_Node; }
    const std::string& ResFileName() const { return m_ResFileName; }
    ResourceCacheType CacheType() const { return m_ResCacheType; }
    bool IsAsync() const { return m_IsAsync; }
    const Any& CallBack() const { return m_CallBack; }
    TypeId ResType() const { return m_ResType; }

private:
    void Reset();

    ListNode<LoaderNode> m_Node{this};
    std::string m_ResFileName;
    ResourceCacheType m_ResCacheType = ResourceCacheType::rctNone;
    Any m_CallBack;
    TypeId m_ResType;
    bool m_IsAsync = false;
};
