/*
 * Answers every request for an asset by asking the bundle loader first and the built-in loader
 * second. The typed loads are thin wrappers over AskInTurn(), which picks the loader's method and
 * forwards the arguments. Scenes take the same path through PrepareScene() and are then opened by
 * `SceneLoader`, with background loads polled by `AsyncOperationMgr`. Bundle-only matters, such as
 * configs and preloading, go straight to the bundle loader. The clearing methods at the end empty
 * the pending operations, the cache and both loaders together.
 */
#include "resources/resource_mgr.h"

#include "framework/logging/log_mgr.h"
#include "framework/text_resources.h"
#include "platform/animation/animation_clip.h"
#include "platform/animation/animation_controller.h"
#include "platform/assets/material.h"
#include "platform/assets/plain_assets.h"
#include "platform/assets/shader.h"
#include "platform/assets/stores/scene_loader.h"
#include "resources/async_operation_mgr.h"
#include "resources/built_in/resources_loader.h"
#include "resources/bundles/asset_loader.h"
#include "resources/caches/asset_cache_manager.h"

namespace {

std::optional<std::string> LoadTextOnce(std::string_view name) {
    return ResourceMgr::Instance().LoadText(std::string(name), ResourceCacheType::rctNone);
}

// Initialising this constant is what registers LoadTextOnce(). The manager itself is not touched
// until a text is asked for.
[[maybe_unused]] const TextResources::Loader noEarlierTextLoader = TextResources::SetLoader(&LoadTextOnce);

/// An asset that has been destroyed is no answer, but an empty text is.
template <class T>
bool IsAnswer(const Ref<T>& answer) {
    return Exists(answer);
}

template <class T>
bool IsAnswer(const T& answer) {
    // Serves the plain bool of the asynchronous loads and the optionals. An optional counts as
    // soon as it holds a value, so an empty sprite list from the bundle loader also ends the
    // search.
    return static_cast<bool>(answer);
}

/// The bundle loader's answer unless that is false or nothing, and else the built-in loader's.
template <class Operation, class... Args>
auto AskInTurn(const ResourceMgr& resources, Operation operation, const Args&... args) {
    // The arguments are passed on as const references and never moved, because the second loader
    // may need the same callback and name. For an asynchronous load the answer only tells whether
    // the request was taken: once the bundle loader has accepted, the built-in one is not asked,
    // even if the load fails later.
    auto answer = (resources.GetAssetLoader().*operation)(args...);
    if (IsAnswer(answer)) return answer;
    return (resources.ResLoader().*operation)(args...);
}

/// Asks in the same order, and logs which loader has made the scene loadable.
template <class Operation, class... Args>
bool PrepareScene(const ResourceMgr& resources, Operation operation, const std::string& sceneName,
                  const Args&... args) {
    const bool isInBundle = (resources.GetAssetLoader().*operation)(sceneName, args...);
    // The built-in loader is asked only when the bundle loader has declined. If both decline,
    // nothing is logged.
    if (!isInBundle && !(resources.ResLoader().*operation)(sceneName, args...)) return false;
    LogMgr::Instance().Log((isInBundle ? "Loading AssetBundle Scene: " : "Loading Resources Scene: ") + sceneName);
    return true;
}

SceneLoadMode LoadMode(bool isAdd) {
    return isAdd ? SceneLoadMode::Add : SceneLoadMode::Replace;
}

}  // namespace

ResourceMgr::ResourceMgr() : mResLoader(Make<ResourcesLoader>()), mAssetLoader(Make<AssetLoader>()) {}

// Like the other synchronous loads below, it gives null or an empty optional when neither loader
// has the name. The cache type goes unchanged to whichever loader is asked, so a result loaded
// with `rctRefAdd` has to be given back by the caller.
Ref<SceneObject> ResourceMgr::LoadPrefab(const std::string& fileName, ResourceCacheType cacheType) {
    return AskInTurn(*this, &IResourceLoader::LoadPrefab, fileName, cacheType);
}

