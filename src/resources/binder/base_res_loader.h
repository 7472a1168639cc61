#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/scene/cached_scene_behaviour.h"
#include "resources/binder/binding.h"
#include "resources/binder/item_getter.h"
#include "resources/resource_loader.h"

class Animator;
class MeshDisplay;
class Renderable;
class SpriteDisplay;
class TextDisplay;

/// The binder: holds the resources that its scene object shows. A load puts a named resource on a component or into a
/// variable and keeps one reference on it. The reference is given back when the binding is replaced or cleared, and
/// when the binder is destroyed. A load is false when its target or the resource is missing.
class BaseResLoader : public CachedSceneBehaviour {
public:
    static constexpr std::string_view _cMainTex = "_MainTex";
    static constexpr std::string_view _cMainMat = "_Mat_0";
    static constexpr std::string_view _cMat1 = "_Mat_1";
    static constexpr std::string_view _cMat2 = "_Mat_2";
    static constexpr std::string_view _cMat3 = "_Mat_3";

    // Variables. An asset is bound once, however many variables hold it, so clearing any of them gives it back.
    bool LoadSceneObject(Ref<SceneObject>& variable, const std::string& fileName);
    bool LoadMaterial(Ref<Material>& variable, const std::string& fileName);
    bool LoadTexture(Ref<Texture>& variable, const std::string& fileName);
    bool LoadShader(Ref<Shader>& variable, const std::string& fileName);
    bool LoadAudioClip(Ref<SoundClip>& variable, const std::string& fileName);
    bool LoadAnimationClip(Ref<AnimationClip>& variable, const std::string& fileName);
    void ClearSceneObject(Ref<SceneObject>& variable);
    void ClearMaterail(Ref<Material>& variable);
    void ClearTexture(Ref<Texture>& variable);
    void ClearShader(Ref<Shader>& variable);
    void ClearAudioClip(Ref<SoundClip>& variable);
    void ClearAnimationClip(Ref<AnimationClip>& variable);

    // Components. A load that fails leaves the component showing nothing of that kind.
    bool LoadMaterial(const Ref<MeshDisplay>& renderer, const std::string& fileName);
    bool LoadMaterial(const Ref<SpriteDisplay>& renderer, const std::string& fileName);
    /// The first sprite of the texture.
    bool LoadSprite(const Ref<SpriteDisplay>& renderer, const std::string& fileName);
    bool LoadSprite(const Ref<SpriteDisplay>& renderer, const std::string& fileName, const std::string& spriteName);
    /// These two change the renderer's own copy of its material, and are false when it has no material.
    bool LoadTexture(const Ref<MeshDisplay>& renderer, const std::string& fileName, const std::string& matName);
    bool LoadMainTexture(const Ref<MeshDisplay>& renderer, const std::string& fileName);
    bool LoadFont(const Ref<TextDisplay>& textMesh, const std::string& fileName);
    bool LoadAniController(const Ref<Animator>& animator, const std::string& fileName);
    void ClearMaterials(const Ref<MeshDisplay>& renderer);
    void ClearMaterial(const Ref<SpriteDisplay>& renderer);
    void ClearTexture(const Ref<MeshDisplay>& renderer, const std::string& matName);
    /// These three give the resource back but leave it on the component.
    void ClearMainTexture(const Ref<MeshDisplay>& renderer);
    void ClearFont(const Ref<TextDisplay>& textMesh);
    void ClearAniController(const Ref<Animator>& animator);

    /// Binds a material without showing it: 2 when it was loaded, 1 when the target had it already, and 0, which
    /// keeps the earlier binding, when it failed.
    int SetMaterialResource(const Ref<PlatformObject>& target, const std::string& fileName, Ref<Material>& material);
    void DestroySprite(const Ref<Sprite>& sprite);

    // Batches load the items from `start` to `end`, both included: the first at once, and one more after each
    // `delayTime` scaled seconds, or at each end of a frame when that is 0. A batch replaces one with the same getter.
    void LoadMaterialAsync(int start, int end, const OnGetItem<MeshDisplay>& onGetItem, float delayTime = 0);
    void LoadMaterialAsync(int start, int end, const OnGetItem<SpriteDisplay>& onGetItem, float delayTime = 0);
    void LoadMainTextureAsync(int start, int end, const OnGetItem<MeshDisplay>& onGetItem, float delayTime = 0);
    void LoadFontAsync(int start, int end, const OnGetItem<TextDisplay>& onGetItem, float delayTime = 0);
    void LoadAniControllerAsync(int start, int end, const OnGetItem<Animator>& onGetItem, float delayTime = 0);
    void LoadSpriteAsync(int start, int end, const OnGetItem1<SpriteDisplay>& onGetItem, float delayTime = 0);

    /// A batch that has not started. `Param` is nothing for an `OnGetItem` and a text for an `OnGetItem1`.
    template <class T, class... Param>
    Routine LoadAsync(int start, int end, const Delegate<bool(int, Ref<T>&, std::string&, Param&...)>& onGetItem,
                      const Delegate<bool(const Ref<T>&, const std::string&, const Param&...)>& onLoad,
                      float delayTime);

    /// Empty when the routine could not start.
    Routine StartLoadCoroutine(const GetterKey& key, const Routine& routine);
    void StopLoadCoroutine(const GetterKey& key);
    void StopAllLoadCoroutines();

