/*
 * Each test loads a small canvas scene from text, changes it through components, the pointer or
 * the keyboard, lets frames run, and then takes a picture with Show. The fixture keeps one picture
 * at a time, and its colour, share and box helpers read that picture and not the scene, so a
 * change stays unseen until the next Show. One unit is one pixel, which lets the expected boxes be
 * worked out from the positions and sizes in the scene text. Some boxes are compared exactly,
 * while text, blended colours and moving content get a tolerance.
 */
#include <cstdlib>
#include <functional>
#include <stdexcept>

#include <gmock/gmock.h>

#include "platform/backends/window.h"
#include "platform/render/flat_mesh.h"
#include "platform/scene/scenes.h"
#include "platform/storage/files.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/pointer.h"
#include "platform/ui/touch.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_graphic.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_slider.h"
#include "platform/ui/ui_text.h"
#include "presentation/ui/drug_store_scroll_view_center.h"
#include "presentation/ui/gem_effect.h"
#include "presentation/ui/guide_mask.h"
#include "presentation/ui/mask_item_3d.h"
#include "presentation/ui/text_printer.h"
#include "presentation/ui/tick_box.h"
#include "presentation/ui/tripod_ui.h"
#include "presentation/ui/ui_input_field.h"
#include "support/canvas_scene.h"
#include "support/frames.h"
#include "support/picture.h"
#include "support/test_content.h"
#include "support/touches.h"

// What a player sees of each widget, read back from an offscreen window. The checks look at regions and colours, as a
// person would, and not at single pixels of an edge. With ORVIX_PICTURES naming a folder, every frame that a test
// looks at is saved there as a PNG, named after the test.

namespace {

using testing::Gt;
using testing::Lt;

// What the picture holds where nothing is drawn, and so the background that InkIn assumes unless
// told otherwise.
constexpr int BLACK = 0x000000;

/// Whether each channel of two 0xRRGGBB colours is within `tolerance`.
bool IsNear(int color, int expected, int tolerance = 3) {
    // Blue, green and red are compared one by one, so a difference in one channel can't be hidden
    // by the others: 0xbfbfbf passes for 0xc0c0c0, but 0xc0c0c4 doesn't at the default tolerance
    // of 3.
    for (const int shift : {0, 8, 16}) {
        if (std::abs((color >> shift & 0xFF) - (expected >> shift & 0xFF)) > tolerance) return false;
    }
    return true;
}

// Gives both the expected and the actual box in a failure message the same form. The doubled
// braces are how fmt writes a literal brace.
std::string Described(Rect box) {
    return fmt::format("{{x {}, y {}, width {}, height {}}}", box.x, box.y, box.width, box.height);
}

/// A box whose edges are each within `tolerance` of those of `expected`.
MATCHER_P2(IsBoxNear, expected, tolerance, "is about " + Described(expected)) {
    *result_listener << "which is " << Described(arg);
    // Corners are compared rather than position and size, so that the tolerance holds for the
    // right and top edges too and isn't added up from two errors.
    const auto near = [](Vector2 a, Vector2 b, float by) {
        return std::abs(a.x - b.x) <= by && std::abs(a.y - b.y) <= by;
    };
    return near(arg.Min(), expected.Min(), tolerance) && near(arg.Max(), expected.Max(), tolerance);
}

// Exact comparison works here because BoxWhere builds its edges from whole pixel positions, as
// long as the searched part starts on whole units.
testing::Matcher<Rect> IsBox(Rect expected) {
    return IsBoxNear(expected, 0.0f);
}

/// What an empty part of the picture gives.
constexpr Rect NOTHING{};
/// The whole picture.
constexpr Rect SCREEN{-270, -480, 540, 960};

/// A canvas of 540 x 960 units, a pixel each, filling an offscreen window. Points are in units from the middle of
/// the screen, y up.
class WidgetPictures : public testing::Test {
protected:
    // A machine that can't open a window skips these tests instead of failing them. The skip
    // leaves just this function, so a derived SetUp has to ask IsSkipped before it touches a
    // scene.
    void SetUp() override {
        try {
            m_window = Window::Open({.offscreen = true, .waitsForDisplay = false});
        } catch (const std::runtime_error& error) {
            GTEST_SKIP() << "These tests draw, and " << error.what();
        }
    }

    void Open(std::string_view children) { LoadCanvasScene(m_content, children); }

    /// Draws the scenes as they are now and reads the picture back. `step` tells the saved pictures of one test apart.
    void Show(std::string_view step) {
        // The picture is replaced whether or not it is also saved, so the checks don't depend on
        // the environment variable.
        m_picture = m_window->Capture();
        if (const char* folder = std::getenv("ORVIX_PICTURES")) {
            const testing::TestInfo& test = *testing::UnitTest::GetInstance()->current_test_info();
            // Gives names such as "WidgetPictures.ATickBoxShowsItsMarkOnlyWhileItIsOn-off.png". A
            // step used twice in one test would name the same file twice.
            ReplaceFile(fmt::format("{}/{}.{}-{}.png", folder, test.test_suite_name(), test.name(), step),
                        EncodePng(m_picture));
        }
    }

    // Moves the origin from the middle of the screen to the corner that ColorAt counts from:
    // (-270, -480) becomes (0, 0), and (0, 0) becomes (270, 480).
    int At(Vector2 point) const { return ColorAt(m_picture, Vector2{270, 480} + point); }

