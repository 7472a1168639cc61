/*
 * Reads and writes zip archives through libzip and reports failures as `std::runtime_error`. A
 * reader opens its source and lists the entries in its constructor; reading then goes by index
 * into that list, with `Read` gathering the pieces that `Stream` unpacks under a lock. A writer
 * adds its files to an archive in memory, closes it to produce the bytes, and reads these back
 * from the source.
 */
#include "platform/storage/zip_archive.h"

#include <mutex>
#include <stdexcept>

#include <fmt/format.h>
#include <zip.h>

#include "platform/core/scope_exit.h"

namespace {

using ZipHandle = std::unique_ptr<zip_t, decltype(&zip_discard)>;
using SourceHandle = std::unique_ptr<zip_source_t, decltype(&zip_source_free)>;
using FileHandle = std::unique_ptr<zip_file_t, decltype(&zip_fclose)>;

constexpr std::size_t READ_PIECE_SIZE = std::size_t{64} * 1024;
constexpr zip_uint16_t FIXED_DOS_DATE = (1 << 5) | 1;  ///< 1 January 1980.

[[noreturn]] void Fail(std::string_view reason) {
    throw std::runtime_error(fmt::format("bad zip archive: {}", reason));
}

SourceHandle Own(zip_source_t* source) {
    if (!source) Fail("it cannot be opened");
    return {source, &zip_source_free};
}

/// The archive takes a share of its own in the source.
ZipHandle Open(const SourceHandle& source, int flags) {
    zip_error_t error;
    zip_error_init(&error);
    const ScopeExit freeError([&] { zip_error_fini(&error); });

    zip_t* zip = zip_open_from_source(source.get(), flags, &error);
    if (!zip) Fail(zip_error_strerror(&error));
    // A successful open hands the caller's reference to the archive, so one more is taken for the
    // handle, which will still free its own.
    zip_source_keep(source.get());
    return {zip, &zip_discard};
}

std::vector<ZipEntry> ListEntries(zip_t* zip) {
    std::vector<ZipEntry> entries;
    for (zip_int64_t index = 0; index < zip_get_num_entries(zip, 0); ++index) {
        zip_stat_t stat;
        if (zip_stat_index(zip, index, 0, &stat) != 0) Fail(zip_strerror(zip));
        // Pushed in index order without gaps, so a position in this list is also the archive's
        // index of the entry.
        entries.push_back({stat.name, stat.size, stat.comp_size});
    }
    return entries;
}

void AddEntry(zip_t* zip, const std::string& name, ByteView content) {
    // The bytes are not copied: `content` must stay in place until `zip_close` has read it.
    SourceHandle source = Own(zip_source_buffer(zip, content.data(), content.size(), 0));
    const zip_int64_t index = zip_file_add(zip, name.c_str(), source.get(), ZIP_FL_ENC_UTF_8);
    if (index < 0) Fail(zip_strerror(zip));
    (void)source.release();  // The archive owns it now.
    zip_file_set_dostime(zip, index, 0, FIXED_DOS_DATE, 0);
}

Bytes ContentOf(zip_source_t* source) {
    zip_stat_t stat;
    if (zip_source_stat(source, &stat) != 0 || zip_source_open(source) != 0) Fail("it cannot be read back");
    Bytes content(stat.size);
    const zip_int64_t count = zip_source_read(source, content.data(), content.size());
    zip_source_close(source);
    if (count != std::ssize(content)) Fail("it cannot be read back");
    return content;
}

}  // namespace

struct ZipReader::Archive {
    // Declared before `zip` and so destroyed after it, because the open archive reads straight
    // from these bytes.
    Bytes memory;  ///< Of an archive that is not read from a file.
    ZipHandle zip{nullptr, &zip_discard};
    std::mutex mutex;
};

ZipReader::ZipReader(const std::filesystem::path& file) : m_archive(std::make_unique<Archive>()) {
    m_archive->zip = Open(Own(zip_source_file_create(file.c_str(), 0, -1, nullptr)), ZIP_RDONLY);
    m_entries = ListEntries(m_archive->zip.get());
}

ZipReader::ZipReader(Bytes archive) : m_archive(std::make_unique<Archive>()) {
    // The library takes no bytes at all for an archive without entries.
    if (archive.empty()) Fail("it is empty");
    const Bytes& memory = m_archive->memory = std::move(archive);
    m_archive->zip = Open(Own(zip_source_buffer_create(memory.data(), memory.size(), 0, nullptr)), ZIP_RDONLY);
    m_entries = ListEntries(m_archive->zip.get());
}

ZipReader::~ZipReader() = default;

bool ZipReader::LooksLikeArchive(ByteView bytes) {
    return AsText(bytes).starts_with("PK\x03\x04");
}

Bytes ZipReader::Read(std::size_t index, std::uint64_t maxSize) const {
    if (m_entries.at(index).size > maxSize) Fail(fmt::format("{} is too large", m_entries[index].name));
    Bytes content;
    // The extra byte keeps the buffer from being empty: an entry of 0 bytes gets a piece of 1, one
    // of 10 gets 11, and one of 100000 is capped at 65536.
    Stream(index, std::min<std::uint64_t>(m_entries[index].size + 1, READ_PIECE_SIZE), [&](ByteView piece) {
        content.insert(content.end(), piece.begin(), piece.end());
        return true;
    });
    return content;
}

void ZipReader::Stream(std::size_t index, std::size_t pieceSize, const std::function<bool(ByteView)>& onPiece) const {
    const ZipEntry& entry = m_entries.at(index);
    // Held while `onPiece` runs, so the callback must not read from the same reader.
    const std::lock_guard lock(m_archive->mutex);
    const FileHandle file(zip_fopen_index(m_archive->zip.get(), index, 0), &zip_fclose);
    if (!file) Fail(zip_strerror(m_archive->zip.get()));

    Bytes piece(pieceSize);
    std::uint64_t total = 0;
    // Zero ends the loop; a negative count enters it and is reported as an error.
    while (const zip_int64_t count = zip_fread(file.get(), piece.data(), piece.size())) {
        if (count < 0) Fail(zip_file_strerror(file.get()));
        total += count;
        // Stops before the surplus is handed on. With a stated size of 10 and pieces of 8, the
        // second makes the total 16, so the callback sees 8 bytes and the check below throws.
        if (total > entry.size) break;
        if (!onPiece(ByteView(piece).first(count))) return;
    }
    if (total != entry.size) Fail(fmt::format("{} is not of its stated size", entry.name));
}

Bytes ZipWriter::Finish() const {
    if (m_files.empty()) Fail("it has no entries");
    const SourceHandle output = Own(zip_source_buffer_create(nullptr, 0, 0, nullptr));
    ZipHandle zip = Open(output, ZIP_TRUNCATE);
    for (const auto& [name, content] : m_files) {
        AddEntry(zip.get(), name, content);
    }
    // A failed close leaves the archive open, so the handle still has to discard it.
    if (zip_close(zip.get()) != 0) Fail(zip_strerror(zip.get()));
    (void)zip.release();  // Closing freed it.
    return ContentOf(output.get());
}
