/*
 * Opens bundles and the built-in folder, loads assets and scenes from them directly and in the
 * background, and follows how long the assets live. Background work shows its results only when
 * frames run, so tests ask first, run frames and then look. Reserved bytes and weak references
 * reveal what has really been freed. The last fixture replaces files with readers that can block,
 * which makes the order and the thread of loading visible.
 */
#include <latch>

#include <gmock/gmock.h>

#include "platform/assets/stores/file_request.h"
#include "platform/assets/stores/folder_store.h"
#include "platform/assets/stores/scene_loader.h"
#include "platform/core/process_state.h"
#include "platform/render/displays.h"
#include "support/frames.h"
#include "support/log_capture.h"
#include "support/test_content.h"

namespace {

using testing::AllOf;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;

struct StoresTest : testing::Test {
    Ref<Bundle> Open(std::string_view name) const { return Bundle::Open(content.BundlePath(name)); }

    static Ref<Texture> TextureOf(const Ref<SceneObject>& wall) {
        return wall->FindComponent<MeshDisplay>()->SharedMaterial()->MainTexture();
    }

    // Starts the unloading of assets that nobody holds and runs the frames that finish it.
    // References still held by the caller count, so a test must drop its own first.
    static void Sweep() {
        const Ref<BackgroundOperation> sweep = UnloadUnheldAssets();
        RunFrames();
        ASSERT_TRUE(sweep->IsDone());
    }

