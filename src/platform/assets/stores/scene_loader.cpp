/*
 * Finds a scene's file by name, reads it and opens the scene that stands first among the assets
 * read, either within one call or through a request that is advanced until it is ready. Both ways
 * share the lookup, which tries the open bundles before the built-in store, and the final step
 * that opens the scene.
 */
#include "platform/assets/stores/scene_loader.h"

#include <fmt/format.h>

#include "platform/assets/scene_asset.h"
#include "platform/assets/stores/bundle.h"
#include "platform/assets/stores/folder_store.h"
#include "platform/core/log_sink.h"

namespace {

Ref<AssetFile> FindSceneOrLog(std::string_view name) {
    for (const Ref<Bundle>& bundle : Bundle::AllOpen()) {
        if (Ref<AssetFile> file = bundle->FindScene(name)) return file;
    }
    Ref<AssetFile> file = BuiltInStore()->FindScene(name);
    if (!file) LogSink::Error(fmt::format("Cannot load the scene {}: it is not built in, nor in an open bundle", name));
    return file;
}

bool Open(const AssetList& assets, SceneLoadMode mode) {
    const Ref<SceneAsset> scene = assets.empty() ? nullptr : As<SceneAsset>(assets.front());
    if (!Exists(scene)) return false;
    scene->Open(mode);
    return true;
}

}  // namespace

SceneRequest::SceneRequest(Ref<AssetFile> file, SceneLoadMode mode)
    : AssetRequest(std::move(file), TypeId::Of<SceneAsset>()), m_mode(mode) {}

bool SceneRequest::Advance() {
    if (!AssetRequest::Advance()) return false;
    // A read that gave no asset does not wait here, even while opening is held back: it goes on to
    // `Open`, which finds nothing to open, and the request ends.
    if (Exists(Result()) && !m_opensWhenReady) {
        SetProgress(READY_PROGRESS);
        return false;
    }
    Open(Results(), m_mode);
    return true;
}

bool SceneLoader::Load(std::string_view name, SceneLoadMode mode) {
    const Ref<AssetFile> file = FindSceneOrLog(name);
    return file && Open(ContentReader::LoadOrLog(*file), mode);
}

Ref<SceneRequest> SceneLoader::LoadInBackground(std::string_view name, SceneLoadMode mode) {
    const Ref<AssetFile> file = FindSceneOrLog(name);
    return file ? Make<SceneRequest>(file, mode) : nullptr;
}