Ref<Material> ResourceMgr::LoadMaterial(const std::string& fileName, ResourceCacheType cacheType) {
    return AskInTurn(*this, &IResourceLoader::LoadMaterial, fileName, cacheType);
}

Ref<Texture> ResourceMgr::LoadTexture(const std::string& fileName, ResourceCacheType cacheType) {
    return AskInTurn(*this, &IResourceLoader::LoadTexture, fileName, cacheType);
}

Ref<SoundClip> ResourceMgr::LoadAudioClip(const std::string& fileName, ResourceCacheType cacheType) {
    return AskInTurn(*this, &IResourceLoader::LoadAudioClip, fileName, cacheType);
}

std::optional<std::string> ResourceMgr::LoadText(const std::string& fileName, ResourceCacheType cacheType) {
    return AskInTurn(*this, &IResourceLoader::LoadText, fileName, cacheType);
}

std::optional<Bytes> ResourceMgr::LoadBytes(const std::string& fileName, ResourceCacheType cacheType) {
    return AskInTurn(*this, &IResourceLoader::LoadBytes, fileName, cacheType);
}

Ref<AnimationController> ResourceMgr::LoadAniController(const std::string& fileName, ResourceCacheType cacheType) {
    return AskInTurn(*this, &IResourceLoader::LoadAniController, fileName, cacheType);
}

Ref<AnimationClip> ResourceMgr::LoadAnimationClip(const std::string& fileName, ResourceCacheType cacheType) {
    return AskInTurn(*this, &IResourceLoader::LoadAnimationClip, fileName, cacheType);
}

Ref<Shader> ResourceMgr::LoadShader(const std::string& fileName, ResourceCacheType cacheType) {
    return AskInTurn(*this, &IResourceLoader::LoadShader, fileName, cacheType);
}

Ref<DataAsset> ResourceMgr::LoadDataAsset(const std::string& fileName, ResourceCacheType cacheType) {
    return AskInTurn(*this, &IResourceLoader::LoadDataAsset, fileName, cacheType);
}

Ref<Font> ResourceMgr::LoadFont(const std::string& fileName, ResourceCacheType cacheType) {
    return AskInTurn(*this, &IResourceLoader::LoadFont, fileName, cacheType);
}

// Takes no cache type, unlike the loads above.
std::optional<SpriteList> ResourceMgr::LoadSprites(const std::string& fileName) {
    return AskInTurn(*this, &IResourceLoader::LoadSprites, fileName);
}

// Here and in most asynchronous loads below, the callback comes before the cache type, while the
// loaders expect it after. False means that both loaders refused and that `onProcess` will not be
// called, so a caller that waits for it must check the result.
bool ResourceMgr::LoadPrefabAsync(const std::string& fileName, const LoadProgress<SceneObject>& onProcess,
                                  ResourceCacheType cacheType, int priority) {
    return AskInTurn(*this, &IResourceLoader::LoadPrefabAsync, fileName, cacheType, onProcess, priority);
}

bool ResourceMgr::LoadMaterialAsync(const std::string& fileName, const LoadProgress<Material>& onProcess,
                                    ResourceCacheType cacheType, int priority) {
    return AskInTurn(*this, &IResourceLoader::LoadMaterialAsync, fileName, cacheType, onProcess, priority);
}

bool ResourceMgr::LoadTextureAsync(const std::string& fileName, const LoadProgress<Texture>& onProcess,
                                   ResourceCacheType cacheType, int priority) {
    return AskInTurn(*this, &IResourceLoader::LoadTextureAsync, fileName, cacheType, onProcess, priority);
}

bool ResourceMgr::LoadAudioClipAsync(const std::string& fileName, const LoadProgress<SoundClip>& onProcess,
                                     ResourceCacheType cacheType, int priority) {
    return AskInTurn(*this, &IResourceLoader::LoadAudioClipAsync, fileName, cacheType, onProcess, priority);
}

