/*
 * Looks down on a flat ground and checks shadows, particles, lightmaps and static batching by the
 * colours of single pixels. Open loads a scene, Show also opens an offscreen window and captures
 * it, and Capture refreshes the picture that At reads, so it has to follow every change a test
 * makes. Where the way of drawing matters more than the look, a test compares two pictures, or two
 * halves of one, or counts the calls that PaintScenes puts into a draw list.
 */
#include "platform/assets/stores/scene_loader.h"
#include "platform/backends/window.h"
#include "platform/drawing/draw_list.h"
#include "platform/drawing/paint_scenes.h"
#include "platform/render/displays.h"
#include "platform/render/lightmaps.h"
#include "platform/render/particle_system.h"
#include "platform/render/scene_camera.h"
#include "platform/render/scene_light.h"
#include "platform/render/static_batching.h"
#include "platform/render/viewport.h"
#include "platform/scene/scenes.h"
#include "platform/storage/files.h"
#include "support/frames.h"
#include "support/picture.h"
#include "support/test_content.h"

namespace {

/// Scenes seen from straight above, in which a unit of the ground is a pixel, the world's z axis pointing up the
/// screen.
class RenderExtras : public testing::Test {
protected:
    // Takes members of a JSON object without the outer braces. The camera is turned 90 degrees
    // about x, so that it looks straight down.
    void Open(const std::string& world) {
        content.Write("builtin/above.prax", R"({"children": {
            "Camera": {"position": [0, 500, 0], "rotation": [90, 0, 0], "SceneCamera": {"viewHeight": 960}},
            "World": {"children": {)" + world + "}}}}");
        content.Pack();
        ASSERT_TRUE(SceneLoader::Load("above"));
    }

    void Show(const std::string& world) {
        Open(world);
        window = Window::Open({.offscreen = true});
        Capture();
    }

    void Capture() {
        picture = window->Capture();
        // With the environment variable set, pictures are also written to that folder for looking
        // at. The file is named after the test, so a later capture in the same test replaces the
        // earlier one and the last remains.
        if (const char* folder = std::getenv("ORVIX_SCREENSHOTS")) {
            ReplaceFile(
                std::string(folder) + "/" + testing::UnitTest::GetInstance()->current_test_info()->name() + ".png",
                EncodePng(picture));
        }
    }

    /// At a point of the ground: x to the right and z up the screen.
    int At(float x, float z) const { return ColorAt(picture, Viewport::Size() / 2 + Vector2{x, z}); }

    TestContent content;
    Ref<Window> window;
    Pixels picture;
};

// A quad laid flat and facing up. It is unlit and casts nothing, so any place that is not pure
// white is due to something else in the scene.
constexpr std::string_view GROUND = R"("Ground": {"rotation": [90, 0, 0], "scale": 900, "MeshDisplay":
    {"mesh": "quad", "shadow": false, "material": {"shader": "unlit", "color": "#ffffff"}}})";

/// The ground and then `rest`. Appended, since GCC 12 misreads a chain of additions that begins with a copy of a
/// constant as writing past the copy.
std::string WithGround(std::string_view rest) {
    // No comma is added in between: `rest` has to bring its own.
    std::string scene(GROUND);
    scene.append(rest);
    return scene;
}

// `more` goes inside the MeshDisplay after the material and so has to start with a comma.
std::string Box(std::string_view name, Vector3 at, std::string_view color, std::string_view more = "") {
    return fmt::format(R"("{}": {{"position": [{}, {}, {}], "scale": 100, "MeshDisplay": {{"mesh": "cube",
                           "material": {{"shader": "unlit", "color": "{}"}}{}}}}})",
                       name, at.x, at.y, at.z, color, more);
}