    // Each takes over the caller's reference on `res`, after giving back what was bound under the key. Without `res`
    // that clears the binding; without a target, `res` is given back at once.
    void SetResource(ObjectId instanceId, const Ref<PlatformObject>& res, TypeId resType,
                     const std::string& resName = "", const std::string& tag = "");
    void SetResource(const Ref<PlatformObject>& target, const Ref<PlatformObject>& res, TypeId resType,
                     const std::string& resName = "", const std::string& tag = "");
    void SetResources(ObjectId instanceId, const std::optional<AssetList>& res, TypeId resType,
                      const std::string& resName = "", const std::string& tag = "");
    void SetResources(const Ref<PlatformObject>& target, const std::optional<AssetList>& res, TypeId resType,
                      const std::string& resName = "", const std::string& tag = "");

    template <class T>
    void SetResource(const Ref<PlatformObject>& target, const Ref<T>& res, const std::string& resName = "",
                     const std::string& tag = "") {
        SetResource(target, res, TypeId::Of<T>(), resName, tag);
    }

    void ClearResource(const Ref<PlatformObject>& target, TypeId resType, const std::string& resName = "");

    template <class T>
    void ClearResource(const Ref<PlatformObject>& target, const std::string& resName = "") {
        ClearResource(target, TypeId::Of<T>(), resName);
    }

    void DestroyResource(const ResKey& key);
    void DestroyResource(ObjectId instanceId, TypeId resType, const std::string& resName = "");
    /// Also stops the batches and destroys the material copies.
    void ClearAllResources();

    /// `value` is good until its binding ends, when it goes to the next.
    bool FindResValue(const ResKey& key, Ref<ResValue>& value) const;
    bool FindResValue(ObjectId instanceId, TypeId resType, Ref<ResValue>& value, const std::string& resName = "") const;
    bool FindResValue(const Ref<PlatformObject>& target, TypeId resType, Ref<ResValue>& value,
                      const std::string& resName = "") const;
    bool Contains(const ResKey& key) const { return m_ResMap && m_ResMap->contains(key); }
    /// All that is bound, in the order it was bound. Nothing when the binder has never bound anything.
    std::optional<AssetList> GetResList() const;

    static ResKey CreateKey(ObjectId instanceId, TypeId resType, const std::string& resName = "");
    /// Empty for a negative index.
    std::string GetMatResName(int matIdx) const;

    // Copies of materials that a holder has made, and that are destroyed when they are replaced or the binder ends.
    Ref<Material> GetInstanceMaterialMap(ObjectId instanceId) const;
    void AddOrSetInstanceMaterialMap(ObjectId instanceId, const Ref<Material>& cloneMaterial);
    void ClearInstanceMaterialMap(ObjectId instanceId) { AddOrSetInstanceMaterialMap(instanceId, nullptr); }
    void ClearInstanceMaterialMap();

    static Ref<SceneObject> InstantiateSceneObj(const Ref<SceneObject>& orgObj);
    static Ref<SceneObject> CreateSceneObject(const std::string& fileName);

    /// The new instance's component. The instance stays in the scene even if it has none.
    template <class T>
    static Ref<T> CreateSceneObject(const std::string& fileName) {
        const Ref<SceneObject> instance = CreateSceneObject(fileName);
        return Exists(instance) ? instance->FindComponent<T>() : nullptr;
    }

    /// Its binder lets go at once, and the object goes at the end of the frame.
    static void DestroySceneObj(const Ref<SceneObject>& obj);

protected:
    /// Asked as a binding ends. False keeps its references from being given back.
    virtual bool InternalDestroyResource(const ResKey& key, ResValue& value);

    void OnDestroy() override { ClearAllResources(); }
    void Dismantle() override;

private:
    Ref<ResValue> CreateValue(const Ref<PlatformObject>& obj, const std::string& tag) const;
    Ref<ResValue> CreateValue(const AssetList& objs, const std::string& tag) const;
    void CheckResMap();
    void CheckVisible();
    void Bind(const ResKey& key, Ref<ResValue> value);

    bool ShowMaterial(const Ref<Renderable>& renderer, const std::string& fileName);
    /// An empty `spriteName` stands for the first sprite.
    bool ShowSprite(const Ref<SpriteDisplay>& renderer, const std::string& fileName, const std::string& spriteName);

    /// `loadItem` is false when the batch has no item at that index.
    Routine RunBatch(int start, int end, GetterKey key, Delegate<bool(int)> loadItem, float delayTime);

    std::optional<StructKeyMap<ResKey, Ref<ResValue>>> m_ResMap;  ///< Made at the first binding.
    bool m_IsCheckedVisible = false;
    OrderedMap<ObjectId, Ref<Material>> m_InstanceMaterialMap;
    std::vector<std::pair<GetterKey, Routine>> m_EvtCoroutineMap;
};

template <class T, class... Param>
Routine BaseResLoader::LoadAsync(int start, int end,
                                 const Delegate<bool(int, Ref<T>&, std::string&, Param&...)>& onGetItem,
                                 const Delegate<bool(const Ref<T>&, const std::string&, const Param&...)>& onLoad,
                                 float delayTime) {
    if (!onGetItem || !onLoad) return RunBatch(start, end, onGetItem, nullptr, delayTime);

    const auto loadWith = [onGetItem, onLoad](int index, Param... param) {
        Ref<T> target;
        std::string fileName;
        if (!onGetItem(index, target, fileName, param...)) return false;
        if (Exists(target) && !fileName.empty()) onLoad(target, fileName, param...);
        return true;
    };
    const auto loadItem = [loadWith](int index) { return loadWith(index, Param()...); };
    return RunBatch(start, end, onGetItem, loadItem, delayTime);
}
