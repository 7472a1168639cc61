/*
 * Checks the component that loads assets into variables or onto displays and holds references for
 * them until they are cleared, replaced or their object is destroyed. The first tests load inside
 * the call and compare reference counts with the binder's list, which does not exist until
 * something is bound. The batch tests hand over a getter that names a target and a file for an
 * index; the binder asks it once inside the call and again as frames or seconds pass. A batch is
 * told apart by its getter, so passing the same one again replaces the running batch.
 */
#include "resources/binder/bound_object.h"

namespace {

using testing::ElementsAre;

using BinderTest = BoundObject;

// Nine is one reference each for the template, shader, sound, clip, font and controller, plus
// three for the sprites of Icons.png.
TEST_F(BinderTest, DestroyingTheObjectGivesEverythingBack) {
    Ref<SceneObject> prefab;
    Ref<Shader> shader;
    Ref<SoundClip> sound;
    Ref<AnimationClip> clip;
    EXPECT_EQ(binder->GetResList(), std::nullopt);
    EXPECT_TRUE(binder->LoadSceneObject(prefab, Packed("Box.prefab")));
    EXPECT_TRUE(binder->LoadShader(shader, Packed("Flat.shader")));
    EXPECT_TRUE(binder->LoadAudioClip(sound, Packed("Beep.wav")));
    EXPECT_TRUE(binder->LoadAnimationClip(clip, Packed("Spin.anim")));
    EXPECT_TRUE(binder->LoadFont(text, Own("Serif.ttf")));
    EXPECT_TRUE(binder->LoadAniController(animator, Own("Doll.controller")));
    EXPECT_TRUE(binder->LoadSprite(sprite, Packed("Icons.png")));
    EXPECT_EQ(binder->GetResList()->size(), 9u);
    EXPECT_EQ(AllReferences(), 9);

    // The references are back as soon as this call returns, while the object itself is looked for
    // only after a frame has run. The list is then empty rather than absent, as it was before the
    // first load.
    BaseResLoader::DestroySceneObj(object);
    EXPECT_EQ(AllReferences(), 0);
    EXPECT_THAT(binder->GetResList().value(), ElementsAre());
    RunFrames();
    EXPECT_FALSE(Exists(object));
}

// The inactive parent keeps the child from ever becoming active, so the release cannot rely on a
// callback that only active components get.
TEST_F(BinderTest, BinderThatWasNeverActiveStillLetsGo) {
    object->SetActive(false);
    const Ref<SceneObject> child = object->CreateChild("Child");
    EXPECT_TRUE(child->AddComponent<BaseResLoader>()->LoadFont(text, Own("Serif.ttf")));
    child->DestroyNow();
    EXPECT_EQ(AllReferences(), 0);
}

// The reference belongs to the binder and the asset, not to the variable. Two variables with
// Plain.png make one reference, and clearing one of them gives it back although the other variable
// still points to the texture.
TEST_F(BinderTest, TwoVariablesShareOneReference) {
    Ref<Texture> first, second;
    binder->LoadTexture(first, Own("Plain.png"));
    binder->LoadTexture(second, Own("Plain.png"));
    EXPECT_FALSE(binder->LoadTexture(first, ""));
    EXPECT_EQ(References(first), 1);

    binder->ClearTexture(second);
    EXPECT_FALSE(second);
    EXPECT_EQ(References(first), 0);
    EXPECT_FALSE(binder->LoadTexture(first, Own("Absent.png")));
    EXPECT_FALSE(first);
}

TEST_F(BinderTest, MaterialIsLoadedOnceAndAFailureKeepsTheEarlierBinding) {
    binder->LoadMaterial(mesh, Own("Red.mat"));
    const Ref<Material> red = mesh->SharedMaterial();
    // Asking for the renderer's own material replaces the shown one with a copy. Loading Red.mat
    // again must therefore go by what the binder has recorded, and must leave the copy in place.
    const Ref<Material> copy = mesh->OwnMaterial();
    EXPECT_TRUE(binder->LoadMaterial(mesh, Own("Red.mat")));
    EXPECT_EQ(mesh->SharedMaterial(), copy);

    // The failure takes the material off the renderer but keeps the binding of Red.mat, so the
    // next load shows the same material and the count stays at 1 instead of rising to 2.
    EXPECT_FALSE(binder->LoadMaterial(mesh, Own("Absent.mat")));
    EXPECT_FALSE(mesh->SharedMaterial());
    EXPECT_TRUE(binder->LoadMaterial(mesh, Own("Red.mat")));
    EXPECT_EQ(mesh->SharedMaterial(), red);
    EXPECT_EQ(References(red), 1);

    binder->LoadMaterial(mesh, Own("Blue.mat"));
    EXPECT_EQ(References(red), 0);
    binder->ClearMaterials(mesh);
    EXPECT_FALSE(mesh->SharedMaterial());
    EXPECT_EQ(AllReferences(), 0);
}

TEST_F(BinderTest, TexturesGoOnTheRenderersOwnMaterialEachUnderItsProperty) {
    // Without a material there is nothing to carry the texture, so the load fails and keeps no
    // reference.
    EXPECT_FALSE(binder->LoadMainTexture(mesh, Own("Plain.png")));
    const auto shared = Make<Material>("Shared", nullptr);
    mesh->SetSharedMaterial(shared);
    EXPECT_TRUE(binder->LoadMainTexture(mesh, Own("Icons.png")));
    // Plain.png takes the place of Icons.png as main texture, whose reference goes back. With the
    // mask added, 2 remain.
    EXPECT_TRUE(binder->LoadMainTexture(mesh, Own("Plain.png")));
    EXPECT_TRUE(binder->LoadTexture(mesh, Own("Icons.png"), "_Mask"));
    EXPECT_FALSE(shared->MainTexture());
    EXPECT_EQ(AllReferences(), 2);

    // Clearing the main texture gives back its reference but leaves the texture on the material,
    // whereas clearing a named property also empties it.
    binder->ClearMainTexture(mesh);
    binder->ClearTexture(mesh, "_Mask");
    EXPECT_EQ(mesh->OwnMaterial()->MainTexture()->Name(), "Plain");
    EXPECT_FALSE(mesh->OwnMaterial()->Properties().GetTexture("_Mask"));
    EXPECT_EQ(AllReferences(), 0);
}

TEST_F(BinderTest, SpriteListIsReusedAndGoesWhenAnotherLacksTheName) {
    EXPECT_TRUE(binder->LoadSprite(sprite, Own("Icons.png")));
    EXPECT_EQ(sprite->GetSprite()->Name(), "a");
    // An unknown sprite name fails without dropping the loaded list, so "c" is then found with the
    // count still at 3, one for each sprite.
    EXPECT_FALSE(binder->LoadSprite(sprite, Own("Icons.png"), "z"));
    EXPECT_TRUE(binder->LoadSprite(sprite, Own("Icons.png"), "c"));
    EXPECT_EQ(sprite->GetSprite()->Name(), "c");
    EXPECT_EQ(AllReferences(), 3);

    // Plain.png has no "c", so the load fails, but the earlier list has been let go by then: the
    // display is empty and all three references are back.
    EXPECT_FALSE(binder->LoadSprite(sprite, Own("Plain.png"), "c"));
    EXPECT_FALSE(sprite->GetSprite());
    EXPECT_EQ(AllReferences(), 0);
}

TEST_F(BinderTest, ResourceForAMissingTargetIsGivenBackAtOnce) {
    mesh->DestroyNow();
    // The caller has already taken a reference here, so the binder must give it back when it finds
    // no target. It does so without creating its list.
    binder->SetResource(mesh, resources.LoadMaterial(Own("Red.mat"), rctRefAdd));
    EXPECT_FALSE(binder->LoadMaterial(mesh, Own("Red.mat")));
    EXPECT_EQ(AllReferences(), 0);
    EXPECT_EQ(binder->GetResList(), std::nullopt);
}

TEST_F(BinderTest, DerivedBinderMayKeepWhatItUnbinds) {
    struct Keeper : BaseResLoader {
        // Returning false makes the binder forget the resource without giving it back, so the font
        // stays on the text and its reference remains.
        bool InternalDestroyResource(const ResKey&, ResValue&) override { return false; }
    };
    const auto keeper = object->AddComponent<Keeper>();
    keeper->LoadFont(text, Own("Serif.ttf"));
    keeper->ClearFont(text);
    EXPECT_THAT(keeper->GetResList().value(), ElementsAre());
    EXPECT_EQ(References(text->GetFont()), 1);
}

TEST_F(BinderTest, MaterialCopyIsDestroyedWhenReplacedButNotByItself) {
    const auto first = Make<Material>("First", nullptr);
    const auto second = Make<Material>("Second", nullptr);
    binder->AddOrSetInstanceMaterialMap(7, first);
    binder->AddOrSetInstanceMaterialMap(7, second);
    // Setting the material that is already stored under 7 must not destroy it, although replacing
    // the first one did. The last one goes with the object.
    binder->AddOrSetInstanceMaterialMap(7, second);
    RunFrames();
    EXPECT_FALSE(Exists(first));
    EXPECT_TRUE(Exists(binder->GetInstanceMaterialMap(7)));

    object->DestroyNow();
    RunFrames();
    EXPECT_FALSE(Exists(second));
}

/// Its getter has sprites "a", "b" and "c" at 0, 2 and 3, no target at 1, and nothing after.
struct BinderBatchTest : BoundObject {
    std::vector<int> asked;
    // The fourth argument is cut from "a-bc" by index: 0 gives "a", 2 gives "b" and 3 gives "c".
    // The dash at 1 is never used, because that item has no target.
    const OnGetItem1<SpriteDisplay> getter = [this](int index, Ref<SpriteDisplay>& target, std::string& fileName,
                                                    std::string& spriteName) {
        asked.push_back(index);
        if (index > 3) return false;
        target = index == 1 ? nullptr : sprite;
        fileName = Own("Icons.png");
        spriteName = "a-bc"[index];
        return true;
    };
};

TEST_F(BinderBatchTest, LoadsOneItemAtOnceAndOneAFrameUntilTheGetterEnds) {
    // None of these three calls may reach the getter: the first starts after its end, the second
    // starts below zero and the third has no getter. The recorded indexes prove it.
    binder->LoadSpriteAsync(5, 4, getter);
    binder->LoadSpriteAsync(-1, 4, getter);
    binder->LoadSpriteAsync(0, 9, nullptr);
    binder->LoadSpriteAsync(0, 9, getter);
    EXPECT_EQ(sprite->GetSprite()->Name(), "a");
    // Index 0 was served inside the call. The first frame spends itself on index 1, which has no
    // target, and the second shows "b".
    RunFrames(2);
    EXPECT_EQ(sprite->GetSprite()->Name(), "b");
    RunFrames(9);
    EXPECT_THAT(asked, ElementsAre(0, 1, 2, 3, 4));
}

TEST_F(BinderBatchTest, SameGetterReplacesABatchAndAnotherRunsBesideIt) {
    int fonts = 0;
    const OnGetItem<TextDisplay> other = [&](int, Ref<TextDisplay>& target, std::string& fileName) {
        target = text;
        fileName = Own("Serif.ttf");
        return ++fonts > 0;
    };
    binder->LoadSpriteAsync(0, 9, getter);
    // The range ends at the largest int, so a loop that stepped past its end would overflow.
    // Exactly two items must be asked for.
    binder->LoadFontAsync(INT_MAX - 1, INT_MAX, other);
    // This replaces the batch that has served index 0. Index 2 is asked at once and index 3 only
    // after half a second, so 0.4 seconds are too short.
    binder->LoadSpriteAsync(2, 3, getter, 0.5f);
    RunSeconds(0.4f);
    EXPECT_THAT(asked, ElementsAre(0, 2));
    RunSeconds(2);
    EXPECT_THAT(asked, ElementsAre(0, 2, 3));
    EXPECT_EQ(fonts, 2);
    EXPECT_TRUE(text->GetFont());
}

TEST_F(BinderBatchTest, ClearingStopsIt) {
    binder->LoadSpriteAsync(0, 9, getter);
    binder->ClearAllResources();
    RunFrames(5);
    EXPECT_THAT(asked, ElementsAre(0));
    EXPECT_EQ(AllReferences(), 0);
}

}  // namespace
