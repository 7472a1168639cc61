/*
 * Tests the canvas from layout to touch: anchored rectangles, sliders, buttons, the choice of the
 * graphic under a point and the handing over of drags, plus the projection of the scene camera.
 * The Ui tests load a small scene through Open, which also records button clicks by name, then
 * send pointer input and compare rectangles, events or clicks. The expected numbers rest on a
 * viewport of 540 by 960 with y pointing up. The camera test needs no canvas and builds its object
 * directly.
 */
#include <gmock/gmock.h>

#include "platform/assets/stores/scene_loader.h"
#include "platform/frame/frame_loop.h"
#include "platform/render/scene_camera.h"
#include "platform/ui/pointer.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_slider.h"
#include "support/frames.h"
#include "support/log_capture.h"
#include "support/test_content.h"
#include "support/touches.h"

namespace {

using testing::ElementsAre;

/// Notes the presses and drags that reach it.
struct TouchLog : SceneComponent, IPressReceiver, IDragReceiver {
    void OnPress(const Touch&) override { events.push_back("press"); }
    void OnRelease(const Touch&) override { events.push_back("release"); }
    void OnDragStart(const Touch&) override { events.push_back("start"); }
    void OnDragMove(const Touch& touch) override { events.push_back(fmt::format("move {}", touch.movement.x)); }
    void OnDragStop(const Touch&) override { events.push_back("stop"); }

    std::vector<std::string> events;
};

// Refuses touches in the right half of the screen although its rectangle covers them, so that a
// test can see such a touch fall through to the graphic below.
struct LeftHalfGraphic : UiImage {
    bool TakesTouch(Vector2 point) override { return point.x < Viewport::Size().x / 2; }
};

class Ui : public testing::Test {
protected:
    // The scene has to be written and packed before it is loaded, and the buttons exist only after
    // that. The recording handler is thus the first on each button and runs before those that a
    // test adds.
    void Open(const std::string& children) {
        m_content.Write("builtin/ui.prax",
                        R"({"children": {"Canvas": {"UiRect": {}, "UiCanvas": {}, "children": {)" + children + "}}}}");
        m_content.Pack();
        ASSERT_TRUE(SceneLoader::Load("ui"));
        for (const Ref<UiButton>& button : Scenes::FindComponents<UiButton>()) {
            button->Clicked().Add([this, button] { clicks.push_back(button->Name()); });
        }
    }

    template <class T>
    static Ref<T> Find(std::string_view path) {
        return Scenes::FindObject(path)->FindComponent<T>();
    }

    // Both corners are converted, not the size, so the canvas scale shows in width and height too.
    static Rect OnScreen(std::string_view path) {
        const Ref<UiRect> rect = Find<UiRect>(path);
        return Rect::FromCorners(rect->LocalToScreen(rect->Area().Min()), rect->LocalToScreen(rect->Area().Max()));
    }

    // No frame runs between press and release, so the whole movement arrives in one piece.
    static void Swipe(Vector2 from, Vector2 to) {
        Pointer::Press(from);
        Pointer::Release(to);
        RunFrames();
    }

