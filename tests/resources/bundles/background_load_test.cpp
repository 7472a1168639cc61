/*
 * Checks loads that finish over several frames. A test starts requests, lets frames run and then
 * compares the results its listeners noted with the references and open bundles that are left. The
 * bundles form a chain in which prefab.ab needs look.ab and look.ab needs tex.ab, so damage to one
 * at the end of the chain reaches requests for the others. Requests that need a bundle already
 * being opened join that open, and its failure has to end each of them once and free the records
 * for a retry.
 */
#include "platform/assets/material.h"
#include "platform/assets/plain_assets.h"
#include "platform/render/displays.h"
#include "platform/scene/scenes.h"
#include "resources/bundles/packed_bundles.h"
#include "resources/tasks/bundle_create_async_task.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

/// More than any load here takes.
constexpr int ENOUGH_FRAMES = 10;

/// Notes how loads end.
template <class T>
struct Ends {
    // The listener keeps a pointer to this object, so the object has to outlive the load. A
    // finished load reports progress 1 even when it failed; failure shows only as a null result.
    LoadProgress<T> Listener() {
        return [this](float progress, bool isDone, const Ref<T>& result) {
            if (!isDone) return;
            EXPECT_EQ(progress, 1);
            results.push_back(result);
        };
    }

    std::vector<Ref<T>> results;
};

// For results whose identity is not at hand to compare with, such as the template of a request
// that is the only one for it.
MATCHER(IsLoaded, "") {
    return Exists(arg);
}

struct BackgroundLoadTest : PackedBundles {
    // The assertion leaves only this helper when it fails, and the calling test goes on.
    void LoadPrefab(const char* name) { ASSERT_TRUE(loader.LoadPrefabAsync(name, rctRefAdd, prefabs.Listener(), 0)); }

    Ends<SceneObject> prefabs;
    Ends<Material> materials;
};

TEST_F(BackgroundLoadTest, RequestsOfOneFrameShareTheirOpensAndCountOnce) {
    ASSERT_TRUE(ResourceMgr::Instance().LoadPrefabAsync(BOX, prefabs.Listener(), rctRefAdd, 0));
    LoadPrefab(BOX);
    LoadPrefab(BALL);
    // A name outside the index is refused by the return value alone; its listener is not called,
    // so three results are expected and not four.
    EXPECT_FALSE(loader.LoadPrefabAsync("resources/@prefab/Other.prefab", rctRefAdd, prefabs.Listener(), 0));
    EXPECT_THAT(prefabs.results, IsEmpty());
    RunFrames(ENOUGH_FRAMES);

    const Ref<SceneObject> box = loader.LoadPrefab(BOX, rctTemp);
    EXPECT_THAT(prefabs.results, UnorderedElementsAre(box, box, IsLoaded()));
    EXPECT_TRUE(Exists(box->FindComponent<MeshDisplay>()->SharedMaterial()->MainTexture()));
    EXPECT_EQ(BundleCreateAsyncTask::GetPoolCount(), 3);
    // Three requests give three references on prefab.ab, since the temporary load adds none. The
    // count of look.ab comes from opening prefab.ab once and does not grow with the requests.
    EXPECT_EQ(References("prefab.ab"), 3);
    EXPECT_EQ(References("look.ab"), 2);
    EXPECT_FALSE(Record("prefab.ab").IsUsing() || Record("look.ab").IsUsing());
}

TEST_F(BackgroundLoadTest, LoadedAssetIsReportedInsideTheCallIfItsTypeFits) {
    const Ref<SceneObject> box = loader.LoadPrefab(BOX, rctRefAdd);

    LoadPrefab(BOX);
    // The asset under this name is a template, so the request for a material ends at once with
    // null and adds no reference. The 2 below are the direct load and the background one. No frame
    // runs in this test.
    loader.LoadMaterialAsync(BOX, rctRefAdd, materials.Listener(), 0);

    EXPECT_THAT(prefabs.results, ElementsAre(box));
    EXPECT_THAT(materials.results, ElementsAre(nullptr));
    EXPECT_EQ(References("prefab.ab"), 2);
}

TEST_F(BackgroundLoadTest, FailedOpenEndsEveryRequestThatNeedsItOnceAndARetryLoadsAfresh) {
    // The damaged bundle is needed in two ways: directly by the texture request, and through
    // look.ab by the template and the material.
    CutInHalf("tex.ab");
    LoadPrefab(BOX);
    Ends<Texture> joined;
    loader.LoadTextureAsync(ICONS, rctRefAdd, joined.Listener(), 0);
    loader.LoadMaterialAsync(RED, rctRefAdd, materials.Listener(), 0);
    RunFrames(ENOUGH_FRAMES);

    EXPECT_THAT(prefabs.results, ElementsAre(nullptr));
    EXPECT_THAT(joined.results, ElementsAre(nullptr));
    EXPECT_THAT(materials.results, ElementsAre(nullptr));
    EXPECT_TRUE(log.Has(content.BundlePath("tex.ab")));
    EXPECT_THAT(OpenBundles(), IsEmpty());
    EXPECT_FALSE(Record("prefab.ab").IsUsing() || Record("look.ab").IsUsing() || Record("tex.ab").IsUsing());

    // Packing again restores the damaged bundle. The retry succeeds only if the failure left no
    // record marked as in use, as such a mark would make it wait for an open that is no longer
    // running.
    content.Pack();
    LoadPrefab(BOX);
    RunFrames(ENOUGH_FRAMES);
    EXPECT_THAT(prefabs.results, ElementsAre(nullptr, IsLoaded()));
}

