#pragma once

#include <vector>

#include "pack/packer.h"
#include "platform/assets/stores/asset_store.h"

/// The content's files, each of which has been loaded as the game would load it. That finds every fault and every
/// reference with the game's own readers. The assets stay loaded for as long as this exists.
class CheckedContent {
public:
    /// Throws, with a line for each file at fault.
    explicit CheckedContent(const PackOptions& options);
    CheckedContent(const CheckedContent&) = delete;
    CheckedContent& operator=(const CheckedContent&) = delete;
    ~CheckedContent() { UnloadAssets(); }

    /// Both in order of path. The built-in files' paths begin below their own folder.
    const std::vector<FileSource>& BuiltInFiles() const { return m_builtInFiles; }
    const std::vector<FileSource>& BundledFiles() const { return m_bundledFiles; }

    /// Null for a sprite sheet, and for a path that is not bundled.
    Ref<AssetFile> FindBundled(std::string_view path) const { return m_bundled->FindPath(path); }

private:
    void UnloadAssets();

    std::vector<FileSource> m_builtInFiles;
    std::vector<FileSource> m_bundledFiles;
    Ref<AssetStore> m_builtIn;
    Ref<AssetStore> m_bundled;
};
