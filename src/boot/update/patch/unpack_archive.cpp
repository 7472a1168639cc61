/*
 * Walks the archive's entries in order and streams each file into the path that the install stages
 * for it, telling the caller of every piece. When the caller answers false the walk ends and false
 * is returned; committing is left to the caller.
 */
#include "boot/update/patch/unpack_archive.h"

#include <fmt/format.h>

#include "boot/update/files/res_install.h"
#include "platform/core/log_sink.h"
#include "platform/storage/disk_stream.h"
#include "platform/storage/files.h"
#include "platform/storage/zip_archive.h"
#include "platform/text/strings.h"

namespace {

constexpr std::size_t PIECE_SIZE = 2048;

bool UnpackFile(const ZipReader& archive, std::size_t index, const std::filesystem::path& path,
                const UnpackProgress& progress) {
    DiskStream file(path, DiskStream::Mode::Overwrite);
    bool goesOn = true;
    archive.Stream(index, PIECE_SIZE, [&](ByteView piece) {
        file.Write(piece);
        // The answer is both returned to stop the stream and kept, so that UnpackFile can report
        // the stop.
        return goesOn = progress(archive.Entries()[index], piece.size());
    });
    file.Sync();
    file.Close();
    return goesOn;
}

}  // namespace

bool UnpackArchive(const ZipReader& archive, ResInstall& install, const UnpackProgress& progress) {
    const std::filesystem::path& folder = install.Folder();
    for (std::size_t index = 0; index < archive.Entries().size(); ++index) {
        const std::string& name = archive.Entries()[index].name;
        // Entry names may use Windows separators: a\b.txt becomes a/b.txt.
        const std::string relative = ReplaceAll(name, "\\", "/");
        const std::optional<std::filesystem::path> path = PathInside(folder, relative);
        if (!path) {
            LogSink::Error(fmt::format("The archive's entry {} would lie outside {}", name, folder.string()));
            continue;
        }
        // A path that ends in a separator, as from data/, has no file name and stands for a
        // folder.
        if (!path->has_filename()) {
            std::filesystem::create_directories(*path);
        } else if (!UnpackFile(archive, index,
                               install.Stage(std::filesystem::path(relative).lexically_normal().generic_string()),
                               progress)) {
            return false;
        }
    }
    return true;
}
