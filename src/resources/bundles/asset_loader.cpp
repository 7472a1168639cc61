/*
 * Finds the record of the bundle that holds a named asset, opens the bundles it depends on and
 * then the bundle itself, and hands the asset out. LoadObjectOfType shows the whole path:
 * LoadAssetInfo opens, AddRefAssetCache counts references, the record loads the object, and
 * OnLoadObject ties it to the bundle's cache entry or takes the reference back. Scenes follow the
 * same path without an object. Walks over the dependencies mark the records they are inside, so
 * bundles that depend on each other do not recurse without end.
 */
#include "resources/bundles/asset_loader.h"

#include "platform/assets/content/asset_format.h"
#include "platform/assets/texture.h"
#include "platform/text/strings.h"
#include "resources/bundles/asset_info.h"
#include "resources/caches/asset_bundle_cache.h"
#include "resources/caches/asset_cache_manager.h"

using enum ResourceCacheType;

namespace {

AssetCacheManager& Caches() {
    return AssetCacheManager::Instance();
}

/// The record's entry, made if it has none.
Ref<AssetCache> CacheOf(AssetInfo& asset) {
    if (!asset.Cache()) asset.SetCache(AssetBundleCache::Create(Share(&asset)));
    return asset.Cache();
}

}  // namespace

AssetLoader::~AssetLoader() {
    AutoUpdateClear();
}

bool AssetLoader::OnSceneLoad(const std::string& sceneName) {
    const std::string key = SceneKey(sceneName);
    const Ref<AssetInfo> asset = FindAssetInfo(key);
    int addCount = 0;
    if (!LoadAssetInfo(asset.get(), addCount, key)) return false;
    // Takes one reference on the scene's bundle, which OnSceneClose gives back.
    AddOrUpdateAssetCache(*asset);
    return true;
}

bool AssetLoader::OnSceneClose(const std::string& sceneName) {
    const Ref<AssetInfo> asset = FindAssetInfo(SceneKey(sceneName));
    return asset && Caches().CacheDecRefCount(asset->Cache(), 1, true);
}

std::optional<SpriteList> AssetLoader::LoadSprites(const std::string& fileName) {
    const std::string name = ToLower(TransFileName(fileName, ".tex"));
    // Opens the bundle and gives it the entry that LoadSprites_ requires, without adding a
    // reference to it. The sprites add their own afterwards.
    if (!LoadObject<Texture>(name, rctTemp)) return std::nullopt;
    return LoadSprites_(name, rctRefAdd);
}

Ref<AssetCache> AssetLoader::CreateCache([[maybe_unused]] const Ref<PlatformObject>& orgObj,
                                         const std::string& fileName, [[maybe_unused]] TypeId orgType) {
    // Looked up as it stands, so the name must be spelt as in the map, unlike in LoadObjectOfType,
    // which lowers it first.
    const Ref<AssetInfo> asset = FindAssetInfo(fileName);
    return asset ? AssetBundleCache::Create(asset) : nullptr;
}

Ref<PlatformObject> AssetLoader::LoadObjectOfType(TypeId type, const std::string& fileName,
                                                  ResourceCacheType cacheType) {
    const std::string name = ToLower(fileName);
    const Ref<AssetInfo> asset = FindAssetInfo(name);
    int addCount = 0;
    if (!LoadAssetInfo(asset.get(), addCount, name)) return nullptr;

    // Both tests must come before the load. Afterwards the record has an entry and remembers the
    // asset, so neither would hold and the dependencies would go uncounted.
    AddRefAssetCache(*asset, !asset->Cache() || IsAssetInfoUnloadDep(*asset, name), cacheType);
    Ref<PlatformObject> obj = asset->LoadObject(name, type);
    // The record gives a remembered asset whatever its type. A texture asked for as a material
    // becomes null here, and OnLoadObject then treats it as a failed load.
    if (obj && !obj->IsA(type)) obj = nullptr;
    OnLoadObject(*asset, obj, cacheType);
    return obj;
}

Ref<AssetInfo> AssetLoader::FindAssetInfo(const std::string& fileName) const {
    const Ref<AssetInfo>* asset = FindValue(mAssetFileNameMap, fileName);
    return asset ? *asset : nullptr;
}

std::string AssetLoader::GetAssetBundleFileName(const std::string& fileName) const {
    const Ref<AssetInfo> asset = FindAssetInfo(ToLower(fileName));
    return asset ? asset->FileName() : "";
}

std::string AssetLoader::GetShaderFileNameByName(const std::string& shaderName) const {
    const std::string* fileName = FindValue(mShaderNameMap, shaderName);
    return fileName ? *fileName : "";
}

bool AssetLoader::LoadAssetInfo(AssetInfo* asset, int& addCount, const std::string& resFileName) {
    if (!asset) return false;
    // Nothing needs opening when the bundle is open, when the walk is already inside it (A needs
    // B, B needs A), or when the asset is still in memory.
    if (asset->IsVaild() || asset->IsLocalUsing() || asset->GetOrgAsset(resFileName)) return true;
    if (!OpenDependencies(*asset, addCount)) return false;
    // Counts the bundles this load opens, dependencies first. With two closed dependencies that
    // need nothing themselves, the calls get 1, 2 and then 3 for the bundle itself.
    Caches().CheckAssetBundleCount(++addCount);
    return asset->Load();
}

