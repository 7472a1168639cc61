#include "platform/storage/files.h"

#include <atomic>
#include <cstdio>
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

/// Makes the folders of a file that is about to be written; a failure names the file as well as the folder.
void MakeFolderOf(const fs::path& file) {
    try {
        fs::create_directories(FolderOf(file));
    } catch (const fs::filesystem_error& error) {
        throw fs::filesystem_error(fmt::format("cannot make the folder of {}", file.string()), error.path1(),
                                   error.code());
    }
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

/// Whether `DraftOf` made this name in another process.
bool IsForeignDraft(const fs::path& file) {
    const std::string mark = file.stem().extension();
    unsigned process = 0, draft = 0;
    char excess = 0;
    return file.extension() == ".tmp" && std::sscanf(mark.c_str(), ".%9u-%9u%c", &process, &draft, &excess) == 2 &&
           process != static_cast<unsigned>(::getpid());
}

/// Whatever `use` leaves under the draft's name is deleted.
template <class Function>
void WithDraftOf(const fs::path& path, const Function& use) {
    MakeFolderOf(path);
    const fs::path draft = DraftOf(path);
    const ScopeExit removeLeftover([&] { ::unlink(draft.c_str()); });
    use(draft);
}

void WriteNewFile(const fs::path& path, ByteView content) {
    DiskStream file(path, DiskStream::Mode::Overwrite);
    file.Write(content);
    file.Close();
}

}  // namespace

bool FileExists(const fs::path& path) {
    std::error_code ignored;
    return fs::is_regular_file(path, ignored);
}

std::optional<std::int64_t> FileSize(const fs::path& path) {
    std::error_code error;
    const auto size = static_cast<std::int64_t>(fs::file_size(path, error));
    return error ? std::nullopt : std::optional(size);
}

Bytes ReadFile(const fs::path& path) {
    return DiskStream(path).ReadRest();
}

std::string ReadTextFile(const fs::path& path) {
    return std::string(AsText(ReadFile(path)));
}

void ReplaceFile(const fs::path& path, ByteView content) {
    WithDraftOf(path, [&](const fs::path& draft) {
        WriteNewFile(draft, content);
        MoveFileOver(draft, path);
    });
}

void ReplaceFile(const fs::path& path, std::string_view content) {
    ReplaceFile(path, AsBytes(content));
}

void ReplaceFileUnsynced(const fs::path& path, ByteView content) {
    WithDraftOf(path, [&](const fs::path& draft) {
        WriteNewFile(draft, content);
        fs::rename(draft, path);
    });
}

void MoveFileOver(const fs::path& from, const fs::path& to) {
    DiskStream(from).Sync();
    MakeFolderOf(to);
    fs::rename(from, to);
    SyncFolder(FolderOf(to));
}

void CopyFileOver(const fs::path& from, const fs::path& to) {
    WithDraftOf(to, [&](const fs::path& draft) {
        fs::copy_file(from, draft, fs::copy_options::overwrite_existing);
        MoveFileOver(draft, to);
    });
}

void RemoveRegularFile(const fs::path& path) {
    std::error_code ignored;
    if (fs::is_regular_file(fs::symlink_status(path, ignored))) fs::remove(path);
}

void RemoveStaleDrafts(const fs::path& folder) {
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (IsForeignDraft(entry.path())) RemoveRegularFile(entry.path());
    }
}

bool IsPlainFileName(std::string_view name) {
    using namespace std::string_view_literals;
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\\0"sv) == name.npos;
}

std::optional<fs::path> PathInside(const fs::path& folder, std::string_view name) {
    if (name.empty() || name.find('\0') != name.npos) return std::nullopt;
    const fs::path relative = fs::path(name).lexically_normal();
    if (relative.is_absolute() || relative == "." || *relative.begin() == "..") return std::nullopt;
    return folder / relative;
}