    // A path decides where a file ends up: "@look" goes to look.ab, "@prefab" to prefab.ab, the
    // scene Main to scene.main.ab, and "builtin/" to the built-in store. Several files share the
    // names Brick and Logo, so that only the requested type tells them apart.
    TestContent content{{
        {"@look/Brick.png", TestPng()},
        {"@look/Brick.sprites", R"({"Top": [0, 0, 8, 2], "Bottom": [0, 2, 8, 2]})"},
        {"@look/Brick.mat", R"({"texture": "Brick.png"})"},
        {"@prefab/Wall.prefab", R"({"MeshDisplay": {"mesh": "cube", "material": "@look/Brick.mat"}})"},
        {"Main.prax", R"({"children": {"Yard": {}, "Sign": {"TextDisplay": {"font": "@boot/Logo.ttf"}}}})"},
        {"builtin/@boot/Logo.png", TestPng()},
        {"builtin/@boot/Logo.ttf", TestFont()},
        {"builtin/@boot/Logo.txt", "\xEF\xBB\xBFwelcome"},
        {"builtin/first.prax", R"({"children": {"Boot": {}}})"},
    }};
    LogCapture log;
};

TEST_F(StoresTest, NameAndTypeChooseTheAssetWhateverTheCase) {
    const Ref<AssetStore> builtIn = BuiltInStore();
    // The file begins with a UTF-8 byte order mark, which must not show up in the text.
    EXPECT_EQ(builtIn->Load<TextFile>("@BOOT/logo")->Text(), "welcome");
    EXPECT_EQ(builtIn->Load<Sprite>("@boot/Logo")->GetTexture(), builtIn->Load<Texture>("@boot/logo"));
    EXPECT_EQ(builtIn->Load<Material>("@boot/Logo"), nullptr);
    // The built-in store wants names without an extension, whereas the bundles below are asked
    // with one.
    EXPECT_EQ(builtIn->Load<TextFile>("@boot/Logo.txt"), nullptr);

    const Ref<Bundle> look = Open("look.ab");
    const std::vector<Ref<Sprite>> sprites = look->LoadAll<Sprite>("brick.png");
    ASSERT_EQ(sprites.size(), 2u);
    // "Bottom" comes second as in the sprites file, where sorting by name would put it first.
    EXPECT_EQ(sprites[1]->Name(), "Bottom");
    EXPECT_EQ(look->Load<Texture>("brick.mat"), nullptr);
    // Asking for something that is not there gives null without logging a failure.
    EXPECT_THAT(log.Failures(), ElementsAre());
}

TEST_F(StoresTest, ReferenceNeedsItsBundleOpenAndAFailedLoadMayBeRetried) {
    const Ref<Bundle> prefabs = Open("prefab.ab");
    // The wall's material lies in look.ab, which is not open yet; the log names both the prefab
    // and the missing reference.
    EXPECT_EQ(prefabs->Load<SceneObject>("wall.prefab"), nullptr);
    EXPECT_THAT(log.Failures(), ElementsAre(AllOf(HasSubstr("prefab.ab/@prefab/Wall"), HasSubstr("Brick.mat"))));

    const Ref<Bundle> look = Open("look.ab");
    // The earlier failure must not be remembered. The texture reached through the prefab is the
    // same object as the one loaded by name.
    EXPECT_EQ(TextureOf(prefabs->Load<SceneObject>("wall.prefab")), look->Load<Texture>("brick.png"));
}

TEST_F(StoresTest, UnloadingABundleDestroysItsAssetsAndFreesThemThoughTheyAreHeld) {
    const Ref<Bundle> look = Open("look.ab");
    const std::uint64_t whenOpen = TotalReservedBytes();
    const Ref<Texture> first = look->Load<Texture>("brick.png");
    // An open bundle already reserves bytes of its own; the texture adds 8 * 4 pixels of 4 bytes,
    // 128 in all.
    EXPECT_EQ(TotalReservedBytes(), whenOpen + std::uint64_t{8} * 4 * 4);

    look->Load<Sprite>("brick.png")->DestroyNow();
    // The sprite destroyed above must not be handed out again, so this load has to give a living
    // one.
    const Ref<Sprite> again = look->Load<Sprite>("brick.png");
    EXPECT_TRUE(Exists(again));

    look->CloseAndUnloadAssets();
    // Both are still held here, yet unloading with the bundle destroys them; a reference alone
    // does not prove that its asset exists.
    EXPECT_FALSE(Exists(first) || Exists(again));
    EXPECT_EQ(look->Load<Texture>("brick.png"), nullptr);
    EXPECT_EQ(TotalReservedBytes(), 0u);
}

TEST_F(StoresTest, AssetsOutliveTheirClosedBundleUntilASweepFindsThemUnheld) {
    const Ref<Bundle> look = Open("look.ab");
    const Ref<Bundle> prefabs = Open("prefab.ab");
    // Only a component of the template is held from here on, not the template object.
    Ref<MeshDisplay> part = prefabs->Load<SceneObject>("wall.prefab")->FindComponent<MeshDisplay>();
    look->Close();
    prefabs->Close();
    Sweep();
    ASSERT_TRUE(Exists(part)) << "holding a part holds the template";

    Ref<SceneObject> instance = part->Owner().Instantiate();
    // Taking the reference out of the variable leaves only a weak one, so the next sweep may free
    // the template. The instance still uses the material and its texture, which therefore stay.
    const Weak<MeshDisplay> templatePart = std::exchange(part, nullptr);
    Sweep();
    EXPECT_TRUE(templatePart.expired());
    EXPECT_TRUE(Exists(TextureOf(instance)));

    // The variable is emptied in the same step, so that no reference to the destroyed object is
    // left for the sweep to respect.
    std::exchange(instance, nullptr)->DestroyNow();
    Sweep();
    EXPECT_EQ(TotalReservedBytes(), 0u);
}

TEST_F(StoresTest, BackgroundLoadGivesTheSameAssetsAndNothingOnceItsBundleHasClosed) {
    const Ref<BundleRequest> opening = Bundle::OpenInBackground(content.BundlePath("prefab.ab"));
    const Ref<BundleRequest> missing = Bundle::OpenInBackground(content.BundlePath("gone.ab"));
    EXPECT_FALSE(opening->IsDone() || opening->GetBundle());
    RunFrames();
    // A missing file ends its request as well, with no bundle and a log entry, so nobody waits for
    // ever.
    EXPECT_TRUE(missing->IsDone() && !missing->GetBundle() && log.Has("gone.ab"));

    const Ref<Bundle> look = Open("look.ab");
    const Ref<AssetRequest> wall = opening->GetBundle()->Request<SceneObject>("wall.prefab");
    const Ref<AssetRequest> sprites = look->Request<Sprite>("brick.png");
    const Ref<AssetRequest> unknown = look->Request<Sprite>("other.png");
    // Loads directly while the background requests are still under way; the wall must then end up
    // with this same texture and not a second copy.
    const Ref<Texture> loadedMeanwhile = look->Load<Texture>("brick.png");
    RunFrames();
    EXPECT_EQ(wall->Progress(), 1);
    EXPECT_EQ(TextureOf(As<SceneObject>(wall->Result())), loadedMeanwhile);
    EXPECT_EQ(sprites->Results().size(), 2u);
    EXPECT_TRUE(unknown->IsDone() && !unknown->Result());

    const Ref<Bundle> closing = Open("look.ab");
    const Ref<AssetRequest> late = closing->Request<Material>("brick.mat");
    // The request was made while the bundle was open but has not run yet. It must still end, only
    // without a result.
    closing->CloseAndUnloadAssets();
    RunFrames();
    EXPECT_TRUE(late->IsDone() && !late->Result());
}

TEST_F(StoresTest, SceneOpensFromABundleOrBuiltInAndWaitsWhileItIsHeldBack) {
    ASSERT_TRUE(SceneLoader::Load("First"));
    // "Main" is only in a bundle that is not open yet, so both ways of loading refuse it at once.
    EXPECT_FALSE(SceneLoader::Load("Main"));
    EXPECT_EQ(SceneLoader::LoadInBackground("Main"), nullptr);

    const Ref<Bundle> bundle = Open("scene.main.ab");
    const Ref<SceneRequest> request = SceneLoader::LoadInBackground("main");
    request->SetOpensWhenReady(false);
    RunFrames(2);
    // The sweep runs while the scene is loaded but held back, and must not spoil what it is
    // waiting to show.
    Sweep();
    // A scene that may not open yet stops at 0.9 and leaves the old one in place.
    EXPECT_EQ(std::tuple(request->IsDone(), request->Progress()), std::tuple(false, 0.9f));
    EXPECT_EQ(Scenes::Current().Name(), "first");

    request->SetOpensWhenReady(true);
    RunFrames();
    EXPECT_TRUE(request->IsDone());
    EXPECT_EQ(Scenes::Current().Name(), "Main");
    EXPECT_TRUE(Scenes::FindObject("/Yard") && !Scenes::FindObject("Boot"));
    EXPECT_EQ(Scenes::FindComponent<TextDisplay>()->GetFont(), BuiltInStore()->Load<Font>("@boot/Logo"));
}

TEST_F(StoresTest, BadSceneEndsItsRequestAndLeavesTheCurrentOne) {
    ASSERT_TRUE(SceneLoader::Load("first"));
    // The bundle itself is sound, but the scene in it is JSON that breaks off after its first
    // brace.
    const auto bundle = Bundle::Open(content.source.Write("bad.ab", UncheckedBundle({{"Main.prax", "{"}})));
    const Ref<SceneRequest> request = SceneLoader::LoadInBackground("Main");
    // Holding back applies to a scene that is ready; a failed one ends its request all the same.
    request->SetOpensWhenReady(false);
    RunFrames();

    EXPECT_TRUE(request->IsDone() && Scenes::FindObject("Boot"));
    EXPECT_THAT(log.Failures(), ElementsAre(HasSubstr("bad.ab/Main.prax")));
}

TEST_F(StoresTest, FileRequestGivesContentABundleOrNothing) {
    const auto text = Make<FileRequest>("file:///" + content.BundlePath("version.txt"));
    const auto bundle = Make<FileRequest>(content.BundlePath("look.ab"));
    // This device never reaches an end, so the request has to give up by itself and finish with
    // empty content.
    const auto endless = Make<FileRequest>("/dev/zero");
    RunFrames();

    EXPECT_TRUE(text->Text().starts_with("res=") && !text->GetBundle());
    // A file that is a bundle is handed over as one, and its raw bytes are not offered as content.
    EXPECT_TRUE(bundle->Content().empty() && bundle->GetBundle()->Load<Texture>("brick.png"));
    EXPECT_TRUE(endless->IsDone() && endless->Content().empty());
    EXPECT_THAT(log.Failures(), ElementsAre());
}

TEST_F(StoresTest, DamagedBundleNeverGivesWrongContent) {
    const std::string text = "a text, a text, a text that is worth compressing";
    const std::string whole = UncheckedBundle({{"a.txt", text}});
    // Treats every byte twice: the bundle is cut off just before it, and then the byte is inverted
    // in a full copy. Inverting all bits makes sure that it really differs.
    for (std::size_t i = 0; i < whole.size(); ++i) {
        log.Clear();
        EXPECT_EQ(Bundle::Open(content.source.Write("cut.ab", whole.substr(0, i))), nullptr) << i;
        EXPECT_THAT(log.Failures(), Contains(HasSubstr("cut.ab"))) << i;

        std::string damaged = whole;
        damaged[i] = static_cast<char>(~damaged[i]);
        const Ref<Bundle> bundle = Bundle::Open(content.source.Write("damaged.ab", damaged));
        // Damage may go unnoticed only if the text is still exact. A bundle that does not open, or
        // that finds the name but cannot load it, must log the reason. If the damage hit the name
        // itself, the file is simply not found and no entry is asked for.
        if (const Ref<TextFile> asset = bundle ? bundle->Load<TextFile>("a.txt") : nullptr) {
            EXPECT_EQ(asset->Text(), text) << i;
        } else if (!bundle || bundle->FindPath("a.txt")) {
            EXPECT_THAT(log.Failures(), Contains(HasSubstr("damaged.ab"))) << i;
        }
    }
}

/// A store whose files note the order and the thread in which they are read. Reading "gate" blocks until released.
struct LoadingThreads : testing::Test {
    FileSource File(const std::string& path, const std::string& text) {
        return {path, [this, path, text] {
                    if (path == "gate.txt") {
                        // Tells the test that the loader is now inside this file, before it blocks
                        // on the second latch.
                        reachedGate.count_down();
                        release.wait();
                    }
                    // A read on the main thread is noted in place of its path, so comparing the
                    // list with paths checks the thread as well as the order. The list has no
                    // lock; the test looks at it only when its loads are done.
                    reads.push_back(std::this_thread::get_id() == mainThread ? "on the main thread" : path);
                    return ToBytes(text);
                }};
    }

