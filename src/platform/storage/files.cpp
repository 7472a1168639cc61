#include "platform/storage/files.h"

#include <atomic>
#include <system_error>

#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include "platform/core/scope_exit.h"
#include "platform/storage/disk_stream.h"

namespace fs = std::filesystem;

namespace {

fs::path FolderOf(const fs::path& file) {
    return file.has_parent_path() ? file.parent_path() : ".";
}

/// Makes a rename outlast a power cut. Some file systems cannot do this, and the rename stands anyway.
void SyncFolder(const fs::path& folder) {
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return;
    ::fsync(descriptor);
    ::close(descriptor);
}

/// A name beside `path` that no other thread or process is using.
fs::path DraftOf(const fs::path& path) {
    static std::atomic<unsigned> drafts = 0;
    return fmt::format("{}.{}-{}.tmp", path.string(), ::getpid(), ++drafts);
}

}  // namespace

bool FileExists(const fs::path& path) {
    std::error_code ignored;
    return fs::is_regular_file(path, ignored);
}

Bytes ReadFile(const fs::path& path) {
    return DiskStream(path).ReadRest();
}

std::string ReadTextFile(const fs::path& path) {
    return std::string(AsText(ReadFile(path)));
}

void ReplaceFile(const fs::path& path, ByteView content) {
    fs::create_directories(FolderOf(path));
    const fs::path draft = DraftOf(path);
    const ScopeExit removeLeftover([&] { ::unlink(draft.c_str()); });
    DiskStream file(draft, DiskStream::Mode::Overwrite);
    file.Write(content);
    file.Close();
    MoveFileOver(draft, path);
}

void ReplaceFile(const fs::path& path, std::string_view content) {
    ReplaceFile(path, AsBytes(content));
}

void MoveFileOver(const fs::path& from, const fs::path& to) {
    DiskStream(from).Sync();
    fs::create_directories(FolderOf(to));
    fs::rename(from, to);
    SyncFolder(FolderOf(to));
}

std::optional<fs::path> PathInside(const fs::path& folder, std::string_view name) {
    if (name.empty() || name.find('\0') != name.npos) return std::nullopt;
    const fs::path relative = fs::path(name).lexically_normal();
    if (relative.is_absolute() || relative == "." || *relative.begin() == "..") return std::nullopt;
    return folder / relative;
}
