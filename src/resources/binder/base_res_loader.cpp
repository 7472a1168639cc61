// The binder's store. Its loads are in base_res_loader_loads.cpp, and its batches in base_res_loader_batches.cpp.

#include "resources/binder/base_res_loader.h"

#include "platform/assets/material.h"
#include "resources/instances/destroyers.h"
#include "resources/resource_mgr.h"

namespace {

const ComponentRegistration<BaseResLoader> registration;

}  // namespace

void BaseResLoader::SetResource(ObjectId instanceId, const Ref<PlatformObject>& res, TypeId resType,
                                const std::string& resName, const std::string& tag) {
    // A null or destroyed `res` becomes a null value, with which `Bind` only frees the key.
    Bind(CreateKey(instanceId, resType, resName), Exists(res) ? CreateValue(res, tag) : nullptr);
}

void BaseResLoader::SetResource(const Ref<PlatformObject>& target, const Ref<PlatformObject>& res, TypeId resType,
                                const std::string& resName, const std::string& tag) {
    if (Exists(target)) {
        SetResource(target->InstanceId(), res, resType, resName, tag);
    } else {
        // Without a target there is no id to build a key from, so the reference taken over from
        // the caller goes back here.
        ResourceMgr::Instance().DestroyObject(res);
    }
}

void BaseResLoader::SetResources(ObjectId instanceId, const std::optional<AssetList>& res, TypeId resType,
                                 const std::string& resName, const std::string& tag) {
    // Only a missing list clears the binding; an empty one is still a value and gets bound.
    Bind(CreateKey(instanceId, resType, resName), res ? CreateValue(*res, tag) : nullptr);
}

void BaseResLoader::SetResources(const Ref<PlatformObject>& target, const std::optional<AssetList>& res, TypeId resType,
                                 const std::string& resName, const std::string& tag) {
    if (Exists(target)) {
        SetResources(target->InstanceId(), res, resType, resName, tag);
    } else if (res) {
        ResourceMgr::Instance().DestroyObjects(*res);
    }
}

void BaseResLoader::ClearResource(const Ref<PlatformObject>& target, TypeId resType, const std::string& resName) {
    if (Exists(target)) DestroyResource(target->InstanceId(), resType, resName);
}

// Ends one binding: takes it off the map, gives its references back unless
// `InternalDestroyResource` refuses, and releases the value in either case. An unknown key is
// passed over. `key` is read after the erase, so it must not refer to the key inside the map's own
// entry.
void BaseResLoader::DestroyResource(const ResKey& key) {
    Ref<ResValue> value;
    if (!FindResValue(key, value)) return;
    m_ResMap->erase(key);  // First, so that whatever the release calls cannot release it again.

    if (InternalDestroyResource(key, *value)) {
        ResourceMgr::Instance().DestroyObject(value->obj);
        if (value->objs) ResourceMgr::Instance().DestroyObjects(*value->objs);
    }
    value->Release();
}

void BaseResLoader::DestroyResource(ObjectId instanceId, TypeId resType, const std::string& resName) {
    DestroyResource(CreateKey(instanceId, resType, resName));
}

void BaseResLoader::ClearAllResources() {
    // Batches stop before the map is emptied, so that none of them binds something new behind the
    // loop.
    StopAllLoadCoroutines();
    ClearInstanceMaterialMap();
    // Starts from the first entry each time instead of iterating, since giving a resource back may
    // add or remove other bindings.
    while (m_ResMap && !m_ResMap->empty()) {
        // A copy, because `DestroyResource` erases the entry and still uses the key afterwards.
        const ResKey first = m_ResMap->begin()->first;
        DestroyResource(first);
    }
}

bool BaseResLoader::FindResValue(const ResKey& key, Ref<ResValue>& value) const {
    const Ref<ResValue>* found = m_ResMap ? FindValue(*m_ResMap, key) : nullptr;
    value = found ? *found : nullptr;
    return found != nullptr;
}

bool BaseResLoader::FindResValue(ObjectId instanceId, TypeId resType, Ref<ResValue>& value,
                                 const std::string& resName) const {
    return FindResValue(CreateKey(instanceId, resType, resName), value);
}

bool BaseResLoader::FindResValue(const Ref<PlatformObject>& target, TypeId resType, Ref<ResValue>& value,
                                 const std::string& resName) const {
    // Set here because a missing target skips the lookup, which would leave the caller's old value
    // in place.
    value = nullptr;
    return Exists(target) && FindResValue(target->InstanceId(), resType, value, resName);
}

