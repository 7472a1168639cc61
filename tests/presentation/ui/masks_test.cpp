/*
 * Checks by pixels and taps what the masks let through. RectMask3D and MaskItem3D limit a 3D model
 * to a rectangle by way of a stencil value, and GuideMask covers a screen except for a focus
 * target. Open loads a scene, Show draws it into a kept picture and At reads that picture, so a
 * change to the scene needs another Show before At can see it. The GuideMasks tests also collect
 * the names of the buttons that were clicked.
 */
#include <gmock/gmock.h>

#include "platform/backends/window.h"
#include "platform/render/displays.h"
#include "platform/scene/scenes.h"
#include "platform/ui/pointer.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_rect.h"
#include "presentation/ui/guide_mask.h"
#include "presentation/ui/mask_item_3d.h"
#include "presentation/ui/rect_mask_3d.h"
#include "support/canvas_scene.h"
#include "support/frames.h"
#include "support/log_capture.h"
#include "support/picture.h"
#include "support/test_content.h"
#include "support/touches.h"

namespace {

using testing::ElementsAre;

/// A canvas of 540 x 960 units, a pixel each, in the middle of the screen.
class Masks : public testing::Test {
protected:
    void Open(std::string_view children) { LoadCanvasScene(m_content, children); }

    void Show() {
        // The offscreen window is opened by the first Show of a test and kept for the later ones.
        if (!m_window) m_window = Window::Open({.offscreen = true});
        m_picture = m_window->Capture();
    }

    // Adds half the screen, so points are given from the middle as the canvas positions are: {0,
    // 0} reads the pixel at 270, 480.
    int At(Vector2 point) const { return ColorAt(m_picture, Vector2{270, 480} + point); }

    template <class T>
    static Ref<T> Find(std::string_view path) {
        return Scenes::FindObject(path)->FindComponent<T>();
    }

    static float StencilOf(const Renderable& renderer, std::string_view property) {
        return renderer.SharedMaterial()->Properties().Number(property, -1);
    }

private:
    TestContent m_content;
    Ref<Window> m_window;
    Pixels m_picture;
};

// Goes into the scene as an argument of fmt::format, so its braces stay single while those of the
// text around it are doubled.
constexpr std::string_view READS_STENCIL =
    R"({"shader": "unlit", "color": "#00ff00", "properties": {"_StencilComp": 3}})";

// With its pivot at the top left and its position at 50, 0, the Window covers x from 50 to 150 and
// y from -80 to 0. The model spans 300 units around the middle, so the points tested outside also
// lie over it and are black only because of the mask.
TEST_F(Masks, AMaskedModelShowsOnlyOverTheMasksRectangle) {
    Open(fmt::format(R"("Window": {{"position": [50, 0], "size": [100, 80], "pivot": [0, 1],
            "RectMask3D": {{"material": {{"shader": {{"writesColor": false}}}}, "id": 4}}}},
        "Frame": {{"position": [-150, 200], "size": 100, "children": {{"View": {{"anchor": "fill", "pivot": [0, 1],
            "RectMask3D": {{"material": {{"shader": {{"writesColor": false}}}}}}}}}}}},
        "Model": {{"Transform": {{}}, "scale": 300, "MeshDisplay": {{"mesh": "quad", "material": {0}}},
            "MaskItem3D": {{}}, "children": {{"Part": {{"active": false, "MeshDisplay": {{"mesh": "quad",
            "material": {0}}}}}}}}})",
                     READS_STENCIL));
    const Ref<Transform> quad = Find<RectMask3D>("Window")->GetTransform().FindChild("Mask3D");
    EXPECT_EQ(quad->Owner().Layer(), RectMask3D::UI_LAYER);
    // The quad is placed by its centre, which lies half the size away from the top left pivot: 100
    // / 2 to the right and 80 / 2 down.
    EXPECT_EQ(quad->LocalPosition(), (Vector3{50, -40, 0}));
    EXPECT_EQ(quad->LocalScale(), (Vector3{100, 80, 0}));
    // A mask that fills its parent has its quad at its own position, negated.
    const Ref<Transform> view = Find<Transform>("View");
    EXPECT_EQ(view->FindChild("Mask3D")->LocalPosition(), -view->LocalPosition());

    // The 4 matches the id of the Window's mask. The child Part is still inactive at this moment
    // and must carry the value too once it is switched on.
    Find<MaskItem3D>("Model")->SetMask(4);
    Scenes::FindObject("Model")->GetTransform().Child(0)->Owner().SetActive(true);
    EXPECT_EQ(StencilOf(*Find<MeshDisplay>("Part"), "_StencilID"), 4);

    Show();
    // The corner points lie 5 units within the edges, and the first three outside points 5 units
    // beyond the left, upper and lower edge.
    for (const Vector2 inside : {Vector2{100, -40}, {55, -5}, {145, -75}}) {
        EXPECT_THAT(At(inside), IsColor(0x00ff00));
    }
    for (const Vector2 outside : {Vector2{45, -40}, {100, 5}, {100, -85}, {0, 0}}) {
        EXPECT_THAT(At(outside), IsColor(0));
    }
}

