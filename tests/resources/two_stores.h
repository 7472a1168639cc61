/*
 * Builds a small set of content for resource tests, with the same kinds of files in both stores,
 * and connects the timers to the frame loop. The constructor writes the files, packs them, adds
 * the timer tick and loads the index, in that order, so a test body can load at once. Helpers then
 * read the reference counts from the cache manager, and a separate collector records the callbacks
 * of asynchronous loads.
 */
#pragma once

#include <string>

#include <gmock/gmock.h>

#include "framework/timers/timer_mgr.h"
#include "platform/animation/animator.h"
#include "platform/frame/frame_clock.h"
#include "platform/frame/frame_loop.h"
#include "platform/render/displays.h"
#include "platform/scene/scene_object.h"
#include "resources/caches/asset_cache_manager.h"
#include "resources/resource_mgr.h"
#include "support/frames.h"
#include "support/log_capture.h"
#include "support/test_content.h"

/// One file of every kind, both built in ("resources/@own/") and in a bundle ("resources/@packed/"), in frames that
/// tick the timers. The index is loaded.
struct TwoStores : testing::Test {
    using enum ResourceCacheType;

    static std::string Own(const std::string& file) { return "resources/@own/" + file; }
    static std::string Packed(const std::string& file) { return "resources/@packed/" + file; }

    TwoStores() {
        WriteEveryKind("builtin/@own/");
        WriteEveryKind("@packed/");
        // This path exists in both stores, so loading it shows which store is asked first.
        content.Write("builtin/@both/Where.txt", "built in");
        content.Write("@both/Where.txt", "");
        // The prefab's material lies in another bundle, so loading it brings in a dependency.
        content.Write("@user/Painted.prefab", R"({"MeshDisplay": {"material": "@packed/Red.mat"}})");
        content.Write("builtin/First.prax", R"({"children": {"Logo": {}}})");
        content.Write("Main.prax", R"({"children": {"Field": {}}})");
        content.Pack();

        // Scaled timers follow the frame clock, while unscaled ones move on by a fixed step
        // whatever the clock's delta is. The callback captures nothing, so it does not depend on
        // this fixture's lifetime.
        FrameLoop::Add(FramePhase::Frame, [] {
            TimerMgr::Instance().ScaleTick(FrameClock::Delta());
            TimerMgr::Instance().UnScaleTick(TEST_FRAME_SECONDS);
        });
        resources.LoadConfigs(nullptr);
        // Comes last, so that a test sees only the messages it caused itself.
        log.Clear();
    }

    /// On the asset's cache entry; -1 when it has none.
    int References(const Ref<PlatformObject>& asset) const {
        const Ref<AssetCache> cache = caches.FindOrgObjCache(asset);
        return cache ? cache->RefCount() : -1;
    }

    // Sums over both lists, so a reference left on an entry counts wherever the entry is filed:
    // counts of 2 and 1 in use and 0 not in use give 3.
    int AllReferences() const {
        int references = 0;
        for (const auto& list : {caches.UsedCacheList(), caches.NotUsedCacheList()}) {
            for (const Ref<AssetCache>& cache : list) {
                references += cache->RefCount();
            }
        }
        return references;
    }

    // Members are constructed in this order, so the content exists before the two managers are
    // first asked for here.
    TestContent content;
    LogCapture log;
    // Both managers are shared instances that the fixture refers to and does not own.
    ResourceMgr& resources = ResourceMgr::Instance();
    AssetCacheManager& caches = AssetCacheManager::Instance();

private:
    // The folder must end with a slash, as the file names are appended as they are.
    void WriteEveryKind(const std::string& folder) const {
        content.Write(folder + "Box.prefab", R"({"MeshDisplay": "cube"})");
        content.Write(folder + "Hidden.prefab", R"({"active": false})");
        // The null entry stands between two sprites, and "a" is left out, so the atlas is neither
        // gapless nor the full sheet.
        content.Write(folder + "Atlas.prefab", R"({"SpriteData": {"sprites": ["Icons.png#b", null, "Icons.png#c"]}})");
        content.Write(folder + "Icons.png", TestPng());
        // Three 2 × 2 cuts side by side, at x = 0, 2 and 4. Plain.png has no cuts file, and
        // Uncut.png has one that lists none.
        content.Write(folder + "Icons.sprites", R"({"a": [0, 0, 2, 2], "b": [2, 0, 2, 2], "c": [4, 0, 2, 2]})");
        content.Write(folder + "Plain.png", TestPng());
        content.Write(folder + "Uncut.png", TestPng());
        content.Write(folder + "Uncut.sprites", "{}");
        content.Write(folder + "Red.mat", R"("#ff0000")");
        content.Write(folder + "Blue.mat", R"("#0000ff")");
        content.Write(folder + "Flat.shader", R"({"lit": false})");
        content.Write(folder + "Beep.wav", TestWav());
        content.Write(folder + "Spin.anim", R"({"length": 1})");
        content.Write(folder + "Doll.controller", R"({"states": {"Idle": {"clip": {"length": 1}}}})");
        content.Write(folder + "Serif.ttf", TestFont());
        content.Write(folder + "Facts.asset", "{}");
        content.Write(folder + "Note.txt", "a note");
    }
};

/// Collects what an asynchronous load reports.
template <class T>
struct Reports {
    // The callback keeps a pointer to this object, which must stay in place until the load has
    // ended.
    LoadProgress<T> Callback() {
        return [this](float, bool isDone, const Ref<T>& loaded) {
            // Only final reports are counted, so a load that ends twice shows as 2; the result is
            // overwritten by every report.
            ends += isDone;
            result = loaded;
        };
    }

    int ends = 0;
    Ref<T> result;
};
