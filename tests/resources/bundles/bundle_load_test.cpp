/*
 * Checks loads that finish inside the call, and the counting that decides when a bundle closes.
 * Loading an asset opens the bundles it depends on before its own, and then the cache type decides
 * whether a reference stays: rctRefAdd adds one, rctTemp leaves the bundle to the next clean-up,
 * and rctNone lets it go at the next tick. Tests give references back, run the clean-up and
 * compare which bundles are still open.
 */
#include "platform/assets/material.h"
#include "platform/assets/reserved_memory.h"
#include "platform/render/displays.h"
#include "platform/scene/scenes.h"
#include "resources/bundles/packed_bundles.h"
#include "resources/orvix_resource_mgr.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

using BundleLoadTest = PackedBundles;

TEST_F(BundleLoadTest, PackedTemplateLoadsAfterItsDependencies) {
    const auto box = OrvixResourceMgr::Instance().LoadResource<SceneObject>(BOX, rctRefAdd);

    ASSERT_TRUE(box);
    EXPECT_EQ(box->FindComponent<MeshDisplay>()->SharedMaterial()->MainTexture()->Width(), 8);
    // The list is in order of opening, so each bundle comes after the one it needs.
    EXPECT_THAT(OpenBundles(), ElementsAre("tex.ab", "look.ab", "prefab.ab"));
    EXPECT_EQ(loader.GetAssetBundleFileName(BOX), content.BundlePath("prefab.ab"));
    // An unknown name gives nothing and is not logged as a failure.
    EXPECT_FALSE(loader.LoadPrefab("resources/@prefab/Other.prefab", rctRefAdd));
    EXPECT_THAT(log.Failures(), IsEmpty());
}

TEST_F(BundleLoadTest, FurtherLoadsCountOnlyOnTheirOwnBundle) {
    const Ref<SceneObject> box = loader.LoadPrefab(BOX, rctTemp);
    EXPECT_EQ(References("prefab.ab"), 0);
    EXPECT_EQ(caches.FindOrgObjCache(box), Record("prefab.ab").Cache());

    // Names are found whatever their case. This load and the one of the other template bring
    // prefab.ab from 0 to 2, while the counts of look.ab and tex.ab were settled when prefab.ab
    // was opened.
    EXPECT_EQ(loader.LoadPrefab("RESOURCES/@PREFAB/box.prefab", rctRefAdd), box);
    loader.LoadPrefab(BALL, rctRefAdd);

    EXPECT_EQ(References("prefab.ab"), 2);
    EXPECT_EQ(References("look.ab"), 2);
    EXPECT_EQ(References("tex.ab"), 1);
}

TEST_F(BundleLoadTest, ReleasedBundlesFreeTheirMemory) {
    const std::uint64_t before = TotalReservedBytes();
    Ref<SceneObject> box = loader.LoadPrefab(BOX, rctRefAdd);
    const Weak<Texture> texture = box->FindComponent<MeshDisplay>()->SharedMaterial()->MainTexture();
    // Time alone must not release a template that still has a reference.
    RunSeconds(30, 1);
    ASSERT_TRUE(Exists(box));
    ASSERT_GT(TotalReservedBytes(), before);

    ResourceMgr::Instance().DestroyObject(box, false);
    caches.ClearUnUsed(false);

    EXPECT_FALSE(Exists(box));
    // The variable still keeps the destroyed template in memory, and with it the material and
    // texture. It has to go before the memory can be compared.
    box = nullptr;
    EXPECT_TRUE(texture.expired());
    EXPECT_THAT(OpenBundles(), IsEmpty());
    EXPECT_EQ(TotalReservedBytes(), before);
    EXPECT_TRUE(loader.LoadPrefab(BOX, rctRefAdd));
}

TEST_F(BundleLoadTest, CopyInTheWritableRootWinsOnceTheIndexIsReadAgain) {
    content.folders.persistent.Write("text.ab", UncheckedBundle({{"@text/Note.txt", "updated"}}));
    EXPECT_EQ(OrvixResourceMgr::Instance().LoadString(NOTE), "from the package");

    // The path of a bundle is settled when the index is read. The new copy is therefore ignored
    // until the records are cleared and read again.
    ResourceMgr::Instance().AutoUpdateClear();
    ResourceMgr::Instance().LoadConfigs(nullptr, nullptr, false);

    EXPECT_EQ(OrvixResourceMgr::Instance().LoadString(NOTE), "updated");
}

TEST_F(BundleLoadTest, OneOffTextIsACopyAndItsBundleGoesAtTheNextTick) {
    // The bytes are compared after the bundle has closed, so they must not point into its memory.
    const std::optional<Bytes> bytes = loader.LoadBytes(NOTE, rctNone);
    EXPECT_EQ(loader.LoadText(BLANK, rctNone), "");
    EXPECT_EQ(loader.LoadText("resources/@text/Other.txt", rctNone), std::nullopt);
    RunFrames();

    EXPECT_THAT(OpenBundles(), IsEmpty());
    EXPECT_EQ(bytes, ToBytes("from the package"));
}

TEST_F(BundleLoadTest, OneOffLoadLeavesATrackedBundleTracked) {
    const Ref<SceneObject> box = loader.LoadPrefab(BOX, rctRefAdd);
    ResourceMgr::Instance().ABUnloadFalse(box, false);  // The next load of another asset counts as a first one.

    ASSERT_TRUE(loader.LoadPrefab(BALL, rctNone));
    RunFrames(2);

    EXPECT_EQ(References("look.ab"), 2);
    // The cache can still count down, so the closing that follows a one-off load has not taken it
    // from the tracked bundle.
    EXPECT_TRUE(caches.CacheDecRefCount(Record("prefab.ab").Cache(), 1, true));
}

