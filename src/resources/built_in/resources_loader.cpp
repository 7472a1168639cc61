/*
 * Loads assets from the built-in store by file name and type and hands them to the shared
 * AssetCacheManager for reference counting. A load first looks in the loader's own map of caches;
 * on a miss it cuts the name down to a store path, asks the store, registers the result through
 * AddRefCache and enters it with AddCacheMap. The map is keyed by the full file name, not by the
 * store path. Sprites take a further step: their texture must be cached first, and its cache then
 * counts a reference for each of them.
 */
#include "resources/built_in/resources_loader.h"

#include "framework/file_path_mgr.h"
#include "framework/logging/log_mgr.h"
#include "platform/animation/animation_controller.h"
#include "platform/assets/material.h"
#include "platform/assets/plain_assets.h"
#include "platform/assets/stores/folder_store.h"
#include "platform/core/log_sink.h"
#include "platform/scene/scene_object.h"
#include "platform/text/strings.h"
#include "resources/async_operation_mgr.h"
#include "resources/caches/asset_cache_manager.h"
#include "resources/caches/resource_asset_cache.h"
#include "resources/resource_mgr.h"

using enum ResourceCacheType;

// The type is hashed with the name, as one file name can be cached under several types.
int ResourcesLoader::CacheKey::GetHashCode() const {
    int hash = FilePathMgr::InitHashValue();
    FilePathMgr::HashCode(hash, std::string_view(fileName));
    FilePathMgr::HashCode(hash, resType);
    return hash;
}

bool ResourcesLoader::OnSceneLoad([[maybe_unused]] const std::string& sceneName) {
    return true;
}

// There is nothing to wait for, so onEnd runs before the call returns.
bool ResourcesLoader::OnSceneLoadAsync([[maybe_unused]] const std::string& sceneName, Action onEnd,
                                       [[maybe_unused]] int priority) {
    if (onEnd) onEnd();
    return true;
}

bool ResourcesLoader::OnSceneClose(const std::string& sceneName) {
    return !sceneName.empty();
}

Ref<Font> ResourcesLoader::LoadFont(const std::string& fileName, ResourceCacheType cacheType) {
    return LoadObject<Font>(fileName, cacheType);
}

bool ResourcesLoader::LoadFontAsync(const std::string& fileName, ResourceCacheType cacheType,
                                    LoadProgress<Font> onProcess, int priority) {
    return LoadObjectAsync(fileName, cacheType, priority, std::move(onProcess));
}

Ref<SceneObject> ResourcesLoader::LoadPrefab(const std::string& fileName, ResourceCacheType cacheType) {
    return LoadObject<SceneObject>(fileName, cacheType);
}

bool ResourcesLoader::LoadPrefabAsync(const std::string& fileName, ResourceCacheType cacheType,
                                      LoadProgress<SceneObject> onProcess, int priority) {
    return LoadObjectAsync(fileName, cacheType, priority, std::move(onProcess));
}

Ref<Material> ResourcesLoader::LoadMaterial(const std::string& fileName, ResourceCacheType cacheType) {
    return LoadObject<Material>(fileName, cacheType);
}

bool ResourcesLoader::LoadMaterialAsync(const std::string& fileName, ResourceCacheType cacheType,
                                        LoadProgress<Material> onProcess, int priority) {
    return LoadObjectAsync(fileName, cacheType, priority, std::move(onProcess));
}

Ref<Texture> ResourcesLoader::LoadTexture(const std::string& fileName, ResourceCacheType cacheType) {
    return LoadObject<Texture>(fileName, cacheType);
}

bool ResourcesLoader::LoadTextureAsync(const std::string& fileName, ResourceCacheType cacheType,
                                       LoadProgress<Texture> onProcess, int priority) {
    return LoadObjectAsync(fileName, cacheType, priority, std::move(onProcess));
}

Ref<SoundClip> ResourcesLoader::LoadAudioClip(const std::string& fileName, ResourceCacheType cacheType) {
    return LoadObject<SoundClip>(fileName, cacheType);
}

