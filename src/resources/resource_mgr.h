#pragma once

#include <optional>
#include <string>
#include <vector>

#include "framework/singleton_static.h"
#include "platform/frame/routine.h"
#include "platform/math/rotation.h"
#include "resources/resource_loader.h"

class AssetLoader;
class BackgroundOperation;
class ResourcesLoader;
class SceneComponent;
class SceneRequest;

/// The front door to all resources. Every load asks the bundles first and the built-in store second, so until
/// `LoadConfigs` has read the bundle index only the built-in store answers. `IResourceLoader` says how loads report.
///
/// It also makes instances of templates, each of which holds a reference on its template until it ends
/// (resource_mgr_instances.cpp), and takes back what was loaded (resource_mgr_release.cpp).
class ResourceMgr : public SingletonStatic<ResourceMgr> {
public:
    using SceneProgress = Delegate<void(SceneRequest& operation, bool isDone)>;

    ResourceMgr();

    AssetLoader& GetAssetLoader() const { return *mAssetLoader; }
    ResourcesLoader& ResLoader() const { return *mResLoader; }

    // Nothing when neither loader has the name.
    Ref<SceneObject> LoadPrefab(const std::string& fileName, ResourceCacheType cacheType);
    Ref<Material> LoadMaterial(const std::string& fileName, ResourceCacheType cacheType);
    Ref<Texture> LoadTexture(const std::string& fileName, ResourceCacheType cacheType);
    Ref<SoundClip> LoadAudioClip(const std::string& fileName, ResourceCacheType cacheType);
    std::optional<std::string> LoadText(const std::string& fileName, ResourceCacheType cacheType);
    std::optional<Bytes> LoadBytes(const std::string& fileName, ResourceCacheType cacheType);
    Ref<AnimationController> LoadAniController(const std::string& fileName, ResourceCacheType cacheType);
    Ref<AnimationClip> LoadAnimationClip(const std::string& fileName, ResourceCacheType cacheType);
    Ref<Shader> LoadShader(const std::string& fileName, ResourceCacheType cacheType);
    Ref<DataAsset> LoadDataAsset(const std::string& fileName, ResourceCacheType cacheType);
    Ref<Font> LoadFont(const std::string& fileName, ResourceCacheType cacheType);
    /// All sprites of a texture, with one reference each.
    std::optional<SpriteList> LoadSprites(const std::string& fileName);

    // False when neither loader takes the request.
    bool LoadPrefabAsync(const std::string& fileName, const LoadProgress<SceneObject>& onProcess,
                         ResourceCacheType cacheType, int priority = 0);
    bool LoadMaterialAsync(const std::string& fileName, const LoadProgress<Material>& onProcess,
                           ResourceCacheType cacheType, int priority = 0);
    bool LoadTextureAsync(const std::string& fileName, const LoadProgress<Texture>& onProcess,
                          ResourceCacheType cacheType, int priority = 0);
    bool LoadAudioClipAsync(const std::string& fileName, const LoadProgress<SoundClip>& onProcess,
                            ResourceCacheType cacheType, int priority = 0);
    bool LoadTextAsync(const std::string& fileName, const LoadProgress<TextFile>& onProcess,
                       ResourceCacheType cacheType, int priority = 0);
    bool LoadAniControllerAsync(const std::string& fileName, const LoadProgress<AnimationController>& onProcess,
                                ResourceCacheType cacheType, int priority = 0);
    bool LoadAnimationClipAsync(const std::string& fileName, const LoadProgress<AnimationClip>& onProcess,
                                ResourceCacheType cacheType, int priority = 0);
    bool LoadShaderAsync(const std::string& fileName, const LoadProgress<Shader>& onProcess,
                         ResourceCacheType cacheType, int priority = 0);
    bool LoadDataAssetAsync(const std::string& fileName, ResourceCacheType cacheType,
                            const LoadProgress<DataAsset>& onProcess, int priority = 0);
    bool LoadFontAsync(const std::string& fileName, const LoadProgress<Font>& onProcess, ResourceCacheType cacheType,
                       int priority = 0);
    bool LoadSpritesAsync(const std::string& fileName, const SpritesProgress& onProcess, int priority = 0);

    /// Beside the open scenes when `isAdd`, else in their place. False when the scene is missing or bad.
    bool LoadScene(const std::string& sceneName, bool isAdd);
    /// Without `isLoadedActive` the reports end at a progress of 0.9, and the scene waits until the caller lets the
    /// operation open it.
    bool LoadSceneAsync(const std::string& sceneName, bool isAdd, const SceneProgress& onProcess,
                        bool isLoadedActive = true, int priority = 0);
    /// The same, for a scene whose bundle is open or that is built in.
    bool DoLoadSceneAsync(const std::string& sceneName, bool isAdd, const SceneProgress& onProcess,
                          bool isLoadedActive = true, int priority = 0);
    /// Also releases every unused cache entry.
    void CloseScene(const std::string& sceneName);

    /// Reads the bundle index; see `AssetLoader::LoadConfigs`.
    void LoadConfigs(const Delegate<void(bool isOk)>& OnFinish, SceneComponent* async = nullptr,
                     bool isThreadMode = false);
    /// See `AssetLoader::PreloadAllType`.
    bool PreLoadAssetBundle(const std::string& abFileName, TypeId type, const Action& onEnd, int priority = 0);
    bool PreLoadAndBuildAssetBundleShaders(const std::string& abFileName, const Action& onEnd, int priority = 0);
    // Both are empty for an unknown name.
    std::string GetABShaderFileNameByName(const std::string& shaderName) const;
    std::string GetAssetBundleFileName(const std::string& fileName) const;