    /// The share of the pixels of `part` whose colour passes `test`.
    float ShareWhere(Rect part, const std::function<bool(int)>& test) const {
        int passing = 0, all = 0;
        ForEachPixel(part, [&](Vector2, int color) {
            passing += test(color);
            ++all;
        });
        // A part without pixels gives 0 instead of dividing by zero. A check for "more than" then
        // fails, but a check for 0 passes, so a part that must be empty should be given a real
        // size.
        return all == 0 ? 0 : static_cast<float>(passing) / static_cast<float>(all);
    }

    // Counts pixels within 3 of the colour in each channel, so blended edges count as misses. That
    // is why the tests probe areas slightly smaller than the shape, or accept 0.99.
    float ShareOf(Rect part, int color) const {
        return ShareWhere(part, [color](int seen) { return IsNear(seen, color); });
    }

    /// The box round the pixels of `part` whose colour passes `test`; of no size when there are none.
    Rect BoxWhere(Rect part, const std::function<bool(int)>& test) const {
        // The box starts inside out, with its minimum at the far corner and its maximum at the
        // near one, so that the first passing pixel sets both.
        Vector2 min = part.Max(), max = part.Min();
        ForEachPixel(part, [&](Vector2 point, int color) {
            if (!test(color)) return;
            min = {std::min(min.x, point.x), std::min(min.y, point.y)};
            // A pixel covers one unit from its lower left corner, so the far edge is one further
            // on: a single pixel at (5, 7) gives a box at (5, 7) of size 1 x 1.
            max = {std::max(max.x, point.x + 1), std::max(max.y, point.y + 1)};
        });
        // With no passing pixel the minimum is still the far corner, and the empty box returned
        // here equals NOTHING.
        return min.x < max.x ? Rect::FromCorners(min, max) : Rect{};
    }

    // The result can't reach beyond `part`. To show that a shape ends where it should, the part
    // must be larger than the shape.
    Rect BoxOf(Rect part, int color) const {
        return BoxWhere(part, [color](int seen) { return IsNear(seen, color); });
    }

    /// All that is not `background`.
    Rect InkIn(Rect part, int background = BLACK) const {
        // The tolerance is wider than in BoxOf, so that faint traces near the background don't
        // stretch the box.
        return BoxWhere(part, [background](int seen) { return !IsNear(seen, background, 8); });
    }

    template <class T>
    static Ref<T> Find(std::string_view path) {
        // The object must exist, since the result of the search is used unchecked. Both a bare
        // name and a path such as "Field/Text" are used.
        return Scenes::FindObject(path)->FindComponent<T>();
    }

    /// From the middle of the screen, in steps of 10 units, a frame each, and the release in a frame of its own.
    static void Drag(Vector2 from, Vector2 by) {
        // Pointer positions count from the corner of the window, so half the screen is added, as
        // in At.
        const Vector2 start = Vector2{270, 480} + from;
        Pointer::Press(start);
        RunFrames();
        // A drag by (-150, 0) takes 15 steps, and one by (-150, 60), about 161.6 long, takes 16 of
        // slightly more than 10 units. A drag shorter than 10 still gets one step.
        const int steps = std::max(static_cast<int>(by.Length() / 10), 1);
        for (int i = 1; i <= steps; ++i) {
            // Each position is worked out from the start and not from the one before, so rounding
            // doesn't add up and the last step lands on the end point.
            Pointer::Move(start + by * (static_cast<float>(i) / static_cast<float>(steps)));
            RunFrames();
        }
        Pointer::Release(start + by);
        RunFrames();
    }

private:
    void ForEachPixel(Rect part, const std::function<void(Vector2, int)>& visit) const {
        // Visits pixels by their lower left corners and stops before the far edges, so a part 110
        // wide that starts on a whole unit gives 110 columns.
        for (float y = part.y; y < part.Max().y; ++y) {
            for (float x = part.x; x < part.Max().x; ++x) {
                visit({x, y}, At({x, y}));
            }
        }
    }

    // Declared before the window, so it is destroyed after the window and the picture.
    TestContent m_content;
    Ref<Window> m_window;
    Pixels m_picture;
};

/// A rectangle given by its centre and size.
Rect Around(Vector2 center, Vector2 size) {
    // For example, the middle (-75, 100) with size (110, 110) gives x -130 to -20 and y 45 to 155.
    return {center.x - size.x / 2, center.y - size.y / 2, size.x, size.y};
}

/// Half as bright, as a guide mask of half-transparent black leaves it.
int Dimmed(int color) {
    // Each channel is shifted one bit further than its place and cut to seven bits, so no bit
    // falls into the channel below: 0x4080c0 becomes 0x204060. Odd values round down, which the
    // tolerance of IsNear covers.
    return (color >> 17 & 0x7F) << 16 | (color >> 9 & 0x7F) << 8 | (color >> 1 & 0x7F);
}

/// A cell of a list that holds a model drawn only over the mask of id 3.
std::string MaskedCell(std::string_view name, std::string_view color, std::string_view more = "") {
    // `more` is put inside "children" right after the model, so text given there must begin with a
    // comma.
    return fmt::format(
        R"("{}": {{"children": {{"Model": {{"Transform": {{}}, "scale": 120, "MeshDisplay": {{"mesh": "quad",
        "material": {{"shader": "unlit", "color": "{}", "properties": {{"_StencilComp": 3}}}}}}, "MaskItem3D": {{"id": 3}}}}
        {}}}}})",
        name, color, more);
}

