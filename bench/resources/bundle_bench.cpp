/*
 * Measures how fast the index of asset bundles is read and how fast a material that is already
 * loaded is found again, each also at two sizes to show how the time grows. The index is made in
 * memory, while the cached loads also need real bundles, written to a scratch package folder.
 * Names come from the same two helpers in both, so that the index and the bundles agree.
 */
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include <fmt/format.h>

#include "platform/core/process_state.h"
#include "platform/storage/files.h"
#include "platform/storage/folders.h"
#include "platform/storage/stream.h"
#include "platform/storage/zip_archive.h"
#include "resources/bundles/asset_info.h"
#include "resources/bundles/asset_loader.h"
#include "resources/bundles/depend_binary_file.h"
#include "resources/resource_mgr.h"
#include "support/figure.h"

namespace {

constexpr int ASSETS_PER_BUNDLE = 50;
constexpr int NAMES_IN_USE = 500;  ///< What the cached loads ask for, spread evenly over the assets.

std::string BundleName(int bundle) {
    return fmt::format("group{:04}.ab", bundle);
}

// Asset 123 lies in bundle 123 / 50 = 2, which gives "@group0002/asset00123.mat".
std::string AssetPath(int asset) {
    return fmt::format("@group{:04}/asset{:05}.mat", asset / ASSETS_PER_BUNDLE, asset);
}

/// Every bundle but the first depends on the first.
Bytes IndexOf(int assetCount) {
    // Rounds down, so a count that is no multiple of 50 would lose its last assets.
    const int bundleCount = assetCount / ASSETS_PER_BUNDLE;
    BufferStream stream;
    FileHeader{std::string(DependBinaryFile::CurrVersion), bundleCount}.SaveToStream(stream);
    for (int bundle = 0; bundle < bundleCount; ++bundle) {
        // Announces how many assets and dependencies follow, so the numbers here must match the
        // records written below, in this order.
        ABFileHeader{ASSETS_PER_BUNDLE, bundle > 0 ? 1 : 0, false, false, 1, BundleName(bundle)}.SaveToStream(stream);
        for (int asset = 0; asset < ASSETS_PER_BUNDLE; ++asset) {
            SubFileInfo{"resources/" + AssetPath(bundle * ASSETS_PER_BUNDLE + asset), ""}.SaveToStream(stream);
        }
        if (bundle > 0) DependInfo{BundleName(0), 1}.SaveToStream(stream);
    }
    return stream.Content();
}

/// A fresh game whose package and writable root lie in a folder that goes with it.
class ScratchGame {
public:
    ScratchGame() {
        std::string folder = Folders::Temporary() / "orvix-bench-XXXXXX";
        // Replaces the X's in the string itself with a unique ending, so `folder` holds the real
        // path afterwards.
        if (!mkdtemp(folder.data())) throw std::runtime_error("Cannot make " + folder);
        m_folder = folder;
        Folders::SetPackage(m_folder / "package");
        Folders::SetPersistent(m_folder / "data");
    }

    ~ScratchGame() {
        // Comes before the removal, so that the process state is reset while the game's files
        // still exist.
        ResetProcessState();
        std::filesystem::remove_all(m_folder);
    }

private:
    std::filesystem::path m_folder;
};

double IndexNanoseconds(int assetCount) {
    const ScratchGame game;
    const Bytes index = IndexOf(assetCount);
    return NanosecondsPerIteration([&](benchmark::State& state) {
        for (auto _ : state) {
            Ref<AssetLoader> loader = Make<AssetLoader>();
            loader->LoadBinarySync(index);
            // Freeing the loaded index is kept out of the time.
            state.PauseTiming();
            loader = nullptr;
            state.ResumeTiming();
        }
    });
}

// Writes into the package folder, so a ScratchGame must exist by then.
void WriteBundles(int assetCount) {
    for (int first = 0; first < assetCount; first += ASSETS_PER_BUNDLE) {
        ZipWriter bundle;
        for (int asset = first; asset < first + ASSETS_PER_BUNDLE; ++asset) {
            bundle.Add(AssetPath(asset), ToBytes(R"("#ff0000")"));
        }
        ReplaceFile(Folders::Package() / BundleName(first / ASSETS_PER_BUNDLE), bundle.Finish());
    }
}

/// With all of `assetCount` assets loaded.
double CachedLoadNanoseconds(int assetCount) {
    const ScratchGame game;
    WriteBundles(assetCount);
    // The index has to be in place before the first asset is asked for by name.
    AssetInfo::Loader()->LoadBinarySync(IndexOf(assetCount));

    ResourceMgr& resources = ResourceMgr::Instance();
    std::vector<std::string> names;
    for (int asset = 0; asset < assetCount; ++asset) {
        const std::string name = "resources/" + AssetPath(asset);
        // The first load of every asset happens here, untimed, so the loop below asks only for
        // assets that have been loaded before.
        if (!resources.LoadMaterial(name, ResourceCacheType::rctRefAdd))
            throw std::runtime_error("Cannot load " + name);
        // Takes every 100th of 50,000 assets and every one of 500, so both sizes time 500 names.
        // The count must be a multiple of 500, and not 0, as the step is a divisor.
        if (asset % (assetCount / NAMES_IN_USE) == 0) names.push_back(name);
    }
    const auto loadEach = [&](benchmark::State& state) {
        for (auto _ : state) {
            for (const std::string& name : names) {
                benchmark::DoNotOptimize(resources.LoadMaterial(name, ResourceCacheType::rctRefAdd));
            }
        }
    };
    return NanosecondsPerIteration(loadEach) / NAMES_IN_USE;
}

const Figure readIndex("resources.index", "ms", [] { return IndexNanoseconds(50'000) / 1e6; });
// Ten times the assets: reading in linear time gives about 10.
const Figure indexScaling("resources.index_scaling", "x",
                          [] { return IndexNanoseconds(50'000) / IndexNanoseconds(5'000); });
const Figure cachedLoad("resources.cached_load", "ns", [] { return CachedLoadNanoseconds(500); });
// A hundred times the loaded assets: a lookup that does not slow down with their number gives
// about 1.
const Figure cachedLoadScaling("resources.cached_load_scaling", "x",
                               [] { return CachedLoadNanoseconds(50'000) / CachedLoadNanoseconds(500); });

}  // namespace