// The callback receives a `TextFile` object, where LoadText() returns the string itself.
bool ResourceMgr::LoadTextAsync(const std::string& fileName, const LoadProgress<TextFile>& onProcess,
                                ResourceCacheType cacheType, int priority) {
    return AskInTurn(*this, &IResourceLoader::LoadTextAsync, fileName, cacheType, onProcess, priority);
}

bool ResourceMgr::LoadAniControllerAsync(const std::string& fileName,
                                         const LoadProgress<AnimationController>& onProcess,
                                         ResourceCacheType cacheType, int priority) {
    return AskInTurn(*this, &IResourceLoader::LoadAniControllerAsync, fileName, cacheType, onProcess, priority);
}

bool ResourceMgr::LoadAnimationClipAsync(const std::string& fileName, const LoadProgress<AnimationClip>& onProcess,
                                         ResourceCacheType cacheType, int priority) {
    return AskInTurn(*this, &IResourceLoader::LoadAnimationClipAsync, fileName, cacheType, onProcess, priority);
}

bool ResourceMgr::LoadShaderAsync(const std::string& fileName, const LoadProgress<Shader>& onProcess,
                                  ResourceCacheType cacheType, int priority) {
    return AskInTurn(*this, &IResourceLoader::LoadShaderAsync, fileName, cacheType, onProcess, priority);
}

// Keeps the loaders' argument order, with the cache type before the callback. Code that treats all
// the asynchronous loads alike has to swap the two, as `LoaderNode` does.
bool ResourceMgr::LoadDataAssetAsync(const std::string& fileName, ResourceCacheType cacheType,
                                     const LoadProgress<DataAsset>& onProcess, int priority) {
    return AskInTurn(*this, &IResourceLoader::LoadDataAssetAsync, fileName, cacheType, onProcess, priority);
}

bool ResourceMgr::LoadFontAsync(const std::string& fileName, const LoadProgress<Font>& onProcess,
                                ResourceCacheType cacheType, int priority) {
    return AskInTurn(*this, &IResourceLoader::LoadFontAsync, fileName, cacheType, onProcess, priority);
}

bool ResourceMgr::LoadSpritesAsync(const std::string& fileName, const SpritesProgress& onProcess, int priority) {
    return AskInTurn(*this, &IResourceLoader::LoadSpritesAsync, fileName, onProcess, priority);
}

bool ResourceMgr::LoadScene(const std::string& sceneName, bool isAdd) {
    // The scene is opened only after a loader has made it loadable. False can mean that neither
    // loader has it or that `SceneLoader` failed.
    return PrepareScene(*this, &IResourceLoader::OnSceneLoad, sceneName) &&
           SceneLoader::Load(sceneName, LoadMode(isAdd));
}

bool ResourceMgr::LoadSceneAsync(const std::string& sceneName, bool isAdd, const SceneProgress& onProcess,
                                 bool isLoadedActive, int priority) {
    // Captures copies of the arguments, since the loader may run this after the call has returned.
    // The result of DoLoadSceneAsync() is dropped here, so true from LoadSceneAsync() means that a
    // loader took the request, not that the scene began to load.
    const Action load(this, [=, this] { DoLoadSceneAsync(sceneName, isAdd, onProcess, isLoadedActive, priority); });
    return PrepareScene(*this, &IResourceLoader::OnSceneLoadAsync, sceneName, load, priority);
}