TEST_F(BackgroundLoadTest, RetryFromInsideTheFailedCallbackIsServed) {
    CutInHalf("look.ab");
    // Runs while the failed request is still being reported, so the new request must not be swept
    // away with the old ones. The repaired file is in place before it starts.
    const auto retry = [&](float, bool, const Ref<SceneObject>&) {
        content.Pack();
        LoadPrefab(BOX);
    };
    loader.LoadPrefabAsync(BOX, rctRefAdd, retry, 0);
    RunFrames(ENOUGH_FRAMES);

    EXPECT_THAT(prefabs.results, ElementsAre(IsLoaded()));
}

TEST_F(BackgroundLoadTest, WaitsThatJoinedAFailedOpenFailToo) {
    CutInHalf("look.ab");
    LoadPrefab(BOX);
    int preloads = 0;
    // The scene joins the open of prefab.ab, and the preload that of look.ab.
    ASSERT_TRUE(loader.OnSceneLoadAsync(
        "Main", [] { ADD_FAILURE(); }, 0));
    // A preload reports its end even when the bundle fails, whereas the scene's callback must not
    // run at all. Neither may leave a reference behind.
    ASSERT_TRUE(loader.PreloadAllType<Material>(content.BundlePath("look.ab"), [&] { ++preloads; }));
    RunFrames(ENOUGH_FRAMES);

    EXPECT_THAT(prefabs.results, ElementsAre(nullptr));
    EXPECT_EQ(preloads, 1);
    EXPECT_EQ(References("scene.main.ab"), 0);
    EXPECT_EQ(References("look.ab"), 0);
}

TEST_F(BackgroundLoadTest, SoundBundleStillLoadsWhenTheWaitThatOpenedItFails) {
    CutInHalf("tex.ab");
    // The added dependency makes the template's wait open text.ab as well. That wait fails because
    // of tex.ab, but the text request that joined the open must still get its bundle.
    Record("prefab.ab").AddDependFile(content.BundlePath("text.ab"), 1);
    LoadPrefab(BOX);
    Ends<TextFile> texts;
    loader.LoadTextAsync(NOTE, rctRefAdd, texts.Listener(), 0);
    RunFrames(ENOUGH_FRAMES);

    EXPECT_THAT(prefabs.results, ElementsAre(nullptr));
    EXPECT_THAT(texts.results, ElementsAre(IsLoaded()));
}

TEST_F(BackgroundLoadTest, TemporaryBundleWithALoadPendingKeepsItsReference) {
    // A load with rctNone leaves the bundle to be closed at the next tick. The tick below comes
    // while the background request is still pending and must spare the bundle.
    loader.LoadText(BLANK, rctNone);
    Ends<TextFile> texts;
    loader.LoadTextAsync(NOTE, rctRefAdd, texts.Listener(), 0);
    TimerMgr::Instance().ScaleTick(0);  // Before the store has got anywhere.
    RunSeconds(30, 1);

    EXPECT_THAT(texts.results, ElementsAre(IsLoaded()));
    EXPECT_EQ(References("text.ab"), 1);
}

TEST_F(BackgroundLoadTest, CleanUpInAnyFrameLeavesALoadWhatItNeeds) {
    // Leaves look.ab and tex.ab open without a lasting reference, so that the clean-up in the loop
    // could close them while the template still waits for its own bundle.
    loader.LoadMaterial(RED, rctTemp);
    LoadPrefab(BOX);
    for (int frame = 0; frame < ENOUGH_FRAMES; ++frame) {
        caches.ClearUnUsed(false);
        RunFrames();
    }

    ASSERT_THAT(prefabs.results, ElementsAre(IsLoaded()));
    EXPECT_TRUE(Exists(prefabs.results[0]->FindComponent<MeshDisplay>()->SharedMaterial()->MainTexture()));
}

TEST_F(BackgroundLoadTest, SynchronousLoadMeanwhileOpensNothingTwice) {
    // Makes the dependencies circular: prefab.ab, look.ab, tex.ab and back to prefab.ab.
    Record("tex.ab").AddDependFile(content.BundlePath("prefab.ab"), 1);  // And a cycle ends.
    LoadPrefab(BOX);
    // The direct load has to return within the call although the same bundles are being opened in
    // the background. Both must end with the same template, and each bundle must be open once.
    const Ref<SceneObject> box = loader.LoadPrefab(BOX, rctRefAdd);
    RunFrames(ENOUGH_FRAMES);

    EXPECT_THAT(prefabs.results, ElementsAre(box));
    EXPECT_EQ(OpenBundles().size(), 3u);
}