    std::vector<std::string> clicks;

private:
    TestContent m_content;
};

TEST_F(Ui, RectanglesFollowTheirAnchorsWhenTheWindowChanges) {
    // Margins run left, top, right, bottom. Page is thus 540 - 1 - 3 = 536 wide and 960 - 2 - 4 =
    // 954 high, starting at (1, 4). Corner starts at 540 - 10 - 100 = 430 and 960 - 20 - 50 = 890.
    Open(R"("Corner": {"anchor": "top-right", "position": [-10, -20], "size": [100, 50]},
            "Bar": {"anchor": "bottom-edge", "position": [0, 30], "height": 40, "margin": [10, 5, 30, 5]},
            "Page": {"anchor": "fill", "margin": [1, 2, 3, 4], "children": {"Dot": {"anchor": "left", "size": 10}}})");
    EXPECT_EQ(OnScreen("Corner"), (Rect{430, 890, 100, 50}));
    EXPECT_EQ(OnScreen("Bar"), (Rect{10, 30, 500, 40}));
    EXPECT_EQ(OnScreen("Page"), (Rect{1, 4, 536, 954}));
    EXPECT_EQ(OnScreen("Dot"), (Rect{1, 476, 10, 10}));

    // The scale follows the height, 480 / 960 = 0.5, and the extra width goes to the layout.
    // Corner halves in size and starts at 1000 - 55 = 945, while Bar stretches to 1000 - 5 - 15 =
    // 980.
    Viewport::Resize(1000, 480);
    EXPECT_EQ(OnScreen("Corner"), (Rect{945, 445, 50, 25}));
    EXPECT_EQ(OnScreen("Bar"), (Rect{5, 15, 980, 20}));
}

TEST_F(Ui, AnIconFollowsTheHeadOfASlidersFill) {
    Open(R"("Slider": {"size": [400, 20], "UiSlider": "./Fill", "children": {
              "Fill": {"children": {"Head": {"anchor": "right"}}}, "Icon": {"anchor": "top-left", "pivot": 0.5}}})");
    const Ref<UiSlider> slider = Find<UiSlider>("Slider");
    slider->SetValue(0.25f);
    Find<UiRect>("Icon")->SetPosition(Find<UiRect>("Head")->Position());
    // The slider spans 70 to 470, so a quarter of its 400 units puts the head at 70 + 100 = 170.
    EXPECT_EQ(ScreenCenterOf("Icon"), (Vector2{170, 480}));

    // Values above 1 are held at 1, a full bar.
    slider->SetValue(7);
    EXPECT_EQ(OnScreen("Fill"), OnScreen("Slider"));
    // NaN fails each comparison with a limit, so plain clamping could let it through; it has to
    // count as empty.
    slider->SetValue(std::nanf(""));
    EXPECT_EQ(OnScreen("Fill").width, 0);
}

TEST_F(Ui, OnlyAUsableSliderFollowsTheFinger) {
    Open(R"("Slider": {"size": [400, 20], "UiImage": {}, "UiSlider": {"handle": "./Knob"}, "children": {"Knob": {}}})");
    const Ref<UiSlider> slider = Find<UiSlider>("Slider");
    std::vector<float> values;
    slider->Changed().Add([&](float value) { values.push_back(value); });

    // The slider is not usable until told so, and this swipe leaves no value behind.
    Swipe({170, 480}, {370, 700});
    slider->SetUsable(true);
    // The press already sets a value, (170 - 70) / 400 = 0.25, and the release gives (370 - 70) /
    // 400 = 0.75. The height of 700 is ignored, so the knob stays on the line.
    Swipe({170, 480}, {370, 700});
    EXPECT_THAT(values, ElementsAre(0.25f, 0.75f));
    EXPECT_EQ(ScreenCenterOf("Knob"), (Vector2{370, 480}));
}

TEST_F(Ui, AButtonClicksWhenTheTouchBeginsAndEndsOnIt) {
    Open(R"("Ok": {"size": 100, "UiImage": {}, "UiButton": {}, "children": {"Icon": {"size": 20, "UiImage": {}}}})");
    // The button spans 220 to 320. The first swipe ends outside it and the second begins outside,
    // so neither clicks.
    Swipe({270, 480}, {400, 480});
    Swipe({400, 480}, {270, 480});
    Pointer::Press({270, 480});
    RunFrames();
    EXPECT_NE(Find<UiImage>("Ok")->Tint(), Color::WHITE);
    // A cancelled touch gives the button its normal tint back without a click.
    Pointer::Cancel();
    Swipe({0, 0}, {0, 0});
    EXPECT_EQ(Find<UiImage>("Ok")->Tint(), Color::WHITE);
    EXPECT_THAT(clicks, ElementsAre());

    // The touch begins on the icon, a graphic of its own, and ends beside it. Both points belong
    // to the button, so it clicks.
    Swipe({270, 480}, {310, 480});
    Find<UiButton>("Ok")->SetUsable(false);
    TapOn("Ok");
    EXPECT_THAT(clicks, ElementsAre("Ok"));
}

