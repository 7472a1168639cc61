/*
 * Loads small scenes written as JSON, draws them in an offscreen window and compares the captured
 * pixels with colours and boxes worked out by hand. Open packs and loads a scene, Show also opens
 * the window and keeps its first picture, and At and InkIn read that picture. A test that changes
 * the scene afterwards has to capture again into `picture` before it reads pixels. Tests that must
 * alter objects before the first drawing call Open and then open the window themselves. Two tests
 * look at the draw list instead of, or besides, the pixels, and the last one checks line breaking
 * without any scene.
 */
#include <algorithm>
#include <cstdlib>
#include <map>
#include <numeric>

#include "platform/assets/primitives.h"
#include "platform/assets/stores/scene_loader.h"
#include "platform/backends/window.h"
#include "platform/drawing/paint_scenes.h"
#include "platform/drawing/painter.h"
#include "platform/frame/frame_loop.h"
#include "platform/render/displays.h"
#include "platform/render/scene_camera.h"
#include "platform/text/strings.h"
#include "platform/text/unicode.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"
#include "support/frames.h"
#include "support/log_capture.h"
#include "support/picture.h"
#include "support/test_content.h"

namespace {

using testing::HasSubstr;

/// Scenes in which a unit, of the world or of the canvas, is a pixel from the centre of the screen.
class Drawing : public testing::Test {
protected:
    // Both arguments are the inside of a JSON object: members separated by commas, without the
    // outer braces, and empty for no children. The files have to be written before Pack, and
    // packed before the scene that names them is loaded.
    void Open(const std::string& world, const std::string& canvas = "") {
        content.Write("builtin/picture.png", TestPng());
        content.Write("builtin/shown.prax", R"({"children": {
            "Camera": {"position": [0, 0, -500], "SceneCamera": {"viewHeight": 960}},
            "World": {"children": {)" + world + R"(}},
            "Canvas": {"UiRect": {}, "UiCanvas": {}, "children": {)" +
                                                canvas + "}}}}");
        content.Pack();
        ASSERT_TRUE(SceneLoader::Load("shown"));
    }

    // The scene is loaded before the window opens, so the first capture already shows it. The
    // window stays open for the rest of the test, which lets later captures meet whatever it has
    // kept from earlier frames.
    void Show(const std::string& world, const std::string& canvas = "") {
        Open(world, canvas);
        window = Window::Open({.offscreen = true});
        picture = window->Capture();
    }

    // Offsets count from the middle of the screen with y pointing up, so At(0, 25) lies above the
    // centre.
    int At(float x, float y) const { return ColorAt(picture, Viewport::Size() / 2 + Vector2{x, y}); }

    /// The box round all that is not black within a part of the screen.
    Rect InkIn(Rect part) const {
        // The box starts inside out, with its least corner at the part's far end, so the first
        // pixel with ink sets both corners.
        Vector2 min = part.Max(), max = part.Min();
        for (float y = part.y; y < part.Max().y; ++y) {
            for (float x = part.x; x < part.Max().x; ++x) {
                if (At(x, y) == 0) continue;
                min = {std::min(min.x, x), std::min(min.y, y)};
                // A pixel at x covers x to x + 1, hence the added one: ink whose last column is 49
                // ends at 50, and the box has the true width of what was drawn.
                max = {std::max(max.x, x + 1), std::max(max.y, y + 1)};
            }
        }
        return Rect::FromCorners(min, max);
    }

    // Members are destroyed in reverse order, so the window goes before the content whose assets
    // it draws.
    TestContent content;
    Ref<Window> window;
    Pixels picture;
};

/// A square of 100 pixels, as an object's member.
std::string Square(std::string_view name, Vector3 at, std::string_view material) {
    // The material goes in as raw JSON, so a caller passes either an object or a colour with its
    // quotes. Doubled braces are fmt's way to write a single one.
    return fmt::format(R"("{}": {{"position": [{}, {}, {}], "scale": 100,
                                 "MeshDisplay": {{"mesh": "quad", "material": {}}}}})",
                       name, at.x, at.y, at.z, material);
}

