/*
 * Tests two queues that spread loading over time. The loader group is a component that collects
 * requests for other components, serves a limited number of resources in a frame and puts each
 * result into the components that wait for it. The node queue starts single loads a set delay
 * apart and reports through callbacks. For both, the tests look at the order of service, repeated
 * requests, failures, and what becomes of requests still waiting when the queue is cleared or
 * destroyed.
 */
#include "resources/binder/bound_object.h"
#include "resources/queues/loader_group.h"
#include "resources/queues/loader_node_mgr.h"

namespace {

using namespace QvLib::ResMgr;
using testing::ElementsAre;

struct LoaderGroupTest : BoundObject {
    const Ref<LoaderGroup> group = object->AddComponent<LoaderGroup>();
};

TEST_F(LoaderGroupTest, ServesOneResourceAFrameToAllThatWaitForIt) {
    const auto second = object->AddComponent<SpriteDisplay>();
    group->RegisterSpriteRenderer_SpriteData(sprite, Own("Icons.png"), "b");
    group->RegisterMeshRenderer_Material(mesh, Own("Red.mat"));
    // The same sprite component already waits for "b", and this later request does not replace it.
    group->RegisterSpriteRenderer_SpriteData(sprite, Own("Icons.png"), "c");
    // Without a sprite name the first one of the sheet is used, which is "a".
    group->RegisterSpriteRenderer_SpriteData(second, Own("Icons.png"));
    group->RegisterMeshRenderer_Texture(mesh, Own("Icons.png"), "_Mask");
    group->RegisterMeshRenderer_MainTexture(mesh, Own("Icons.png"));
    group->RegisterTextMesh_LoadFont(text, Own("Serif.ttf"));

    // Serves the sheet as sprite data to both sprite components. The same file wanted as a texture
    // is a separate piece of work and has to wait.
    RunFrames();
    EXPECT_EQ(sprite->GetSprite()->Name(), "b");
    EXPECT_EQ(second->GetSprite()->Name(), "a");
    EXPECT_FALSE(mesh->SharedMaterial());

    // With two in a frame, the material and then the texture are served. This order matters, since
    // the textures are set on the material. The font is left for the third frame.
    group->SetMaxLoadCount(2);
    RunFrames();
    EXPECT_TRUE(mesh->SharedMaterial()->MainTexture());
    EXPECT_TRUE(mesh->SharedMaterial()->Properties().GetTexture("_Mask"));
    EXPECT_FALSE(text->GetFont());
    RunFrames();
    EXPECT_TRUE(text->GetFont());
    EXPECT_TRUE(group->LoadMap().empty());
}

TEST_F(LoaderGroupTest, FlushDropsTheNamedKindAndLoadsTheComponentsOthers) {
    group->RegisterSpriteRenderer_SpriteData(sprite, Own("Icons.png"));
    group->RegisterMeshRenderer_Material(mesh, Own("Red.mat"));
    group->RegisterSpriteRenderer_Material(sprite, Own("Red.mat"));

    // Works at once, without a frame: the sprite data request is dropped and the component's other
    // one, the material, is loaded. The mesh waits for the same material but is another component,
    // so its request stays in the queue.
    group->LoadAll(sprite->InstanceId(), LoaderGroupSubNodeType::SpriteRenderer_SpriteData);
    EXPECT_TRUE(sprite->SharedMaterial());
    EXPECT_FALSE(mesh->SharedMaterial());
    RunFrames();
    EXPECT_TRUE(mesh->SharedMaterial());
    // The dropped request does not come back when the queue runs on.
    EXPECT_FALSE(sprite->GetSprite());
}

TEST_F(LoaderGroupTest, UnservableRequestsLoadNothing) {
    group->CreateLoaderGroupNode(mesh, Own("Plain.png"), LoaderGroupSubNodeType::TiwiSprite_Texture);
    group->CreateLoaderGroupNode(mesh, Own("Plain.png"), LoaderGroupSubNodeType::TiwiTexture_MainTexture);
    // The component here is a mesh, which cannot take a font.
    group->CreateLoaderGroupNode(mesh, Own("Serif.ttf"), LoaderGroupSubNodeType::TextMesh_Font);
    group->RegisterSpriteRenderer_Material(sprite, Own("Red.mat"));
    // The component goes while its request is waiting, so there is nobody left to receive the
    // material.
    sprite->DestroyNow();
    // Checked before any frame has run, so this line comes from the registering itself.
    EXPECT_THAT(log.Failures(), ElementsAre("[ErrorSubNodeType] 13"));

    // Without a loader the queue stands still and keeps its three requests. Once one is attached,
    // they are worked off without loading anything.
    group->SetLoader(nullptr);
    RunFrames(3);
    EXPECT_EQ(group->LoadList().Count(), 3);
    group->AttachLoader();
    RunFrames(3);
    EXPECT_EQ(group->LoadList().Count(), 0);

    group->RegisterTextMesh_LoadFont(text, Own("Serif.ttf"));
    // Destroying the group drops what is still waiting. The count of 0 entries covers the whole
    // test: none of the requests has loaded a resource.
    group->DestroyNow();
    EXPECT_TRUE(group->LoadMap().empty());
    EXPECT_EQ(caches.AllBunldeCnt(), 0);
}

struct LoaderNodeTest : TwoStores {
    // All requests share one report, so its count of ends is a total and its result is that of the
    // latest request.
    void AddMaterial(LoaderNodeMgr& queue, const std::string& name, bool isAsync = false) {
        queue.AddNode(name, rctTemp, TypeId::Of<Material>(), isAsync, reports.Callback());
    }