    /// Starts a sweep for assets that nobody holds, unless one is under way.
    void UnloadUnUsed();
    /// After an update: closes the bundles and forgets the index and the caches. Assets that are in use stay.
    void AutoUpdateClear();
    void OnApplicationQuit();
    /// Pending loads never report. With `isUnloadTrue` the bundles' assets are destroyed too.
    void OnAppExit(bool isUnloadTrue);

    bool IsQuitApp() const { return m_IsQuitApp; }
    void SetIsQuitApp(bool value) { m_IsQuitApp = value; }

    // Instances that do not report their own end: destroy them with `DestroyInstSceneObj` or `DestroyObject`.
    Ref<SceneObject> CreatePrefab(const std::string& fileName);
    Ref<SceneObject> CreateSceneObject(const Ref<SceneObject>& orgObject);
    bool CreatePrefabAsync(const std::string& fileName, const LoadProgress<SceneObject>& onProcess, int priority = 0);

    // Instances that report their end however it comes. Given a `delayDestroyTime`, they destroy themselves after that
    // many scaled seconds. All are null when the template is missing.
    Ref<SceneObject> CreateSceneObject(const std::string& fileName);
    Ref<SceneObject> CreateSceneObject(const std::string& fileName, Vector3 position, Rotation rotation);
    Ref<SceneObject> CreateSceneObject(const std::string& fileName, float delayDestroyTime);
    Ref<SceneObject> CreateSceneObject(const std::string& fileName, Vector3 position, Rotation rotation,
                                       float delayDestroyTime);
    bool CreateSceneObjectAsync(const std::string& fileName, const LoadProgress<SceneObject>& onProcess,
                                int priority = 0);
    bool CreateSceneObjectAsync(const std::string& fileName, float delayDestroyTime,
                                const LoadProgress<SceneObject>& onProcess, int priority = 0);

    // The same from a template at hand. One that has no cache entry gives a plain copy, which ignores the delay.
    Ref<SceneObject> InstantiateSceneObj(const Ref<SceneObject>& orgObj);
    Ref<SceneObject> InstantiateSceneObj(const Ref<SceneObject>& orgObj, Vector3 position, Rotation rotation);
    Ref<SceneObject> InstantiateSceneObj(const Ref<SceneObject>& orgObj, float delayDestroyTime);
    Ref<SceneObject> InstantiateSceneObj(const Ref<SceneObject>& orgObj, Vector3 position, Rotation rotation,
                                         float delayDestroyTime);

    /// At once when `isImm`, else at the end of the frame. Its reference goes now.
    void DestroyInstSceneObj(const Ref<SceneObject>& obj, bool isImm = false);
    // An instance's second report changes nothing.
    void OnDestroyInstObject(const Ref<SceneObject>& instObj);
    void OnDestroyInstObject(ObjectId instID);

    /// Gives back one reference on a loaded asset, and destroys anything else; a transform stands for its object.
    /// With `isUnloadAsset` an asset is unloaded too, and an instance is left alone.
    void DestroyObject(const Ref<PlatformObject>& obj, bool isUnloadAsset = false);
    /// True when a reference went or the asset was unloaded. A template is never unloaded.
    bool UnLoadOrgObject(const Ref<PlatformObject>& orgObj, bool isUnloadAsset = false);

    template <class T>
    void DestroyObjects(const std::vector<Ref<T>>& objs, bool isUnloadAsset = false) {
        DestroyObjects(AssetList(objs.begin(), objs.end()), isUnloadAsset);
    }
    void DestroyObjects(const AssetList& objs, bool isUnloadAsset = false);
    void DestroySprites(const SpriteList& sprites, bool isUnloadAsset = false);

    /// Releases the entry of an asset or instance, whoever uses it. A bundle's assets are destroyed.
    void ABUnloadTrue(const Ref<PlatformObject>& target);
    /// Closes the bundle of an asset or instance, and those that only it needed; their assets stay. With `unMySelf` an
    /// asset gives back one reference, and an entry that is then unused is released. False when there is no entry.
    bool ABUnloadFalse(const Ref<PlatformObject>& target, bool unMySelf);
    void ABUnloadFalse(const AssetList& targets, bool unMySelf);
    /// Releases an unused entry without its assets, and then its dependencies that have become unused.
    void ABUnloadFalse(const Ref<AssetCache>& cache);
    /// Closes a bundle that no load is waiting for and lets go of its dependencies, but keeps its entry.
    void ABUnloadFalseDepend(const Ref<AssetCache>& cache);

    /// `ABUnloadFalse` at the end of the frame, as a routine of `parent`.
    void CoroutineEndFrameABUnloadFalse(const Ref<PlatformObject>& obj, SceneComponent* parent, bool unMySelf);
    /// `ABUnloadFalse` once the clip's sound has loaded or failed, as a routine of `parent`.
    void CoroutneAudioClipABUnloadFalse(const Ref<SoundClip>& clip, SceneComponent* parent);

private:
    Routine UnloadAtEndOfFrame(Ref<PlatformObject> obj, bool unMySelf);
    Routine UnloadWhenLoaded(Ref<SoundClip> clip);

    const Wait m_EndFrame = Wait::EndOfFrame();
    Ref<BackgroundOperation> m_UnUsedOpr;  ///< The last sweep.
    bool m_IsQuitApp = false;
    Ref<ResourcesLoader> mResLoader;
    Ref<AssetLoader> mAssetLoader;
};
