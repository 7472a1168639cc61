#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/bytes.h"
#include "platform/core/delegate.h"
#include "platform/scene/platform_object.h"
#include "resources/resource_cache_type.h"

class AnimationClip;
class AnimationController;
class AssetCache;
class DataAsset;
class Font;
class Material;
class SceneObject;
class Shader;
class SoundClip;
class Sprite;
class TextFile;
class Texture;

using SpriteList = std::vector<Ref<Sprite>>;
using AssetList = std::vector<Ref<PlatformObject>>;

/// Hears how an asynchronous load is going. `progress` runs from 0 to 1, and a load that failed ends with no result.
template <class T>
using LoadProgress = Delegate<void(float progress, bool isDone, const Ref<T>& result)>;
using SpritesProgress = Delegate<void(float progress, bool isDone, const std::optional<AssetList>& sprites)>;

/// A source of assets by resource name: "resources/@prefab/TowerRoot.prefab". A name that it lacks gives nothing, which
/// is not the same as an empty text.
///
/// An asynchronous load answers whether this loader took the request; if not, it never calls back. Otherwise it calls
/// `onProcess`, which may be empty, once a frame until it is done, or just once inside the call when the object is
/// loaded already.
class IResourceLoader : public Object {
public:
    /// Whether this loader has made the scene loadable.
    virtual bool OnSceneLoad(const std::string& sceneName) = 0;
    /// `onEnd` runs once the scene can be loaded.
    virtual bool OnSceneLoadAsync(const std::string& sceneName, Action onEnd, int priority) = 0;
    /// Whether this loader held the scene and has let it go.
    virtual bool OnSceneClose(const std::string& sceneName) = 0;

    virtual Ref<Font> LoadFont(const std::string& fileName, ResourceCacheType cacheType) = 0;
    virtual bool LoadFontAsync(const std::string& fileName, ResourceCacheType cacheType, LoadProgress<Font> onProcess,
                               int priority) = 0;
    virtual Ref<SceneObject> LoadPrefab(const std::string& fileName, ResourceCacheType cacheType) = 0;
    virtual bool LoadPrefabAsync(const std::string& fileName, ResourceCacheType cacheType,
                                 LoadProgress<SceneObject> onProcess, int priority) = 0;
    virtual Ref<Material> LoadMaterial(const std::string& fileName, ResourceCacheType cacheType) = 0;
    virtual bool LoadMaterialAsync(const std::string& fileName, ResourceCacheType cacheType,
                                   LoadProgress<Material> onProcess, int priority) = 0;
    virtual Ref<Texture> LoadTexture(const std::string& fileName, ResourceCacheType cacheType) = 0;
    virtual bool LoadTextureAsync(const std::string& fileName, ResourceCacheType cacheType,
                                  LoadProgress<Texture> onProcess, int priority) = 0;
    virtual Ref<SoundClip> LoadAudioClip(const std::string& fileName, ResourceCacheType cacheType) = 0;
    virtual bool LoadAudioClipAsync(const std::string& fileName, ResourceCacheType cacheType,
                                    LoadProgress<SoundClip> onProcess, int priority) = 0;
    virtual std::optional<std::string> LoadText(const std::string& fileName, ResourceCacheType cacheType) = 0;
    virtual std::optional<Bytes> LoadBytes(const std::string& fileName, ResourceCacheType cacheType) = 0;
    virtual bool LoadTextAsync(const std::string& fileName, ResourceCacheType cacheType,
                               LoadProgress<TextFile> onProcess, int priority) = 0;
    virtual Ref<AnimationController> LoadAniController(const std::string& fileName, ResourceCacheType cacheType) = 0;
    virtual bool LoadAniControllerAsync(const std::string& fileName, ResourceCacheType cacheType,
                                        LoadProgress<AnimationController> onProcess, int priority) = 0;
    virtual Ref<AnimationClip> LoadAnimationClip(const std::string& fileName, ResourceCacheType cacheType) = 0;
    virtual bool LoadAnimationClipAsync(const std::string& fileName, ResourceCacheType cacheType,
                                        LoadProgress<AnimationClip> onProcess, int priority) = 0;
    virtual Ref<Shader> LoadShader(const std::string& fileName, ResourceCacheType cacheType) = 0;
    virtual bool LoadShaderAsync(const std::string& fileName, ResourceCacheType cacheType,
                                 LoadProgress<Shader> onProcess, int priority) = 0;
    virtual std::optional<SpriteList> LoadSprites(const std::string& fileName) = 0;
    virtual bool LoadSpritesAsync(const std::string& fileName, SpritesProgress onProcess, int priority) = 0;
    virtual Ref<DataAsset> LoadDataAsset(const std::string& fileName, ResourceCacheType cacheType) = 0;
    virtual bool LoadDataAssetAsync(const std::string& fileName, ResourceCacheType cacheType,
                                    LoadProgress<DataAsset> onProcess, int priority) = 0;

    /// A new entry for an object that this loader has loaded, or null.
    virtual Ref<AssetCache> CreateCache(const Ref<PlatformObject>& orgObj, const std::string& fileName,
                                        TypeId orgType) = 0;
};

/// For the loaders, whose typed operations share one core: the callback as one that takes any object.
template <class T>
LoadProgress<PlatformObject> Untyped(LoadProgress<T> onProcess) {
    if (!onProcess) return nullptr;
    return [onProcess = std::move(onProcess)](float progress, bool isDone, const Ref<PlatformObject>& result) {
        onProcess(progress, isDone, As<T>(result));
    };
}