bool AssetLoader::IsAssetInfoUnloadDep(const AssetInfo& asset, const std::string& resFileName) {
    const AssetBundleCache* cache = As<AssetBundleCache>(asset.Cache().get());
    // An asset still in memory needs no open bundle, so its dependencies are not counted again for
    // it.
    return cache && !cache->IsloadDecDepend() && !asset.GetOrgAsset(resFileName);
}

std::string AssetLoader::SceneKey(const std::string& sceneName) {
    // An empty name stays empty instead of becoming the bare extension.
    return sceneName.empty() ? "" : ToLower(sceneName).append(SCENE_EXTENSION);
}

bool AssetLoader::OpenDependencies(AssetInfo& asset, int& addCount) {
    const detail::Visit visit(asset);
    // Stops at the first dependency that fails. Those opened before it stay open.
    return std::ranges::all_of(FindDependencies(asset), [&](const Ref<AssetInfo>& dependency) {
        // No asset is stored under the empty name, so the shortcut for assets in memory does not
        // apply and the bundle itself gets opened.
        return LoadAssetInfo(dependency.get(), addCount, "");
    });
}

std::vector<Ref<AssetInfo>> AssetLoader::FindDependencies(const AssetInfo& asset) const {
    std::vector<Ref<AssetInfo>> dependencies;
    for (const DependFileInfo& file : asset.DependFileNames()) {
        // A dependency that the index does not know is left out, so it does not make the load
        // fail.
        if (Ref<AssetInfo> dependency = FindAssetInfo(file.fileName)) dependencies.push_back(std::move(dependency));
    }
    return dependencies;
}

void AssetLoader::AddRefAssetCache(AssetInfo& asset, bool isNew, ResourceCacheType cacheType) {
    if (isNew) AddOrUpdateDependAssetCache(asset);
    if (cacheType == rctRefAdd) Caches().AddOrUpdateUsedList(CacheOf(asset), 1);
}

void AssetLoader::AddOrUpdateAssetCache(AssetInfo& asset) {
    AddRefAssetCache(asset, true, rctRefAdd);
}

void AssetLoader::AddOrUpdateDependAssetCache(AssetInfo& asset) {
    // The bundle may be closed when the asset came from memory, and then no references are taken.
    if (!asset.IsVaild() || asset.IsLocalUsing()) return;
    const detail::Visit visit(asset);
    for (const DependFileInfo& file : asset.DependFileNames()) {
        const Ref<AssetInfo> dependency = FindAssetInfo(file.fileName);
        if (!dependency || dependency->IsLocalUsing()) continue;
        // Its own dependencies are counted only while it has no entry, so this must come before
        // CacheOf makes one. If A needs B and B needs C, the first walk counts C and then B, and
        // later ones from A count B alone.
        if (!dependency->Cache()) AddOrUpdateDependAssetCache(*dependency);
        Caches().AddOrUpdateUsedList(CacheOf(*dependency), file.refCount);
    }
    if (AssetBundleCache* cache = As<AssetBundleCache>(asset.Cache().get())) cache->SetIsloadDecDepend(true);
}

void AssetLoader::OnLoadObject(AssetInfo& asset, const Ref<PlatformObject>& obj, ResourceCacheType cacheType) {
    const Ref<AssetCache> cache = CacheOf(asset);
    if (obj && cacheType != rctNone) Caches().OnLoadObject(obj, cache);
    // Gives back the one reference that AddRefAssetCache took before the load was tried.
    if (!obj && cacheType == rctRefAdd) Caches().CacheDecRefCount(cache, 1, true);
    Caches().AddTempAsset(cache);  // Unless it is tracked by now, nothing else would ever close the bundle.
}

std::optional<SpriteList> AssetLoader::LoadSprites_(const std::string& fileName, ResourceCacheType cacheType) {
    const Ref<AssetInfo> asset = FindAssetInfo(fileName);
    // The entry must exist already, since the sprites' references go on it.
    if (!asset || !asset->Cache()) return std::nullopt;
    const std::optional<AssetList> objs = asset->LoadSubs(fileName, TypeId::Of<Sprite>());
    if (!objs) return std::nullopt;

    OnLoadSprites(*asset, *objs, cacheType);
    SpriteList sprites;
    for (const Ref<PlatformObject>& obj : *objs) {
        sprites.push_back(As<Sprite>(obj));
    }
    return sprites;
}

void AssetLoader::OnLoadSprites(AssetInfo& asset, const AssetList& objs, ResourceCacheType cacheType) {
    if (cacheType == rctNone || objs.empty()) return;
    // One reference for each sprite, so a texture with four sprites adds 4. An empty list has
    // returned above and takes none.
    if (cacheType == rctRefAdd) Caches().CacheAddRefCount(asset.Cache(), static_cast<int>(objs.size()), true);
    for (const Ref<PlatformObject>& obj : objs) {
        Caches().OnLoadObject(obj, asset.Cache());
    }
}
