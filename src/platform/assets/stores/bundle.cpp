/*
 * Opens zip archives as asset stores. The slow part, reading the archive and listing its entries,
 * needs no store and can run on the loading thread; the `Bundle` is then made from that list on
 * the main thread. The bytes belong to the readers in the list, which share one `Archive`, so they
 * are freed when the last reader goes. `openBundles` holds the bundles weakly, for finding
 * references across them.
 */
#include "platform/assets/stores/bundle.h"

#include <ranges>

#include <fmt/format.h>

#include "platform/assets/reserved_memory.h"
#include "platform/assets/stores/folder_store.h"
#include "platform/core/log_sink.h"
#include "platform/core/process_state.h"
#include "platform/storage/zip_archive.h"

namespace {

/// Shared by the readers of its files, so that a read under way outlasts the bundle.
struct Archive {
    // The order of the members matters: `charge` comes first and takes the size before `bytes` is
    // moved into `zip`.
    explicit Archive(Bytes bytes) : charge(bytes.size()), zip(std::move(bytes)) {}

    MemoryCharge charge;
    ZipReader zip;
};

std::vector<Weak<Bundle>> openBundles;

const ResetHook closeBundles(ResetStage::Platform, [] {
    std::ranges::for_each(Bundle::AllOpen(), &Bundle::Close);
    openBundles.clear();
});

std::string WithoutFolder(const std::string& path) {
    // Without a slash `rfind` gives `npos`, and adding 1 wraps to 0, so the whole path is kept.
    return path.substr(path.rfind('/') + 1);
}

std::vector<FileSource> ListEntries(Bytes bytes) {
    const auto archive = std::make_shared<const Archive>(std::move(bytes));
    std::vector<FileSource> files;
    for (const ZipEntry& entry : archive->zip.Entries()) {
        // `index` is the list's size before the push, so 0 for the first entry. It matches the
        // archive's own index because no entry is skipped.
        files.push_back(
            {entry.name, [archive, index = files.size()] { return archive->zip.Read(index, MAX_ASSET_BYTES); }});
    }
    return files;
}

std::optional<std::vector<FileSource>> TryListBundleFile(const std::string& path) {
    return Bundle::ListFiles(path, [&] { return ReadContentFile(path, MAX_BUNDLE_BYTES); });
}

}  // namespace

Ref<Bundle> Bundle::Open(const std::string& path) {
    const auto files = TryListBundleFile(path);
    return files ? Make<Bundle>(path, *files) : nullptr;
}

Ref<BundleRequest> Bundle::OpenInBackground(std::string path) {
    return Make<BundleRequest>(std::move(path));
}

std::vector<Ref<Bundle>> Bundle::AllOpen() {
    std::vector<Ref<Bundle>> bundles;
    for (const Weak<Bundle>& entry : std::views::reverse(openBundles)) {
        if (Ref<Bundle> bundle = entry.lock(); bundle && bundle->IsOpen()) bundles.push_back(std::move(bundle));
    }
    return bundles;
}

std::optional<std::vector<FileSource>> Bundle::ListFiles(const std::string& path, const std::function<Bytes()>& read) {
    try {
        return ListEntries(read());
    } catch (const std::exception& error) {
        LogSink::Error(fmt::format("Cannot open the bundle {}: {}", path, error.what()));
        return std::nullopt;
    }
}

Bundle::Bundle(std::string path, const std::vector<FileSource>& files)
    : AssetStore(std::move(path), files, &WithoutFolder) {
    // Expired entries are removed just here, when a bundle is added; until then `AllOpen` passes
    // over them.
    std::erase_if(openBundles, [](const Weak<Bundle>& bundle) { return bundle.expired(); });
    openBundles.push_back(Share(this));
}

void Bundle::Close() {
    m_open = false;
    CloseFiles();
}

void Bundle::CloseAndUnloadAssets() {
    // Must come before `Close`, which empties `Files()`.
    std::ranges::for_each(Files(), &AssetFile::UnloadAssets);
    Close();
}

// Looks in this bundle, then in the open ones from the latest back, then in the built-in store. If
// two others both have "ui/icon.png", the one opened last wins. The others are asked with
// `FindPath`, since `FindReferenced` would send the search round among the bundles.
Ref<AssetFile> Bundle::FindReferenced(std::string_view path) const {
    if (Ref<AssetFile> own = FindPath(path)) return own;
    for (const Ref<Bundle>& bundle : AllOpen()) {
        if (Ref<AssetFile> file = bundle->FindPath(path)) return file;
    }
    return BuiltInStore()->FindPath(path);
}

BundleRequest::BundleRequest(std::string path) : m_path(std::move(path)) {
    RunOnLoadingThread([this] { m_files = TryListBundleFile(m_path); });
}

bool BundleRequest::Advance() {
    // Emptying `m_files` matters: its readers would keep the archive in memory for as long as
    // someone holds the request, even after the bundle is closed.
    if (const auto files = std::exchange(m_files, std::nullopt)) m_bundle = Make<Bundle>(m_path, *files);
    return true;
}
