/*
 * Drives the resource manager by its public calls against two stores at once, the built-in
 * resources and the packed bundles. Own and Packed turn a file name into a resource name for one
 * store or the other, so the same check can run on both. Background loads move on only while
 * frames run, so the tests alternate between a request, some frames and a look at the reports. The
 * outcome is read from reference counts, cache entries, open bundles and the log, which also shows
 * which failures are reported and which are silent.
 */
#include "framework/csv_reader.h"
#include "platform/assets/stores/bundle.h"
#include "platform/assets/stores/scene_loader.h"
#include "platform/frame/application.h"
#include "resources/built_in/resources_loader.h"
#include "resources/empty_loader.h"
#include "resources/orvix_resource_mgr.h"
#include "resources/resource_mgr_monitor.h"
#include "resources/resources_path.h"
#include "resources/sprites/sprite_manager.h"
#include "resources/two_stores.h"

namespace {

using testing::ElementsAre;

struct FrontDoorTest : TwoStores {
    /// In the background first, and then at once and from the cache: each load gives the same and adds one reference.
    template <class T>
    void ExpectLoads(const std::string& name, Ref<T> (ResourceMgr::*load)(const std::string&, ResourceCacheType),
                     bool (ResourceMgr::*loadAsync)(const std::string&, const LoadProgress<T>&, ResourceCacheType,
                                                    int)) {
        // The same checks run for many names, and this puts the name into each failure message.
        SCOPED_TRACE(name);
        const int before = AllReferences();
        Reports<T> reports;
        // A failed ASSERT leaves only this function, so the test goes on with the next kind of
        // resource.
        ASSERT_TRUE((resources.*loadAsync)(name, reports.Callback(), ResourceCacheType::rctRefAdd, 0));
        ASSERT_TRUE(RunFramesUntil([&] { return reports.ends == 1; }));
        ASSERT_TRUE(Exists(reports.result));

        const Ref<T> loaded = (resources.*load)(name, ResourceCacheType::rctRefAdd);
        EXPECT_EQ(loaded, reports.result);
        // The asset is in the cache by now, so the callback comes before the call returns. That is
        // why the count of ends is 2 with no frame in between.
        EXPECT_TRUE((resources.*loadAsync)(name, reports.Callback(), ResourceCacheType::rctRefAdd, 0));
        EXPECT_EQ(reports.ends, 2);
        // One background load, one direct load and one from the cache add a reference each.
        EXPECT_EQ(AllReferences(), before + 3);
    }
};

TEST_F(FrontDoorTest, EveryKindLoadsFromEitherStore) {
    for (const auto name : {&Own, &Packed}) {
        ExpectLoads(name("Box.prefab"), &ResourceMgr::LoadPrefab, &ResourceMgr::LoadPrefabAsync);
        ExpectLoads(name("Plain.png"), &ResourceMgr::LoadTexture, &ResourceMgr::LoadTextureAsync);
        ExpectLoads(name("Red.mat"), &ResourceMgr::LoadMaterial, &ResourceMgr::LoadMaterialAsync);
        ExpectLoads(name("Beep.wav"), &ResourceMgr::LoadAudioClip, &ResourceMgr::LoadAudioClipAsync);
        ExpectLoads(name("Spin.anim"), &ResourceMgr::LoadAnimationClip, &ResourceMgr::LoadAnimationClipAsync);
        ExpectLoads(name("Doll.controller"), &ResourceMgr::LoadAniController, &ResourceMgr::LoadAniControllerAsync);
        ExpectLoads(name("Flat.shader"), &ResourceMgr::LoadShader, &ResourceMgr::LoadShaderAsync);
        ExpectLoads(name("Serif.ttf"), &ResourceMgr::LoadFont, &ResourceMgr::LoadFontAsync);

        Reports<TextFile> text;
        Reports<DataAsset> data;
        EXPECT_TRUE(resources.LoadTextAsync(name("Note.txt"), text.Callback(), rctTemp));
        EXPECT_TRUE(resources.LoadDataAssetAsync(name("Facts.asset"), rctTemp, data.Callback()));
        // Both requests are under way together, and the results may arrive in either order.
        ASSERT_TRUE(RunFramesUntil([&] { return text.result && data.result; }));
        EXPECT_EQ(text.result->Text(), "a note");
        EXPECT_EQ(resources.LoadDataAsset(name("Facts.asset"), rctTemp), data.result);
        EXPECT_EQ(resources.LoadBytes(name("Note.txt"), rctNone), ToBytes("a note"));
    }
    EXPECT_THAT(log.Failures(), ElementsAre());
}

TEST_F(FrontDoorTest, BundlesWinEvenWithAnEmptyTextButOnlyWhileTheIndexIsLoaded) {
    const std::string name = "resources/@both/Where.txt";
    // The bundle has an empty text under this name and the built-in store has "built in". An empty
    // text counts as found, so the search stops there, while nullopt would mean that nothing was
    // loaded.
    EXPECT_EQ(resources.LoadText(name, rctNone), "");
    EXPECT_EQ(resources.GetAssetBundleFileName(name), content.BundlePath("both.ab"));

    // Drops the index. From here the shared name leads to the built-in text, and a name that only
    // a bundle has gives nothing, without a line in the log.
    resources.AutoUpdateClear();
    EXPECT_EQ(resources.LoadText(name, rctNone), "built in");
    EXPECT_EQ(resources.LoadText(Packed("Note.txt"), rctNone), std::nullopt);
    EXPECT_FALSE(resources.LoadTextAsync("elsewhere/Note.txt", nullptr, rctNone));
    EXPECT_THAT(log.Lines(), ElementsAre());
}

TEST_F(FrontDoorTest, UpdateSparesWhatIsHeldAndQuittingDoesNot) {
    const Ref<Material> held = resources.LoadMaterial(Packed("Red.mat"), rctRefAdd);
    // Only a weak pointer stays with the test, so the reference counted by the manager is all that
    // speaks for this asset, and that does not save it from the clear.
    const Weak<Material> dropped = resources.LoadMaterial(Own("Red.mat"), rctRefAdd);
    Reports<Texture> pending;
    // Still loading when the clear comes, which drops the request: its callback must not run in
    // the frames that follow.
    resources.LoadTextureAsync(Own("Plain.png"), pending.Callback(), rctRefAdd);

    resources.AutoUpdateClear();
    RunFrames(3);
    EXPECT_TRUE(Exists(held));
    EXPECT_TRUE(dropped.expired());
    EXPECT_EQ(pending.ends, 0);
    EXPECT_TRUE(Bundle::AllOpen().empty());

    // The clear took the index with it, so it has to be read again before a packed name can be
    // loaded.
    resources.LoadConfigs(nullptr);
    const Ref<Material> reloaded = resources.LoadMaterial(Packed("Red.mat"), rctRefAdd);
    resources.OnApplicationQuit();
    EXPECT_TRUE(resources.IsQuitApp());
    // The test still holds this material, but quitting destroys assets whether they are held or
    // not.
    EXPECT_TRUE(reloaded->IsDestroyed());
    EXPECT_EQ(caches.AllBunldeCnt(), 0);
}

TEST_F(FrontDoorTest, ScenesLoadFromEitherStoreAndClosingOneFreesItsBundle) {
    EXPECT_TRUE(resources.LoadScene("First", false));
    OrvixResourceMgr::Instance().LoadScene("Main");
    EXPECT_THAT(log.Lines(), ElementsAre(testing::HasSubstr("Loading Resources Scene: First"),
                                         testing::HasSubstr("Loading AssetBundle Scene: Main")));
    // Logo belongs to First and Field to Main. Both are found, so the second load here leaves the
    // first scene open.
    EXPECT_TRUE(Scenes::FindObject("Logo") && Scenes::FindObject("Field"));

    OrvixResourceMgr::Instance().UnLoadScene("Main");
    EXPECT_FALSE(Scenes::FindObject("Field"));
    EXPECT_TRUE(Bundle::AllOpen().empty());

    EXPECT_FALSE(resources.LoadScene("Nowhere", false));
    // A scene that neither store has is refused before anything is closed.
    EXPECT_TRUE(Scenes::FindObject("Logo"));
}

TEST_F(FrontDoorTest, HeldBackSceneReportsUntilItIsReadyAndWaitsForTheCaller) {
    int ends = 0;
    // Adding the flag counts only final reports, since a report on the way adds 0.
    ASSERT_TRUE(resources.LoadSceneAsync("First", false, [&](SceneRequest&, bool isDone) { ends += isDone; }));
    RunFrames(5);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(Scenes::FindObject("Logo"));

    Ref<SceneRequest> operation;
    std::vector<float> progress;
    const auto note = [&](SceneRequest& request, bool) {
        // Keeps the request beyond the callback, because the test has to open the scene through it
        // later.
        operation = Share(&request);
        progress.push_back(request.Progress());
    };
    ASSERT_TRUE(resources.LoadSceneAsync("Main", false, note, /*isLoadedActive=*/false));
    RunFrames(10);
    // The request stops at 0.9 when the scene is ready. It says so once in ten frames and then
    // falls silent, so a caller has to act on that report and cannot wait for another.
    ASSERT_EQ(std::ranges::count(progress, 0.9f), 1);
    EXPECT_FALSE(Scenes::FindObject("Field"));

    // The scene opens only after this. It takes the place of First, and the last progress stays
    // 0.9 because no further report follows.
    operation->SetOpensWhenReady(true);
    RunFrames(2);
    EXPECT_TRUE(Scenes::FindObject("Field"));
    EXPECT_FALSE(Scenes::FindObject("Logo"));
    EXPECT_EQ(progress.back(), 0.9f);
}

TEST_F(FrontDoorTest, PreloadedShadersArePreparedBeforeTheCallerHears) {
    std::vector<std::string> events;
    Shader::Preparing().Add([&] { events.push_back("prepared"); });
    const std::string bundle = content.BundlePath("packed.ab");
    // With an empty type and no callback the call returns false.
    EXPECT_FALSE(resources.PreLoadAssetBundle(bundle, TypeId(), nullptr));
    ASSERT_TRUE(resources.PreLoadAndBuildAssetBundleShaders(bundle, [&] { events.push_back("ended"); }));
    RunFrames(4);
    // The order matters to a caller who draws as soon as the callback comes: preparing must be
    // over by then.
    EXPECT_THAT(events, ElementsAre("prepared", "ended"));
    // The search goes by the shader's own name, and the path comes back in lower case.
    EXPECT_EQ(resources.GetABShaderFileNameByName("Flat"), "resources/@packed/flat.shader");
}

TEST(BuiltInNameTest, LosesItsPrefixAndExtension) {
    // A value is the path left after the cut, and nullopt stands for a name that is refused. Only
    // the last extension goes, so a.b.png keeps a.b. A name without an extension is accepted but
    // keeps its prefix, and a dot in front of the prefix leaves an empty path.
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"resources/@prefab/Box.prefab", "@prefab/Box"},
        {"Assets/Resources/@ui/a.b.png", "@ui/a.b"},
        {"resources/@prefab/Box", "resources/@prefab/Box"},
        {".resources/Box", ""},
        {"v1.2/resources/Box", std::nullopt},
        {"@prefab/Box.prefab", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [name, expected] : cases) {
        // The call rewrites its argument in place, so it gets a copy and the table keeps the
        // original.
        std::string path = name;
        EXPECT_EQ(ResourcesLoader::IsResLoaderFileName(path), expected.has_value()) << name;
        // A refused name must come back exactly as it went in.
        EXPECT_EQ(path, expected.value_or(name));
    }
}