// The window spans x -150 to 150 and y 0 to 200, and shows two of the four cells of 150 units.
// Each model is 120 wide, which leaves 15 units free on either side of it.
TEST_F(WidgetPictures, AMaskHidesTheModelsAndImagesOfItsListOutsideItAsTheListScrolls) {
    Open(R"("Window": {"position": [0, 100], "size": [300, 200], "UiImage": "#303030",
            "RectMask3D": {"material": {"shader": {"writesColor": false}}, "id": 3},
            "UiScrollView": {"content": "./Content", "vertical": false, "inertia": false},
            "children": {"Content": {"anchor": "left", "pivot": [0, 0.5], "size": [600, 200],
                "UiGridLayout": {"cellSize": [150, 200]}, "children": {)" +
         MaskedCell("A", "#ff0000", R"(, "Tag": {"anchor": "bottom-edge", "height": 20, "UiImage": "#ffffff"})") + "," +
         MaskedCell("B", "#00ff00") + "," + MaskedCell("C", "#0000ff") + "," + MaskedCell("D", "#ffff00") + "}}}}");
    for (const Ref<MaskItem3D>& item : Scenes::FindComponents<MaskItem3D>()) {
        item->Refresh();
    }
    RunFrames();
    Show("first");
    // A's model spans x -135 to -15. The probed square stays 5 units inside it, which leaves room
    // for its edges.
    EXPECT_GT(ShareOf(Around({-75, 100}, {110, 110}), 0xff0000), 0.99f);
    EXPECT_GT(ShareOf(Around({75, 100}, {110, 110}), 0x00ff00), 0.99f);
    // The tag fills the lowest 20 units of A's cell, below the model, which begins at y 40. It
    // shows that plain images follow the same mask as the models.
    EXPECT_GT(ShareOf({-150, 0, 150, 20}, 0xffffff), 0.99f);
    // C's model begins 15 units into its cell, right of the window.
    EXPECT_THAT(InkIn({151, 0, 119, 200}), IsBox(NOTHING));
    EXPECT_THAT(InkIn({-150, -100, 300, 99}), IsBox(NOTHING));
    EXPECT_THAT(InkIn({-150, 201, 300, 99}), IsBox(NOTHING));

    // About one cell to the left: B takes A's place and C takes B's. Inertia is off in the scene,
    // so the content doesn't glide on after the release.
    Drag({0, 100}, {-150, 0});
    Show("scrolled");
    EXPECT_GT(ShareOf(Around({-75, 100}, {110, 110}), 0x00ff00), 0.99f);
    EXPECT_GT(ShareOf(Around({75, 100}, {110, 110}), 0x0000ff), 0.99f);
    // A's model and its tag lie left of the window now.
    EXPECT_THAT(InkIn({-270, 0, 119, 200}), IsBox(NOTHING));
}

// Two buttons of different colours on a coloured back, under a half-transparent guide that covers
// the screen. Focus can thus be seen as the one place where a colour keeps its full brightness.
class GuideMaskPictures : public WidgetPictures {
protected:
    // These must match the colours in the scene text below. Their dimmed forms also differ by more
    // than the tolerance, so no pixel is counted for two of them.
    static constexpr int BACK = 0x4080c0, BUILD = 0xffc000, SELL = 0xc04040;

    void SetUp() override {
        WidgetPictures::SetUp();
        // The base may have skipped for want of a window; loading the scene would then go on in a
        // test that can't draw.
        if (IsSkipped()) return;
        Open(R"("Back": {"anchor": "fill", "UiImage": "#4080c0"},
            "Bar": {"anchor": "bottom-edge", "position": [0, 120], "height": 120, "children": {
                "Build": {"anchor": "left", "pivot": [0, 0.5], "position": [60, 0], "size": [160, 80],
                          "UiImage": "#ffc000", "UiButton": {}},
                "Sell": {"anchor": "right", "pivot": [1, 0.5], "position": [-60, 0], "size": [160, 80],
                         "UiImage": "#c04040", "UiButton": {}}}},
            "Guide": {"anchor": "fill", "GuideMask": "#00000080"})");
        guide = Find<GuideMask>("Guide");
    }

    Ref<GuideMask> guide;
};

TEST_F(GuideMaskPictures, TheHoleOverTheFocusedControlIsClearAndTheRestIsDimmed) {
    Show("whole");
    // With no focus set there is no hole. The three dimmed colours together must fill the screen,
    // so the shares are added.
    EXPECT_GT(ShareOf(SCREEN, Dimmed(BACK)) + ShareOf(SCREEN, Dimmed(BUILD)) + ShareOf(SCREEN, Dimmed(SELL)), 0.99f);

    // The build button's rectangle is 60 units from the left of the bar, whose middle is 180 units above the bottom.
    const Rect build{-210, -340, 160, 80};
    guide->SetFocusTarget(Find<UiRect>("Build"));
    Show("build");
    // The undimmed colour appears just inside the hole, so its box measures the hole: it must be
    // neither smaller nor larger than the button.
    EXPECT_THAT(BoxOf(SCREEN, BUILD), IsBox(build));
    EXPECT_GT(ShareOf(Around({130, -300}, {150, 70}), Dimmed(SELL)), 0.99f);
    EXPECT_GT(ShareOf({-270, 0, 540, 480}, Dimmed(BACK)), 0.99f);
    // Points 5 units outside the top, bottom, left and right edges of the button, in that order,
    // where the back must still be dimmed.
    for (const Vector2 beside : {Vector2{-130, -255}, {-130, -345}, {-215, -300}, {-45, -300}}) {
        EXPECT_THAT(At(beside), IsColor(Dimmed(BACK))) << beside.x << ", " << beside.y;
    }

    guide->SetFocusTarget(Find<UiRect>("Sell"));
    Show("sell");
    // The right edge is 60 units from the screen's, at 210, and the button is 160 wide, so it
    // begins at 50.
    EXPECT_THAT(BoxOf(SCREEN, SELL), IsBox(Rect{50, -340, 160, 80}));
    // The hole moves rather than being added to: the build button must be dim again.
    EXPECT_THAT(BoxOf(SCREEN, BUILD), IsBox(NOTHING));
}

TEST_F(WidgetPictures, ATickBoxShowsItsMarkOnlyWhileItIsOn) {
    Open(R"("Sound": {"size": 80, "UiImage": "#ffffff", "UiButton": {}, "children": {
                "Tick": {"size": 40, "UiImage": "#20a020"}}})");
    const Ref<TickBox> box = Make<TickBox>(Scenes::FindObject("Sound"), Find<UiRect>("Tick"), Find<UiButton>("Sound"));
    // The box doesn't switch itself here; the callback given to InitBtn does. It holds `box` by
    // reference, so the variable must live as long as taps can arrive.
    box->InitBtn([&box] { box->SetActive(!box->active()); });
    // Set before the first picture, so the test doesn't rest on the state a new TickBox starts in.
    box->SetActive(false);
    const Rect mark = Around({}, {40, 40});
    const Rect frame = Around({}, {80, 80});

    Show("off");
    EXPECT_GT(ShareOf(frame, 0xffffff), 0.99f);
    TapOn("Sound");
    Show("on");
    EXPECT_TRUE(box->active());
    EXPECT_THAT(BoxOf(frame, 0x20a020), IsBox(mark));
    // The strip from y -40 to -20 lies below the mark, so the frame must stay white there while
    // the mark shows.
    EXPECT_GT(ShareOf({-40, -40, 80, 20}, 0xffffff), 0.99f);
    TapOn("Sound");
    Show("off-again");
    EXPECT_THAT(BoxOf(frame, 0x20a020), IsBox(NOTHING));
}

TEST_F(WidgetPictures, AnInputFieldShowsItsHintThenWhatIsTypedWithABlinkingCaretAfterIt) {
    constexpr int FIELD = 0x202040, CARET = 0xff4040;
    Open(R"("Field": {"position": [0, 200], "size": [300, 60], "UiImage": "#202040",
                "UIInputField": {"display": "./Text", "placeholder": "./Hint", "caret": "./Caret"}, "children": {
                    "Text": {"anchor": "fill", "margin": [10, 0, 10, 0],
                             "UiText": {"align": "left", "size": 32, "color": "#ffffff"}},
                    "Hint": {"anchor": "fill", "UiText": {"text": "Name", "size": 32, "color": "#808080"}},
                    "Caret": {"size": [3, 36], "UiImage": "#ff4040"}}})");
    const Rect field = Around({0, 200}, {300, 60});
    // Text is whatever is neither field, caret nor empty screen, which includes the blended edges
    // of letters. Black is left out because a later check looks beyond the field.
    const auto text = [](int color) {
        return !IsNear(color, FIELD, 8) && !IsNear(color, CARET) && !IsNear(color, BLACK, 8);
    };
    RunFrames();
    Show("hint");
    const Rect hint = BoxWhere(field, text);
    // The hint has no alignment in the scene and is expected in the middle, unlike the typed text,
    // which is aligned left.
    EXPECT_NEAR(hint.Center().x, 0, 4);
    EXPECT_GT(hint.width, 50);
    // The hint is grey and typed text is white, so no nearly white pixel means that the display
    // text is still empty.
    EXPECT_EQ(ShareWhere(field, [](int color) { return IsNear(color, 0xffffff, 16); }), 0);
    EXPECT_THAT(BoxOf(field, CARET), IsBox(NOTHING));

    TapOn("Field");
    // The emoji is dropped: the text read back at the end of this test goes straight from "Orvix"
    // to " the Builder".
    Keyboard::Type("Orvix😀");
    RunFrames();
    Show("typed");
    const Rect typed = BoxWhere(field, text);
    // The field begins at -150 and the text has a margin of 10, so the first letter starts near
    // -140.
    EXPECT_NEAR(typed.x, -140, 4);
    EXPECT_THAT(typed.width, testing::AllOf(Gt(60), Lt(120)));
    EXPECT_GT(ShareWhere(typed, [](int color) { return IsNear(color, 0xffffff, 16); }), 0.1f);
    const Rect caret = BoxOf(field, CARET);
    // The caret stands just right of the last letter. The gap may be slightly negative, because
    // blended edge pixels belong to the text's box.
    EXPECT_THAT(caret.x - typed.Max().x, testing::AllOf(Gt(-1), Lt(8)));
    EXPECT_EQ(caret.Size(), (Vector2{3, 36}));
    EXPECT_NEAR(caret.Center().y, 200, 4);

    // Half a second later the caret is in its hidden phase, and the text must not have moved
    // because of it.
    RunSeconds(0.5f);
    Show("blink");
    EXPECT_THAT(BoxOf(field, CARET), IsBox(NOTHING));
    EXPECT_THAT(BoxWhere(field, text), IsBox(typed));

    // A name too long for the field shows its end on one line inside it, with the caret after it.
    Keyboard::Type(" the Builder of Many Towers");
    // Another half second brings the caret back, so that its place after the long text can be
    // measured.
    RunSeconds(0.5f);
    Show("long");
    // Larger than the field, which spans y 170 to 230, so that text spilling out at a side or onto
    // a second line would be found.
    const Rect around{-270, 100, 540, 200};
    const Rect line = BoxWhere(around, text);
    // The start has some play because the text is cut between letters, so the first one kept
    // needn't begin exactly at the margin.
    EXPECT_THAT(line.x, testing::AllOf(Gt(-142), Lt(-120)));
    EXPECT_LT(line.Max().x, 142);
    EXPECT_LT(line.height, 40);
    EXPECT_THAT(BoxOf(around, CARET).x - line.Max().x, testing::AllOf(Gt(-1), Lt(8)));
    // The field keeps the whole text, and just the text component that displays it holds the
    // shortened end.
    EXPECT_EQ(Find<UIInputField>("Field")->Text(), "Orvix the Builder of Many Towers");
    EXPECT_THAT(Find<UiText>("Field/Text")->Text(), testing::EndsWith("Many Towers"));
}

