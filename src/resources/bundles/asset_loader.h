#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/frame/routine.h"
#include "resources/resource_loader.h"

class AssetInfo;
class ITimer;
class SceneComponent;
class TaskList;
class Timer;
class WWWFileLoadTask;
enum class AssetCompressType;
struct SubFileInfo;

namespace detail {
class IndexReader;
}

/// Loads assets from the bundles that the bundle index lists. A bundle opens after those that it depends on, and holds
/// references on their cache entries for as long as it has an entry itself. Resource names are looked up in lower case.
///
/// Reading the index is in asset_loader_index.cpp, and loading in the background in asset_loader_async.cpp.
class AssetLoader : public IResourceLoader {
public:
    using Completion = Delegate<void(bool isOk)>;
    /// The path of each bundle name that one reading of the index has met.
    using PathMap = std::unordered_map<std::string, std::string>;

    ~AssetLoader() override;

    bool OnSceneLoad(const std::string& sceneName) override;
    /// `onEnd` never runs when a bundle fails to open.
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

    /// Opens a bundle in the background, adds a reference to it and loads all its assets of `type`. `abFileName` is its
    /// path or one of its assets, as the index spells it. `onEnd` runs also when it fails to open.
    bool PreloadAllType(const std::string& abFileName, TypeId type, Action onEnd, int priority);
    template <class T>
    bool PreloadAllType(const std::string& abFileName, Action onEnd) {
        return PreloadAllType(abFileName, TypeId::Of<T>(), std::move(onEnd), 0);
    }

    /// By a bundle's path or an asset's name, exactly as the index spells it. Null when there is none.
    Ref<AssetInfo> FindAssetInfo(const std::string& fileName) const;
    /// These two give the empty text for an unknown name.
    std::string GetAssetBundleFileName(const std::string& fileName) const;
    std::string GetShaderFileNameByName(const std::string& shaderName) const;
    bool ExistsFileName(const std::string& localFileName) const;

    /// Reads the index into what is known already: at once, across frames on `async`, or on a worker thread, in which
    /// case nothing may be loaded before `OnFinishEvent` runs. That gets false only when the index's bundle or its text
    /// is missing. The boot goes on after a damaged index, so that one is logged and still reports true.
    void LoadConfigs(Completion OnFinishEvent, SceneComponent* async, bool isThreadMode);
    /// `maxAsyncCnt` is how many bundles, assets and dependencies one frame registers on `async`.
    void LoadBinary(Bytes bytes, Completion onFinish, SceneComponent* async, bool isThreadMode, int maxAsyncCnt);
    void LoadBinarySync(Bytes bytes);
    Routine LoadBinaryAsync(Bytes bytes, Completion onFinish, int maxAsyncCnt);
    void LoadBinaryLoomAsync(Bytes bytes, Completion onFinish);
    /// The index in its XML form.
    void LoadXml(const std::string& text);

    /// From 0 to 1. Only a worker thread gives values in between.
    float LoadConfigProcess() const { return m_LoadConfigProcess; }
    void SetLoadConfigProcess(float value) { m_LoadConfigProcess = value; }

    /// Forgets the index and stops the bundles that are being opened. The caches must have been released first.
    void AutoUpdateClear();

    /// The path of the index's own bundle.
    std::string GetXmlFileName() const;
    /// Where a bundle is read from: its copy in the writable root, else the package. `isWWW` gives a file request's
    /// address. Empty for an empty name, and for one that leads out of those folders.
    std::string GetCheckFileName(const std::string& fileName, bool isWWW, bool isUseABCreateFromFile) const;
    /// Empty when the writable root has no such file.
    std::string GetCheckWritePathFileName(const std::string& fileName, bool isWWW) const;

    /// Opens the bundle after its dependencies, unless `resFileName` has been taken out of it already. Those that
    /// opened before a failure stay open. `addCount` grows by one for each bundle.
    bool LoadAssetInfo(AssetInfo* asset, int& addCount, const std::string& resFileName);
    /// The same in the background, in another record's wait or, without `taskList`, in this one's. `onEnd` runs when
    /// its own wait ends, or inside the call when there is nothing to open; never when the result is false.
    bool LoadAsyncAssetInfo(AssetInfo* asset, TaskList* taskList, int& addCount, int priority,
                            const std::string& resFileName, Completion onEnd);
    /// As `LoadAsyncAssetInfo`, through file requests.
    bool LoadWWWAsseetInfo(AssetInfo* asset, TaskList* taskList, int& addCount, const std::string& resFileName,
                           Completion onEnd);

private:
    friend class detail::IndexReader;