TEST_F(Masks, EachRefreshMovesTheQuadsQueueAgainAndWithoutAMaterialNothingIsMasked) {
    // Starts before Open, because the message about the absent material is logged while the scene
    // loads.
    const LogCapture log;
    Open(R"("Kept": {"size": 10, "RectMask3D": {"material": {"shader": {"writesColor": false, "queue": 3000}},
                                               "renderQueue": -5, "addIgnoreLayout": true}},
            "Bare": {"size": 10, "RectMask3D": {}})");
    const Ref<RectMask3D> mask = Find<RectMask3D>("Kept");
    mask->Refresh();
    const Ref<Transform> quad = mask->GetTransform().FindChild("Mask3D");
    // The offset of -5 is applied once on loading and again by Refresh, adding up instead of
    // starting over: 3000 - 5 - 5 = 2990.
    EXPECT_EQ(quad->Owner().FindComponent<MeshDisplay>()->SharedMaterial()->Queue(), 2990);
    EXPECT_FALSE(UiLayoutElement::IsLaidOut(*quad));
    const Ref<Transform> bare = Scenes::FindObject("Bare")->GetTransform().FindChild("Mask3D");
    EXPECT_FALSE(bare->Owner().FindComponent<MeshDisplay>()->IsEnabled());
    EXPECT_TRUE(log.Has("has no stencil material"));
}

class GuideMasks : public Masks {
protected:
    void SetUp() override {
        // The order matters: Guide comes last, so it lies over both buttons and decides first
        // about a touch. Back fills the canvas and catches what misses the Target.
        Open(R"("Back": {"anchor": "fill", "UiImage": "#0000ff", "UiButton": {}},
                "Target": {"position": [100, 50], "size": [100, 60], "UiImage": "#0000ff", "UiButton": {}},
                "Guide": {"anchor": "fill", "GuideMask": "#ff0000"})");
        for (const Ref<UiButton>& button : Scenes::FindComponents<UiButton>()) {
            button->Clicked().Add([this, button] { clicks.push_back(button->Name()); });
        }
        guide = Find<GuideMask>("Guide");
    }

    /// Taps the target and a point beside it.
    void TapBoth() {
        TapOn("Target");
        // This is a screen position, 170 left of and 380 below the middle, so it is over Back and
        // far from the Target.
        Pointer::Tap({100, 100});
        RunFrames();
    }

    Ref<GuideMask> guide;
    std::vector<std::string> clicks;
};

TEST_F(GuideMasks, TheMaskCoversAllButItsFocusTarget) {
    // Without a focus target the mask covers the button as well, so the place of the Target is red
    // at first.
    Show();
    EXPECT_THAT(At({100, 50}), IsColor(0xff0000));
    guide->SetFocusTarget(Find<UiRect>("Target"));
    Show();
    EXPECT_THAT(At({100, 50}), IsColor(0x0000ff));
    // The Target covers x from 50 to 150 and y from 20 to 80. This point is 2 units from its
    // corner, and the next one 2 units above its upper edge, so the hole must fit the rectangle
    // closely.
    EXPECT_THAT(At({148, 78}), IsColor(0x0000ff));
    EXPECT_THAT(At({100, 82}), IsColor(0xff0000));
    EXPECT_THAT(At({45, 50}), IsColor(0xff0000));
    EXPECT_THAT(At({-200, -400}), IsColor(0xff0000));
}

TEST_F(GuideMasks, TheRaycastTypeSaysWhichTouchesGetThrough) {
    const Ref<UiRect> target = Find<UiRect>("Target");
    // The names stand in the order of the taps, the Target before Back.
    const std::pair<GuideMask::ERaycastType, std::vector<std::string>> cases[] = {
        {GuideMask::ERaycastType::All, {"Target", "Back"}},
        {GuideMask::ERaycastType::InOfTarget, {"Target"}},
        {GuideMask::ERaycastType::OutOfTarget, {"Back"}},
        {GuideMask::ERaycastType::NonClick, {}},
    };
    for (const auto& [type, reached] : cases) {
        clicks.clear();
        guide->SetRaycastTarget(target, type);
        TapBoth();
        EXPECT_EQ(clicks, reached) << static_cast<int>(type);
    }

    const LogCapture log;
    clicks.clear();
    // Without a target there is no inside that a touch could hit, so both taps are held back and
    // the mask logs the mistake.
    guide->SetRaycastTarget(nullptr, GuideMask::ERaycastType::InOfTarget);
    TapBoth();
    EXPECT_THAT(clicks, ElementsAre());
    EXPECT_TRUE(log.Has("选择InOfTarget时root不能为空"));
}

}  // namespace
