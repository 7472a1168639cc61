#pragma once

#include <string>
#include <string_view>

#include "framework/containers/struct_comparser.h"
#include "resources/resource_loader.h"

class ResourceAssetCache;

/// Loads the assets that came with the game, from the built-in store. It remembers each by resource name and type for
/// as long as it has a cache entry, so that a second load does not reach the store.
///
/// It takes every scene, and every asynchronous request whose name has "resources/" in it. If the asset then turns out
/// to be missing, that is logged and the callback never hears that the load is done.
class ResourcesLoader final : public IResourceLoader {
public:
    struct CacheKey {
        std::string fileName;  ///< As the caller spelt it.
        TypeId resType;

        bool operator==(const CacheKey& other) const = default;
        int GetHashCode() const;
    };

    struct CacheKeyComparser : StructComparser<CacheKey> {};

    static constexpr std::string_view cResourcesStartPath = "resources/";

    bool OnSceneLoad(const std::string& sceneName) override;
    bool OnSceneLoadAsync(const std::string& sceneName, Action onEnd, int priority) override;
    bool OnSceneClose(const std::string& sceneName) override;

    Ref<Font> LoadFont(const std::string& fileName, ResourceCacheType cacheType) override;
    bool LoadFontAsync(const std::string& fileName, ResourceCacheType cacheType, LoadProgress<Font> onProcess,
                       int priority) override;
    Ref<SceneObject> LoadPrefab(const std::string& fileName, ResourceCacheType cacheType) override;
    bool LoadPrefabAsync(const std::string& fileName, ResourceCacheType cacheType, LoadProgress<SceneObject> onProcess,
                         int priority) override;
    Ref<Material> LoadMaterial(const std::string& fileName, ResourceCacheType cacheType) override;
    bool LoadMaterialAsync(const std::string& fileName, ResourceCacheType cacheType, LoadProgress<Material> onProcess,
                           int priority) override;
    Ref<Texture> LoadTexture(const std::string& fileName, ResourceCacheType cacheType) override;
    bool LoadTextureAsync(const std::string& fileName, ResourceCacheType cacheType, LoadProgress<Texture> onProcess,
                          int priority) override;
    Ref<SoundClip> LoadAudioClip(const std::string& fileName, ResourceCacheType cacheType) override;
    bool LoadAudioClipAsync(const std::string& fileName, ResourceCacheType cacheType, LoadProgress<SoundClip> onProcess,
                            int priority) override;
    std::optional<std::string> LoadText(const std::string& fileName, ResourceCacheType cacheType) override;
    std::optional<Bytes> LoadBytes(const std::string& fileName, ResourceCacheType cacheType) override;
    bool LoadTextAsync(const std::string& fileName, ResourceCacheType cacheType, LoadProgress<TextFile> onProcess,
                       int priority) override;
    Ref<AnimationController> LoadAniController(const std::string& fileName, ResourceCacheType cacheType) override;
    bool LoadAniControllerAsync(const std::string& fileName, ResourceCacheType cacheType,
                                LoadProgress<AnimationController> onProcess, int priority) override;
    Ref<AnimationClip> LoadAnimationClip(const std::string& fileName, ResourceCacheType cacheType) override;
    bool LoadAnimationClipAsync(const std::string& fileName, ResourceCacheType cacheType,
                                LoadProgress<AnimationClip> onProcess, int priority) override;
    Ref<Shader> LoadShader(const std::string& fileName, ResourceCacheType cacheType) override;
    bool LoadShaderAsync(const std::string& fileName, ResourceCacheType cacheType, LoadProgress<Shader> onProcess,
                         int priority) override;
    std::optional<SpriteList> LoadSprites(const std::string& fileName) override;
    bool LoadSpritesAsync(const std::string& fileName, SpritesProgress onProcess, int priority) override;
    Ref<DataAsset> LoadDataAsset(const std::string& fileName, ResourceCacheType cacheType) override;
    bool LoadDataAssetAsync(const std::string& fileName, ResourceCacheType cacheType, LoadProgress<DataAsset> onProcess,
                            int priority) override;
    Ref<AssetCache> CreateCache(const Ref<PlatformObject>& orgObj, const std::string& fileName,
                                TypeId orgType) override;

    template <class T>
    Ref<T> LoadObject(const std::string& fileName, ResourceCacheType cacheType) {
        return As<T>(LoadObjectOfType(TypeId::Of<T>(), fileName, cacheType));
    }
    Ref<PlatformObject> LoadObjectOfType(TypeId type, const std::string& fileName, ResourceCacheType cacheType);

    template <class T>
    bool LoadObjectAsync(const std::string& fileName, ResourceCacheType cacheType, int priority,
                         LoadProgress<T> onProcess) {
        return LoadObjectAsyncOfType(TypeId::Of<T>(), fileName, cacheType, priority, Untyped(std::move(onProcess)));
    }
    bool LoadObjectAsyncOfType(TypeId type, const std::string& fileName, ResourceCacheType cacheType, int priority,
                               LoadProgress<PlatformObject> onProcess);

    /// Turns a resource name into the store's: "resources/@prefab/Box.prefab" into "@prefab/Box". A name without a dot
    /// stays as it is. False, with the name unchanged, when it is not that of a built-in resource.
    static bool IsResLoaderFileName(std::string& fileName);

    /// Null when nothing is remembered under that name and type.
    Ref<AssetCache> FindCache(const std::string& fileName, TypeId resType) const;

    /// The remembered asset, if it still exists.
    template <class T>
    Ref<T> FindCache(const std::string& fileName) const {
        return As<T>(FindCachedObject(fileName, TypeId::Of<T>()));
    }

    /// An entry calls this as it is released.
    void OnCacheDestroy(const ResourceAssetCache* cache);
    void AutoUpdateClear();

private:
    static CacheKey CreateCacheKey(const std::string& fileName, TypeId resType) { return {fileName, resType}; }

    Ref<PlatformObject> FindCachedObject(const std::string& fileName, TypeId resType) const;
    void AddCacheMap(const Ref<AssetCache>& cache);

    /// Registers a load as `cacheType` asks, and gives the object's entry. Null when the object does not exist.
    Ref<AssetCache> AddRefCache(const std::string& orgFileName, const Ref<PlatformObject>& obj,
                                ResourceCacheType cacheType, TypeId objType);
    void AddRefSprites(const Ref<ResourceAssetCache>& cache, const SpriteList& sprites, ResourceCacheType cacheType);
    /// The sprites of a texture that has an entry, with one reference each. Nothing when it has none.
    std::optional<SpriteList> TakeSprites(const Ref<Texture>& texture, const std::string& fileName);

    StructKeyMap<CacheKey, Ref<ResourceAssetCache>> m_CacheMap;
};