TEST_F(WidgetPictures, ADialogueBoxTypesAGrowingStartOfItsTextAndShowsAllAndTheHintAtATap) {
    constexpr int BOX = 0x203040, HINT = 0xffc000;
    Open(R"("Chat": {"position": [0, -150], "size": [440, 160], "TextPrinter": {}, "children": {
                "Back": {"anchor": "fill", "UiImage": "#203040", "UiButton": {}},
                "Content": {"anchor": "fill", "margin": 20, "TextEX": {"size": 32, "align": "top-left", "textID": 5}},
                "SkipText": {"anchor": "bottom-right", "position": [-10, 10], "size": [40, 20], "UiImage": "#ffc000"}}})");
    const Ref<TextPrinter> printer = Find<TextPrinter>("Chat");
    printer->Init();
    printer->ShowChat("一二三四五六七八九十ab", nullptr, true, 0.8f);
    const Rect box = Around({0, -150}, {440, 160});
    // The hint's colour is left out, so that the hint appearing in the corner doesn't widen the
    // box measured for the text.
    const auto text = [](int color) { return !IsNear(color, BOX, 8) && !IsNear(color, HINT); };

    std::vector<float> widths;
    for (const std::string_view step : {"typing-1", "typing-2", "typing-3"}) {
        RunSeconds(0.5f);
        Show(step);
        const Rect ink = BoxWhere(box, text);
        // The chat box begins at x -220 and the content has a margin of 20. A fixed left edge
        // shows that the text grows to the right and isn't centred anew with each character.
        EXPECT_NEAR(ink.x, -200, 4) << step;
        widths.push_back(ink.width);
        EXPECT_THAT(BoxOf(box, HINT), IsBox(NOTHING)) << step;
    }
    // Three characters of 32 units each half second.
    for (std::size_t i = 0; i < widths.size(); ++i) {
        // Expects widths of about 96, 192 and 288. After 1.5 seconds nine of the twelve characters
        // are out, so the tap below comes while the text is still being typed.
        EXPECT_NEAR(widths[i], 96 * static_cast<float>(i + 1), 12) << i;
    }

    TapOn("Back");
    Show("all");
    EXPECT_EQ(printer->State(), TextPrinter::PrintState::PrintOver_Player);
    // Ten characters of 32 units make 320, and the two narrow letters add the rest. The text is
    // 400 units wide at most, so it stays on one line.
    EXPECT_THAT(BoxWhere(box, text).width, testing::AllOf(Gt(340), Lt(380)));
    // The box ends at x 220 and begins at y -230. The hint is 10 units in from both and 40 wide,
    // which gives x 170 and y -220.
    EXPECT_THAT(BoxOf(box, HINT), IsBox(Rect{170, -220, 40, 20}));
}