// The mirrored quad has a negative x scale, which reverses the winding of its triangles, and must
// still count as seen from the front. The quad turned by 180 degrees shows its back and leaves the
// screen black, while the one turned by 60 degrees is lit at a slant and comes out darker than
// white.
TEST_F(Drawing, LightFallsOnTheFrontsOfMeshesAndFogCoversThem) {
    Show(R"("Sun": {"SceneLight": {}},
        "Facing": {"position": [-200, 0, 0], "scale": 100, "MeshDisplay": {"mesh": "cube", "material": "#c80000"}},
        "Mirrored": {"scale": [-100, 100, 100], "MeshDisplay": {"mesh": "quad", "material": "#00c800"}},
        "Turned": {"position": [200, 0, 0], "rotation": [0, 60, 0], "scale": 100, "MeshDisplay": "quad"},
        "Away": {"position": [0, 200, 0], "rotation": [0, 180, 0], "scale": 100, "MeshDisplay": "quad"})");
    EXPECT_THAT(At(-200, 0), IsColor(0xc80000));
    EXPECT_THAT(At(0, 0), IsColor(0x00c800));
    EXPECT_THAT(At(200, 0), IsColor(0xb9b9b9));
    EXPECT_THAT(At(0, 200), IsColor(0));

    // The first MeshDisplay found is that of the red cube. With it gone, its place has to be plain
    // black, which shows that fog covers meshes but not the empty background.
    Scenes::FindComponent<MeshDisplay>()->SetEnabled(false);
    Scenes::FindObject("Sun")->SetActive(false);
    const Ref<CameraFog> fog = SceneCamera::Main()->Owner().AddComponent<CameraFog>();
    fog->SetColor({0, 0, 1});
    // The camera stands 500 units in front of the quads, halfway between 400 and 600, so the fog
    // takes half: blue becomes 0x80, and half of what the green quad shows without the sun
    // remains.
    fog->SetRange({400, 600});
    picture = window->Capture();
    EXPECT_THAT(At(-200, 0), IsColor(0));
    EXPECT_THAT(At(0, 0), IsColor(0x002d80));
}