    const std::thread::id mainThread = std::this_thread::get_id();
    std::latch reachedGate{1};
    std::latch release{1};
    std::vector<std::string> reads;
    // The readers use the latches and the list through this fixture. Being declared last, the
    // store is destroyed first, while these still exist.
    const Ref<AssetStore> store = Make<FolderStore>(
        "test", std::vector{File("gate.txt", ""), File("low.txt", ""), File("high.txt", ""),
                            File("wall.png", TestPng()), File("brick.mat", R"({"texture": "wall.png"})")});
};

TEST_F(LoadingThreads, FramesGoOnWhileFilesAndTheirReferencesAreReadByPriority) {
    const Ref<AssetRequest> gate = store->Request<TextFile>("gate");
    // Without this wait the other requests might start before the gate is blocked, and the order
    // of reading would be left to chance.
    reachedGate.wait();
    store->Request<TextFile>("low");
    const Ref<AssetRequest> material = store->Request<Material>("brick");
    // Asked for last but raised in priority, so it has to overtake "low" and "brick"; dropping the
    // returned reference does not cancel it.
    store->Request<TextFile>("high")->SetPriority(1);
    // The frames must return although the loader is blocked, and nothing may be done yet.
    RunFrames(3);
    EXPECT_FALSE(gate->IsDone() || material->IsDone());

    // The gate opens before the frames that are to finish the loads, since its read cannot end
    // otherwise.
    release.count_down();
    BackgroundOperation::SetLockstep(true);
    RunFrames();
    EXPECT_TRUE(gate->Result() && material->Result());
    // The picture comes last because it is known to be needed only after the material has been
    // read; it too is read away from the main thread.
    EXPECT_THAT(reads, ElementsAre("gate.txt", "high.txt", "low.txt", "brick.mat", "wall.png"));
}

TEST_F(LoadingThreads, ResetDropsWhatIsUnderWayAndLoadingStartsAgain) {
    const Ref<AssetRequest> dropped = store->Request<Material>("brick");
    ResetProcessState();

    BackgroundOperation::SetLockstep(true);
    // Asks for the same asset again: it must be loaded anew and not wait for the request that the
    // reset dropped, which stays undone.
    const Ref<AssetRequest> fresh = store->Request<Material>("brick");
    RunFrames();
    EXPECT_FALSE(dropped->IsDone());
    EXPECT_TRUE(Exists(fresh->Result()));
}

}  // namespace
