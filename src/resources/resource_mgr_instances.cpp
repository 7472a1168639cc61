#include "platform/scene/scene_object.h"
#include "resources/caches/asset_cache_manager.h"
#include "resources/instances/destroyers.h"
#include "resources/resource_mgr.h"

namespace {

/// After how many seconds an instance destroys itself; nothing for never.
using Delay = std::optional<float>;

// These two pass the instance on, and leave a missing one alone.

Ref<SceneObject> Place(Ref<SceneObject> instance, Vector3 position, Rotation rotation) {
    if (Exists(instance)) {
        instance->GetTransform().SetPosition(position);
        instance->GetTransform().SetRotation(rotation);
    }
    return instance;
}

Ref<SceneObject> AddDestroyer(Ref<SceneObject> instance, Delay delay) {
    if (!Exists(instance)) return nullptr;
    if (delay) {
        const Ref<ResInstDelayDestroy> destroyer = instance->AddComponent<ResInstDelayDestroy>();
        destroyer->DelayDestroyTime = *delay;
        destroyer->CheckVisible();
    } else {
        instance->AddComponent<ResInstDestroy>()->CheckVisible();
    }
    return instance;
}

LoadProgress<SceneObject> AddingDestroyer(const LoadProgress<SceneObject>& onProcess, Delay delay) {
    return [onProcess, delay](float progress, bool isDone, const Ref<SceneObject>& instance) {
        if (isDone) AddDestroyer(instance, delay);
        if (onProcess) onProcess(progress, isDone, instance);
    };
}

Ref<SceneObject> Instantiate(ResourceMgr& resources, const Ref<SceneObject>& original, Delay delay) {
    if (!Exists(original)) return nullptr;
    if (!AssetCacheManager::Instance().FindOrgObjCache(original)) return original->Instantiate();
    return AddDestroyer(resources.CreateSceneObject(original), delay);
}

}  // namespace

Ref<SceneObject> ResourceMgr::CreatePrefab(const std::string& fileName) {
    return CreateSceneObject(LoadPrefab(fileName, ResourceCacheType::rctTemp));
}

Ref<SceneObject> ResourceMgr::CreateSceneObject(const Ref<SceneObject>& orgObject) {
    if (!Exists(orgObject)) return nullptr;
    Ref<SceneObject> instance = orgObject->Instantiate();
    if (!Exists(instance)) return nullptr;
    AssetCacheManager::Instance().OnCreateSceneObject(instance, orgObject);
    return instance;
}

bool ResourceMgr::CreatePrefabAsync(const std::string& fileName, const LoadProgress<SceneObject>& onProcess,
                                    int priority) {
    const auto onTemplate = [this, onProcess](float progress, bool isDone, const Ref<SceneObject>& prefab) {
        Ref<SceneObject> instance;
        if (isDone) {
            instance = CreateSceneObject(prefab);
            UnLoadOrgObject(prefab);  // The load's reference; the instance has its own.
        }
        if (onProcess) onProcess(progress, isDone, instance);
    };
    return LoadPrefabAsync(fileName, {this, onTemplate}, ResourceCacheType::rctRefAdd, priority);
}

Ref<SceneObject> ResourceMgr::CreateSceneObject(const std::string& fileName) {
    return AddDestroyer(CreatePrefab(fileName), std::nullopt);
}

Ref<SceneObject> ResourceMgr::CreateSceneObject(const std::string& fileName, Vector3 position, Rotation rotation) {
    return AddDestroyer(Place(CreatePrefab(fileName), position, rotation), std::nullopt);
}

Ref<SceneObject> ResourceMgr::CreateSceneObject(const std::string& fileName, float delayDestroyTime) {
    return AddDestroyer(CreatePrefab(fileName), delayDestroyTime);
}

Ref<SceneObject> ResourceMgr::CreateSceneObject(const std::string& fileName, Vector3 position, Rotation rotation,
                                                float delayDestroyTime) {
    return AddDestroyer(Place(CreatePrefab(fileName), position, rotation), delayDestroyTime);
}

bool ResourceMgr::CreateSceneObjectAsync(const std::string& fileName, const LoadProgress<SceneObject>& onProcess,
                                         int priority) {
    return CreatePrefabAsync(fileName, AddingDestroyer(onProcess, std::nullopt), priority);
}

bool ResourceMgr::CreateSceneObjectAsync(const std::string& fileName, float delayDestroyTime,
                                         const LoadProgress<SceneObject>& onProcess, int priority) {
    return CreatePrefabAsync(fileName, AddingDestroyer(onProcess, delayDestroyTime), priority);
}

Ref<SceneObject> ResourceMgr::InstantiateSceneObj(const Ref<SceneObject>& orgObj) {
    return Instantiate(*this, orgObj, std::nullopt);
}

Ref<SceneObject> ResourceMgr::InstantiateSceneObj(const Ref<SceneObject>& orgObj, Vector3 position, Rotation rotation) {
    return Place(InstantiateSceneObj(orgObj), position, rotation);
}

Ref<SceneObject> ResourceMgr::InstantiateSceneObj(const Ref<SceneObject>& orgObj, float delayDestroyTime) {
    return Instantiate(*this, orgObj, delayDestroyTime);
}

Ref<SceneObject> ResourceMgr::InstantiateSceneObj(const Ref<SceneObject>& orgObj, Vector3 position, Rotation rotation,
                                                  float delayDestroyTime) {
    return Place(InstantiateSceneObj(orgObj, delayDestroyTime), position, rotation);
}

void ResourceMgr::DestroyInstSceneObj(const Ref<SceneObject>& obj, bool isImm) {
    if (!Exists(obj)) return;
    const ObjectId id = obj->InstanceId();
    isImm ? obj->DestroyNow() : obj->Destroy();
    OnDestroyInstObject(id);
}

void ResourceMgr::OnDestroyInstObject(const Ref<SceneObject>& instObj) {
    if (Exists(instObj)) OnDestroyInstObject(instObj->InstanceId());
}

void ResourceMgr::OnDestroyInstObject(ObjectId instID) {
    AssetCacheManager::Instance().OnDestroySceneObject(instID);
}
