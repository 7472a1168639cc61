#pragma once

#include <cstdio>
#include <filesystem>
#include <string_view>

#include "platform/storage/stream.h"

/// An open file, with a buffer. Every failure throws a `std::system_error` that names the file. To replace a whole
/// file safely, fill a `BufferStream` and hand it to `ReplaceFile`.
class DiskStream : public Stream {
public:
    enum class Mode {
        Read,
        Overwrite,  ///< Writes a file that is made or emptied.
        Update,     ///< Writes from the start of a file that is made or keeps its content.
        Append,     ///< Writes at the end of a file that is made or keeps its content.
    };

    explicit DiskStream(std::filesystem::path path, Mode mode = Mode::Read);
    ~DiskStream() override;

    std::size_t Read(std::span<std::uint8_t> buffer) override;
    void Write(ByteView bytes) override;
    std::int64_t Position() const override;
    void MoveTo(std::int64_t position) override;
    std::int64_t Size() const override;
    void Flush() override;
    void Close() override;

    /// Waits until what was written is on the disk, so that it outlasts a power cut.
    void Sync();

private:
    std::FILE* OpenFile() const;
    void Check(bool succeeded, std::string_view action) const;

    std::filesystem::path m_path;
    Mode m_mode;
    std::FILE* m_file = nullptr;
};