// The light falls at 45 degrees towards positive z, so a point at height h throws its shadow h
// further up the screen. Tall reaches from height 50 to 150, and its shadow from z -50 + 50 = 0 to
// 50 + 150 = 200.
TEST_F(RenderExtras, ShadowsFallOnTheGroundAwayFromTheLightAndOverlapWithoutDarkeningTwice) {
    Show(WithGround("," + Box("Tall", {0, 100, 0}, "#ff0000") + "," + Box("Beside", {60, 100, 0}, "#ff0000") + "," +
                    Box("Shy", {-200, 100, 0}, "#0000ff", R"(, "shadow": false)") +
                    R"(,
        "Sun": {"rotation": [45, 0, 0], "SceneLight": {"shadows": true}})"));
    EXPECT_THAT(At(0, 0), IsColor(0xff0000));
    // Shade leaves six tenths of the white: 255 * 0.6 = 153, or 0x99.
    EXPECT_THAT(At(0, 120), IsColor(0x999999));
    // Tall ends at x 50 and Beside begins at x 10, so both shadows cover x 40. Shaded twice, it
    // would be darker than 0x99.
    EXPECT_THAT(At(40, 120), IsColor(0x999999));
    EXPECT_THAT(At(0, -120), IsColor(0xffffff));
    EXPECT_THAT(At(-200, 120), IsColor(0xffffff));
    // Past the shadow's end at 200.
    EXPECT_THAT(At(0, 230), IsColor(0xffffff));

    Scenes::FindComponent<SceneLight>()->SetCastsShadows(false);
    Capture();
    EXPECT_THAT(At(0, 120), IsColor(0xffffff));
}

constexpr std::string_view SUN = R"("Sun": {"rotation": [45, 0, 0], "SceneLight": {"shadows": true}})";

TEST_F(RenderExtras, WhatLiesOnOrUnderTheGroundCastsNoShadowOverTheShadowsOfTheRest) {
    // As a map's terrain is: a ground and a slab under it, both casting as renderers do unless they are told not to.
    constexpr std::string_view TERRAIN = R"("Ground": {"rotation": [90, 0, 0], "scale": 900, "MeshDisplay":
            {"mesh": "quad", "material": {"shader": "unlit", "color": "#ffffff"}}},
        "Slab": {"position": [0, -10, 0], "scale": [900, 20, 900], "MeshDisplay":
            {"mesh": "cube", "material": {"shader": "unlit", "color": "#ffffff"}}})";
    // The ground lies at height 0 and the slab's top reaches just that height. If either counted
    // as a caster, the whole ground would be shaded or the box's own shadow would be lost.
    Show(fmt::format("{}, {}, {}", TERRAIN, Box("Tall", {0, 100, 0}, "#ff0000"), SUN));
    EXPECT_THAT(At(0, 120), IsColor(0x999999));
    EXPECT_THAT(At(0, -120), IsColor(0xffffff));
    EXPECT_THAT(At(200, 300), IsColor(0xffffff));
}

// Guards whatever a window keeps between frames. Each changed scene is drawn first by the window
// that drew the step before and then by a fresh one, and both pictures must be equal to the last
// byte.
TEST_F(RenderExtras, AShadowFollowsItsCasterAndTheLightFromFrameToFrame) {
    Show(WithGround("," + Box("Tall", {0, 100, 0}, "#ff0000") + "," + std::string(SUN)));
    Transform& tall = Scenes::FindObject("Tall")->GetTransform();
    Transform& sun = Scenes::FindObject("Sun")->GetTransform();
    struct Step {
        Vector3 position, angles, scale, sunAngles;
    };
    // Moved, then turned, then stretched, then lit from elsewhere.
    constexpr Vector3 MOVED{150, 100, -40}, TURNED{0, 30, 0}, STRETCHED{60, 200, 100};
    // Each row differs from the one before in a single respect, so a failing step tells which
    // change went unnoticed.
    const Step steps[] = {
        {MOVED, {}, Vector3::ONE * 100, {45, 0, 0}},
        {MOVED, TURNED, Vector3::ONE * 100, {45, 0, 0}},
        {MOVED, TURNED, STRETCHED, {45, 0, 0}},
        {MOVED, TURNED, STRETCHED, {60, 40, 0}},
    };
    for (std::size_t step = 0; step < std::size(steps); ++step) {
        const auto& [position, angles, scale, sunAngles] = steps[step];
        const Pixels before = picture;
        tall.SetPosition(position);
        tall.SetEulerAngles(angles);
        tall.SetLocalScale(scale);
        sun.SetEulerAngles(sunAngles);
        Capture();
        const Pixels seen = picture;
        // A new window knows nothing of the frames before.
        window.reset();
        window = Window::Open({.offscreen = true});
        Capture();
        // The picture must also differ from the step before. Otherwise a change that had no effect
        // in either window would pass.
        EXPECT_NE(seen.rgba, before.rgba) << "step " << step;
        EXPECT_EQ(seen.rgba, picture.rgba) << "step " << step;
    }
}