TEST_F(Ui, TheTopmostGraphicThatTakesATouchGetsIt) {
    // Upper comes first in the scene but wins through its canvas order of 1. Back covers the
    // screen beneath the rest, and Label, Hidden and Shrunk cover it as well without taking a
    // touch: a text, an inactive object and one scaled to nothing.
    Open(R"("Upper": {"UiCanvas": 1, "children": {
              "Corner": {"anchor": "bottom-left", "size": 50, "UiImage": {}, "UiButton": {}}}},
            "Back": {"anchor": "fill", "UiImage": {}, "UiButton": {}},
            "List": {"size": 100, "UiClip": {}, "children": {"Item": {"size": 300, "UiImage": {}, "UiButton": {}}}},
            "Label": {"anchor": "fill", "UiText": "Over all"},
            "Hidden": {"anchor": "fill", "active": false, "UiImage": {}},
            "Shrunk": {"anchor": "fill", "scale": 0, "UiImage": {}},
            "Guide": {"anchor": "top-edge", "height": 100})");
    Scenes::FindObject("Guide")->AddComponent<LeftHalfGraphic>();

    // Item reaches up to 630, but its parent clips it at 530, so the point at 560 belongs to Back.
    // Guide covers the top 100 units and takes touches in the left half alone.
    const std::pair<Vector2, std::string> cases[] = {
        {{10, 10}, "Corner"}, {{270, 480}, "Item"}, {{270, 560}, "Back"}, {{10, 900}, "Guide"}, {{500, 900}, "Back"}};
    for (const auto& [point, name] : cases) {
        EXPECT_EQ(Pointer::GraphicAt(point)->Name(), name);
    }
}

TEST_F(Ui, ADragAboveAButtonTakesTheTouchFromIt) {
    Open(R"("List": {"children": {"Item": {"size": 300, "UiImage": {}, "UiButton": {}}}})");
    const Ref<TouchLog> list = Scenes::FindObject("List")->AddComponent<TouchLog>();
    // Five units are too short for a drag and leave the click to the button; thirty become a drag.
    // The list then gets the whole movement, and the button does not click. The list hears of no
    // press, because the button below it received that.
    Swipe({270, 480}, {275, 480});
    Swipe({270, 480}, {300, 480});
    EXPECT_THAT(clicks, ElementsAre("Item"));
    EXPECT_THAT(list->events, ElementsAre("start", "move 30", "stop"));
}

TEST_F(Ui, HandlersMayThrowOrDestroyTheirCanvas) {
    Open(R"("Ok": {"size": 100, "UiImage": {}, "UiButton": {}})");
    // This handler runs after the recording one, so the first click finds a size of 1 and throws.
    // The second destroys the canvas, and with it the button whose handlers are still running. The
    // third tap finds nothing to click, which leaves two clicks and one counted exception.
    Find<UiButton>("Ok")->Clicked().Add([this] {
        if (clicks.size() == 1) throw std::runtime_error("the first click");
        Scenes::FindObject("Canvas")->DestroyNow();
    });
    const LogCapture log;
    for (int i = 0; i < 3; ++i) {
        Pointer::Tap({270, 480});
    }
    RunFrames();
    EXPECT_EQ(clicks.size(), 2);
    EXPECT_EQ(FrameLoop::ExceptionCount(), 1);
}

TEST(Cameras, ARayThroughAPointsImageLeadsBackToIt) {
    const Ref<SceneCamera> camera = SceneObject::Create("Camera")->AddComponent<SceneCamera>();
    camera->GetTransform().SetPosition({1, 12, -8});
    camera->GetTransform().SetEulerAngles({55, 10, 0});
    const Vector3 point{2, 0, 3};
    // The way to the screen and back has to hold for both settings of the view height.
    for (const float viewHeight : {0.0f, 20.0f}) {
        camera->SetViewHeight(viewHeight);
        const Vector2 image = camera->PointToScreen(point).XY();
        // The point has y = 0, so it lies on the plane through the origin where the ray is cut.
        EXPECT_LT(Distance(*camera->RayThrough(image).MeetPlane({}, Vector3::UP), point), 0.001f);

        const Vector4 clip = camera->WorldToClip() * Vector4{point.x, point.y, point.z, 1};
        // Division by w gives -1 to 1 across the view; adding 1 and scaling by half the viewport
        // gives screen units. Drawing and PointToScreen must agree on them, or touches would miss
        // what is seen.
        const Vector2 drawnAt = Scaled(clip.XYZ().XY() / clip.w + Vector2::ONE, Viewport::Size() / 2);
        EXPECT_LT(Distance(drawnAt, image), 0.01f);
    }

    EXPECT_EQ(SceneCamera::Main(), camera);
    // An inactive camera no longer counts as the main one.
    camera->Owner().SetActive(false);
    EXPECT_EQ(SceneCamera::Main(), nullptr);
}

}  // namespace
