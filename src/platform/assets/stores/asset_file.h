#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/assets/content/asset_format.h"

class AssetStore;

/// Where a store's file comes from.
struct FileSource {
    std::string path;             ///< From the content's root: "@prefab/TowerRoot.prefab".
    std::function<Bytes()> read;  ///< Runs on any thread, and throws when the file cannot be read.
};

/// One file of a store, and what has been loaded from it.
class AssetFile : public Object {
public:
    /// `readSpriteSheet` is empty when the file has none.
    AssetFile(AssetStore& store, FileSource source, std::function<Bytes()> readSpriteSheet);

    const std::string& Path() const { return m_source.path; }
    /// The path with that of its folder or bundle in front, for messages.
    std::string Location() const;
    std::string AssetName() const;
    const AssetFormat& Format() const { return m_format; }

    /// Null once the store has closed.
    Ref<AssetStore> Store() const { return m_store.lock(); }

    /// Reads and decodes the file. The function may run on any thread, also after the store has closed.
    std::function<DecodedFile()> Decoder() const;

    /// Empty unless all of the file's assets exist.
    AssetList Loaded() const;
    void SetLoaded(AssetList assets);

    /// The paths of the files that its loads have needed.
    const std::set<std::string>& References() const { return m_references; }
    void NoteReference(const std::string& path) { m_references.insert(path); }

    void UnloadAssets();
    /// Lets go of the store and its memory.
    void Close();

private:
    Weak<AssetStore> m_store;
    FileSource m_source;
    std::function<Bytes()> m_readSpriteSheet;
    const AssetFormat& m_format;
    std::vector<ObjectId> m_loads;  ///< Keys of `LoadedAssets`. All but the last have lost an asset.
    std::set<std::string> m_references;
};
