/*
 * Follows scene objects made from templates, and the references they hold, from creation to every
 * way of ending. An instance counts as one reference on its template's entry and has to give it
 * back exactly once. The later tests unload whole bundles through an asset or an instance and
 * check which bundles close, which assets survive and what happens to dependencies. Destruction
 * and delayed unloading mostly take effect as frames run, so the tests run frames before they
 * look.
 */
#include "platform/assets/stores/bundle.h"
#include "platform/frame/application.h"
#include "resources/instances/destroyers.h"
#include "resources/two_stores.h"

namespace {

// The template is loaded as temporary, so it has an entry but no reference. Any count above 0 in
// these tests comes from what the test itself does.
struct InstancesTest : TwoStores {
    const std::string boxName = Own("Box.prefab");
    const Ref<SceneObject> box = resources.LoadPrefab(boxName, rctTemp);
};

TEST_F(InstancesTest, InstanceGivesItsReferenceBackOnceHoweverItEnds) {
    const std::function<void(const Ref<SceneObject>&)> endings[] = {
        [](const auto& instance) { instance->Destroy(); },
        [&](const auto& instance) { resources.DestroyInstSceneObj(instance); },
        [&](const auto& instance) { resources.DestroyInstSceneObj(instance, true); },
        [&](const auto& instance) { resources.DestroyObject(instance); },
        [&](const auto& instance) { resources.DestroyObject(Share(&instance->GetTransform())); },
    };
    // This instance is never ended and keeps the count at 1. An ending that gave back two
    // references would therefore show as 0, and one that gave back none as 2.
    resources.CreateSceneObject(boxName);
    for (const auto& end : endings) {
        const Ref<SceneObject> instance = resources.CreateSceneObject(boxName);
        EXPECT_EQ(References(box), 2);
        end(instance);
        RunFrames();
        EXPECT_FALSE(Exists(instance));
        EXPECT_EQ(References(box), 1);
    }
}

TEST_F(InstancesTest, InactiveInstanceStaysInactiveAndStillReports) {
    const Ref<SceneObject> hidden = resources.CreateSceneObject(Own("Hidden.prefab"));
    EXPECT_FALSE(hidden->IsActive());
    EXPECT_EQ(AllReferences(), 1);
    // The object was never active, and its end must be noticed all the same: the count goes from 1
    // to 0 without a frame.
    hidden->DestroyNow();
    EXPECT_EQ(AllReferences(), 0);
}

TEST_F(InstancesTest, DelayedInstancesArePlacedAndDestroyThemselves) {
    const Vector3 place = {1, 2, 3};
    // One is made by name and the other from the loaded template, each with a life of 2 seconds
    // and a reference of its own.
    const Ref<SceneObject> instances[] = {resources.CreateSceneObject(boxName, place, Rotation(), 2),
                                          resources.InstantiateSceneObj(box, place, Rotation(), 2)};
    RunSeconds(1.9f);
    EXPECT_EQ(References(box), 2);
    // 1.9 + 0.2 = 2.1 seconds, just past the end of both lives.
    RunSeconds(0.2f);
    EXPECT_EQ(References(box), 0);
    for (const Ref<SceneObject>& instance : instances) {
        EXPECT_TRUE(instance->IsDestroyed());
        EXPECT_EQ(instance->GetTransform().LocalPosition(), place);
    }
}

TEST_F(InstancesTest, ObjectWithoutAnEntryGivesAPlainCopyAndAMissingOneNothing) {
    // The manager knows no entry for this object, so the copy has no reference to give back and
    // does not get the component that would do it.
    EXPECT_FALSE(resources.InstantiateSceneObj(SceneObject::Create("Loose"))->FindComponent<ResInstDestroy>());
    EXPECT_FALSE(resources.InstantiateSceneObj(nullptr, Vector3(), Rotation()));
    // The delay must not matter when there is nothing to destroy: the result is null, and nothing
    // is logged.
    EXPECT_FALSE(resources.CreateSceneObject(Own("Absent.prefab"), Vector3(), Rotation(), 1));
    EXPECT_THAT(log.Lines(), testing::IsEmpty());
}

TEST_F(InstancesTest, InstanceMadeInTheBackgroundKeepsOnlyItsOwnReference) {
    Reports<SceneObject> cached;
    EXPECT_TRUE(resources.CreatePrefabAsync(boxName, cached.Callback()));
    // The template is already in the cache, so the callback runs before the call returns.
    EXPECT_EQ(cached.ends, 1);
    EXPECT_FALSE(cached.result->IsTemplate());
    // Loading for an instance takes a reference too, and it must be returned once the instance has
    // its own. Otherwise this would be 2.
    EXPECT_EQ(References(box), 1);

    Reports<SceneObject> packed;
    EXPECT_TRUE(resources.CreateSceneObjectAsync(Packed("Box.prefab"), 1.0f, packed.Callback()));
    ASSERT_TRUE(RunFramesUntil([&] { return packed.ends == 1; }));
    // One for the instance above and one for the packed one, which goes when its second is over.
    EXPECT_EQ(AllReferences(), 2);
    RunSeconds(1.1f);
    EXPECT_EQ(AllReferences(), 1);
}

TEST_F(InstancesTest, UnloadingDestroysAssetsButNoTemplateOrInstance) {
    const Ref<SceneObject> instance = resources.CreateSceneObject(boxName);
    resources.LoadPrefab(boxName, rctRefAdd);
    const Ref<Material> material = resources.LoadMaterial(Own("Red.mat"), rctRefAdd);
    const auto texture = Make<Texture>("Loose", Pixels());
    const auto sprite = Make<Sprite>("Loose", texture, SpriteCut());

    // The template's reference goes from 2 to 1, as the one from LoadPrefab is given back and the
    // instance keeps its own. The texture is not in the list but goes along with the sprite that
    // uses it.
    resources.DestroyObjects(AssetList{instance, box, material, sprite}, /*isUnloadAsset=*/true);
    RunFrames();
    EXPECT_TRUE(Exists(instance));
    EXPECT_EQ(References(box), 1);
    EXPECT_FALSE(Exists(material) || Exists(sprite) || Exists(texture));
}

TEST_F(InstancesTest, WhileQuittingOnlyComponentsAreDestroyedAndOutsidePlayAllGoAtOnce) {
    const Ref<SceneObject> instance = resources.CreateSceneObject(boxName);
    const auto display = instance->FindComponent<MeshDisplay>();
    const auto material = Make<Material>("Loose", nullptr);
    resources.SetIsQuitApp(true);
    // While quitting, the scene object and the material are passed over and only the component is
    // destroyed. The instance's reference is given back even though the instance lives on.
    resources.DestroyObjects(AssetList{instance, display, material});
    RunFrames();
    EXPECT_TRUE(Exists(instance) && Exists(material));
    EXPECT_FALSE(Exists(display));
    EXPECT_EQ(References(box), 0);

    // Outside play no frame may follow, so the objects have to be gone when the call returns.
    Application::SetPlaying(false);
    resources.DestroyObjects(AssetList{instance, material});
    EXPECT_FALSE(Exists(instance) || Exists(material));
}

/// A template in one bundle whose material is in another.
struct BundleUnloadTest : TwoStores {
    const Ref<SceneObject> painted = resources.LoadPrefab("resources/@user/Painted.prefab", rctRefAdd);
    const Ref<Material> paint = painted->FindComponent<MeshDisplay>()->SharedMaterial();
    // Comes from no bundle. It lends itself to the delayed calls as the component they run on, and
    // serves as an object that has nothing to unload.
    const Ref<SceneComponent> host = SceneObject::Create("Host")->AddComponent<MeshDisplay>();
};

TEST_F(BundleUnloadTest, LastReferenceClosesTheBundleAndItsDependencyAndKeepsTheirAssets) {
    EXPECT_FALSE(resources.ABUnloadFalse(host, true));
    // Waits for the end of the frame, so both bundles are still open on the next line.
    resources.CoroutineEndFrameABUnloadFalse(painted, host.get(), true);
    EXPECT_EQ(Bundle::AllOpen().size(), 2u);
    RunFrames();
    EXPECT_TRUE(Bundle::AllOpen().empty());
    EXPECT_EQ(caches.AllBunldeCnt(), 0);
    // The soft unload closes the bundles and removes the entries but leaves the loaded objects
    // usable.
    EXPECT_TRUE(Exists(painted) && Exists(paint));
}

TEST_F(BundleUnloadTest, BundleInUseClosesButKeepsItsEntryAndLetsGoOfItsDependencyOnce) {
    resources.LoadMaterial(Packed("Blue.mat"), rctRefAdd);
    const Ref<SceneObject> instance = resources.InstantiateSceneObj(painted);
    // The same instance is listed twice, but the dependency may lose only one reference. The
    // bundle that stays open is the one that Blue.mat still needs.
    resources.ABUnloadFalse(AssetList{instance, instance}, true);
    EXPECT_EQ(Bundle::AllOpen().size(), 1u);
    EXPECT_EQ(References(painted), 2);
    // Two on the template, from the load and the instance, and one on Blue.mat. A second release
    // of the dependency would make this 2.
    EXPECT_EQ(AllReferences(), 3);
}

TEST_F(BundleUnloadTest, HardUnloadThroughAnInstanceDestroysTheTemplate) {
    const Ref<SceneObject> instance = resources.InstantiateSceneObj(painted);
    // The instance leads to its template's bundle. The template is destroyed with it, while the
    // instance stays in the scene without a reference.
    resources.ABUnloadTrue(instance);
    EXPECT_FALSE(Exists(painted));
    EXPECT_TRUE(Exists(instance));
    EXPECT_EQ(AllReferences(), 0);
}

TEST_F(BundleUnloadTest, ClipKeepsItsReferenceUntilItsSoundHasLoaded) {
    const Ref<SoundClip> clip = resources.LoadAudioClip(Own("Beep.wav"), rctRefAdd);
    // The unload must wait while the sound is loading, so three frames change nothing.
    clip->SetState(SoundState::Loading);
    resources.CoroutneAudioClipABUnloadFalse(clip, host.get());
    RunFrames(3);
    EXPECT_EQ(References(clip), 1);

    // A failed load ends the wait as well, or the reference would never be returned. The count of
    // -1 stands for an asset that no longer has an entry, as opposed to 0 for an unused one.
    clip->SetState(SoundState::Failed);
    RunFrames();
    EXPECT_EQ(References(clip), -1);
}

}  // namespace
