/*
 * Feeds the bundle index into an `AssetLoader` one record at a time. The constructor checks the
 * file header, and each `Step` then picks the next record by two counters that `ReadBundle` sets
 * from the bundle's header. Assets and dependencies go to `m_bundle`, the bundle whose header came
 * last. A short read sets a flag in the stream, which `CheckWhole` looks at before a record is
 * used and turns into the end of the reading.
 */
#include "resources/bundles/index_reader.h"

#include <algorithm>

#include <fmt/format.h>

#include "framework/logging/log_mgr.h"
#include "resources/bundles/asset_info.h"

namespace detail {

namespace {

/// Two empty texts.
constexpr std::int64_t SMALLEST_DEPENDENCY_BYTES = 8;
/// About what an asset with a short name takes.
constexpr std::int64_t USUAL_ASSET_BYTES = 32;

}  // namespace

std::size_t IndexReader::WatchedStream::Read(std::span<std::uint8_t> buffer) {
    const std::size_t arrived = BufferStream::Read(buffer);
    // The flag is never cleared, so one check after a whole record covers all the reads made for
    // it.
    if (arrived < buffer.size()) m_hasRunOut = true;
    return arrived;
}

IndexReader::IndexReader(AssetLoader& loader, Bytes bytes) : m_loader(loader), m_stream(std::move(bytes)) {
    const FileHeader header = DependBinaryFile::LoadFileHeader(m_stream);
    // Comes before the version test, so that a header cut short is reported as cut off and not as
    // a wrong version.
    if (!CheckWhole()) return;
    if (DependBinaryFile::CheckFileHeader(header)) {
        m_bundleCount = header.abFileCount;
        // Growing step by step would rehash a large index again and again.
        m_loader.mAssetFileNameMap.reserve(m_stream.Size() / USUAL_ASSET_BYTES);
    } else {
        GiveUp(fmt::format("is not of version {}", DependBinaryFile::CurrVersion));
    }
}

bool IndexReader::Step() {
    // Goes on past records that registered nothing, such as a bundle already known or an asset
    // without a name.
    while (!m_hasGivenUp && (IsInsideBundle() || m_bundlesBegun < m_bundleCount)) {
        // The order is that of the data. A bundle with 2 assets and 1 dependency takes four
        // passes: header, asset, asset, dependency.
        const bool registered = m_assetsLeft > 0         ? ReadAsset()
                                : m_dependenciesLeft > 0 ? ReadDependency()
                                                         : ReadBundle();
        if (registered) return true;
    }
    return false;
}

float IndexReader::Progress() const {
    // With 3 of 10 bundles begun and the third still open, 2 are whole and the result is 0.2.
    const int whole = IsInsideBundle() ? m_bundlesBegun - 1 : m_bundlesBegun;
    return m_bundleCount > 0 ? static_cast<float>(whole) / static_cast<float>(m_bundleCount) : 0;
}

bool IndexReader::CheckWhole() {
    if (m_stream.HasRunOut()) GiveUp(fmt::format("is cut off after {} bytes", m_stream.Size()));
    return !m_hasGivenUp;
}

void IndexReader::GiveUp(std::string_view reason) {
    m_hasGivenUp = true;
    LogMgr::Instance().LogError(fmt::format("The bundle index {} {}", INDEX_FILE_NAME, reason));
}

std::string IndexReader::PathOf(const std::string& abFileName) {
    return m_loader.GetCheckFileName(m_paths, abFileName, false, m_opensFromFile);
}

bool IndexReader::ReadBundle() {
    const ABFileHeader header = DependBinaryFile::LoadABFileHeader(m_stream);
    if (!CheckWhole()) return false;
    ++m_bundlesBegun;
    m_assetsLeft = header.subFileCount;
    m_dependenciesLeft = header.dependFileCount;

    const auto compressType = static_cast<AssetCompressType>(header.compressType);
    m_opensFromFile = OpensFromFile(compressType);
    const std::string path = PathOf(header.abFileName);
    // Asked before `AddBundle`, so that the answer tells whether the path was known until now.
    const bool isNew = !m_loader.FindAssetInfo(path);
    m_bundle = m_loader.AddBundle(path, compressType);

    // Keeps a false count from reserving huge memory: with 80 bytes left, at most 10 dependencies
    // are reserved for.
    const std::int64_t room = (m_stream.Size() - m_stream.Position()) / SMALLEST_DEPENDENCY_BYTES;
    m_bundle->InitDependFileCapity(static_cast<int>(std::min<std::int64_t>(m_dependenciesLeft, room)));
    return isNew;
}

bool IndexReader::ReadAsset() {
    --m_assetsLeft;
    const SubFileInfo info = DependBinaryFile::LoadSubInfo(m_stream);
    if (!CheckWhole()) return false;
    m_loader.AddSubFile(m_bundle, info);
    return !info.fileName.empty();
}

bool IndexReader::ReadDependency() {
    --m_dependenciesLeft;
    const DependInfo info = DependBinaryFile::LoadDependInfo(m_stream);
    if (!CheckWhole()) return false;
    // The dependency's record has no compress type, so its path is made with the `m_opensFromFile`
    // of the bundle that lists it.
    m_bundle->AddDependFile(PathOf(info.abFileName), info.refCount);
    return true;
}

}  // namespace detail