TEST_F(BundleLoadTest, AssetOfAnotherTypeGivesNothingAndKeepsNothing) {
    // The bundle is closed at the start of each round, so the failed load has opened it and must
    // also see that it closes again.
    for (const ResourceCacheType cacheType : {rctNone, rctTemp, rctRefAdd}) {
        EXPECT_FALSE(loader.LoadTexture(BOX, cacheType));
        RunFrames();
        caches.ClearUnUsed(false);
        EXPECT_THAT(OpenBundles(), IsEmpty());
    }

    loader.LoadPrefab(BOX, rctRefAdd);
    // With the bundle already in use, the wrong type must not add to the one reference of the
    // template.
    EXPECT_FALSE(loader.LoadTexture(BOX, rctRefAdd));
    EXPECT_EQ(References("prefab.ab"), 1);
}

TEST_F(BundleLoadTest, BundlesThatNeedEachOtherOpenOnceAndAreReleased) {
    // Closes a circle from tex.ab back to prefab.ab. The opening order is the same as without it,
    // and the unknown name on the next line is passed over.
    Record("tex.ab").AddDependFile(content.BundlePath("prefab.ab"), 1);
    Record("tex.ab").AddDependFile("not in the index", 1);

    const Ref<SceneObject> box = loader.LoadPrefab(BOX, rctRefAdd);
    EXPECT_THAT(OpenBundles(), ElementsAre("tex.ab", "look.ab", "prefab.ab"));

    ResourceMgr::Instance().DestroyObject(box, false);
    caches.ClearUnUsed(false);
    EXPECT_THAT(OpenBundles(), IsEmpty());
}

TEST_F(BundleLoadTest, EachSpriteHoldsAReferenceAndUnloadsWithItsTexture) {
    const SpriteList sprites = loader.LoadSprites(ICONS).value();
    ASSERT_EQ(sprites.size(), 3u);
    EXPECT_EQ(References("tex.ab"), 3);
    EXPECT_EQ(loader.LoadSprites("resources/@tex/Other.png"), std::nullopt);

    const Ref<Texture> texture = sprites[0]->GetTexture();
    // Unloading one sprite destroys the texture that it was cut from. The last check shows that
    // the texture can then be loaded afresh.
    caches.OnUnloadAsset(caches.FindOrgObjCache(sprites[0]), sprites[0]);

    EXPECT_FALSE(Exists(sprites[0]));
    EXPECT_FALSE(Exists(texture));
    EXPECT_TRUE(Exists(loader.LoadTexture(ICONS, rctTemp)));
}

TEST_F(BundleLoadTest, SceneHoldsItsBundlesUntilItIsClosed) {
    // Closing a scene that was not opened and opening one outside the index both report false.
    EXPECT_FALSE(loader.OnSceneClose("Main"));
    EXPECT_FALSE(loader.OnSceneLoad("Other"));
    ASSERT_TRUE(ResourceMgr::Instance().LoadScene("Main", true));
    caches.ClearUnUsed(false);
    EXPECT_TRUE(Scenes::FindObject("Box"));
    // The scene's own bundle and the three it needs. Closing the scene releases them without a
    // separate clean-up.
    EXPECT_EQ(OpenBundles().size(), 4u);

    ResourceMgr::Instance().CloseScene("Main");
    EXPECT_THAT(OpenBundles(), IsEmpty());
}

TEST_F(BundleLoadTest, SoftReleaseClosesTheBundleAndKeepsItsAssets) {
    const Ref<Texture> texture = loader.LoadTexture(ICONS, rctRefAdd);
    // Passing false closes the bundle but leaves its assets alive. The cache no longer knows them,
    // so the next load creates a second texture beside the first.
    caches.AutoUpdateClear(false);

    EXPECT_THAT(OpenBundles(), IsEmpty());
    EXPECT_EQ(texture->Width(), 8);
    EXPECT_NE(loader.LoadTexture(ICONS, rctRefAdd), texture);
}

TEST_F(BundleLoadTest, DamagedBundleOrAssetIsNamedInTheLog) {
    CutInHalf("look.ab");
    // This bundle is sound, but the picture in it ends after 40 bytes. Opening works and reading
    // the asset fails, so the log names the asset and the reference is given back.
    content.folders.package.Write("tex.ab", UncheckedBundle({{"@tex/Icons.png", TestPng().substr(0, 40)}}));

    EXPECT_FALSE(loader.LoadPrefab(BOX, rctRefAdd));
    EXPECT_TRUE(log.Has(content.BundlePath("look.ab")));
    EXPECT_FALSE(Record("prefab.ab").IsLocalUsing());

    EXPECT_FALSE(loader.LoadTexture(ICONS, rctRefAdd));
    EXPECT_TRUE(log.Has("Icons.png"));
    EXPECT_EQ(References("tex.ab"), 0);
}

TEST_F(BundleLoadTest, ZippedBundleIsRefused) {
    // Only the record is changed, not the file, so the refusal goes by the record alone. It
    // applies to direct and background loads.
    Record("tex.ab").SetCompressType(AssetCompressType::astZip);

    EXPECT_FALSE(loader.LoadTexture(ICONS, rctRefAdd));
    EXPECT_FALSE(loader.LoadTextureAsync(ICONS, rctRefAdd, nullptr, 0));
    EXPECT_THAT(OpenBundles(), IsEmpty());
}

}  // namespace