TEST_F(RenderExtras, TheShadowOfAConvexSolidIsTheOutlineOfItsTrianglesLaidFlat) {
    // Each solid twice, turned, stretched and mirrored: on the left as it is, on the right with the same triangles
    // in a mesh that does not say that it is convex, whose shadow is drawn triangle by triangle.
    const auto solid = [](std::string_view name, std::string_view mesh, Vector3 at) {
        return fmt::format(R"("{}": {{"position": [{}, {}, {}], "rotation": [30, 20, 10], "scale": [-110, 70, 90],
            "MeshDisplay": {{"mesh": "{}", "material": {{"shader": "unlit", "color": "#ff0000"}}}}}})",
                           name, at.x, at.y, at.z, mesh);
    };
    // The two columns are 270 apart, a whole number of pixels, so equal shadows fall on equal
    // pixels.
    constexpr float LEFT = -135, RIGHT = 135, SPHERES = -300, CYLINDERS = 100;
    Open(fmt::format("{}, {}, {}, {}, {}, {}", GROUND, solid("Sphere", "sphere", {LEFT, 80, SPHERES}),
                     solid("SphereTriangles", "sphere", {RIGHT, 80, SPHERES}),
                     solid("Cylinder", "cylinder", {LEFT, 80, CYLINDERS}),
                     solid("CylinderTriangles", "cylinder", {RIGHT, 80, CYLINDERS}), SUN));
    for (const char* name : {"Sphere", "Cylinder"}) {
        const Ref<MeshDisplay> display =
            Scenes::FindObject(fmt::format("{}Triangles", name))->FindComponent<MeshDisplay>();
        // A copy, since the stock mesh is shared with the solid on the left, which has to stay
        // marked as convex.
        Geometry triangles = display->GetMesh()->GetGeometry();
        ASSERT_TRUE(triangles.convex);
        triangles.convex = false;
        display->SetMesh(Make<Mesh>("Triangles", std::move(triangles)));
    }
    // Opened after the exchange, so the first frame already draws both kinds.
    window = Window::Open({.offscreen = true});
    Capture();

    int compared = 0, shaded = 0, different = 0;
    for (const float row : {SPHERES, CYLINDERS}) {
        for (float x = -130; x <= 130; x += 3) {
            // Shadows fall up the screen, so the part compared reaches 260 above a solid but 100
            // below it. Every third pixel each way gives 87 * 121 points for a row, 21054 in all.
            for (float z = row - 100; z <= row + 260; z += 3) {
                ++compared;
                shaded += At(LEFT + x, z) == 0x999999;
                different += At(LEFT + x, z) != At(RIGHT + x, z);
            }
        }
    }
    // Two pictures without shadows would be equal as well, so more than a twentieth of the points
    // must be shaded on the left.
    EXPECT_GT(shaded, compared / 20) << "the shadows are there";
    // Leaves 42 of the 21054 points for edges that round to different pixels.
    EXPECT_LE(different, compared / 500) << "of " << compared;
}