TEST_F(BackgroundLoadTest, RequestEndsWithNothingWhenItsBundleIsUnloaded) {
    const Ref<SceneObject> ball = loader.LoadPrefab(BALL, rctRefAdd);
    LoadPrefab(BOX);
    // Unloading through the other template of prefab.ab closes the bundle under the pending
    // request. The request still ends, with null, and leaves no cache entry that the clean-up
    // could not remove.
    ResourceMgr::Instance().ABUnloadTrue(ball);
    RunFrames(ENOUGH_FRAMES);
    caches.ClearUnUsed(false);

    EXPECT_THAT(prefabs.results, ElementsAre(nullptr));
    EXPECT_EQ(caches.AllBunldeCnt(), 0);
}

TEST_F(BackgroundLoadTest, UpdateStopsAFirstOpen) {
    // Clearing for an update empties the index, so the test keeps its own hold on the record to
    // look at it afterwards.
    const Ref<AssetInfo> record = Share(&Record("prefab.ab"));
    LoadPrefab(BOX);
    ResourceMgr::Instance().AutoUpdateClear();
    RunFrames(ENOUGH_FRAMES);

    // The listener is not called here, not even with null, unlike when a request fails.
    EXPECT_THAT(prefabs.results, IsEmpty());
    EXPECT_THAT(OpenBundles(), IsEmpty());
    EXPECT_FALSE(record->IsUsing());
}

TEST_F(BackgroundLoadTest, SpritesFollowTheirTextureWhichIsGivenBack) {
    std::vector<float> progresses;
    std::vector<std::optional<AssetList>> ends;
    const auto note = [&](float progress, bool isDone, const std::optional<AssetList>& sprites) {
        progresses.push_back(progress);
        if (isDone) ends.push_back(sprites);
    };
    loader.LoadSpritesAsync(ICONS, note, 0);
    RunFrames(ENOUGH_FRAMES);

    EXPECT_THAT(ends, ElementsAre(testing::Optional(testing::SizeIs(3))));
    EXPECT_TRUE(std::ranges::is_sorted(progresses));
    // Progress never goes back, and 0.9 is among the values reported before the end at 1.
    EXPECT_THAT(progresses, testing::IsSupersetOf({0.9f, 1.0f}));
    // One reference for each sprite and none for the texture, whose own was only needed while
    // loading.
    EXPECT_EQ(References("tex.ab"), 3);

    // The name is known but belongs to a text, so the request ends with no list.
    loader.LoadSpritesAsync(NOTE, note, 0);
    RunFrames(ENOUGH_FRAMES);
    EXPECT_THAT(ends, ElementsAre(testing::_, std::nullopt));
}

TEST_F(BackgroundLoadTest, PreloadTakesOutEveryAssetOfItsTypeAndEndsAlsoOnFailure) {
    CutInHalf("text.ab");
    int ends = 0;
    EXPECT_TRUE(loader.PreloadAllType<Material>(content.BundlePath("look.ab"), [&] { ++ends; }));
    EXPECT_TRUE(loader.PreloadAllType<TextFile>(content.BundlePath("text.ab"), [&] { ++ends; }));
    RunFrames(ENOUGH_FRAMES);

    EXPECT_EQ(ends, 2);
    // Both materials are held in the cache of look.ab, yet the whole preload counts as one
    // reference. The callback takes no argument, so a caller cannot tell the damaged text.ab from
    // a success.
    EXPECT_EQ(Record("look.ab").Cache()->Objs().size(), 2u);
    EXPECT_EQ(References("look.ab"), 1);
}

TEST_F(BackgroundLoadTest, SceneOpensAfterItsBundles) {
    ASSERT_TRUE(ResourceMgr::Instance().LoadSceneAsync("Main", true, nullptr, true, 0));
    RunFrames(ENOUGH_FRAMES);

    EXPECT_TRUE(Scenes::FindObject("Box"));
    EXPECT_EQ(References("scene.main.ab"), 1);
}

TEST_F(BackgroundLoadTest, FileRequestsOpenEvenAZippedBundle) {
    Record("look.ab").SetCompressType(AssetCompressType::astZip);
    std::vector<bool> ends;
    int addCount = 0;
    loader.LoadWWWAsseetInfo(&Record("look.ab"), nullptr, addCount, "", [&](bool isOk) { ends.push_back(isOk); });
    RunFrames(ENOUGH_FRAMES);

    EXPECT_THAT(ends, ElementsAre(true));
    // Two bundles were opened: look.ab and tex.ab, which it needs. The later load works although
    // the record is still marked as zipped, because the bundle is already open.
    EXPECT_EQ(addCount, 2);
    EXPECT_TRUE(loader.LoadMaterial(RED, rctRefAdd));
}

}  // namespace