// The camera looks along z from -500, so a smaller z is nearer. Near is listed before Far, which
// means that drawing in the order of the scene would give the wrong mixture.
TEST_F(Drawing, WhatIsBlendedGoesFromFarToNearWithinItsQueue) {
    const auto glass = [](std::string_view color, int queue = TRANSPARENT_QUEUE) {
        return fmt::format(R"({{"shader": "overlay", "color": "{}", "queue": {}}})", color, queue);
    };
    Show(Join({Square("Near", {0, 0, 0}, glass("#ff000080")), Square("Far", {0, 0, 10}, glass("#00ff0080")),
               Square("Late", {0, 75, 20}, glass("#0000ff80", 3001)),
               Square("Wall", {75, 0, 5}, R"({"shader": "unlit", "color": "#0000ff"})"),
               Square("Glow", {-75, 0, -5}, R"({"shader": "additive", "color": "#000080"})")},
              ","));
    // Half green over black gives 0x008000, and half red over that gives 0x804000. The other order
    // would leave more green than red.
    EXPECT_THAT(At(0, 0), IsColor(0x804000));
    // Late is the farthest of the squares, but its higher queue puts it last: half blue over
    // 0x804000 gives 0x402080.
    EXPECT_THAT(At(0, 40), IsColor(0x402080));
    // The opaque wall at z 5 stands between the two panes. It hides the green one behind it and
    // shows through the red one before it.
    EXPECT_THAT(At(40, 0), IsColor(0x80007f));
    // Glow is nearest and adds its colour without dimming what lies below, so 0x804000 gains 0x80
    // of blue and loses nothing.
    EXPECT_THAT(At(-40, 0), IsColor(0x804080));
}

// The same picture, red above and dark blue below, takes three ways to the screen: as a mesh's
// texture, as a sprite in the world and as an image on the canvas. A flip of the vertical axis in
// just one of them would swap the colours in its column.
TEST_F(Drawing, PicturesAreUprightAsTexturesSpritesAndImages) {
    Show(Square("Quad", {-200, 0, 0}, R"({"shader": "overlay", "texture": "picture.png"})") +
             R"(, "Sprite": {"scale": 2000, "SpriteDisplay": "picture.png"})",
         R"("Image": {"position": [200, 0], "size": 100, "UiImage": {"sprite": "picture.png"}})");
    for (const float x : {-200, 0, 200}) {
        EXPECT_THAT(At(x, 25), IsColor(0xff0000)) << x;
        EXPECT_THAT(At(x, -25), IsColor(0x000080)) << x;
    }
}

TEST_F(Drawing, CornersKeepTheirShapeAndClipsNest) {
    Show("", R"("Round": {"position": [0, 300], "size": [400, 100], "UiImage": {"radius": 20}},
        "Sliced": {"position": [0, 150], "size": [400, 100], "UiImage": {"sprite": "rounded"}},
        "Outer": {"size": 100, "UiClip": {}, "children": {"Inner": {"position": [30, 20], "size": 100, "UiClip": {},
            "children": {"Image": {"size": 500, "UiImage": {}}}}}})");
    // These are the top edges of the two panels: 300 + 50 and 150 + 50. Both panels reach from
    // -200 to 200, so -198 lies in the cut-off corner, while -178 is 22 pixels in, past a radius
    // of 20. A corner stretched along with the 400 pixel width would still be black there.
    for (const float top : {350, 200}) {
        EXPECT_THAT(At(-198, top - 3), IsColor(0));
        EXPECT_THAT(At(-178, top - 2), IsColor(0xffffff));
        EXPECT_THAT(At(199, top - 50), IsColor(0xffffff));
    }
    // Outer spans -50 to 50 both ways, and Inner spans -20 to 80 across and -30 to 70 up. What
    // both let through is -20 to 50 by -30 to 50, although the image is far larger. The part
    // looked at ends at 90, below the sliced panel, which begins at 100.
    EXPECT_EQ(InkIn({-90, -90, 180, 180}), Rect::FromCorners({-20, -30}, {50, 50}));
}

// The image fills the half above the centre and the cube the half below, each far larger than the
// mark. The mark writes no colour of its own and stands last among the children, yet both must be
// cut to its 80 by 60 pixels. The two points 10 pixels off the centre then show that each half
// comes from its own drawing.
TEST_F(Drawing, AStencilMarkOnACanvasCutsModelsAndImages) {
    Show("", R"("Image": {"position": [0, 100], "size": 200,
                          "UiImage": {"material": {"properties": {"_StencilID": 2, "_StencilComp": 3}}}},
        "Model": {"Transform": {}, "position": [0, -100, 0], "scale": 200, "MeshDisplay": {"mesh": "cube", "material":
            {"shader": "unlit", "color": "#00ff00", "properties": {"_StencilID": 2, "_StencilComp": 3}}}},
        "Mark": {"Transform": {}, "scale": [80, 60, 0], "MeshDisplay": {"mesh": "quad", "material":
            {"shader": {"writesColor": false}, "properties": {"_StencilID": 2, "_StencilOperation": 2}}}})");
    EXPECT_EQ(InkIn({-120, -120, 240, 240}), (Rect{-40, -30, 80, 60}));
    EXPECT_THAT(At(0, 10), IsColor(0xffffff));
    EXPECT_THAT(At(0, -10), IsColor(0x00ff00));
}

// Positions are checked by the centre of the ink, with 4 pixels to spare because a glyph does not
// fill its square exactly. In the top left corner of a box from -200 to 200, a character of size
// 40 has its middle at x -180. In the bottom right corner the longer of two lines is 80 wide, so
// the ink is centred at x 160.
TEST_F(Drawing, TextLiesWhereItIsAligned) {
    Show(R"("Sign": {"position": [0, -300, 0], "TextDisplay": {"text": "国国", "size": 48}})",
         R"("A": {"size": 400, "UiText": {"text": "国", "size": 40, "align": "top-left"}},
            "B": {"size": 400, "UiText": {"text": "国国\n国", "size": 40, "align": "bottom-right"}})");
    EXPECT_LT(Distance(InkIn({-220, 0, 220, 220}).Center(), {-180, 176}), 4);
    EXPECT_LT(Distance(InkIn({0, -220, 220, 220}).Center(), {160, -153}), 4);
    EXPECT_LT(Distance(InkIn({-100, -350, 200, 100}).Center(), {0, -300}), 4);
    EXPECT_NEAR(InkIn({-100, -350, 200, 100}).width, 76, 6);
}

// Four rounds of a hundred new characters at size 150 ask for more room than the glyphs of one
// text usually need, and none of them is the character drawn first. That one therefore has to come
// back right after the others have claimed the space.
TEST_F(Drawing, TextSurvivesAFullAtlas) {
    Show("", R"("Text": {"UiText": {"text": "国", "size": 150}})");
    const Ref<UiText> text = Scenes::FindComponent<UiText>();
    const Pixels before = picture;
    for (char32_t first = U'一'; first < U'一' + 400; first += 100) {
        std::u32string characters(100, 0);
        // The characters are consecutive code points, so no round repeats a glyph of another.
        std::iota(characters.begin(), characters.end(), first);
        text->SetText(FromCodePoints(characters));
        picture = window->Capture();
        // A row of ink across the middle shows that the new glyphs were drawn and not left blank
        // for want of room.
        EXPECT_GT(InkIn({-150, -20, 300, 40}).width, 200);
    }
    text->SetText("国");
    // Byte for byte the same, so the returned glyph may be neither shifted nor mixed with remains
    // of others.
    EXPECT_TRUE(window->Capture().rgba == before.rgba);
}

TEST_F(Drawing, TheGpuLetsGoOfAssetsThatAreFreedOrUnloaded) {
    Show(R"("Box": {"MeshDisplay": {}}, "Sprite": {"SpriteDisplay": "picture.png"})");
    const Ref<MeshDisplay> box = Scenes::FindComponent<MeshDisplay>();
    // The display gets the sole reference to a mesh made for it, so replacing the mesh later frees
    // it. A stock mesh could be kept alive elsewhere.
    box->SetMesh(Make<Mesh>("own", *MakePrimitive("cube")));
    RunFrames();
    // The two are the box's mesh and the sprite's texture.
    EXPECT_EQ(window->CopiedAssetCount(), 2);

    // The two ways for an asset to go: the mesh loses its last reference, while the texture is
    // destroyed although its sprite still refers to it. The count is read after another frame has
    // run.
    box->SetMesh(nullptr);
    Scenes::FindComponent<SpriteDisplay>()->GetSprite()->GetTexture()->DestroyNow();
    RunFrames();
    EXPECT_EQ(window->CopiedAssetCount(), 0);
}

TEST_F(Drawing, SmallRoundSolidsTakeFewerTrianglesAndLookTheSame) {
    // Each shape at each width twice: the stock mesh, and below it the full shape as its own mesh.
    constexpr std::string_view SHAPES[] = {"sphere", "cylinder", "cone"};
    // The smallest three must be drawn with fewer triangles and the other two with all of them, as
    // the comparison with `width < 3` below expects.
    constexpr int WIDTHS[] = {3, 8, 16, 30, 60};
    constexpr float ROW = 150, COLUMN = 100, HALF_ROW = ROW / 2;
    // Columns stand 100 pixels apart from -200 to 200. The first shape lies at 150 + 37.5 = 187.5
    // with its full twin 75 lower at 112.5. That distance is a whole number of pixels, so both
    // fall on the pixel grid alike and can be compared pixel by pixel.
    const auto at = [&](std::size_t shape, std::size_t width) {
        return Vector2{COLUMN * (static_cast<float>(width) - 2), ROW * (1 - static_cast<float>(shape)) + HALF_ROW / 2};
    };
    std::vector<std::string> world = {R"("Sun": {"rotation": [50, 30, 0], "SceneLight": {}})"};
    for (std::size_t shape = 0; shape < std::size(SHAPES); ++shape) {
        for (std::size_t width = 0; width < std::size(WIDTHS); ++width) {
            for (const bool full : {false, true}) {
                const Vector2 place = at(shape, width) - Vector2{0, full ? HALF_ROW : 0};
                world.push_back(fmt::format(
                    R"("{}{}{}": {{"position": [{}, {}, 0], "rotation": [30, 20, 0], "scale": {},
                        "MeshDisplay": {{"mesh": "{}", "material": "#d06080"}}}})",
                    full ? "Full" : "Stock", shape, width, place.x, place.y, WIDTHS[width], SHAPES[shape]));
            }
        }
    }
    // Not Show, since the full shapes need their own meshes before anything is drawn.
    Open(Join(world, ","));
    for (std::size_t shape = 0; shape < std::size(SHAPES); ++shape) {
        for (std::size_t width = 0; width < std::size(WIDTHS); ++width) {
            Scenes::FindObject(fmt::format("World/Full{}{}", shape, width))
                ->FindComponent<MeshDisplay>()
                ->SetMesh(Make<Mesh>("full", *MakePrimitive(SHAPES[shape])));
        }
    }
    window = Window::Open({.offscreen = true});
    picture = window->Capture();
    DrawList list;
    PaintScenes(list);
    // Exact floats can serve as keys because the coordinates are multiples of a half, which
    // survive the way through the JSON text unchanged.
    std::map<std::pair<float, float>, std::size_t> indices;  // By place.
    for (const DrawCall& call : list.passes.at(0).calls)
        indices[{call.place.x, call.place.y}] = call.mesh->GetGeometry().indices.size();

    for (std::size_t shape = 0; shape < std::size(SHAPES); ++shape) {
        for (std::size_t width = 0; width < std::size(WIDTHS); ++width) {
            SCOPED_TRACE(fmt::format("{} {} pixels wide", SHAPES[shape], WIDTHS[width]));
            const Vector2 stock = at(shape, width), full = stock - Vector2{0, HALF_ROW};
            // Only the smallest draw fewer, and the largest as many.
            const std::size_t stockIndices = indices.at({stock.x, stock.y}), fullIndices = indices.at({full.x, full.y});
            EXPECT_EQ(stockIndices < fullIndices, width < 3) << stockIndices << " against " << fullIndices;

            // Inside, the light falls a little otherwise on the coarser faces. At the edge, a pixel may go over to
            // the background, as it would with the shape a fifth of a pixel further on.
            constexpr int SHADE_STEPS = 16;
            // The largest difference in any one of the three channels: 0xd06080 against 0xc86080
            // gives 8, which is within the allowed steps.
            const auto apart = [](int one, int other) {
                int most = 0;
                for (const int shift : {0, 8, 16})
                    most = std::max(most, std::abs((one >> shift & 255) - (other >> shift & 255)));
                return most;
            };
            int drawn = 0, differing = 0;
            // Two pixels more than the radius, so that an outline which grew is noticed too.
            const float reach = static_cast<float>(WIDTHS[width]) / 2 + 2;
            for (float y = -reach; y < reach; ++y) {
                for (float x = -reach; x < reach; ++x) {
                    const int stockColor = At(stock.x + x, stock.y + y), fullColor = At(full.x + x, full.y + y);
                    drawn += fullColor != 0;
                    differing += apart(stockColor, fullColor) > SHADE_STEPS;
                }
            }
            // Without this, two empty places would pass as equal.
            EXPECT_GT(drawn, 0);
            // The allowance grows with the width as an outline does, not with the area: 5 pixels
            // at a width of 3, 62 at a width of 60.
            EXPECT_LE(differing, WIDTHS[width] + 2) << "of " << drawn;
        }
    }
}

