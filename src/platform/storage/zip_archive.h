#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/bytes.h"

struct ZipEntry {
    std::string name;        ///< As the archive has it: it may lead anywhere. A folder's ends in "/".
    std::uint64_t size = 0;  ///< What the archive claims. Reading fails if it is not true.
    std::uint64_t compressedSize = 0;
};

/// Reads a zip archive. Whatever is wrong with the archive throws `std::runtime_error`. Any thread may read.
class ZipReader {
public:
    explicit ZipReader(const std::filesystem::path& file);
    explicit ZipReader(Bytes archive);
    ~ZipReader();

    /// Whether the bytes begin as an archive does.
    static bool LooksLikeArchive(ByteView bytes);

    const std::vector<ZipEntry>& Entries() const { return m_entries; }

    /// Memory grows with what really unpacks, and an entry of more than `maxSize` bytes is refused.
    Bytes Read(std::size_t index, std::uint64_t maxSize) const;

    /// Hands an entry over in pieces of at most `pieceSize` bytes, until it ends or `onPiece` returns false.
    /// The checksum is known to be right only once the last piece is through.
    void Stream(std::size_t index, std::size_t pieceSize, const std::function<bool(ByteView)>& onPiece) const;

private:
    struct Archive;

    std::unique_ptr<Archive> m_archive;
    std::vector<ZipEntry> m_entries;
};

/// Makes a zip archive. The same entries in the same order give the same bytes.
class ZipWriter {
public:
    void Add(std::string name, Bytes content) { m_files.emplace_back(std::move(name), std::move(content)); }

    /// Throws `std::runtime_error` without entries, and when two have one name.
    Bytes Finish() const;

private:
    std::vector<std::pair<std::string, Bytes>> m_files;
};
