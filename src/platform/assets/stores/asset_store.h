#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/assets/stores/asset_file.h"
#include "platform/assets/stores/asset_request.h"

/// Files that assets are loaded from, by names in which case does not count. An asset is loaded once and handed out
/// again until it is unloaded. A name that the store lacks, or whose file is of another type, gives nothing; a file
/// that is bad also gives an error line that names it. Main thread only.
class AssetStore : public Object {
public:
    Ref<PlatformObject> LoadOfType(std::string_view name, TypeId type);
    /// The named asset and its sub-assets, as far as they are of `type`: a texture's sprites.
    AssetList LoadAllOfType(std::string_view name, TypeId type);
    /// Both of these in the background. Never null, and never done before the next frame.
    Ref<AssetRequest> RequestOfType(std::string_view name, TypeId type);

    template <class T>
    Ref<T> Load(std::string_view name) {
        return As<T>(LoadOfType(name, TypeId::Of<T>()));
    }
    template <class T>
    std::vector<Ref<T>> LoadAll(std::string_view name) {
        std::vector<Ref<T>> assets;
        for (const Ref<PlatformObject>& asset : LoadAllOfType(name, TypeId::Of<T>())) {
            assets.push_back(As<T>(asset));
        }
        return assets;
    }
    template <class T>
    Ref<AssetRequest> Request(std::string_view name) {
        return RequestOfType(name, TypeId::Of<T>());
    }

    /// The path of the folder or bundle.
    const std::string& Location() const { return m_location; }
    const std::vector<Ref<AssetFile>>& Files() const { return m_files; }

    /// These three give null when there is no such file.
    Ref<AssetFile> FindPath(std::string_view path) const;
    Ref<AssetFile> FindScene(std::string_view sceneName) const;
    /// Where a reference in one of this store's files leads, which may be another store.
    virtual Ref<AssetFile> FindReferenced(std::string_view path) const = 0;

protected:
    /// What the store's users call the file at `path`.
    using Naming = std::string (*)(const std::string& path);

    AssetStore(std::string location, const std::vector<FileSource>& sources, Naming naming);

    /// From now on the store is empty.
    void CloseFiles();

private:
    Ref<AssetFile> FindName(std::string_view name, TypeId type) const;

    std::string m_location;
    std::vector<Ref<AssetFile>> m_files;
    // All keys are in lower case.
    std::unordered_map<std::string, std::vector<Ref<AssetFile>>> m_byName;
    std::unordered_map<std::string, Ref<AssetFile>> m_byPath;
    std::unordered_map<std::string, Ref<AssetFile>> m_scenes;
};