TEST_F(FrontDoorTest, BuiltInAssetIsRememberedAsLongAsItsCacheTypeAsks) {
    const ResourcesLoader& loader = resources.ResLoader();
    resources.LoadText(Own("Note.txt"), rctNone);
    resources.LoadMaterial(Own("Red.mat"), rctTemp);
    resources.LoadMaterial(Own("Blue.mat"), rctRefAdd);
    // Loading without a cache type that counts leaves the existing entry and its one reference
    // alone.
    resources.LoadMaterial(Own("Blue.mat"), rctNone);
    EXPECT_TRUE(loader.FindCache<TextFile>(Own("Note.txt")));
    // The type is part of the search, so a material is not found when a texture is asked for.
    EXPECT_FALSE(loader.FindCache<Texture>(Own("Red.mat")));

    // One frame is enough to forget what was loaded with rctNone. The temporary asset still has
    // its entry, with a count of 0.
    RunFrames();
    EXPECT_FALSE(loader.FindCache<TextFile>(Own("Note.txt")));
    EXPECT_EQ(References(loader.FindCache<Material>(Own("Red.mat"))), 0);

    // Passes the ten seconds after which an unused entry goes. Only the material with a reference
    // is left.
    RunSeconds(11);
    EXPECT_FALSE(loader.FindCache<Material>(Own("Red.mat")));
    EXPECT_EQ(References(loader.FindCache<Material>(Own("Blue.mat"))), 1);
}