TEST_F(WidgetPictures, AnIconHolderShowsItsSpriteWhereItIsPut) {
    Open(R"("Icon": {"position": [150, -300], "size": 80, "TripodUI": 7, "children": {
                "Image": {"anchor": "fill", "UiImage": "#ffffff"}}})");
    const Ref<TripodUI> icon = Find<TripodUI>("Icon");
    icon->Init(Share(&icon->GetTransform()));
    // Red above, blue below.
    Pixels pixels{4, 4, {}};
    // Rows are stored from the top, so the first eight pixels are the upper two rows of four.
    for (int i = 0; i < 16; ++i) {
        const bool top = i < 8;
        pixels.rgba.insert(pixels.rgba.end(), {std::uint8_t(top ? 255 : 0), 0, std::uint8_t(top ? 0 : 255), 255});
    }
    // The sprite uses the whole 4 x 4 texture and is stretched over the 80 unit image, so each row
    // becomes 20 units high.
    icon->SetIcon(
        Make<Sprite>("Coin", Make<Texture>("Coin", pixels),
                     SpriteCut{.rect = {0, 0, 4, 4}, .pivot = {0.5f, 0.5f}, .border = {}, .pixelsPerUnit = 100}));
    icon->SetlocalPosition({-100, 100, 0});
    Show("moved");
    // The icon now spans y 60 to 140. The two strips lie inside its top and bottom rows, away from
    // the middle, where red and blue may blend.
    EXPECT_GT(ShareOf(Around({-100, 130}, {76, 16}), 0xff0000), 0.99f);
    EXPECT_GT(ShareOf(Around({-100, 70}, {76, 16}), 0x0000ff), 0.99f);
    // The place given in the scene must be empty, so the icon was moved and not drawn twice.
    EXPECT_THAT(InkIn(Around({150, -300}, {100, 100})), IsBox(NOTHING));

    icon->SetActive(false);
    Show("hidden");
    EXPECT_THAT(InkIn(SCREEN), IsBox(NOTHING));
}