bool ResourcesLoader::LoadAudioClipAsync(const std::string& fileName, ResourceCacheType cacheType,
                                         LoadProgress<SoundClip> onProcess, int priority) {
    return LoadObjectAsync(fileName, cacheType, priority, std::move(onProcess));
}

bool ResourcesLoader::LoadTextAsync(const std::string& fileName, ResourceCacheType cacheType,
                                    LoadProgress<TextFile> onProcess, int priority) {
    return LoadObjectAsync(fileName, cacheType, priority, std::move(onProcess));
}

Ref<AnimationController> ResourcesLoader::LoadAniController(const std::string& fileName, ResourceCacheType cacheType) {
    return LoadObject<AnimationController>(fileName, cacheType);
}

bool ResourcesLoader::LoadAniControllerAsync(const std::string& fileName, ResourceCacheType cacheType,
                                             LoadProgress<AnimationController> onProcess, int priority) {
    return LoadObjectAsync(fileName, cacheType, priority, std::move(onProcess));
}

Ref<AnimationClip> ResourcesLoader::LoadAnimationClip(const std::string& fileName, ResourceCacheType cacheType) {
    return LoadObject<AnimationClip>(fileName, cacheType);
}

bool ResourcesLoader::LoadAnimationClipAsync(const std::string& fileName, ResourceCacheType cacheType,
                                             LoadProgress<AnimationClip> onProcess, int priority) {
    return LoadObjectAsync(fileName, cacheType, priority, std::move(onProcess));
}

Ref<Shader> ResourcesLoader::LoadShader(const std::string& fileName, ResourceCacheType cacheType) {
    return LoadObject<Shader>(fileName, cacheType);
}

bool ResourcesLoader::LoadShaderAsync(const std::string& fileName, ResourceCacheType cacheType,
                                      LoadProgress<Shader> onProcess, int priority) {
    return LoadObjectAsync(fileName, cacheType, priority, std::move(onProcess));
}

Ref<DataAsset> ResourcesLoader::LoadDataAsset(const std::string& fileName, ResourceCacheType cacheType) {
    return LoadObject<DataAsset>(fileName, cacheType);
}

bool ResourcesLoader::LoadDataAssetAsync(const std::string& fileName, ResourceCacheType cacheType,
                                         LoadProgress<DataAsset> onProcess, int priority) {
    return LoadObjectAsync(fileName, cacheType, priority, std::move(onProcess));
}

// Gives nullopt if the file could not be loaded, which keeps that apart from an empty text.
std::optional<std::string> ResourcesLoader::LoadText(const std::string& fileName, ResourceCacheType cacheType) {
    const Ref<TextFile> file = LoadObject<TextFile>(fileName, cacheType);
    return file ? std::optional(file->Text()) : std::nullopt;
}

std::optional<Bytes> ResourcesLoader::LoadBytes(const std::string& fileName, ResourceCacheType cacheType) {
    const Ref<TextFile> file = LoadObject<TextFile>(fileName, cacheType);
    return file ? std::optional(file->Content()) : std::nullopt;
}

// The texture is loaded without a counted reference, because TakeSprites adds one to its cache for
// each sprite.
std::optional<SpriteList> ResourcesLoader::LoadSprites(const std::string& fileName) {
    return TakeSprites(LoadObject<Texture>(fileName, rctTemp), fileName);
}

// The load's own reference on the texture lasts only until the load is done. Progress calls before
// that carry no sprites; a final call without them means that none could be taken.
bool ResourcesLoader::LoadSpritesAsync(const std::string& fileName, SpritesProgress onProcess, int priority) {
    const auto onTexture = [this, fileName, onProcess](float progress, bool isDone, const Ref<Texture>& texture) {
        std::optional<AssetList> result;
        if (isDone) {
            ResourceMgr::Instance().UnLoadOrgObject(texture);  // From here on its sprites keep it.
            if (const auto sprites = TakeSprites(texture, fileName)) result.emplace(sprites->begin(), sprites->end());
        }
        if (onProcess) onProcess(progress, isDone, result);
    };
    // Texture has to be named, as the braces give the compiler nothing to deduce it from.
    return LoadObjectAsync<Texture>(fileName, rctRefAdd, priority, {this, onTexture});
}