TEST_F(FrontDoorTest, DestroyedBuiltInAssetIsLoadedAgain) {
    // Destroys the asset behind the manager's back, while its entry stays in the map. The next
    // load sees that the asset is gone and makes a new one with a count of 1, and the old entry in
    // the map causes the logged line.
    resources.LoadMaterial(Own("Red.mat"), rctRefAdd)->DestroyNow();
    EXPECT_EQ(References(resources.LoadMaterial(Own("Red.mat"), rctRefAdd)), 1);
    EXPECT_THAT(log.Failures(), ElementsAre("[AddCacheMap] CacheMap resources/@own/Red.mat exists!"));
}

TEST_F(FrontDoorTest, BuiltInMissInTheBackgroundIsLoggedAndNeverEnds) {
    Reports<Texture> reports;
    // True means only that the request was started. The failure shows up later in the log, under
    // the name without prefix and extension, and a caller that waits for the callback waits
    // forever.
    EXPECT_TRUE(resources.LoadTextureAsync(Own("Absent.png"), reports.Callback(), rctRefAdd));
    RunFrames(5);
    EXPECT_EQ(reports.ends, 0);
    EXPECT_EQ(log.Count("LoadObjectAsync: (@own/Absent) error!"), 1);
}

TEST_F(FrontDoorTest, EachBuiltInSpriteHoldsOneReferenceOnItsTexture) {
    std::optional<AssetList> reported;
    ASSERT_TRUE(resources.LoadSpritesAsync(Own("Icons.png"), [&](float, bool, const auto& list) { reported = list; }));
    ASSERT_TRUE(RunFramesUntil([&] { return reported.has_value(); }));
    // The sheet has three sprites, and each holds its own reference on the shared texture.
    EXPECT_EQ(AllReferences(), 3);

    const SpriteList sprites = resources.LoadSprites(Own("Icons.png")).value();
    // The second load adds three more, 3 + 3 = 6. Each list must be given back separately to bring
    // the count to 0.
    EXPECT_EQ(References(sprites.at(0)->GetTexture()), 6);
    resources.DestroySprites(sprites);
    resources.DestroyObjects(*reported);

    // A texture without cuts gives no list and keeps no reference.
    EXPECT_EQ(resources.LoadSprites(Own("Uncut.png")), std::nullopt);
    EXPECT_EQ(AllReferences(), 0);
    // Both textures keep their entries at a count of 0 until the wait for unused entries is over.
    EXPECT_EQ(caches.AllBunldeCnt(), 2);
}