// The scale curve runs from 0.6 to 1.2, so the items' widths tell their depth: red in front, green
// at the side, blue at the back.
TEST_F(WidgetPictures, ASelectorDrawsItsFrontItemLargestAndOnTopAndASwipeBringsTheNext) {
    Open(R"("Ring": {"anchor": "fill", "UiImage": "#00000000", "SimpleSelector": {"size": [100, 60],
                "scaleCurve": [[-1.5, 0.6], [1.5, 1.2]]}, "children": {
                    "0": {"size": 160, "UiImage": "#ff0000"}, "1": {"size": 160, "UiImage": "#00ff00"},
                    "2": {"size": 160, "UiImage": "#0000ff"}, "3": {"size": 160, "UiImage": "#ffff00"}}})");
    Show("first");
    const Rect front = BoxOf(SCREEN, 0xff0000);
    EXPECT_NEAR(front.Center().x, 0, 2);
    // 85 is about 60 times the square root of 2, and the 141 checked below is about 100 times it,
    // matching the two values of "size".
    EXPECT_NEAR(front.Center().y, -85, 2);
    EXPECT_GT(front.width, BoxOf(SCREEN, 0x00ff00).width + 30);
    EXPECT_GT(BoxOf(SCREEN, 0x00ff00).width, BoxOf(SCREEN, 0x0000ff).width + 30);
    // The front item lies over the side ones where they meet.
    EXPECT_THAT(At({-80, -30}), IsColor(0xff0000));
    EXPECT_THAT(At({80, -30}), IsColor(0xff0000));

    Drag({0, -85}, {-150, 0});
    // Gives the ring time to finish its turn after the release, before the new front item is
    // measured.
    RunSeconds(0.25f);
    Show("turned");
    // A swipe to the left brings "3" from the one side to the front, and "2" moves from the back
    // to the other side.
    EXPECT_NEAR(BoxOf(SCREEN, 0xffff00).Center().x, 0, 2);
    EXPECT_NEAR(BoxOf(SCREEN, 0xffff00).Center().y, -85, 2);
    EXPECT_THAT(At({-80, -30}), IsColor(0xffff00));
    EXPECT_NEAR(BoxOf(SCREEN, 0x0000ff).Center().x, 141, 2);
}

TEST_F(WidgetPictures, ACentringListBringsAnItemToTheMiddleLargerThanItsNeighboursAndClipsThem) {
    Open(R"("List": {"size": [440, 300], "UiImage": "#181818", "UiClip": {},
                "UiScrollView": {"content": "./Content", "vertical": false}, "DrugStoreScrollViewCenter": {"minScale": 0.5},
                "children": {"Content": {"anchor": "left", "pivot": [0, 0.5], "size": [1100, 300],
                    "UiGridLayout": {"cellSize": [200, 300], "spacing": [20, 0]}, "children": {
                        "0": {"UiImage": "#ff0000"}, "1": {"UiImage": "#00ff00"}, "2": {"UiImage": "#0000ff"},
                        "3": {"UiImage": "#ffff00"}, "4": {"UiImage": "#ff00ff"}}}}})");
    const Ref<DrugStoreScrollViewCenter> list = Find<DrugStoreScrollViewCenter>("List");
    list->Init(Share(&list->GetTransform()));
    // Position 1 is the item named "0", as the red box below shows.
    list->SetPos(1);
    RunFrames();
    Show("first");
    EXPECT_THAT(BoxOf(SCREEN, 0xff0000), IsBox(Around({}, {200, 300})));
    // The next item, at half the size, is cut at the list's right edge.
    EXPECT_THAT(BoxOf(SCREEN, 0x00ff00), IsBox(Rect{170, -75, 50, 150}));

    Drag({0, 0}, {-300, 0});
    // The finger moves 300 units but the content ends 660 further on, at the fourth item. The rest
    // is the glide after the release, so the list needs time to come to rest.
    RunSeconds(2);
    Show("centred");
    EXPECT_THAT(BoxOf(SCREEN, 0xffff00), IsBox(Around({}, {200, 300})));
    EXPECT_THAT(BoxOf(SCREEN, 0x0000ff), IsBox(Rect{-220, -75, 50, 150}));
    EXPECT_THAT(BoxOf(SCREEN, 0xff00ff), IsBox(Rect{170, -75, 50, 150}));
}

