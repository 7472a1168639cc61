/*
 * Makes asset stores from plain files on disk. `ListFiles` walks a folder and gives each file a
 * reader that opens it when it is needed, so listing reads no content. `BuiltInStore` keeps one
 * such store for the package's folder until a platform reset.
 */
#include "platform/assets/stores/folder_store.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/process_state.h"
#include "platform/storage/files.h"
#include "platform/storage/folders.h"

namespace fs = std::filesystem;

namespace {

Ref<AssetStore> builtInStore;

const ResetHook forgetBuiltInStore(ResetStage::Platform, [] { builtInStore.reset(); });

// Takes off the last extension only: "a/b.c.png" becomes "a/b.c".
std::string WithoutExtension(const std::string& path) {
    return fs::path(path).replace_extension();
}

}  // namespace

FolderStore::FolderStore(const fs::path& folder, const std::vector<FileSource>& files, Ref<AssetStore> fallback)
    : AssetStore(folder, files, &WithoutExtension), m_fallback(std::move(fallback)) {}

std::vector<FileSource> FolderStore::ListFiles(const fs::path& folder) {
    std::vector<FileSource> files;
    if (!fs::is_directory(folder)) return files;
    for (fs::recursive_directory_iterator entry(folder); entry != fs::end(entry); ++entry) {
        const fs::path& path = entry->path();
        // For a hidden folder this also keeps the walk from going into it.
        if (path.filename().string().starts_with('.')) {
            entry.disable_recursion_pending();
        } else if (entry->is_regular_file()) {
            // The reader captures a copy of the path, because the entry changes at the next step.
            files.push_back({path.lexically_relative(folder).generic_string(),
                             [path] { return ReadContentFile(path, MAX_ASSET_BYTES); }});
        }
    }
    // The walk has no fixed order. Sorting makes the same file win on every machine when several
    // share a name.
    std::ranges::sort(files, {}, &FileSource::path);
    return files;
}

Ref<AssetFile> FolderStore::FindReferenced(std::string_view path) const {
    const Ref<AssetFile> own = FindPath(path);
    return own || !m_fallback ? own : m_fallback->FindReferenced(path);
}

Ref<AssetStore> BuiltInStore() {
    const fs::path folder = Folders::Package() / BUILT_IN_FOLDER;
    // The store is made anew when the package's folder has changed since.
    if (!builtInStore || builtInStore->Location() != folder.native()) {
        builtInStore = Make<FolderStore>(folder, FolderStore::ListFiles(folder));
    }
    return builtInStore;
}

Bytes ReadContentFile(const fs::path& path, std::uintmax_t maxSize) {
    if (!FileExists(path)) throw std::runtime_error("there is no such file");
    if (fs::file_size(path) > maxSize) throw std::runtime_error("it is too large");
    return ReadFile(path);
}
