/*
 * Indexes a list of file sources by name, by path and, for scenes, by scene name, and loads
 * through these indexes. A load finds the file by name and type, has `ContentReader` make its
 * assets, and keeps those of the type asked for. The order of the sources matters, since the first
 * match wins where several files share a name.
 */
#include "platform/assets/stores/asset_store.h"

#include <filesystem>

#include "platform/assets/content/content_reader.h"
#include "platform/core/ordered_map.h"
#include "platform/text/strings.h"

namespace {

Ref<AssetFile> FindIn(const std::unordered_map<std::string, Ref<AssetFile>>& files, std::string_view key) {
    const Ref<AssetFile>* file = FindValue(files, ToLower(key));
    return file ? *file : nullptr;
}

bool IsSpriteSheet(const FileSource& source) {
    return ToLower(source.path).ends_with(SPRITE_SHEET_EXTENSION);
}

}  // namespace

AssetStore::AssetStore(std::string location, const std::vector<FileSource>& sources, Naming naming)
    : m_location(std::move(location)) {
    std::unordered_map<std::string, std::function<Bytes()>> sheetsByPicture;
    for (const FileSource& source : sources) {
        if (!IsSpriteSheet(source)) continue;
        // Files the sheet under the path of its picture, so only a ".png" can get one.
        sheetsByPicture[std::filesystem::path(ToLower(source.path)).replace_extension(".png")] = source.read;
    }

    // A second pass, because a sheet may be listed after its picture. Sheets do not become files
    // of their own.
    for (const FileSource& source : sources) {
        if (IsSpriteSheet(source)) continue;
        const std::string path = ToLower(source.path);
        const auto* sheet = FindValue(sheetsByPicture, path);
        const Ref<AssetFile>& file = m_files.emplace_back(Make<AssetFile>(*this, source, sheet ? *sheet : nullptr));
        // Names need not be unique: in a bundle "a/icon.png" and "b/icon.png" are both "icon.png".
        // So the files of a name are kept in a list, in the order of the sources.
        m_byName[naming(path)].push_back(file);
        m_byPath.try_emplace(path, file);
        if (path.ends_with(SCENE_EXTENSION)) m_scenes.try_emplace(ToLower(file->AssetName()), file);
    }
}

Ref<PlatformObject> AssetStore::LoadOfType(std::string_view name, TypeId type) {
    const AssetList assets = LoadAllOfType(name, type);
    return assets.empty() ? nullptr : assets.front();
}

AssetList AssetStore::LoadAllOfType(std::string_view name, TypeId type) {
    const Ref<AssetFile> file = FindName(name, type);
    return file ? OnlyOfType(ContentReader::LoadOrLog(*file), type) : AssetList();
}

Ref<AssetRequest> AssetStore::RequestOfType(std::string_view name, TypeId type) {
    // The name is looked up now, not when the request runs. A null result is passed on, and gives
    // a request that ends empty.
    return Make<AssetRequest>(FindName(name, type), type);
}

Ref<AssetFile> AssetStore::FindPath(std::string_view path) const {
    return FindIn(m_byPath, path);
}

Ref<AssetFile> AssetStore::FindScene(std::string_view sceneName) const {
    return FindIn(m_scenes, sceneName);
}

void AssetStore::CloseFiles() {
    // The exchange empties `m_files` first and keeps the files alive until the loop ends. A second
    // call finds nothing to close.
    for (const Ref<AssetFile>& file : std::exchange(m_files, {})) {
        file->Close();
    }
    m_byName.clear();
    m_byPath.clear();
    m_scenes.clear();
}

Ref<AssetFile> AssetStore::FindName(std::string_view name, TypeId type) const {
    const std::vector<Ref<AssetFile>>* files = FindValue(m_byName, ToLower(name));
    if (!files) return nullptr;
    // The type decides between files that share a name: in a folder store "icon.png" and
    // "icon.prefab" are both "icon".
    const auto found = std::ranges::find_if(*files, [&](const auto& file) { return file->Format().Provides(type); });
    return found == files->end() ? nullptr : *found;
}