TEST_F(WidgetPictures, GemsAreDiscsThatFlyIntoTheirCounterNearTheirEndAndAreGone) {
    Open(R"("Counter": {"anchor": "top-right", "position": [-60, -60], "size": 40},
            "Burst": {"Transform": {}, "position": [0, -200, 0],
                      "ParticleSystem": {"rate": 0, "startSpeed": 0, "looping": false}, "GemEffect": "."})");
    const Ref<GemEffect> gem = Find<GemEffect>("Burst");
    bool ended = false;
    // Sets a local by reference, so the flag must outlive the effect's last frame in this test.
    gem->endAction = [&] { ended = true; };
    gem->Init(Find<UiRect>("Counter"), 3, 0.5f);
    // Three gems 80 units apart, of which the left one ends first.
    std::vector<Particle> gems;
    // The lifetimes are chosen so that one picture can show the left gem flying while the other
    // two still wait.
    for (const auto& [x, lifetime] : {std::pair{-80.0f, 1.0f}, {0.0f, 1.4f}, {80.0f, 1.4f}}) {
        gems.push_back({.position = {x, 0, 0},
                        .velocity = {},
                        .age = 0,
                        .lifetime = lifetime,
                        .size = 40,
                        .color = Color{0.25f, 1, 0.25f, 1}});
    }
    // The system's own rate is 0 and it doesn't loop, so these three are the particles the test
    // follows. Their positions count from the burst at y -200.
    gem->lizi->SetParticles(gems);
    // Takes darker and blended greens too, but not black, which fails the first condition. For
    // 0x40ff40, 255 is more than twice 64.
    const auto green = [](int color) { return (color >> 8 & 0xFF) >= 0x18 && (color >> 8 & 0xFF) > 2 * (color >> 16); };
    // The counter spans x 170 to 210 and y 380 to 420; the area adds 10 units on each side for
    // gems just arriving.
    const Rect counter = Around({190, 400}, {60, 60});
    const auto home = [](float x) { return Around({x, -200}, {44, 44}); };

    RunFrames();
    Show("burst");
    for (const float x : {-80, 0, 80}) {
        EXPECT_TRUE(green(At({x, -200}))) << x;
        // 17 units both ways is about 24 from the middle: outside a disc of radius 20, but inside
        // a square of 40. A gem drawn as a square would fail here.
        for (const Vector2 corner : {Vector2{-17, -17}, {17, -17}, {-17, 17}, {17, 17}}) {
            EXPECT_THAT(At(Vector2{x, -200} + corner), IsColor(BLACK)) << x << ", " << corner.x << ", " << corner.y;
        }
    }
    EXPECT_EQ(ShareWhere(counter, green), 0);

    // The left gem has about 0.2 seconds left and has flown; the others have about 0.6. The 0.5
    // given to Init lies between the two.
    RunSeconds(0.8f);
    Show("first-flies");
    EXPECT_EQ(ShareWhere(home(-80), green), 0);
    EXPECT_GT(ShareWhere(home(0), green), 0.5f);
    EXPECT_GT(ShareWhere(counter, green), 0.1f);

    // At about 1.2 seconds the left gem is over, and the other two have 0.2 seconds left and are
    // on their way.
    RunSeconds(0.4f);
    Show("all-fly");
    EXPECT_EQ(ShareWhere(home(0), green) + ShareWhere(home(80), green), 0);
    EXPECT_GT(ShareWhere(counter, green), 0.1f);
    EXPECT_FALSE(ended);

    // About 1.7 seconds have passed, beyond the longest lifetime of 1.4, so the end must have been
    // reported.
    RunSeconds(0.5f);
    Show("gone");
    EXPECT_TRUE(ended);
    EXPECT_THAT(InkIn(SCREEN), IsBox(NOTHING));
}

/// Three corners of its rectangle, red at the bottom left, green at the bottom right and blue at the top left.
struct CornerTriangle : UiGraphic {
    void FillMesh(FlatMesh& mesh) override {
        const Rect area = GetRect().Area();
        // The second value of each vertex is left empty, since the triangle is coloured by its
        // vertices alone.
        mesh.AddVertex({area.Min(), {}, Color{1, 0, 0, 1}});
        mesh.AddVertex({{area.Max().x, area.y}, {}, Color{0, 1, 0, 1}});
        mesh.AddVertex({{area.x, area.Max().y}, {}, Color{0, 0, 1, 1}});
        mesh.AddTriangle(0, 1, 2);
    }
};

TEST_F(WidgetPictures, AGraphicOfItsOwnMeshIsDrawnInItsVertexColoursTimesItsColour) {
    Open(R"("Shape": {"size": 300})");
    const Ref<CornerTriangle> shape = Scenes::FindObject("Shape")->AddComponent<CornerTriangle>();
    Show("white");
    // The slanted edge leaves the sharp corners partly covered, so the box may be a unit off.
    EXPECT_THAT(InkIn({-200, -200, 400, 400}), IsBoxNear(Around({}, {300, 300}), 1.0f));
    // The slanted edge runs from the top left to the bottom right corner through the middle, so
    // the upper right half stays empty.
    EXPECT_THAT(InkIn({10, 10, 140, 140}), IsBox(NOTHING));
    // This is the triangle's centroid, where each corner counts for a third: 255 / 3 = 85, which
    // is 0x55 in each channel.
    const int center = At({-50, -50});
    EXPECT_TRUE(IsNear(center, 0x555555, 12)) << std::hex << center;
    EXPECT_TRUE(IsNear(At({-145, -145}), 0xff0000, 12));

    // Half of each channel is what Dimmed gives, so the earlier colour serves as the reference.
    shape->SetColor({0.5f, 0.5f, 0.5f, 1});
    Show("grey");
    EXPECT_TRUE(IsNear(At({-50, -50}), Dimmed(center), 8));
}

/// Follows the finger while it drags the object.
struct Draggable : SceneComponent, IDragReceiver {
    void OnDragStart(const Touch&) override { from = UiRect::Of(Owner())->Offset(); }
    void OnDragMove(const Touch& touch) override {
        // Works from the start of the touch and not from the last move, so skipped moves lose
        // nothing.
        UiRect::Of(Owner())->SetOffset(from + touch.position - touch.start);
    }
    // Does nothing, so the final place has to come from a move that carries the release point.
    void OnDragStop(const Touch&) override {}

    Vector2 from;
};