// Names three vertices without adding any, so its triangle points at nothing.
struct BrokenGraphic : UiGraphic {
    void FillMesh(FlatMesh& mesh) override { mesh.AddTriangle(0, 1, 2); }
};

// The panel, its text, the bar and the odd text have to share one call even with a broken graphic
// among them. No window is needed, as the draw list is checked directly.
TEST_F(Drawing, PanelsAndTextsAreOneCallWhateverTheirNeighboursDo) {
    content.Write("builtin/bad.ttf", TestFont());
    Open("", R"("Panel": {"size": 100, "UiImage": {"radius": 8}, "children": {"Text": {"UiText": "确定"}}},
        "Broken": {}, "Bar": {"size": 10, "UiImage": "#ff0000"}, "Odd": {"UiText": {"text": "a", "font": "bad.ttf"}})");
    Scenes::FindObject("Broken")->AddComponent<BrokenGraphic>();

    const LogCapture log;
    DrawList list;
    PaintScenes(list);
    // Painting a second time starts the list afresh, since there is still one pass, and must not
    // report the same two failures again.
    PaintScenes(list);
    ASSERT_EQ(list.passes.size(), 1);
    EXPECT_EQ(list.passes[0].calls.size(), 1);
    EXPECT_THAT(log.Failures(), testing::UnorderedElementsAre(HasSubstr("vertex"), HasSubstr("the font bad")));
}

