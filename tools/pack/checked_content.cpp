/*
 * Gathers the files to pack, splits them into built-in and bundled ones, and loads them all to
 * find faults. The constructor does the whole work in order: list and sort, split, make the two
 * stores, check paths, load assets. Faults found by the checks are collected, so that one run
 * reports them together, while a bad place or a missing source throws at once from the listing.
 */
#include "pack/checked_content.h"

#include <algorithm>
#include <set>
#include <stdexcept>

#include <fmt/format.h>

#include "platform/assets/stores/folder_store.h"
#include "platform/storage/files.h"
#include "platform/text/strings.h"

namespace fs = std::filesystem;

namespace {

using Faults = std::vector<std::string>;

void AddFiles(std::vector<FileSource>& files, const PackExtra& extra) {
    // Refuses a place that leads out of the content, then normalizes it, so that "a/./b.png" and
    // "a/b.png" count as the same path.
    const auto placed = [&](const fs::path& path) {
        if (!PathInside("content", path.native())) throw std::runtime_error(path.string() + ": not inside the content");
        return path.lexically_normal().generic_string();
    };
    if (FileExists(extra.source)) {
        // The reader holds its own copy of the path because it is called later, when extra may be
        // gone.
        files.push_back(
            {placed(extra.place), [path = extra.source] { return ReadContentFile(path, MAX_ASSET_BYTES); }});
        return;
    }
    if (!fs::is_directory(extra.source)) throw std::runtime_error(extra.source.string() + ": no such file or folder");
    for (const FileSource& file : FolderStore::ListFiles(extra.source)) {
        files.push_back({placed(fs::path(extra.place) / file.path), file.read});
    }
}

std::vector<FileSource> ListContent(const PackOptions& options) {
    std::vector<FileSource> files;
    AddFiles(files, {options.content, ""});
    for (const PackExtra& extra : options.extras) {
        AddFiles(files, extra);
    }
    // Stable, so files with equal paths stay in the order of listing: the content's own first,
    // then the extras as given.
    std::ranges::stable_sort(files, {}, &FileSource::path);
    return files;
}

void CheckPaths(const std::vector<FileSource>& files, Faults& faults) {
    std::set<std::string> paths;
    for (const FileSource& file : files) {
        // Compared in lower case, so "A.png" and "a.png" clash.
        if (!paths.insert(ToLower(file.path)).second) faults.push_back(file.path + ": another file has this name too");
    }
    // Needs a second pass, because a picture may sort after its sheet and the set must be complete
    // before it is asked.
    for (const FileSource& file : files) {
        const fs::path path = ToLower(file.path);
        if (path.extension() == SPRITE_SHEET_EXTENSION && !paths.contains(fs::path(path).replace_extension(".png"))) {
            faults.push_back(file.path + ": there is no picture for this sprite sheet");
        }
    }
}

void CheckAssets(const AssetStore& store, Faults& faults) {
    for (const Ref<AssetFile>& file : store.Files()) {
        // Inside the loop, so one broken asset adds its message and the others are still tried.
        try {
            ContentReader::Load(*file);
        } catch (const std::exception& error) {
            faults.push_back(error.what());
        }
    }
}

}  // namespace

CheckedContent::CheckedContent(const PackOptions& options) {
    const std::vector<FileSource> files = ListContent(options);
    // The slash keeps out folders whose names merely begin the same way, and is cut off along with
    // the folder.
    const std::string builtInPrefix = fmt::format("{}/", BUILT_IN_FOLDER);
    for (const FileSource& file : files) {
        if (file.path.starts_with(builtInPrefix)) {
            m_builtInFiles.push_back({file.path.substr(builtInPrefix.size()), file.read});
        } else {
            m_bundledFiles.push_back(file);
        }
    }
    // Has to be made first, since the bundled store is given it.
    m_builtIn = Make<FolderStore>(options.content / BUILT_IN_FOLDER, m_builtInFiles);
    m_bundled = Make<FolderStore>(options.content, m_bundledFiles, m_builtIn);

    Faults faults;
    CheckPaths(files, faults);
    CheckAssets(*m_builtIn, faults);
    CheckAssets(*m_bundled, faults);
    if (faults.empty()) return;
    // A constructor that throws gets no destructor call, so the assets loaded so far must be
    // unloaded by hand.
    UnloadAssets();
    throw std::runtime_error(Join(faults, "\n"));
}

void CheckedContent::UnloadAssets() {
    std::ranges::for_each(m_bundled->Files(), &AssetFile::UnloadAssets);
    std::ranges::for_each(m_builtIn->Files(), &AssetFile::UnloadAssets);
}
