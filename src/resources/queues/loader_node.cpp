/*
 * Carries out one queued load of a type known only at run time. DoLoad() offers the request to one
 * typed helper after another, and the helper whose type matches calls `ResourceMgr` and sees that
 * the callback hears the outcome. Nodes are pooled: Create() fills one and Destroy() empties it
 * and gives it back.
 */
#include "resources/queues/loader_node.h"

#include "platform/animation/animation_controller.h"
#include "platform/assets/material.h"
#include "platform/assets/plain_assets.h"
#include "platform/scene/scene_object.h"
#include "resources/resource_mgr.h"

namespace {

/// Carries the request out if it is for a `T`.
template <class T, class LoadAsync>
void LoadIfOfType(const LoaderNode& node, Ref<T> (ResourceMgr::*load)(const std::string&, ResourceCacheType),
                  LoadAsync loadAsync) {
    // The match is exact, so a type derived from `T` is not accepted.
    if (node.ResType() != TypeId::Of<T>()) return;
    // A callback made for another type gives null here. The load still runs, but nobody is told.
    const LoadProgress<T>* given = node.CallBack().Get<LoadProgress<T>>();
    const LoadProgress<T> callback = given ? *given : nullptr;

    ResourceMgr& resources = ResourceMgr::Instance();
    Ref<T> result;
    if (!node.IsAsync()) {
        result = (resources.*load)(node.ResFileName(), node.CacheType());
    } else if (std::invoke(loadAsync, resources, node.ResFileName(), callback, node.CacheType(), /*priority=*/0)) {
        return;
    }
    // Reached by a synchronous load, and by an asynchronous one that was refused, where `result`
    // is still null. An accepted asynchronous load has returned above, since its loader does the
    // reporting and a call here would be a second one.
    if (callback) callback(1, true, result);
}

/// With its arguments in the order of the other loads.
bool LoadDataAssetAsync(ResourceMgr& resources, const std::string& fileName, const LoadProgress<DataAsset>& onProcess,
                        ResourceCacheType cacheType, int priority) {
    // std::invoke() takes this free function as readily as a member pointer, with the manager as
    // its first argument.
    return resources.LoadDataAssetAsync(fileName, cacheType, onProcess, priority);
}

}  // namespace

Ref<LoaderNode> LoaderNode::Create(const std::string& fileName, ResourceCacheType cacheType, TypeId resType,
                                   bool isAsync, const Any& callBack) {
    const Ref<LoaderNode> node = TakeFromPool();
    node->m_ResFileName = fileName;
    node->m_ResCacheType = cacheType;
    node->m_CallBack = callBack;
    node->m_ResType = resType;
    node->m_IsAsync = isAsync;
    return node;
}

// The node must be out of its list by now, as Reset() leaves the link alone.
void LoaderNode::Destroy() {
    Reset();
    InPool();
}

void LoaderNode::DoLoad() {
    LoadIfOfType(*this, &ResourceMgr::LoadPrefab, &ResourceMgr::LoadPrefabAsync);
    LoadIfOfType(*this, &ResourceMgr::LoadTexture, &ResourceMgr::LoadTextureAsync);
    LoadIfOfType(*this, &ResourceMgr::LoadMaterial, &ResourceMgr::LoadMaterialAsync);
    LoadIfOfType(*this, &ResourceMgr::LoadShader, &ResourceMgr::LoadShaderAsync);
    LoadIfOfType(*this, &ResourceMgr::LoadAnimationClip, &ResourceMgr::LoadAnimationClipAsync);
    LoadIfOfType(*this, &ResourceMgr::LoadAudioClip, &ResourceMgr::LoadAudioClipAsync);
    LoadIfOfType(*this, &ResourceMgr::LoadAniController, &ResourceMgr::LoadAniControllerAsync);
    LoadIfOfType(*this, &ResourceMgr::LoadDataAsset, &LoadDataAssetAsync);
}

void LoaderNode::Reset() {
    m_ResFileName.clear();
    m_ResCacheType = ResourceCacheType::rctNone;
    m_CallBack = nullptr;
    m_ResType = {};
    m_IsAsync = false;
}
