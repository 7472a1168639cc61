/*
 * Resolves names in the persistent folder, puts a finished download in the place of its keys, and
 * judges files by their MD5 digest. InstallDownload takes its source and its targets from
 * PersistentFile, so a name that is not plain ends it with an exception.
 */
#include "boot/update/files/update_folder.h"

#include <stdexcept>

#include <fmt/format.h>

#include "framework/file_path_mgr.h"
#include "platform/core/crypto.h"
#include "platform/storage/files.h"
#include "platform/text/strings.h"

namespace {

constexpr std::size_t MD5_DIGITS = 32;
// 1 << 20 is 1048576, so 1572864 bytes come out as 1.5.
constexpr double BYTES_PER_MEGABYTE = 1 << 20;

}  // namespace

std::filesystem::path PersistentFile(std::string_view name) {
    if (!IsPlainFileName(name)) throw std::invalid_argument(fmt::format("\"{}\" is not a plain file name", name));
    return std::filesystem::path(FilePathMgr::Instance().WritePath()) / name;
}

void InstallDownload(std::string_view contentMd5, const std::vector<std::string>& keys) {
    const std::filesystem::path download = PersistentFile(contentMd5);
    if (keys.empty() || !FileExists(download)) return;
    // The copies come before the move, which takes the source away: for keys a, b and c, b and c
    // are copied and a gets the file itself.
    for (std::size_t twin = 1; twin < keys.size(); ++twin) {
        CopyFileOver(download, PersistentFile(keys[twin]));
    }
    MoveFileOver(download, PersistentFile(keys.front()));
}

bool IsMd5Digest(std::string_view contentMd5) {
    return contentMd5.size() == MD5_DIGITS && contentMd5.find_first_not_of("0123456789abcdefABCDEF") == contentMd5.npos;
}

bool FileMatchesMd5(const std::filesystem::path& file, std::string_view contentMd5) {
    return !IsMd5Digest(contentMd5) || EqualIgnoringCase(Md5HexOfFile(file), contentMd5);
}

double Megabytes(std::int64_t bytes) {
    return static_cast<double>(bytes) / BYTES_PER_MEGABYTE;
}

bool ParseFlag(std::string_view text) {
    return EqualIgnoringCase(TrimmedView(text), "true");
}
