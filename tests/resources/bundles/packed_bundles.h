/*
 * Sets up packed test content and loads its index, so that a test can go from a bundle's name to
 * its record, its reference count and its place among the open bundles. Timers move as the frame
 * loop runs, through the callback that the constructor adds. The path constants name files of the
 * content member, with a prefix that the content itself leaves out. The loader and the cache
 * manager are shared objects that the fixture only refers to, while it owns the content and the
 * log.
 */
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "framework/timers/timer_mgr.h"
#include "platform/assets/stores/bundle.h"
#include "platform/frame/frame_clock.h"
#include "platform/frame/frame_loop.h"
#include "resources/bundles/asset_info.h"
#include "resources/bundles/asset_loader.h"
#include "resources/caches/asset_cache_manager.h"
#include "resources/resource_mgr.h"
#include "support/frames.h"
#include "support/log_capture.h"
#include "support/test_content.h"

/// Packed content with its index loaded, in frames that tick the timers. The bundles depend on one another in a chain:
/// scene.main.ab on prefab.ab, that on look.ab (with two references), and that on tex.ab.
struct PackedBundles : testing::Test {
    using enum ResourceCacheType;

    static constexpr const char* BOX = "resources/@prefab/Box.prefab";
    static constexpr const char* BALL = "resources/@prefab/Ball.prefab";
    static constexpr const char* RED = "resources/@look/Red.mat";
    static constexpr const char* ICONS = "resources/@tex/Icons.png";
    static constexpr const char* NOTE = "resources/@text/Note.txt";
    static constexpr const char* BLANK = "resources/@text/Blank.txt";

    // The members are ready before this body runs, so the content is there when the index is read.
    // The log is cleared last, so that a test sees only the lines it causes itself.
    PackedBundles() {
        FrameLoop::Add(FramePhase::Frame, [] { TimerMgr::Instance().ScaleTick(FrameClock::Delta()); });
        loader.LoadConfigs(nullptr, nullptr, false);
        log.Clear();
    }

    // The bundle must be in the loaded index, because the result of the search is dereferenced at
    // once.
    AssetInfo& Record(const std::string& bundle) const { return *loader.FindAssetInfo(content.BundlePath(bundle)); }
    // Gives 0 both for a bundle that has no cache and for one whose cache has no reference. A test
    // that must tell these apart has to look at the record.
    int References(const std::string& bundle) const {
        return Record(bundle).Cache() ? Record(bundle).Cache()->RefCount() : 0;
    }

    /// In the order in which they opened.
    static std::vector<std::string> OpenBundles() {
        std::vector<std::string> names;
        for (const Ref<Bundle>& bundle : Bundle::AllOpen()) {
            // Each name goes to the front, which turns the order of AllOpen round: c, b, a comes
            // out as a, b, c.
            names.insert(names.begin(), std::filesystem::path(bundle->Location()).filename());
        }
        return names;
    }

    // Keeps the first half, rounded down, so 5 bytes become 2. Only the file in the package folder
    // changes, and the index was read before.
    void CutInHalf(const std::string& bundle) const {
        const std::string bytes = content.folders.package.Read(bundle);
        content.folders.package.Write(bundle, bytes.substr(0, bytes.size() / 2));
    }

    // Declared first, so it is built before the loader is looked up and goes after the other
    // members. The sheet has three cuts of 2 by 2 side by side. The two prefabs name different
    // materials, and of these only Red.mat needs the texture. Blank.txt is empty on purpose, to
    // tell an empty text from a failed load.
    TestContent content{{"@tex/Icons.png", TestPng()},
                        {"@tex/Icons.sprites", R"({"a": [0, 0, 2, 2], "b": [2, 0, 2, 2], "c": [4, 0, 2, 2]})"},
                        {"@look/Red.mat", R"({"texture": "@tex/Icons.png"})"},
                        {"@look/Blue.mat", R"("#0000ff")"},
                        {"@prefab/Box.prefab", R"({"MeshDisplay": {"material": "@look/Red.mat"}})"},
                        {"@prefab/Ball.prefab", R"({"MeshDisplay": {"material": "@look/Blue.mat"}})"},
                        {"@text/Note.txt", "from the package"},
                        {"@text/Blank.txt", ""},
                        {"scenes/Main.prax", R"({"children": {"Box": "@prefab/Box.prefab"}})"}};
    LogCapture log;
    AssetLoader& loader = *AssetInfo::Loader();
    AssetCacheManager& caches = AssetCacheManager::Instance();
};
