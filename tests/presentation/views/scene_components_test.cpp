/*
 * Checks three small scene helpers on objects built in code. Baked lightmaps are attached to a
 * copied template, mesh vertices are turned into world positions, and the first start of a scene
 * controller is recorded. Components do their work when frames run, so those tests add the
 * component, run frames and then look. The lightmap list and the first-start flag are shared by
 * the whole process.
 */
#include <gmock/gmock.h>

#include "platform/assets/primitives.h"
#include "platform/render/displays.h"
#include "platform/render/lightmaps.h"
#include "platform/scene/scene_object.h"
#include "presentation/views/mesh_util.h"
#include "presentation/views/prefab_lightmap_data.h"
#include "presentation/views/scene_controller.h"
#include "support/frames.h"
#include "support/log_capture.h"

namespace OrvixLogic::test {
namespace {

// A single white pixel is enough, as the tests compare textures by identity and not by content.
Ref<Texture> Picture(std::string name) {
    return Make<Texture>(std::move(name), Pixels{1, 1, {255, 255, 255, 255}});
}

Ref<MeshDisplay> Cube(SceneObject& parent, std::string name, Vector3 at) {
    const Ref<SceneObject> object = parent.CreateChild(std::move(name));
    object->GetTransform().SetLocalPosition(at);
    const Ref<MeshDisplay> display = object->AddComponent<MeshDisplay>();
    display->SetMesh(Make<Mesh>("cube", MakePrimitive("cube").value()));
    return display;
}

// The template's own indices are shifted by the three lightmaps already set: wall 1 becomes 3 + 1
// = 4, and roof 0 becomes 3. The list grows to five with the scene's entries still in front, so
// objects using those keep their indices.
TEST(PrefabLightmapDataTest, ATemplatesLightmapsComeAfterTheScenesAndItsRootIsBatched) {
    Lightmaps::Set({{Picture("A")}, {Picture("B")}, {Picture("C")}});
    const std::vector<LightmapData> scenes = Lightmaps::Get();
    const Ref<SceneObject> copy = SceneObject::Create("House");
    const Ref<SceneObject> root = copy->CreateChild("Root");
    const Ref<MeshDisplay> wall = Cube(*root, "Wall", {0, 0, 0}), roof = Cube(*root, "Roof", {0, 1, 0});
    const Ref<PrefabLightmapData> baked = copy->AddComponent<PrefabLightmapData>();
    baked->m_Lightmaps = {Picture("Own0"), Picture("Own1")};
    // The last entry points at lightmap 2 of a list of two. It must be logged and skipped, leaving
    // the roof with the index from its earlier entry.
    baked->m_RendererInfo = {{wall, 1, {0.5f, 0.5f, 0, 0}}, {roof, 0, {1, 1, 0, 0}}, {roof, 2, {}}};
    const LogCapture log;
    RunFrames();

    const std::vector<LightmapData>& now = Lightmaps::Get();
    ASSERT_EQ(now.size(), 5u);
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        EXPECT_EQ(now[i].color, scenes[i].color);
    }
    EXPECT_EQ(now[3].color, baked->m_Lightmaps[0]);
    EXPECT_EQ(wall->LightmapIndex(), 4);
    EXPECT_EQ(wall->LightmapScaleOffset(), (Vector4{0.5f, 0.5f, 0, 0}));
    EXPECT_EQ(roof->LightmapIndex(), 3);
    EXPECT_TRUE(log.Has("lightmap 2 of its 2"));
    // Batching puts one combined mesh below the root and switches the single displays off, or the
    // walls would be drawn twice.
    EXPECT_NE(root->GetTransform().FindChild("Combined Mesh"), nullptr);
    EXPECT_FALSE(wall->IsEnabled());
}

// The parent stands at the origin and the cube one unit to the right, so each world vertex is the
// mesh's plus (1, 0, 0). The parent has a child with a mesh but none itself, which shows that
// children are not searched.
TEST(MeshUtilTest, WorldVerticesOfAMovedCubeAreItsMeshsMovedAndAnObjectWithoutAMeshHasNone) {
    const Ref<SceneObject> parent = SceneObject::Create("Parent");
    const Ref<MeshDisplay> cube = Cube(*parent, "Cube", {1, 0, 0});
    const auto vertices = MeshUtil::GetWorldVertices(cube->Owner());
    ASSERT_TRUE(vertices);
    const std::vector<Vertex>& mesh = cube->GetMesh()->GetGeometry().vertices;
    ASSERT_EQ(vertices->size(), mesh.size());
    for (std::size_t i = 0; i < mesh.size(); ++i) {
        EXPECT_EQ((*vertices)[i], mesh[i].position + Vector3::RIGHT);
    }
    EXPECT_TRUE(MeshUtil::HasValidMeshData(cube->Owner()));
    EXPECT_FALSE(MeshUtil::GetWorldVertices(*parent));
    EXPECT_FALSE(MeshUtil::HasValidMeshData(*parent));
}

// Adding the component is not enough to clear the flag; its start in a frame does that, and a
// second controller leaves it cleared. The first check holds only while no other controller has
// started earlier in the same process.
TEST(SceneControllerTest, TheFirstStartOfTheRunIsMarked) {
    EXPECT_TRUE(OrvixUI::SceneController::m_firstStart);
    SceneObject::Create("First")->AddComponent<OrvixUI::SceneController>();
    EXPECT_TRUE(OrvixUI::SceneController::m_firstStart);
    RunFrames();
    EXPECT_FALSE(OrvixUI::SceneController::m_firstStart);
    SceneObject::Create("Second")->AddComponent<OrvixUI::SceneController>();
    RunFrames();
    EXPECT_FALSE(OrvixUI::SceneController::m_firstStart);
}

}  // namespace
}  // namespace OrvixLogic::test