bool ResourceMgr::DoLoadSceneAsync(const std::string& sceneName, bool isAdd, const SceneProgress& onProcess,
                                   bool isLoadedActive, int priority) {
    const Ref<SceneRequest> request = SceneLoader::LoadInBackground(sceneName, LoadMode(isAdd));
    if (!request) return false;
    // Both settings are made before polling starts, so the first report already reflects them.
    request->SetOpensWhenReady(isLoadedActive);
    request->SetPriority(priority);

    // A scene that may not open by itself can stay unfinished at READY_PROGRESS, so polling stops
    // there instead of waiting for `isDone`. The report comes before the removal, so `onProcess`
    // still hears that the scene is ready. That is its last call, and `isDone` may be false in it.
    const auto onPoll = [onProcess, isLoadedActive](SceneRequest& polled, bool isDone) {
        if (onProcess) onProcess(polled, isDone);
        if (!isLoadedActive && polled.Progress() >= SceneRequest::READY_PROGRESS) {
            AsyncOperationMgr::Instance().RemoveAsyncOperation(&polled);
        }
    };
    // Null from the operation manager means that the request is not being polled, which counts as
    // a failure.
    return AsyncOperationMgr::Instance().AddAsyncOperation(request, onPoll) != nullptr;
}

void ResourceMgr::CloseScene(const std::string& sceneName) {
    // The answer is ignored: the scene is unloaded even if neither loader held it. The cache is
    // cleared last, when the scene no longer uses its assets.
    AskInTurn(*this, &IResourceLoader::OnSceneClose, sceneName);
    Scenes::Unload(sceneName);
    AssetCacheManager::Instance().ClearUnUsed(/*isStep=*/false);
}

void ResourceMgr::LoadConfigs(const Delegate<void(bool)>& OnFinish, SceneComponent* async, bool isThreadMode) {
    mAssetLoader->LoadConfigs(OnFinish, async, isThreadMode);
}

bool ResourceMgr::PreLoadAssetBundle(const std::string& abFileName, TypeId type, const Action& onEnd, int priority) {
    // An empty type is refused before the loader is asked.
    return type && mAssetLoader->PreloadAllType(abFileName, type, onEnd, priority);
}

bool ResourceMgr::PreLoadAndBuildAssetBundleShaders(const std::string& abFileName, const Action& onEnd, int priority) {
    // Shaders are prepared before `onEnd` runs, so the caller can count on that step being over.
    // `onEnd` is copied into the callback, which may outlive this call, and it may be empty.
    const auto prepareShaders = [onEnd] {
        Shader::PrepareAll();
        if (onEnd) onEnd();
    };
    return PreLoadAssetBundle(abFileName, TypeId::Of<Shader>(), prepareShaders, priority);
}

std::string ResourceMgr::GetABShaderFileNameByName(const std::string& shaderName) const {
    return mAssetLoader->GetShaderFileNameByName(shaderName);
}

std::string ResourceMgr::GetAssetBundleFileName(const std::string& fileName) const {
    return mAssetLoader->GetAssetBundleFileName(fileName);
}

void ResourceMgr::UnloadUnUsed() {
    // At most one unload runs at a time. A call made while one is running does nothing and is not
    // remembered, so assets let go in the meantime may need another call.
    if (!m_UnUsedOpr || m_UnUsedOpr->IsDone()) m_UnUsedOpr = UnloadUnheldAssets();
}

void ResourceMgr::AutoUpdateClear() {
    // The caches and loaders let go first, so that the unload that follows can find those assets
    // unheld.
    OnAppExit(/*isUnloadTrue=*/false);
    UnloadUnUsed();
}

void ResourceMgr::OnApplicationQuit() {
    // Set before the clearing, so that code which runs during it already sees that the application
    // is quitting.
    m_IsQuitApp = true;
    OnAppExit(/*isUnloadTrue=*/true);
}

void ResourceMgr::OnAppExit(bool isUnloadTrue) {
    // Pending operations go first, among them the scene loads polled for DoLoadSceneAsync(), so
    // that none of them reports while the cache and the loaders are being emptied.
    AsyncOperationMgr::Instance().Clear();
    AssetCacheManager::Instance().AutoUpdateClear(isUnloadTrue);
    mAssetLoader->AutoUpdateClear();
    mResLoader->AutoUpdateClear();
}