// One particle that stands still, with a radius of 30. The point (25, 25) is about 35 from its
// middle: a square would cover it, a disc does not.
TEST_F(RenderExtras, ParticlesAreDiscsFacingTheCameraThatFadeAsTheyAge) {
    Show(WithGround(R"(, "Sparks": {"position": [0, 10, 0], "ParticleSystem": {"burst": 1, "rate": 0,
        "startSpeed": 0, "startSize": 60, "startLifetime": 2, "startColor": "#00ff00"}})"));
    EXPECT_THAT(At(0, 0), IsColor(0x00ff00));
    EXPECT_THAT(At(25, 0), IsColor(0x00ff00));
    EXPECT_THAT(At(35, 0), IsColor(0xffffff));
    EXPECT_THAT(At(25, 25), IsColor(0xffffff));
    RunSeconds(1);
    Capture();
    // Halfway through a life of two seconds, half the green is left over white, which lifts red
    // and blue to 0x80.
    EXPECT_THAT(At(0, 0), IsColor(0x80ff80));
}

TEST_F(RenderExtras, ARendererWithABakedLightmapTakesItsLightInPlaceOfTheLights) {
    Show(WithGround("," + Box("Baked", {0, 100, 0}, "#ffffff", R"(, "lightmapIndex": 1,
        "lightmapScaleOffset": [0.5, 1, 0.5, 0])")));
    // The renderer already names a lightmap, but none is set yet, so the box shows its plain
    // colour.
    EXPECT_THAT(At(0, 0), IsColor(0xffffff));
    const auto plain = [](std::uint8_t level) {
        return Make<Texture>("Baked", Pixels{1, 1, {level, level, level, 255}});
    };
    // The renderer's index 1 picks the second map. Its scale and offset turn a u of 0.5 into 0.5 *
    // 0.5 + 0.5 = 0.75, the middle of the right texel, so the box turns dark green. Red would mean
    // that the offset was lost, and white that the first map was used.
    Lightmaps::Set({{plain(255)}, {Make<Texture>("Halves", Pixels{2, 1, {255, 0, 0, 255, 0, 128, 0, 255}})}});
    Capture();
    EXPECT_THAT(At(0, 0), IsColor(0x008000));
}

TEST_F(RenderExtras, AStaticallyBatchedTreeLooksTheSameInOneCall) {
    Show(Box("Left", {-100, 0, 0}, "#ff0000") + "," + Box("Right", {100, 0, 0}, "#ff0000") + "," +
         Box("Other", {0, 0, 100}, "#00ff00"));
    const auto display = [](std::string_view name) { return Scenes::FindObject(name)->FindComponent<MeshDisplay>(); };
    // Each box has a material of its own from the scene, even where the colours are equal. Left
    // and Right can be merged after they share one, while Other stays apart: three calls become
    // two.
    display("Right")->SetSharedMaterial(display("Left")->SharedMaterial());
    DrawList list;
    PaintScenes(list);
    EXPECT_EQ(list.passes.at(0).calls.size(), 3u);

    const Ref<SceneObject> world = Scenes::FindObject("World");
    EXPECT_EQ(StaticBatching::Combine(*world), 2);
    PaintScenes(list);
    EXPECT_EQ(list.passes.at(0).calls.size(), 2u);
    Capture();
    for (const float x : {-100, 100}) {
        EXPECT_THAT(At(x, 0), IsColor(0xff0000)) << x;
    }
    EXPECT_THAT(At(0, 100), IsColor(0x00ff00));
    // The gap between the two boxes stays empty, so merging has not joined or moved them.
    EXPECT_THAT(At(0, 0), IsColor(0));

    // The merged meshes still have to follow the root they were combined under.
    world->GetTransform().SetPosition({0, 0, 200});
    Capture();
    EXPECT_THAT(At(-100, 200), IsColor(0xff0000));
    EXPECT_THAT(At(0, 300), IsColor(0x00ff00));
}

}  // namespace
