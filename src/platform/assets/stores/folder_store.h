#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

#include "platform/assets/stores/asset_store.h"

/// The folder, in the package and in the content, of what is loaded without a bundle.
inline constexpr std::string_view BUILT_IN_FOLDER = "builtin";

/// A store over plain files, which it names by their path without the extension: "@prefab/TowerRoot".
class FolderStore : public AssetStore {
public:
    /// References that lead to none of `files` are looked for in `fallback`, if there is one.
    FolderStore(const std::filesystem::path& folder, const std::vector<FileSource>& files,
                Ref<AssetStore> fallback = nullptr);

    /// The files at any depth, ordered by path, without the hidden ones. None when there is no such folder.
    static std::vector<FileSource> ListFiles(const std::filesystem::path& folder);

    Ref<AssetFile> FindReferenced(std::string_view path) const override;

private:
    Ref<AssetStore> m_fallback;
};

/// The store of the assets that came with the game. It lists the package's folder when first used.
Ref<AssetStore> BuiltInStore();

/// The whole of a content file or bundle. Throws when it is missing or has more than `maxSize` bytes.
Bytes ReadContentFile(const std::filesystem::path& path, std::uintmax_t maxSize);