TEST_F(WidgetPictures, ADraggedTokenFollowsTheFingerAndAShortTouchLeavesItBe) {
    constexpr int TOKEN = 0x40c0ff;
    Open(R"("Token": {"position": [-100, -100], "size": 60, "UiImage": {"color": "#40c0ff", "radius": 8}})");
    Scenes::FindObject("Token")->AddComponent<Draggable>();

    Pointer::Press(Vector2{270, 480} + Vector2{-100, -100});
    // Five units are too few to begin a drag, so the token must stay where it is.
    Pointer::Move(Vector2{270, 480} + Vector2{-95, -100});
    RunFrames();
    Show("short");
    EXPECT_THAT(BoxOf(SCREEN, TOKEN), IsBox(Around({-100, -100}, {60, 60})));
    // The same touch goes on. The token moves the full 100 units each way, because the distance
    // counts from the press and includes the first five.
    Pointer::Move(Vector2{270, 480} + Vector2{0, 0});
    RunFrames();
    Show("held");
    EXPECT_THAT(BoxOf(SCREEN, TOKEN), IsBox(Around({0, 0}, {60, 60})));
    Pointer::Release(Vector2{270, 480} + Vector2{100, 150});
    RunFrames();
    Show("dropped");
    EXPECT_THAT(BoxOf(SCREEN, TOKEN), IsBox(Around({100, 150}, {60, 60})));
}

TEST_F(WidgetPictures, AHeldButtonDarkensAnUnusableOneGreysAndASliderFillsToItsValue) {
    Open(R"("Ok": {"position": [0, 200], "size": 100, "UiImage": "#ffffff", "UiButton": {}},
            "Bar": {"position": [0, -200], "size": [400, 20], "UiImage": "#404040", "UiSlider": "./Fill",
                    "children": {"Fill": {"UiImage": "#ffc000"}}})");
    const Rect button = Around({0, 200}, {96, 96});
    // The middle of the button, (0, 200), in window coordinates.
    Pointer::Press(Vector2{270, 680});
    RunFrames();
    Show("held");
    // 0xbf is 191, about three quarters of full white.
    EXPECT_GT(ShareOf(button, 0xbfbfbf), 0.99f);
    Pointer::Release(Vector2{270, 680});
    Find<UiButton>("Ok")->SetUsable(false);
    RunFrames();
    Show("unusable");
    EXPECT_GT(ShareOf(button, 0x626262), 0.99f);

    Find<UiSlider>("Bar")->SetValue(0.25f);
    Show("quarter");
    // A quarter of the 400 unit bar is 100, filled from its left end at -200; the remaining 300
    // keep the bar's own colour.
    EXPECT_THAT(BoxOf({-270, -220, 540, 40}, 0xffc000), IsBox(Rect{-200, -210, 100, 20}));
    EXPECT_THAT(BoxOf({-270, -220, 540, 40}, 0x404040), IsBox(Rect{-100, -210, 300, 20}));
}

TEST_F(WidgetPictures, AScrollViewShowsItsGridOnlyThroughItsViewportAndScrollsIt) {
    // Six columns of 90 units, 10 apart and 5 from the edges, in three rows.
    std::string cells;
    // The column sets red and the row sets green, so each cell has its own colour: cell 8, in
    // column 2 and row 1, is 0x809080. The largest values, 0xf8 and 0xe0, still fit in a byte.
    const auto colorOf = [](int cell) {
        return (0x30 + 0x28 * (cell % 6)) << 16 | (0x40 + 0x50 * (cell / 6)) << 8 | 0x80;
    };
    for (int i = 0; i < 18; ++i) {
        cells += fmt::format(R"({}"{}": {{"UiImage": "#{:06x}"}})", i == 0 ? "" : ",", i, colorOf(i));
    }
    Open(R"("List": {"size": [300, 200], "UiImage": "#202020", "UiClip": {}, "UiScrollView": "./Content", "children": {
                "Content": {"anchor": "top-left", "size": [600, 300],
                    "UiGridLayout": {"cellSize": [90, 90], "spacing": [10, 10], "padding": [5, 5, 5, 5]},
                    "children": {)" +
         cells + "}}}}");
    const Rect list{-150, -100, 300, 200};
    /// Where a cell's middle is, with the content's top left at `topLeft`.
    const auto middleOf = [](int cell, Vector2 topLeft) {
        const int column = cell % 6, row = cell / 6;
        // The first middle is 5 + 45 = 50 units in, and the next ones are 90 + 10 = 100 apart.
        // Cell 8 with the top left at (-150, 100) has its middle at (100, -50).
        return topLeft + Vector2{50 + 100 * static_cast<float>(column), -50 - 100 * static_cast<float>(row)};
    };
    const auto expectSeen = [&](Vector2 topLeft) {
        for (int i = 0; i < 18; ++i) {
            const Vector2 middle = middleOf(i, topLeft);
            const Rect inner = Around(middle, {80, 80});
            // A unit is taken off because the far edge lies just past the last pixel. Cells cut by
            // the list's edge, with their middle still inside, are checked by neither branch.
            if (list.Contains(inner.Min()) && list.Contains(inner.Max() - Vector2::ONE)) {
                EXPECT_GT(ShareOf(inner, colorOf(i)), 0.99f) << i;
            } else if (!list.Contains(middle) && SCREEN.Contains(middle)) {
                EXPECT_THAT(At(middle), IsColor(BLACK)) << i;
            }
        }
    };

    RunFrames();
    Show("first");
    expectSeen({-150, 100});
    // The list's own background differs enough from black to count as ink, so this shows both that
    // the list is filled and that nothing is drawn outside it.
    EXPECT_THAT(InkIn(SCREEN), IsBox(list));

    Drag({0, 0}, {-150, 60});
    Show("dragged");
    // The content may trail the finger by a few units, so the cells are checked against its actual
    // place.
    const Vector2 moved = Scenes::FindObject("Content")->GetTransform().LocalPosition().XY();
    EXPECT_LT(Distance(moved, {-150 - 150, 100 + 60}), 10);
    expectSeen(moved);
    EXPECT_THAT(InkIn(SCREEN), IsBox(list));

    // Let go, the content glides on and stops where its bottom right corner meets the list's.
    RunSeconds(2);
    Show("glided");
    // The content is 300 wider and 100 taller than the list, which are the furthest distances it
    // can scroll.
    expectSeen({-150 - 300, 100 + 100});
    EXPECT_THAT(InkIn(SCREEN), IsBox(list));
}

}  // namespace