TEST_F(FrontDoorTest, GameLoadsItsSevenTypesAndNoOther) {
    OrvixResourceMgr& game = OrvixResourceMgr::Instance();
    EXPECT_TRUE(game.LoadResource<SoundClip>(Packed("Beep.wav"), rctTemp));
    EXPECT_TRUE(game.LoadResource<AnimationClip>(Packed("Spin.anim"), rctTemp));
    EXPECT_TRUE(game.LoadResource<Texture>(Packed("Plain.png"), rctTemp));
    EXPECT_TRUE(game.LoadResource<Material>(Packed("Red.mat"), rctTemp));
    EXPECT_EQ(References(game.LoadEffect("resources/@user/Painted.prefab")), 1);
    EXPECT_EQ(game.LoadString(Own("Note.txt")), "a note");

    // Asking for one sprite gives the first of the sheet, but the whole sheet is loaded, so the
    // count is 3 and not 1, even with rctNone.
    const Ref<Sprite> first = game.LoadResource<Sprite>(Own("Icons.png"), rctNone);
    EXPECT_EQ(first->Name(), "a");
    EXPECT_EQ(References(first), 3);

    const Ref<TextFile> text = game.LoadResource<TextFile>(Packed("Note.txt"), rctNone);
    resources.OnAppExit(true);
    // The text stays readable after the exit because the test still holds it.
    EXPECT_EQ(text->Text(), "a note");

    EXPECT_FALSE(game.LoadResource<TextFile>(Own("Absent.txt"), rctNone));
    EXPECT_FALSE(game.LoadResource<Sprite>(Own("Uncut.png"), rctNone));
    EXPECT_FALSE(game.LoadResource<Font>(Own("Serif.ttf"), rctNone));
    // The absent text and the uncut sheet fail without a failure line. Only the type that this
    // call does not support is logged, although the resource exists.
    EXPECT_THAT(log.Failures(), ElementsAre("Cannt Load Resource:FontPath:resources/@own/Serif.ttf"));
}