// Once something has been bound the map stays, so after a clear the result is an empty list and
// not nothing. Single objects that were destroyed meanwhile are left out, while lists are copied
// whole.
std::optional<AssetList> BaseResLoader::GetResList() const {
    if (!m_ResMap) return std::nullopt;
    AssetList list;
    for (const auto& [key, value] : *m_ResMap) {
        if (Exists(value->obj)) list.push_back(value->obj);
        if (value->objs) list.insert(list.end(), value->objs->begin(), value->objs->end());
    }
    return list;
}

ResKey BaseResLoader::CreateKey(ObjectId instanceId, TypeId resType, const std::string& resName) {
    return {instanceId, resType, resName};
}

// Index 0 gives "_Mat_0", the same text as `_cMainMat`, and 2 gives "_Mat_2", the same as
// `_cMat2`. The names must stay equal, or a binding made under one form is not found under the
// other.
std::string BaseResLoader::GetMatResName(int matIdx) const {
    return matIdx < 0 ? "" : "_Mat_" + std::to_string(matIdx);
}

Ref<Material> BaseResLoader::GetInstanceMaterialMap(ObjectId instanceId) const {
    const Ref<Material>* recorded = FindValue(m_InstanceMaterialMap, instanceId);
    return recorded ? *recorded : nullptr;
}

// The map owns the copies. Recording another copy destroys the earlier one, recording the same one
// again leaves it alive, and a null or destroyed copy removes the entry.
void BaseResLoader::AddOrSetInstanceMaterialMap(ObjectId instanceId, const Ref<Material>& cloneMaterial) {
    const Ref<Material> recorded = GetInstanceMaterialMap(instanceId);
    if (Exists(recorded) && recorded != cloneMaterial) recorded->Destroy();

    if (Exists(cloneMaterial)) {
        m_InstanceMaterialMap.insert_or_assign(instanceId, cloneMaterial);
    } else {
        m_InstanceMaterialMap.erase(instanceId);
    }
}

void BaseResLoader::ClearInstanceMaterialMap() {
    for (const auto& [id, material] : m_InstanceMaterialMap) {
        material->Destroy();
    }
    m_InstanceMaterialMap.clear();
}

Ref<SceneObject> BaseResLoader::InstantiateSceneObj(const Ref<SceneObject>& orgObj) {
    return ResourceMgr::Instance().InstantiateSceneObj(orgObj);
}

Ref<SceneObject> BaseResLoader::CreateSceneObject(const std::string& fileName) {
    return ResourceMgr::Instance().CreateSceneObject(fileName);
}

void BaseResLoader::DestroySceneObj(const Ref<SceneObject>& obj) {
    if (!Exists(obj)) return;
    // Emptied before the object is destroyed, so the references go back now and not when the
    // destruction takes effect.
    if (const Ref<BaseResLoader> binder = obj->FindComponent<BaseResLoader>()) binder->ClearAllResources();
    obj->Destroy();
}

bool BaseResLoader::InternalDestroyResource([[maybe_unused]] const ResKey& key, [[maybe_unused]] ResValue& value) {
    return true;
}

void BaseResLoader::Dismantle() {
    CachedSceneBehaviour::Dismantle();
    ClearAllResources();  // Below an inactive parent `CheckVisible` does not help, and `OnDestroy` never comes.
}

// Takes no reference of its own: the one that the caller held passes to the binding.
Ref<ResValue> BaseResLoader::CreateValue(const Ref<PlatformObject>& obj, const std::string& tag) const {
    const Ref<ResValue> value = ResValue::Create();
    value->obj = obj;
    value->tag = tag;
    return value;
}

Ref<ResValue> BaseResLoader::CreateValue(const AssetList& objs, const std::string& tag) const {
    const Ref<ResValue> value = ResValue::Create();
    value->objs = objs;
    value->tag = tag;
    return value;
}

void BaseResLoader::CheckResMap() {
    if (!m_ResMap) m_ResMap.emplace();
}

// The flag is kept per binder, so the waking is asked for at each binding but done once.
// `OnDestroy`, which gives the bindings back, depends on it.
void BaseResLoader::CheckVisible() {
    WakeOnce(CachedSceneObject(), m_IsCheckedVisible);
}

// Every change of a binding comes through here; a null `value` just clears the key. When a
// resource is bound again under its own key, the caller's new reference makes two, and freeing the
// old binding leaves one, so the resource is never let go in between.
void BaseResLoader::Bind(const ResKey& key, Ref<ResValue> value) {
    if (value) {
        CheckResMap();
        CheckVisible();  // Before the key is freed, since the components that it wakes may bind it.
    }
    // Needed before the insert, which would otherwise overwrite the old value without giving its
    // references back.
    DestroyResource(key);
    if (value) m_ResMap->insert_or_assign(key, std::move(value));
}
