/*
 * Checks where a grid layout puts its cells and how a scroll view moves its content under a
 * finger. Each test opens a scene with its own grid settings and items, sends pointer input or
 * changes settings, runs frames, and compares positions on the screen or the content's local
 * position. Open has to come first because it also fills the list reference that the tests use.
 */
#include <gmock/gmock.h>

#include "platform/scene/scenes.h"
#include "platform/ui/pointer.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_scroll_view.h"
#include "support/canvas_scene.h"
#include "support/frames.h"
#include "support/test_content.h"
#include "support/touches.h"

namespace {

/// A list 300 wide in the middle of the screen, whose content begins at its top left.
class ScrollViews : public testing::Test {
protected:
    // Both arguments are pasted into the scene's JSON: grid is the whole value of the layout, and
    // items are the members inside the children's braces, without the braces themselves.
    void Open(const std::string& grid, const std::string& items) {
        LoadCanvasScene(
            m_content,
            R"("List": {"size": [300, 200], "UiImage": {}, "UiClip": {}, "UiScrollView": "./Content", "children": {
                "Content": {"anchor": "top-left", "size": [600, 400], "UiGridLayout": )" +
                grid + R"(, "children": {)" + items + "}}}}");
        list = Scenes::FindObject("List")->FindComponent<UiScrollView>();
    }

    static Vector2 Content() { return Scenes::FindObject("Content")->GetTransform().LocalPosition().XY(); }

    /// Moves the finger in steps of 10 units, one frame each.
    static void Drag(Vector2 from, Vector2 by, bool release = true) {
        Pointer::Press(from);
        RunFrames();
        // By moving in steps the view sees a steady motion, from which it can take a speed. A
        // distance of 100 gives 10 steps; below 10 units there is no step, and just the release
        // carries the movement.
        const int steps = static_cast<int>(by.Length() / 10);
        for (int i = 1; i <= steps; ++i) {
            Pointer::Move(from + by * (static_cast<float>(i) / static_cast<float>(steps)));
            RunFrames();
        }
        if (release) Pointer::Release(from + by);
        RunFrames();
    }

    Ref<UiScrollView> list;

private:
    TestContent m_content;
};

std::string Items(int count) {
    std::string items;
    for (int i = 0; i < count; ++i) {
        // Doubled braces are literal ones to fmt. The comma goes before each item but the first,
        // as JSON allows none at the end.
        items += fmt::format(R"({}"{}": {{"UiImage": {{}}}})", i == 0 ? "" : ",", i);
    }
    return items;
}

TEST_F(ScrollViews, AGridGivesCellsToActiveChildrenThatDoNotIgnoreLayout) {
    // A cell centre is padding plus half a cell: x = 5 + 50 = 55, y = -(6 + 25) = -31. The next
    // column lies 100 + 10 further on. B and C take no cell, so D is second, and its odd pivot
    // does not shift it within the cell.
    Open(R"({"cellSize": [100, 50], "spacing": [10, 20], "padding": [5, 6, 0, 0]})",
         R"("A": {}, "B": {"active": false}, "C": {"UiLayoutElement": true, "position": [7, 7]},
            "D": {"pivot": [0, 0]}, "E": {}, "F": {}, "G": {})");
    // Half the list's size of 300 by 200, left and up from its centre, is the corner where the
    // content begins.
    const Vector2 topLeft = ScreenCenterOf("List") + Vector2{-150, 100};
    const std::pair<std::string_view, Vector2> cells[] = {
        {"A", {55, -31}}, {"D", {165, -31}}, {"E", {275, -31}}, {"F", {385, -31}}, {"G", {495, -31}}};
    for (const auto& [name, center] : cells) {
        EXPECT_EQ(ScreenCenterOf(name), topLeft + center) << name;
    }
    EXPECT_EQ(ScreenCenterOf("C"), (ScreenCenterOf("Content") + Vector2{7, 7}));

    // Two rows for five children make three columns: A, D, E, then F below A, one row of 50 + 20 =
    // 70 down.
    Scenes::FindObject("Content")->FindComponent<UiGridLayout>()->SetConstraint(GridConstraint::FixedRows);
    RunFrames();
    EXPECT_EQ(ScreenCenterOf("F"), (topLeft + Vector2{55, -31 - 70}));
    Scenes::FindObject("Content")->FindComponent<UiGridLayout>()->SetConstraint(GridConstraint::FixedColumns);
    // Without D the two columns hold A, E and then F, G.
    Scenes::FindObject("D")->SetActive(false);
    RunFrames();
    EXPECT_EQ(ScreenCenterOf("E"), (topLeft + Vector2{165, -31}));
    EXPECT_EQ(ScreenCenterOf("G"), (topLeft + Vector2{165, -31 - 70}));
}

TEST_F(ScrollViews, ADragMovesTheContentAlongTheAllowedAxesAndStopsAtItsEdges) {
    Open("{}", Items(3));
    const Vector2 start = Content();
    // Without inertia the content rests where the finger leaves it, so exact positions can be
    // compared.
    list->SetInertia(false);
    list->SetVertical(false);
    Drag(ScreenCenterOf("List"), {-100, -50});
    EXPECT_EQ(Content() - start, (Vector2{-100, 0}));
    // Content 600 wide in a list 300 wide can travel 300. From -100 this drag would reach -500 and
    // is held at -300.
    Drag(ScreenCenterOf("List"), {-400, 0});
    EXPECT_EQ(Content() - start, (Vector2{-300, 0}));
    list->SetVertical(true);
    Drag(ScreenCenterOf("List"), {100, 100});
    EXPECT_EQ(Content() - start, (Vector2{-200, 100}));

    list->SetMovement(ScrollMovement::Unrestricted);
    // From 100 down by 250 gives -150, past the edge at 0 that would have stopped it before.
    Drag(ScreenCenterOf("List"), {0, -250});
    EXPECT_EQ(Content() - start, (Vector2{-200, -150}));
}

TEST_F(ScrollViews, ReleasedContentGlidesOnSlowingDownUntilATouchStopsIt) {
    Open("{}", Items(3));
    list->SetMovement(ScrollMovement::Unrestricted);
    Drag(ScreenCenterOf("List"), {-100, 0});
    const float speed = list->Velocity().x;
    EXPECT_LT(speed, -300);
    const float released = Content().x;
    RunSeconds(0.25f);
    EXPECT_LT(Content().x, released - 50);
    // The speeds are negative, so the comparisons look reversed. With a speed of -600, the
    // velocity after the glide must lie between -540 and -180.
    EXPECT_GT(list->Velocity().x, speed * 0.9f);
    EXPECT_LT(list->Velocity().x, speed * 0.3f);

    // A press without any movement is enough to stop the glide and clear the velocity.
    Pointer::Press(ScreenCenterOf("List"));
    RunFrames();
    const float held = Content().x;
    RunFrames(10);
    EXPECT_EQ(Content().x, held);
    EXPECT_EQ(list->Velocity(), Vector2());
}

}  // namespace
