#pragma once

#include <string_view>

#include "platform/storage/stream.h"
#include "resources/bundles/asset_loader.h"
#include "resources/bundles/depend_binary_file.h"

namespace detail {

/// The name of the index's bundle, and of the text inside it.
inline constexpr const char* INDEX_FILE_NAME = "AssetBundles.xml";

/// Reads the bundle index into a loader a little at a time. It stops, with an error line, at a version that it does
/// not know and where the data runs out, so no count in the data can make it outrun the bytes. Whole records stay.
class IndexReader {
public:
    IndexReader(AssetLoader& loader, Bytes bytes);

    /// Registers one more bundle, asset or dependency. False at the end.
    bool Step();

    /// The share of the bundles that have been read whole.
    float Progress() const;

private:
    /// Notices a read that finds fewer bytes than it wants.
    class WatchedStream : public BufferStream {
    public:
        using BufferStream::BufferStream;

        std::size_t Read(std::span<std::uint8_t> buffer) override;
        bool HasRunOut() const { return m_hasRunOut; }

    private:
        bool m_hasRunOut = false;
    };

    bool IsInsideBundle() const { return m_assetsLeft > 0 || m_dependenciesLeft > 0; }
    /// False, and the end of the reading, when the last record was cut off.
    bool CheckWhole();
    void GiveUp(std::string_view reason);
    std::string PathOf(const std::string& abFileName);

    // Each is true when it has registered something.
    bool ReadBundle();
    bool ReadAsset();
    bool ReadDependency();

    AssetLoader& m_loader;
    WatchedStream m_stream;
    AssetLoader::PathMap m_paths;
    int m_bundleCount = 0;
    int m_bundlesBegun = 0;
    bool m_hasGivenUp = false;

    // Of the bundle that is being read.
    Ref<AssetInfo> m_bundle;
    bool m_opensFromFile = false;
    int m_assetsLeft = 0;
    int m_dependenciesLeft = 0;
};

}  // namespace detail