    Reports<Material> reports;
};

TEST_F(LoaderNodeTest, StartsAreADelayApartAndAWaitingRequestIsNotDoubled) {
    const auto queue = Make<LoaderNodeMgr>(4 * TEST_FRAME_SECONDS);
    AddMaterial(*queue, Own("Red.mat"));
    AddMaterial(*queue, Own("Blue.mat"));
    // Red.mat is still waiting, so this adds nothing. The first start comes in frame 1 and the
    // next in frame 5, 4 frames later.
    AddMaterial(*queue, Own("Red.mat"));
    RunFrames(4);
    EXPECT_EQ(reports.ends, 1);
    RunFrames();
    EXPECT_EQ(reports.result->Name(), "Blue");

    // Red.mat has been served and no longer waits, so it is accepted again. It starts in frame 9,
    // 4 after the last start: 3 frames are too few and 5 are enough.
    AddMaterial(*queue, Own("Red.mat"));
    RunFrames(3);
    EXPECT_EQ(reports.ends, 2);
    RunFrames(2);
    EXPECT_EQ(reports.ends, 3);

    AddMaterial(*queue, Own("Red.mat"));  // The queue has been idle for a frame.
    // This is frame 11, only 2 after the last start. A queue that has run empty starts a new
    // request at once and does not wait out the delay.
    RunFrames();
    EXPECT_EQ(reports.ends, 4);
}

TEST_F(LoaderNodeTest, FailuresReportOnceAndOtherKindsOfCallbackOrAssetNever) {
    const auto queue = Make<LoaderNodeMgr>(0);
    Reports<Font> font;
    Reports<DataAsset> data;
    AddMaterial(*queue, Own("Absent.mat"));
    AddMaterial(*queue, "nowhere.mat", /*isAsync=*/true);
    // The callback takes a material but the asset is a texture, so it is not called. It is also
    // not counted among the two ends, which come from the two failed materials.
    queue->AddNode(Own("Plain.png"), rctRefAdd, TypeId::Of<Texture>(), false, reports.Callback());
    // Here callback and asset agree, and still no report comes, because the queue does not serve
    // this type.
    queue->AddNode(Own("Serif.ttf"), rctRefAdd, TypeId::Of<Font>(), false, font.Callback());
    queue->AddNode(Packed("Facts.asset"), rctTemp, TypeId::Of<DataAsset>(), true, data.Callback());
    RunFrames(12);
    EXPECT_EQ(std::tuple(reports.ends, font.ends, data.ends), std::tuple(2, 0, 1));
    EXPECT_FALSE(reports.result);
    EXPECT_TRUE(data.result);
    // Two of the requests asked for a reference, but only one is left at the end.
    EXPECT_EQ(AllReferences(), 1);
}

TEST_F(LoaderNodeTest, ClearedOrDroppedQueueStartsNothing) {
    auto queue = Make<LoaderNodeMgr>(0);
    AddMaterial(*queue, Own("Red.mat"));
    AddMaterial(*queue, Own("Blue.mat"));
    queue->Clear();
    // The clear has also forgotten which names were waiting, so both can be queued again, now in
    // the opposite order.
    AddMaterial(*queue, Own("Blue.mat"));
    AddMaterial(*queue, Own("Red.mat"));
    RunFrames();
    // Red.mat is still waiting here. Dropping the queue must end it for good, so the total stays
    // at 1 and the last result is Blue.
    queue.reset();
    RunFrames(3);
    EXPECT_EQ(reports.ends, 1);
    EXPECT_EQ(reports.result->Name(), "Blue");
}

}  // namespace
