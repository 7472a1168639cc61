#include "platform/storage/disk_stream.h"

#include <cerrno>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int FlagsOf(DiskStream::Mode mode) {
    switch (mode) {
        case DiskStream::Mode::Overwrite: return O_WRONLY | O_CREAT | O_TRUNC;
        case DiskStream::Mode::Update: return O_WRONLY | O_CREAT;
        case DiskStream::Mode::Append: return O_WRONLY | O_CREAT | O_APPEND;
        case DiskStream::Mode::Read: break;
    }
    return O_RDONLY;
}

}  // namespace

DiskStream::DiskStream(std::filesystem::path path, Mode mode) : m_path(std::move(path)), m_mode(mode) {
    const int descriptor = ::open(m_path.c_str(), FlagsOf(mode) | O_CLOEXEC, DEFFILEMODE);
    Check(descriptor >= 0, "open");
    m_file = ::fdopen(descriptor, mode == Mode::Read ? "r" : mode == Mode::Append ? "a" : "w");
    if (!m_file) ::close(descriptor);
    Check(m_file != nullptr, "open");
}

DiskStream::~DiskStream() {
    if (m_file) std::fclose(m_file);
}

std::size_t DiskStream::Read(std::span<std::uint8_t> buffer) {
    if (buffer.empty()) return 0;
    const std::size_t count = std::fread(buffer.data(), 1, buffer.size(), OpenFile());
    Check(count == buffer.size() || !std::ferror(m_file), "read");
    return count;
}

void DiskStream::Write(ByteView bytes) {
    if (!bytes.empty()) Check(std::fwrite(bytes.data(), 1, bytes.size(), OpenFile()) == bytes.size(), "write");
}

std::int64_t DiskStream::Position() const {
    const std::int64_t position = ::ftello(OpenFile());
    Check(position >= 0, "find the position in");
    return position;
}

void DiskStream::MoveTo(std::int64_t position) {
    Check(::fseeko(OpenFile(), position, SEEK_SET) == 0, "move within");
}

std::int64_t DiskStream::Size() const {
    if (m_mode != Mode::Read) Check(std::fflush(OpenFile()) == 0, "write");
    struct stat status = {};
    Check(::fstat(::fileno(OpenFile()), &status) == 0, "measure");
    return status.st_size;
}

void DiskStream::Flush() {
    Check(std::fflush(OpenFile()) == 0, "write");
}

void DiskStream::Close() {
    if (m_file) Check(std::fclose(std::exchange(m_file, nullptr)) == 0, "write");
}

void DiskStream::Sync() {
    Flush();
    Check(::fsync(::fileno(m_file)) == 0, "write");
}

std::FILE* DiskStream::OpenFile() const {
    if (!m_file) throw std::system_error(EBADF, std::generic_category(), m_path.string() + " is closed");
    return m_file;
}

void DiskStream::Check(bool succeeded, std::string_view action) const {
    if (succeeded) return;
    const int error = errno;
    throw std::system_error(error, std::generic_category(), fmt::format("Cannot {} {}", action, m_path.string()));
}