TEST_F(FrontDoorTest, AtlasIsLoadedOnceAndABadOneKeepsNothing) {
    EXPECT_EQ(SpriteManager::LoadSprite(Packed("Atlas"), "c")->Name(), "c");
    EXPECT_EQ(SpriteManager::LoadSprite(Packed("Atlas"), "b")->Name(), "b");
    // The atlas is found but has no sprite of this name, which gives null and loads nothing more.
    EXPECT_FALSE(SpriteManager::LoadSprite(Packed("Atlas"), "a"));
    EXPECT_FALSE(SpriteManager::LoadSprite(Own("Box"), "a"));
    EXPECT_FALSE(SpriteManager::LoadSprite(Own("Absent"), "a"));
    // This is the atlas's own reference, taken once for several sprites. A prefab that is no atlas
    // and a name that leads nowhere leave none behind.
    EXPECT_EQ(AllReferences(), 1);
}

TEST_F(FrontDoorTest, CsvReaderLoadsByResourceName) {
    const auto reader = Make<CsvReader>();
    ASSERT_TRUE(reader->LoadFromFile(Packed("Note.txt")));
    // The text has no comma, so the whole line is one cell.
    EXPECT_EQ(reader->GetData(0, 0), "a note");
    EXPECT_FALSE(reader->LoadFromFile(Own("Absent.txt")));
}

TEST_F(FrontDoorTest, EmptyLoaderRefusesWhatTheOthersHave) {
    const Ref<IResourceLoader> loader = Make<QvLib::ResMgr::EmptyLoader>();
    Reports<TextFile> reports;
    EXPECT_FALSE(loader->LoadTextAsync(Own("Note.txt"), rctNone, reports.Callback(), 0));
    // A refused scene must not call back either, and the callback fails the test if it runs.
    EXPECT_FALSE(loader->OnSceneLoadAsync(
        "First", [] { ADD_FAILURE(); }, 0));
    EXPECT_EQ(loader->LoadText(Own("Note.txt"), rctNone), std::nullopt);
    EXPECT_EQ(reports.ends, 0);
}

TEST_F(FrontDoorTest, MonitorShowsTheCachesOnlyInTheEditor) {
    const auto monitor = SceneObject::Create("Monitor")->AddComponent<ResourceMgrMonitor>();
    // 6 << 20 is 6291456 bytes, charged until the end of the test.
    const MemoryCharge sixMebibytes(6 << 20);
    resources.LoadMaterial(Own("Red.mat"), rctRefAdd);
    RunFrames();
    // Outside the editor the monitor leaves its fields as they were, although a material is loaded
    // and a frame has run.
    EXPECT_EQ(monitor->CurrentMemory, "");

    Application::SetEditor(true);
    RunFrames();
    EXPECT_EQ(std::tuple(monitor->UsedAssetCount, monitor->NotUsedAssetCount, monitor->CurrentMemory),
              std::tuple(1, 0, "3M"));
}

TEST_F(FrontDoorTest, PathsAreLoggedAtTheirFirstUse) {
    const std::string persistent = content.folders.persistent.Path();
    EXPECT_EQ(ResourcesPath::LocalDataPath(), persistent + "/Data/");
    EXPECT_EQ(ResourcesPath::WritePath(), persistent + "/");
    // The test asks for two paths, but four lines are expected at the first use.
    EXPECT_EQ(log.Count("Path:"), 4);
}

}  // namespace
