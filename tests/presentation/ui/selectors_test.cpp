/*
 * Swipes over two widgets that bring one item to the front or the centre: the ring of
 * SimpleSelector and the list of DrugStoreScrollViewCenter. Swipe sends a press, a row of moves
 * and a release, with frames run in between, as a finger would. The turn or snap that follows
 * takes time, so a test runs some more seconds before it reads places, scales or the index.
 */
#include <cmath>

#include <gmock/gmock.h>

#include "platform/scene/scenes.h"
#include "platform/ui/pointer.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_scroll_view.h"
#include "presentation/ui/drug_store_scroll_view_center.h"
#include "presentation/ui/simple_selector.h"
#include "support/canvas_scene.h"
#include "support/frames.h"
#include "support/log_capture.h"
#include "support/test_content.h"

namespace {

using testing::ElementsAre;

class Selectors : public testing::Test {
protected:
    void Open(std::string_view children) { LoadCanvasScene(m_content, children); }

    /// From the middle of the screen, in steps of `step` units, one frame each.
    static void Swipe(float by, float step = 5) {
        const Vector2 from{270, 480};
        Pointer::Press(from);
        RunFrames();
        // The step sets how many frames a swipe takes: 150 units make 30 moves at 5 units but 5
        // moves at 30. If `by` is smaller than the step there are no moves, and the release alone
        // carries the distance.
        const int steps = static_cast<int>(std::abs(by) / step);
        for (int i = 1; i <= steps; ++i) {
            Pointer::Move(from + Vector2{by * static_cast<float>(i) / static_cast<float>(steps), 0});
            RunFrames();
        }
        Pointer::Release(from + Vector2{by, 0});
        RunFrames();
    }

    static Vector3 PlaceOf(std::string_view name) { return Scenes::FindObject(name)->GetTransform().LocalPosition(); }
    static int DrawnAt(std::string_view name) { return Scenes::FindObject(name)->GetTransform().IndexInParent(); }

private:
    TestContent m_content;
};

class Ring : public Selectors {
protected:
    void SetUp() override {
        Open(R"("Ring": {"anchor": "fill", "UiImage": {}, "SimpleSelector": {"size": [100, 50]},
                         "children": {"0": {}, "1": {}, "2": {}, "3": {}}})");
        ring = Scenes::FindObject("Ring")->FindComponent<SimpleSelector>();
    }

    /// The child at the bottom centre, in front of the others.
    void ExpectInFront(std::string_view name) const {
        // The front place is about 70.7 units straight below the ring's centre. Index 3 is the
        // last of the four children, and the last one is drawn over the others.
        EXPECT_LT(Distance(PlaceOf(name), Vector3{0, -std::sqrt(2.0f) * 50, 0}), 0.01f) << name;
        EXPECT_EQ(DrawnAt(name), 3) << name;
    }

    Ref<SimpleSelector> ring;
};

// Index and child names run in opposite directions: index 1 has child "3" in front, and index 3
// has child "1". A swipe to the right from index 0 wraps round to 3.
TEST_F(Ring, ASwipeTurnsTheRingOneStepTowardsIt) {
    ExpectInFront("0");
    Swipe(-150);
    // The drawing order changes as soon as the turn begins, whereas the places are reached only
    // after the turn.
    EXPECT_EQ(DrawnAt("3"), 3);
    RunSeconds(0.25f);
    EXPECT_EQ(ring->CurrentIndex(), 1);
    ExpectInFront("3");

    Swipe(150);
    RunSeconds(0.25f);
    EXPECT_EQ(ring->CurrentIndex(), 0);
    Swipe(150);
    RunSeconds(0.25f);
    EXPECT_EQ(ring->CurrentIndex(), 3);
    ExpectInFront("1");
}

TEST_F(Ring, AShortSwipeOrOneDuringATurnDoesNothing) {
    Swipe(-80);
    RunSeconds(0.25f);
    EXPECT_EQ(ring->CurrentIndex(), 0);

    // The large steps keep both swipes short, so that the second falls within the turn started by
    // the first. If it counted, the index would be 2.
    Swipe(-150, 30);
    Swipe(-150, 30);
    RunSeconds(0.25f);
    EXPECT_EQ(ring->CurrentIndex(), 1);
}

/// Five cells of 200 with 20 between, in a list 540 wide; the fourth is inactive.
class CentredList : public Selectors {
protected:
    void SetUp() override {
        // Cells are 220 apart and the first centre is at 100, so centring slot n puts the content
        // at 270 - 100 - 220 * n: 170, -50, -270, -490. The inactive child takes no slot, which
        // gives child "4" the fourth one.
        Open(R"("List": {"anchor": "fill", "UiImage": {}, "UiScrollView": {"content": "./Content", "vertical": false},
                         "DrugStoreScrollViewCenter": {"minScale": 0.5},
                         "children": {"Content": {"anchor": "left", "pivot": [0, 0.5], "size": [1200, 300],
                                                  "UiGridLayout": {"cellSize": [200, 300], "spacing": [20, 0]},
                                                  "children": {"0": {}, "1": {}, "2": {}, "3": {"active": false},
                                                               "4": {}}}}})");
        list = Scenes::FindObject("List")->FindComponent<DrugStoreScrollViewCenter>();
        list->Init(Share(&list->GetTransform()));
        list->onCenter.Add([this](SceneObject& item) { centred.push_back(item.Name()); });
        content = Scenes::FindObject("Content")->FindComponent<UiRect>();
    }

    float ContentX() const { return content->Offset().x; }

    Ref<DrugStoreScrollViewCenter> list;
    Ref<UiRect> content;
    std::vector<std::string> centred;
};

TEST_F(CentredList, ADragSnapsBackOrMovesOnByHowFarItWent) {
    // Positions count from 1, so 2 is child "1" in the second slot.
    list->SetPos(2);
    EXPECT_EQ(ContentX(), 170 - 220);

    // After 100 units the list returns to -50 and still reports "1" as centred. The 300 units from
    // there reach -350, yet the list goes on to -490 and not to the nearer -270.
    Swipe(-100);
    RunSeconds(2);
    EXPECT_NEAR(ContentX(), -50, 0.02f);
    Swipe(-300);
    RunSeconds(2);
    EXPECT_NEAR(ContentX(), -490, 0.02f);
    Swipe(300);
    RunSeconds(2);
    EXPECT_NEAR(ContentX(), 170, 0.02f);
    EXPECT_THAT(centred, ElementsAre("1", "4", "0"));
}

TEST_F(CentredList, ItemsShrinkAwayFromTheCentreAndInactiveOnesAreNeverChosen) {
    list->SetPos(1);
    RunFrames();
    const auto scale = [](std::string_view name) { return Scenes::FindObject(name)->GetTransform().LocalScale().x; };
    EXPECT_EQ(scale("0"), 1);
    // A neighbour is 220 units from the centre and has already shrunk to the minScale of 0.5.
    EXPECT_NEAR(scale("1"), 0.5f, 0.001f);

    // -700 lies beyond the last item and gives the last place, -490. An offset of 0 is 50 from
    // child "1" and 170 from child "0". Both calls report the item they find, while SetPos reports
    // none.
    EXPECT_EQ(list->FindClosestPos(-700, -700), -490);
    EXPECT_EQ(list->FindClosestPos(0, 0), -50);
    EXPECT_THAT(centred, ElementsAre("4", "1"));

    const LogCapture log;
    list->SetPos(9);
    EXPECT_TRUE(log.Has("has no item 9"));
}

}  // namespace