    /// Starts a record's open in a list.
    using OpenStarter = Delegate<bool(AssetInfo& asset, TaskList& taskList)>;

    static std::string TransFileName(const std::string& fileName, [[maybe_unused]] const std::string& ext) {
        return fileName;
    }
    /// Whether a load has to give the dependencies the references that an unload has taken back.
    static bool IsAssetInfoUnloadDep(const AssetInfo& asset, const std::string& resFileName);
    static std::string SceneKey(const std::string& sceneName);

    bool OpenDependencies(AssetInfo& asset, int& addCount);
    /// The records of the dependencies that the index knows.
    std::vector<Ref<AssetInfo>> FindDependencies(const AssetInfo& asset) const;

    void AddRefAssetCache(AssetInfo& asset, bool isNew, ResourceCacheType cacheType);
    void AddOrUpdateAssetCache(AssetInfo& asset);
    void AddOrUpdateDependAssetCache(AssetInfo& asset);
    /// Follows `AddRefAssetCache`. `obj` is null when the load failed.
    void OnLoadObject(AssetInfo& asset, const Ref<PlatformObject>& obj, ResourceCacheType cacheType);

    std::optional<SpriteList> LoadSprites_(const std::string& fileName, ResourceCacheType cacheType);
    void OnLoadSprites(AssetInfo& asset, const AssetList& objs, ResourceCacheType cacheType);

    /// `onEnd` may keep a plain reference to `asset` and to this loader. False when the request is refused.
    bool WhenOpen(AssetInfo* asset, int priority, const std::string& resFileName, Completion onEnd);
    bool OpenInBackground(AssetInfo* asset, TaskList* taskList, int& addCount, const std::string& resFileName,
                          Completion onEnd, const OpenStarter& start);
    bool QueueOpen(AssetInfo& asset, TaskList& taskList, int& addCount, const OpenStarter& start);
    bool DoLoadObjectAsync(AssetInfo& asset, TypeId type, const std::string& fileName, ResourceCacheType cacheType,
                           int priority, LoadProgress<PlatformObject> onProcess);
    void OnLoadObjectAsync(const std::string& fileName, AssetInfo& asset, const Ref<PlatformObject>& obj,
                           ResourceCacheType cacheType);
    bool LoadSpritesAsync_(const std::string& fileName, const Ref<Texture>& texture, ResourceCacheType cacheType,
                           int priority, SpritesProgress onProcess);
    void DoPreloadAllType(AssetInfo& asset, TypeId type);
    static void OnPreaLoadObj(AssetInfo& asset, const Ref<PlatformObject>& obj);

    /// A name keeps the path that it was first given, whatever the flags.
    std::string GetCheckFileName(PathMap& fileRealMap, const std::string& abFileName, bool isWWW,
                                 bool isUseABCreateFromFile) const;
    Ref<AssetInfo> AddBundle(const std::string& path, AssetCompressType compressType);
    void AddSubFile(const Ref<AssetInfo>& asset, const SubFileInfo& info);
    void AddFileAssetMap(const std::string& fileName, const Ref<AssetInfo>& asset);
    void FinishConfigs(const Completion& onFinish, bool isOk);
    /// Drives and ends an index load through `mXmlLoaderTask`.
    void OnLoaderTimer(Timer& timer, float delta);
    void StopLoaderTask();

    std::mutex m_BinaryLoomLock;  ///< Held by a worker thread for as long as it fills the maps.
    std::atomic<float> m_LoadConfigProcess = 0;
    /// Each record under its path and under the names of its assets.
    std::unordered_map<std::string, Ref<AssetInfo>> mAssetFileNameMap;
    std::unordered_map<std::string, std::string> mShaderNameMap;  ///< The asset that provides each shader.
    Ref<WWWFileLoadTask> mXmlLoaderTask;
    Ref<ITimer> mLoaderTimer;
    Completion mConfigLoaderEvent;
};
