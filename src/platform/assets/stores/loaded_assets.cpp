/*
 * Keeps the loaded assets, one list for each file, under the instance id of the list's first
 * asset. To find out whether anyone uses a file, it compares the holds on its assets now with
 * those counted when they were added. That makes the moment of `Add` important: the list must not
 * be empty, and a hold that is not the assets' own would be counted as theirs.
 */
#include "platform/assets/stores/loaded_assets.h"

#include <algorithm>

#include "platform/core/ordered_map.h"
#include "platform/core/process_state.h"
#include "platform/scene/scene_object.h"

namespace detail {
namespace {

/// How often the assets are held, a template's parts included.
long CountHolders(const AssetList& assets) {
    long holders = 0;
    for (const Ref<PlatformObject>& asset : assets) {
        holders += asset.use_count();
        const auto* root = dynamic_cast<const SceneObject*>(asset.get());
        if (!root) continue;
        for (const Ref<SceneComponent>& part : root->FindComponentsBelow<SceneComponent>(Inactive::Include)) {
            holders += part.use_count();
        }
    }
    return holders;
}

struct LoadedFile {
    bool IsUnused() const {
        // For a texture and a sprite that holds it, `ownHolders` is 3: two for the list, one for
        // the sprite. A user of the sprite makes it 4.
        return std::ranges::all_of(assets, &PlatformObject::IsDestroyed) || CountHolders(assets) == ownHolders;
    }

    AssetList assets;
    long ownHolders = 0;  ///< This list and the assets' holds on each other.
};

OrderedMap<ObjectId, LoadedFile> loadedFiles;

const ResetHook unloadEverything(ResetStage::Platform, [] {
    while (!loadedFiles.empty()) {
        LoadedAssets::Unload(loadedFiles.begin()->first);
    }
});

}  // namespace

ObjectId LoadedAssets::Add(AssetList assets) {
    const ObjectId key = assets.front()->InstanceId();
    const long holders = CountHolders(assets);
    loadedFiles[key] = {std::move(assets), holders};
    return key;
}

const AssetList* LoadedAssets::Find(ObjectId key) {
    const LoadedFile* file = FindValue(loadedFiles, key);
    return file ? &file->assets : nullptr;
}

void LoadedAssets::Unload(ObjectId key) {
    LoadedFile* file = FindValue(loadedFiles, key);
    if (!file) return;
    // The entry goes first, so that `Find` no longer gives assets that are being destroyed. The
    // local list keeps them alive meanwhile.
    const AssetList assets = std::move(file->assets);
    loadedFiles.erase(key);
    for (const Ref<PlatformObject>& asset : assets) {
        asset->DestroyNow();
    }
}

void LoadedAssets::UnloadUnused() {
    std::vector<ObjectId> unused;
    // Unloading a material may free its texture, which the next round then finds. Keys are
    // gathered first because `Unload` erases from the map.
    do {
        unused.clear();
        for (const auto& [key, file] : loadedFiles) {
            if (file.IsUnused()) unused.push_back(key);
        }
        std::ranges::for_each(unused, &Unload);
    } while (!unused.empty());
}

}  // namespace detail
