/*
 * Ties one file of a store to its decoder and to the assets loaded from it. The file keeps only
 * the keys of its loads; the lists themselves are looked up in `LoadedAssets`.
 */
#include "platform/assets/stores/asset_file.h"

#include <algorithm>
#include <filesystem>

#include "platform/assets/stores/asset_store.h"
#include "platform/assets/stores/loaded_assets.h"

using detail::LoadedAssets;

AssetFile::AssetFile(AssetStore& store, FileSource source, std::function<Bytes()> readSpriteSheet)
    : m_store(Share(&store)),
      m_source(std::move(source)),
      m_readSpriteSheet(std::move(readSpriteSheet)),
      m_format(AssetFormat::Of(m_source.path)) {}

std::string AssetFile::Location() const {
    const Ref<AssetStore> store = Store();
    return store ? store->Location() + "/" + Path() : Path();
}

std::string AssetFile::AssetName() const {
    return std::filesystem::path(Path()).stem().string();
}

std::function<DecodedFile()> AssetFile::Decoder() const {
    // Captures copies and not `this`, so a decoder already handed out still works after `Close` or
    // without this object.
    return [decode = m_format.decode, read = m_source.read, readSpriteSheet = m_readSpriteSheet] {
        DecodedFile file{decode(read()), std::nullopt};
        if (readSpriteSheet) file.spriteSheet = ContentValue::Parse(AsText(readSpriteSheet()));
        return file;
    };
}

AssetList AssetFile::Loaded() const {
    const AssetList* assets = m_loads.empty() ? nullptr : LoadedAssets::Find(m_loads.back());
    // Only the latest load counts, and a single destroyed asset makes the whole list come back
    // empty.
    return assets && std::ranges::none_of(*assets, &PlatformObject::IsDestroyed) ? *assets : AssetList();
}

void AssetFile::SetLoaded(AssetList assets) {
    // Drops keys whose load is gone, so that repeated loading does not grow the list without end.
    std::erase_if(m_loads, [](ObjectId key) { return !LoadedAssets::Find(key); });
    m_loads.push_back(LoadedAssets::Add(std::move(assets)));
}

void AssetFile::UnloadAssets() {
    // The list is emptied before the first unload, so code that runs during unloading finds no old
    // keys here.
    std::ranges::for_each(std::exchange(m_loads, {}), &LoadedAssets::Unload);
}

void AssetFile::Close() {
    m_store.reset();
    // The path stays, so `Location` still answers, with the path alone.
    m_source.read = nullptr;
    m_readSpriteSheet = nullptr;
}