Ref<AssetCache> ResourcesLoader::CreateCache(const Ref<PlatformObject>& orgObj, const std::string& fileName,
                                             TypeId orgType) {
    return Exists(orgObj) ? ResourceAssetCache::Create(orgObj, fileName, orgType) : nullptr;
}

// A cached asset still goes through AddRefCache, so that a repeated load is counted when the cache
// type asks for it. Gives null for a name that this loader does not serve.
Ref<PlatformObject> ResourcesLoader::LoadObjectOfType(TypeId type, const std::string& fileName,
                                                      ResourceCacheType cacheType) {
    if (const Ref<PlatformObject> cached = FindCachedObject(fileName, type)) {
        AddRefCache(fileName, cached, cacheType, type);
        return cached;
    }

    // Only the copy is cut down to the store path; the cache keeps the full name, under which the
    // next lookup asks.
    std::string path = fileName;
    if (!IsResLoaderFileName(path)) return nullptr;
    const Ref<PlatformObject> loaded = BuiltInStore()->LoadOfType(path, type);
    // A failed load gives null from AddRefCache, which AddCacheMap ignores, so failures are not
    // cached.
    AddCacheMap(AddRefCache(fileName, loaded, cacheType, type));
    return loaded;
}

// False means that the name is not served here or the operation was not accepted. With a cached
// asset onProcess runs before the call returns, so the caller must be ready for it by then.
bool ResourcesLoader::LoadObjectAsyncOfType(TypeId type, const std::string& fileName, ResourceCacheType cacheType,
                                            int priority, LoadProgress<PlatformObject> onProcess) {
    const Ref<PlatformObject> cached = FindCachedObject(fileName, type);
    if (AddRefCache(fileName, cached, cacheType, type)) {
        if (onProcess) onProcess(1, true, cached);
        return true;
    }

    std::string path = fileName;
    if (!IsResLoaderFileName(path)) return false;
    const Ref<AssetRequest> request = BuiltInStore()->RequestOfType(path, type);
    request->SetPriority(priority);

    const auto onPoll = [=, this](AssetRequest& polled, bool isDone) {
        const Ref<PlatformObject> loaded = polled.Result();
        // This branch returns before onProcess, which gets no final call for a failed request.
        if (isDone && !Exists(loaded)) return LogMgr::Instance().LogError("LoadObjectAsync: (" + path + ") error!");
        if (isDone) AddCacheMap(AddRefCache(fileName, loaded, cacheType, type));
        if (onProcess) onProcess(polled.Progress(), isDone, loaded);
    };
    return AsyncOperationMgr::Instance().AddAsyncOperation(request, {this, onPoll}) != nullptr;
}

// Tells whether the name contains the built-in folder and cuts it down to the part after the
// folder, without the extension. The folder may stand anywhere in the name, and what precedes it
// is dropped. If it ends just before index 10 and the last dot is at 14, characters 10 to 13
// remain. A name without a dot passes unchanged.
bool ResourcesLoader::IsResLoaderFileName(std::string& fileName) {
    // Searched in lower case but cut from the original, so ToLower must keep the length for the
    // index to fit both.
    const std::size_t prefix = ToLower(fileName).find(cResourcesStartPath);
    if (prefix == std::string::npos) return false;

    const std::size_t start = prefix + cResourcesStartPath.size();
    const std::size_t dot = fileName.rfind('.');
    if (dot == std::string::npos) return true;
    if (dot > 0 && dot < start) return false;
    fileName = dot == 0 ? "" : fileName.substr(start, dot - start);
    return true;
}

Ref<AssetCache> ResourcesLoader::FindCache(const std::string& fileName, TypeId resType) const {
    const Ref<ResourceAssetCache>* cache = FindValue(m_CacheMap, CreateCacheKey(fileName, resType));
    return cache ? *cache : nullptr;
}

