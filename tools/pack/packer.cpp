/*
 * Carries out a pack: checks the names, loads the content, builds the bundles, and only then
 * writes to the package and the CDN tree. A Release ties the bundles to the file list and version
 * text made from them, and both writers take their data from it. Files whose bytes have not
 * changed are left alone. The package is also cleared of outdated files, whereas the CDN tree is
 * only added to.
 */
#include "pack/packer.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <stdexcept>

#include <fmt/format.h>

#include "pack/bundle_builder.h"
#include "pack/checked_content.h"
#include "platform/assets/stores/folder_store.h"
#include "platform/core/crypto.h"
#include "platform/storage/files.h"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t DERIVED_VERSION_LENGTH = 12;
constexpr std::string_view VERSION_WITHOUT_FILES = "0";

/// One state of the resources, as the update sees it.
struct Release {
    Release(std::vector<BuiltFile> builtFiles, std::string_view givenVersion)
        : files(std::move(builtFiles)), version(givenVersion) {
        for (const BuiltFile& file : files) {
            // A bundle "ui.ab" of 42 bytes gives "ui.ab=", its MD5 and ";42;True". The list must
            // be complete before the version is derived from it.
            list += fmt::format("{}={};{};True\r\n", file.name, Md5Hex(file.content), file.content.size());
        }
        // Any change to a bundle's name, size or content changes the list and with it the derived
        // version.
        if (version.empty()) version = Md5Hex(list).substr(0, DERIVED_VERSION_LENGTH);
    }

    std::string VersionText() const { return fmt::format("res={}\r\nfileList={}", version, Md5Hex(list)); }

    std::vector<BuiltFile> files;
    std::string version;
    std::string list;
};

/// For what becomes a folder's name and a part of an address.
void CheckPlainName(std::string_view what, std::string_view name) {
    // Takes unsigned char because isalnum is undefined for negative values.
    const auto isPlain = [](unsigned char c) { return std::isalnum(c) || c == '.' || c == '-' || c == '_'; };
    // An empty name passes, as both options may be left out. Refusing a leading dot rules out
    // "..", and a slash is not plain, so the name stays a single folder.
    if (!name.starts_with('.') && std::ranges::all_of(name, isPlain)) return;
    throw std::invalid_argument(fmt::format("the {} \"{}\" is not a plain name", what, name));
}

void WriteIfChanged(const fs::path& path, ByteView content) {
    if (!FileExists(path) || !std::ranges::equal(ReadFile(path), content)) ReplaceFile(path, content);
}

void WriteBuiltIn(const fs::path& folder, const std::vector<FileSource>& files) {
    std::set<std::string> current;
    for (const FileSource& file : files) {
        WriteIfChanged(folder / file.path, file.read());
        current.insert(file.path);
    }
    // Removes what an earlier pack left here. Both sides use paths relative to the folder, so they
    // can be compared directly.
    for (const FileSource& file : FolderStore::ListFiles(folder)) {
        if (!current.contains(file.path)) fs::remove(folder / file.path);
    }
}

void WriteBundles(const fs::path& folder, const Release& release) {
    std::set<fs::path> current;
    for (const BuiltFile& file : release.files) {
        WriteIfChanged(folder / file.name, file.content);
        current.insert(file.name);
    }
    WriteIfChanged(folder / "fileList.txt", AsBytes(release.list));
    WriteIfChanged(folder / "version.txt", AsBytes(release.VersionText()));

    for (const fs::path& path : fs::directory_iterator(folder)) {
        // Touches just bundles and the index, so the two text files and anything else in the
        // folder stay.
        const bool isBundle = path.extension() == BUNDLE_EXTENSION || path.filename() == INDEX_FILE_NAME;
        if (isBundle && !current.contains(path.filename())) fs::remove(path);
    }
}

/// The version file goes last, so that a client never hears of files that are not there yet.
void WriteCdn(const fs::path& root, const Release& release) {
    for (const BuiltFile& file : release.files) {
        // Stored under the hash of the content, so bundles with equal bytes share one file; the
        // list leads from the bundle's name to that hash.
        WriteIfChanged(root / release.version / Md5Hex(file.content), file.content);
    }
    // Named by the same hash that the version text gives as fileList, which is how the list can be
    // found from version.txt.
    WriteIfChanged(root / release.version / (Md5Hex(release.list) + ".txt"), AsBytes(release.list));
    WriteIfChanged(root / "version.txt", AsBytes(release.VersionText()));
}

}  // namespace

PackResult Pack(const PackOptions& options) {
    // Both checks precede the loading, so a bad option fails before the long work.
    CheckPlainName("version", options.version);
    CheckPlainName("platform folder", options.platformFolder);
    const CheckedContent content(options);
    const Release release(BuildBundles(content), options.version);

    if (!options.package.empty()) {
        // Needs an explicit version, since an empty one would be derived from the hash of the
        // empty list. Written in place of the real release, it also clears bundles that an earlier
        // pack put there.
        const Release nothing({}, VERSION_WITHOUT_FILES);
        WriteBuiltIn(options.package / BUILT_IN_FOLDER, content.BuiltInFiles());
        WriteBundles(options.package / options.platformFolder, options.bundlesInPackage ? release : nothing);
    }
    if (!options.cdn.empty()) WriteCdn(options.cdn, release);

    PackResult result{release.version, {}};
    std::ranges::transform(release.files, std::back_inserter(result.files), &BuiltFile::name);
    return result;
}