TEST(TextLayouts, LinesBreakBetweenWordsAndChineseCharacters) {
    // A Chinese character is one unit wide here, so four fit into a width of 4. A width of 0 sets
    // no limit, and a width too small for anything still puts one character on each line. A comma
    // may not begin a line, so 接 moves down with it and leaves the first line one short. A Latin
    // word is not split while it fits on a line of its own: "Zip" moves down whole. Spaces leave
    // no glyphs, and an empty line stays as a line without any.
    const struct {
        std::string text;
        float width;
        std::vector<std::string> lines;
    } cases[] = {
        {"one two   three\r\n\nfour", 4.2f, {"onetwo", "three", "", "four"}},
        {"one two three", 0, {"onetwothree"}},
        {"网络连接失败", 4, {"网络连接", "失败"}},
        {"网络连接，失败（重试）", 4, {"网络连", "接，失败", "（重试）"}},
        {"下载Zip", 3, {"下载", "Zip"}},
        {"abc", 0.01f, {"a", "b", "c"}},
    };
    for (const auto& [text, width, expected] : cases) {
        TextLayout layout;
        layout.Set(text, nullptr, width);
        std::vector<std::string> lines;
        for (const TextLayout::Line& line : layout.Lines()) {
            // The glyphs are turned back into text, so the cases compare readable strings instead
            // of positions.
            std::u32string characters;
            std::ranges::transform(line.glyphs, std::back_inserter(characters), &TextLayout::Glyph::character);
            lines.push_back(FromCodePoints(characters));
        }
        EXPECT_EQ(lines, expected);
    }
}

}  // namespace