void ResourcesLoader::OnCacheDestroy(const ResourceAssetCache* cache) {
    if (cache) m_CacheMap.erase(CreateCacheKey(cache->FileName(), cache->TargetType()));
}

void ResourcesLoader::AutoUpdateClear() {
    m_CacheMap.clear();
}

// An entry whose asset is gone counts as a miss, so the asset is loaded again; FindCache returns
// such an entry all the same.
Ref<PlatformObject> ResourcesLoader::FindCachedObject(const std::string& fileName, TypeId resType) const {
    const Ref<ResourceAssetCache>* cache = FindValue(m_CacheMap, CreateCacheKey(fileName, resType));
    return cache && Exists((*cache)->Target()) ? (*cache)->Target() : nullptr;
}

// Enters a cache under its own name and type, and skips one without a live asset, a type or a
// name. Entering the same cache again is silent, as when two overlapping loads end with one asset
// and share its cache. A different cache replaces the earlier one, and that is logged.
void ResourcesLoader::AddCacheMap(const Ref<AssetCache>& cache) {
    const Ref<ResourceAssetCache> entry = As<ResourceAssetCache>(cache);
    if (!entry || !Exists(entry->Target()) || !entry->TargetType() || entry->FileName().empty()) return;

    const Ref<AssetCache> earlier =
        std::exchange(m_CacheMap[CreateCacheKey(entry->FileName(), entry->TargetType())], entry);
    if (earlier && earlier != entry) LogSink::Error("[AddCacheMap] CacheMap " + entry->FileName() + " exists!");
}

// Finds or makes the cache of an asset and counts the load by cache type: rctRefAdd adds one
// reference and reports the load, rctTemp only reports it, and rctNone just lists a new cache as
// temporary. The name and type are used only for a new cache; a known one keeps those it was made
// with, even if the asset is now asked for by another name.
Ref<AssetCache> ResourcesLoader::AddRefCache(const std::string& orgFileName, const Ref<PlatformObject>& obj,
                                             ResourceCacheType cacheType, TypeId objType) {
    if (!Exists(obj)) return nullptr;
    AssetCacheManager& caches = AssetCacheManager::Instance();
    const Ref<AssetCache> known = caches.FindOrgObjCache(obj);
    const Ref<AssetCache> cache = known ? known : CreateCache(obj, orgFileName, objType);

    if (cacheType == rctRefAdd) caches.AddOrUpdateUsedList(cache, 1);
    if (cacheType != rctNone) {
        caches.OnLoadObject(obj, cache);
    } else if (!known) {
        caches.AddTempAsset(cache);
    }
    return cache;
}

void ResourcesLoader::AddRefSprites(const Ref<ResourceAssetCache>& cache, const SpriteList& sprites,
                                    ResourceCacheType cacheType) {
    if (!cache || cacheType == rctNone || sprites.empty()) return;
    AssetCacheManager& caches = AssetCacheManager::Instance();
    // Four sprites add four references to the texture's cache, so each can be given back on its
    // own.
    if (cacheType == rctRefAdd) caches.AddOrUpdateUsedList(cache, static_cast<int>(sprites.size()));
    for (const Ref<Sprite>& sprite : sprites) {
        caches.OnLoadObject(sprite, cache);
    }
}

// Needs the texture's cache, so the texture must have gone through AddRefCache before. Each call
// loads the sprites and counts them again. Gives nullopt, with nothing counted, if the cache, the
// path or the sprites are missing.
std::optional<SpriteList> ResourcesLoader::TakeSprites(const Ref<Texture>& texture, const std::string& fileName) {
    const auto cache = As<ResourceAssetCache>(AssetCacheManager::Instance().FindOrgObjCache(texture));
    std::string path = fileName;
    if (!cache || !IsResLoaderFileName(path)) return std::nullopt;

    SpriteList sprites = BuiltInStore()->LoadAll<Sprite>(path);
    if (sprites.empty()) return std::nullopt;
    AddRefSprites(cache, sprites, rctRefAdd);
    return sprites;
}
