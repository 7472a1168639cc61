/*
 * Groups the bundled content into zip archives and writes the index that lists their assets and
 * their dependencies on each other. BuildBundles first passes each file to AddToPlan, which picks
 * the bundle by name, adds the bytes and notes what is needed from other bundles. Archives and
 * index are finished after that, once all dependencies are known. Plans is an ordered map, so the
 * output follows the bundles' names and not the order of the files.
 */
#include "pack/bundle_builder.h"

#include <map>
#include <set>
#include <stdexcept>

#include <fmt/format.h>

#include "pack/checked_content.h"
#include "platform/assets/shader.h"
#include "platform/storage/stream.h"
#include "platform/storage/zip_archive.h"
#include "platform/text/strings.h"
#include "resources/bundles/asset_compress_type.h"
#include "resources/bundles/depend_binary_file.h"

namespace fs = std::filesystem;

namespace {

struct BundlePlan {
    std::string origin;  ///< The scene's path or the folder's.
    ZipWriter archive;
    std::vector<Ref<AssetFile>> assets;
    std::map<std::string, std::set<std::string>> neededFiles;  ///< By the name of the other bundle that has them.
};

using Plans = std::map<std::string, BundlePlan>;

bool IsScene(const fs::path& path) {
    return ToLower(path.extension().string()) == SCENE_EXTENSION;
}

/// The update takes only plain file names, without the marks that its list is divided by.
std::string BundleNameOf(const fs::path& file) {
    // "UI/Main Menu/a.png" becomes "ui.main_20menu.ab", a file in "@dll" goes to "dll.ab", a scene
    // Town to "scene.town.ab", and a file without a folder to "root.ab".
    const fs::path group = IsScene(file) ? "scene" / file.stem() : file.parent_path();
    std::string name;
    for (const char c : ToLower(group.generic_string())) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        // The cast to an unsigned byte keeps bytes above 127 at two hex digits where char is
        // signed.
        if (c != '@') name += plain ? std::string(1, c) : c == '/' ? "." : fmt::format("_{:02x}", std::uint8_t(c));
    }
    return fmt::format("{}{}", name.empty() ? "root" : name, BUNDLE_EXTENSION);
}

/// What a load asks for.
std::string ResourceNameOf(const fs::path& file) {
    // A scene goes by its bare file name, whatever its folder; "UI/Icon.png" becomes
    // "resources/ui/icon.png".
    return ToLower(IsScene(file) ? file.filename().string() : "resources/" + file.generic_string());
}

// The file must be loaded and hold at least one object, since front() needs one. Other kinds of
// asset give an empty name.
std::string ShaderNameOf(const AssetFile& file) {
    const Ref<Shader> shader = As<Shader>(file.Loaded().front());
    return shader ? shader->Name() : "";
}

void AddToPlan(Plans& plans, const FileSource& source, const CheckedContent& content) {
    const std::string name = BundleNameOf(source.path);
    const std::string origin = IsScene(source.path) ? source.path : fs::path(source.path).parent_path().string();
    const auto [entry, isNew] = plans.try_emplace(name);
    BundlePlan& plan = entry->second;
    // Names lose case and "@", so different folders can meet in one: "UI/a.png" and "ui/b.png"
    // both lead to "ui.ab", and the second one throws here.
    if (!isNew && plan.origin != origin) {
        throw std::runtime_error(fmt::format("{}: its bundle {} is also that of {}", source.path, name, plan.origin));
    }
    plan.origin = origin;
    // Comes before the early return, so a file without an asset of its own is still packed; it is
    // just not listed in the index.
    plan.archive.Add(source.path, source.read());

    const Ref<AssetFile> asset = content.FindBundled(source.path);
    if (!asset) return;
    plan.assets.push_back(asset);
    for (const std::string& path : asset->References()) {
        const std::string other = BundleNameOf(path);
        // References within the same bundle or to paths that are not bundled make no dependency.
        // The set counts a file once however many assets refer to it.
        if (other != name && content.FindBundled(path)) plan.neededFiles[other].insert(path);
    }
}

int CountOf(const auto& container) {
    return static_cast<int>(container.size());
}

Bytes WriteIndex(const Plans& plans) {
    BufferStream stream;
    FileHeader{std::string(DependBinaryFile::CurrVersion), CountOf(plans), DependBinaryFile::FLAG_UNCOMPRESS}
        .SaveToStream(stream);
    for (const auto& [name, plan] : plans) {
        // The counts must match the records written after this header: one SubFileInfo for each
        // asset, then one DependInfo for each other bundle.
        const ABFileHeader header = {.subFileCount = CountOf(plan.assets),
                                     .dependFileCount = CountOf(plan.neededFiles),
                                     .isScene = IsScene(plan.origin),
                                     .isMainAsset = plan.assets.size() == 1,
                                     .compressType = static_cast<int>(AssetCompressType::astPraxZip),
                                     .abFileName = name};
        header.SaveToStream(stream);
        for (const Ref<AssetFile>& asset : plan.assets) {
            SubFileInfo{ResourceNameOf(asset->Path()), ShaderNameOf(*asset)}.SaveToStream(stream);
        }
        for (const auto& [dependency, files] : plan.neededFiles) {
            DependInfo{dependency, CountOf(files)}.SaveToStream(stream);
        }
    }
    return stream.Content();
}

}  // namespace

std::vector<BuiltFile> BuildBundles(const CheckedContent& content) {
    Plans plans;
    for (const FileSource& source : content.BundledFiles()) {
        AddToPlan(plans, source, content);
    }

    std::vector<BuiltFile> files;
    for (const auto& [name, plan] : plans) {
        files.push_back({name, plan.archive.Finish()});
    }
    ZipWriter index;
    // The index is itself a zip, with a single entry of the same name, and does not list itself.
    index.Add(std::string(INDEX_FILE_NAME), WriteIndex(plans));
    files.push_back({std::string(INDEX_FILE_NAME), index.Finish()});
    return files;
}
