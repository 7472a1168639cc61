/*
 * Runs the dialogue printer, the input field and some small widgets on one canvas, as a player's
 * taps and typing would. Printing is driven by timers, which SetUp hooks into the frame loop, so
 * text appears and states change while a test runs frames. Chat starts the printer and notes the
 * time, taps on Next move it on, and `ends` records when its end callback came. The input tests
 * type through Keyboard and need a frame before the field has the text.
 */
#include <gmock/gmock.h>

#include "framework/timers/timer_manager.h"
#include "platform/frame/frame_clock.h"
#include "platform/frame/frame_loop.h"
#include "platform/scene/scenes.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "presentation/ui/text_ex.h"
#include "presentation/ui/text_printer.h"
#include "presentation/ui/tick_box.h"
#include "presentation/ui/tripod_ui.h"
#include "presentation/ui/ui_input_field.h"
#include "support/canvas_scene.h"
#include "support/frames.h"
#include "support/log_capture.h"
#include "support/test_content.h"
#include "support/touches.h"

namespace {

using testing::ElementsAre;

using PrintState = TextPrinter::PrintState;

/// A dialogue box and an input field, with the views' timers ticking in every frame as the boot's message box does.
class TextWidgets : public testing::Test {
protected:
    void SetUp() override {
        LoadCanvasScene(m_content, R"("Chat": {"size": [400, 200], "TextPrinter": {}, "children": {
                "Content": {"anchor": "fill", "TextEX": {"text": "unused", "textID": 1012}},
                "Next": {"anchor": "fill", "UiImage": {}, "UiButton": {}},
                "SkipText": {"anchor": "bottom", "size": [100, 20], "UiText": "..."}}},
            "Field": {"position": [0, -300], "size": [300, 60], "UiImage": {}, "UIInputField": {}},
            "Icon": {"position": [0, 300], "size": 50, "TripodUI": 7, "children": {"Image": {"UiImage": {}}}})");
        // Ticks the timers behind the printer. Without this hook the text would not grow and an
        // untouched chat would not end.
        FrameLoop::Add(FramePhase::LateFrame,
                       [] { InnerTimerHelper::Update(TimerManager::Instance(), FrameClock::UnscaledDelta()); });
        printer = Scenes::FindObject("Chat")->FindComponent<TextPrinter>();
        printer->Init();
    }

    static std::string Shown() { return Scenes::FindObject("Content")->FindComponent<UiText>()->Text(); }
    // FindObject does not find an inactive object, so a null result means that the hint is hidden.
    static bool HintShown() { return Scenes::FindObject("SkipText") != nullptr; }

    // The text has twelve characters, ten of them several bytes long. It is printed in about 2 s,
    // so one second shows six whole characters.
    void Chat(bool canSkip) {
        printer->ShowChat(
            "一二三四五六七八九十ab", [this] { ends.push_back(FrameClock::Time()); }, canSkip, 0.8f);
        started = FrameClock::Time();
    }

    Ref<TextPrinter> printer;
    std::vector<float> ends;
    float started = 0;

private:
    TestContent m_content;
};

TEST_F(TextWidgets, ASkippableChatShowsAllAtTheFirstTapAndEndsAtTheSecond) {
    EXPECT_EQ(Shown(), "");
    Chat(true);
    // The tap at 0.5 s comes before the 0.8 s passed to ShowChat and changes nothing. The one at 1
    // s completes the text.
    RunSeconds(0.5f);
    TapOn("Next");
    EXPECT_EQ(printer->State(), PrintState::Printing_Lock);
    RunSeconds(0.5f);
    EXPECT_EQ(Shown(), "一二三四五六");
    TapOn("Next");
    EXPECT_EQ(printer->State(), PrintState::PrintOver_Player);
    EXPECT_EQ(Shown(), "一二三四五六七八九十ab");
    EXPECT_TRUE(HintShown());
    // Once the player has tapped, the chat waits for the next tap and does not end by itself,
    // however the time passes here.
    RunSeconds(3);
    EXPECT_EQ(Shown(), "一二三四五六七八九十ab");
    EXPECT_THAT(ends, ElementsAre());
    // Ended by a tap, the chat calls back without a delay. The tap after it finds the state
    // Invalid and must not call back again.
    TapOn("Next");
    EXPECT_EQ(ends.size(), 1);
    EXPECT_EQ(printer->State(), PrintState::Invalid);
    TapOn("Next");
    EXPECT_EQ(ends.size(), 1);
}

// The steps follow each other in time: printed at about 2 s, PrintOver_Skip 0.5 s later, Invalid
// another second later, and the callback about 0.05 s after that. The tap at 1.5 s leaves the
// state as it is, since this chat cannot be skipped.
TEST_F(TextWidgets, AnUntouchedChatStaysLockedThenEndsByItselfAndCallsBackLater) {
    Chat(false);
    RunSeconds(1.5f);
    TapOn("Next");
    EXPECT_EQ(printer->State(), PrintState::Printing_Lock);
    ASSERT_TRUE(RunFramesUntil([&] { return printer->State() == PrintState::PrintOver_Lock; }));
    const float printed = FrameClock::Time() - started;
    EXPECT_NEAR(printed, 2, 0.02f);
    EXPECT_EQ(Shown(), "一二三四五六七八九十ab");
    ASSERT_TRUE(RunFramesUntil([&] { return printer->State() == PrintState::PrintOver_Skip; }));
    EXPECT_NEAR(FrameClock::Time() - started, printed + 0.5f, 0.02f);
    EXPECT_FALSE(HintShown());
    ASSERT_TRUE(RunFramesUntil([&] { return printer->State() == PrintState::Invalid; }));
    EXPECT_NEAR(FrameClock::Time() - started, printed + 1.5f, 0.05f);
    const float ended = FrameClock::Time();
    EXPECT_THAT(ends, ElementsAre());
    RunSeconds(0.1f);
    ASSERT_EQ(ends.size(), 1);
    EXPECT_NEAR(ends[0] - ended, 0.05f, 0.02f);
}

TEST_F(TextWidgets, ADelayedEndCallsTheActionOfTheChatThatEnded) {
    Chat(false);
    ASSERT_TRUE(RunFramesUntil([&] { return printer->State() == PrintState::Invalid; }));
    std::vector<std::string> calls;
    // Starts a new chat within the short delay before the first one calls back. The waiting call
    // must keep the first action, or "next" would be told of its end while it is still printing.
    printer->ShowChat(
        "next", [&] { calls.push_back("next"); }, false, 0);
    RunSeconds(0.1f);
    EXPECT_EQ(ends.size(), 1);
    EXPECT_THAT(calls, ElementsAre());
    EXPECT_EQ(printer->State(), PrintState::Printing_Lock);
}

TEST_F(TextWidgets, TheInputFieldDropsWhatLiesOutsideTheBasicPlane) {
    const Ref<UIInputField> field = Scenes::FindObject("Field")->FindComponent<UIInputField>();
    TapOn("Field");
    // The emoji lies beyond U+FFFF and is dropped, while its neighbours stay. SetText filters in
    // the same way, and the Chinese character, which is within that range, is kept.
    Keyboard::Type("a😀b");
    RunFrames();
    EXPECT_EQ(field->Text(), "ab");
    field->SetText("好🎉");
    EXPECT_EQ(field->Text(), "好");
}

TEST_F(TextWidgets, AFailingInputStepIsLoggedAndEmptiesTheField) {
    const Ref<UIInputField> field = Scenes::FindObject("Field")->FindComponent<UIInputField>();
    RunFrames();
    // The handler throws from within the field's own update. The field has to catch that itself,
    // log the text and empty itself, so the frame loop counts no exception.
    field->ValueChanged().Add([](const std::string& text) {
        if (text == "bad") throw std::runtime_error("refused");
    });
    TapOn("Field");
    Keyboard::Type("bad");
    const LogCapture log;
    RunFrames();
    EXPECT_EQ(field->Text(), "");
    EXPECT_TRUE(log.Has("Err InputField, text:bad"));
    EXPECT_EQ(FrameLoop::ExceptionCount(), 0);
}

TEST_F(TextWidgets, SmallWidgetsDoWhatTheirScreensAsk) {
    const Ref<TextEX> text = Scenes::FindObject("Content")->FindComponent<TextEX>();
    // The component is itself the text it refers to, so the two pointers are the same.
    EXPECT_EQ(text->textComponent, text.get());
    EXPECT_EQ(text->textID, 1012);
    EXPECT_EQ(TextEX::no_breaking_spacing, "\u00A0");

    const Ref<TripodUI> icon = Scenes::FindObject("Icon")->FindComponent<TripodUI>();
    EXPECT_EQ(icon->id, 7);
    icon->Init(Share(&icon->GetTransform()));
    const Ref<Sprite> sprite = Make<Sprite>("coin", nullptr, SpriteCut());
    icon->SetIcon(sprite);
    EXPECT_EQ(Scenes::FindObject("Icon/Image")->FindComponent<UiImage>()->GetSprite(), sprite);
    icon->SetlocalScale({2, 2, 1});
    EXPECT_EQ(icon->GetTransform().LocalScale(), (Vector3{2, 2, 1}));
    icon->SetActive(false);
    EXPECT_FALSE(Scenes::FindObject("Icon"));

    const Ref<Transform> tick = Share(&Scenes::FindObject("SkipText")->GetTransform());
    int clicks = 0;
    // The tick and the button are separate objects. SetActive hides the tick alone, so the button
    // still takes the tap that follows.
    const Ref<TickBox> box = Make<TickBox>(nullptr, tick, Scenes::FindObject("Next")->FindComponent<UiButton>());
    box->InitBtn([&] { ++clicks; });
    box->SetActive(false);
    EXPECT_FALSE(box->active());
    EXPECT_FALSE(HintShown());
    TapOn("Next");
    EXPECT_EQ(clicks, 1);
}

}  // namespace

namespace {

// The object has none of the three parts the printer looks for, and each gives its own message.
// The chat must get through without them.
TEST(TextPrinters, OneWithoutItsPartsSaysSoAndStillRunsItsChat) {
    const LogCapture log;
    const Ref<TextPrinter> printer = SceneObject::Create("Bare")->AddComponent<TextPrinter>();
    printer->Init();
    EXPECT_EQ(log.Count("of 'Bare' has no"), 3);
    int ends = 0;
    printer->ShowChat(
        "abc", [&] { ++ends; }, true, 0);
    RunSeconds(0.25f);
    // Ends the chat by hand. The callback has come by the time End returns, as no frame runs
    // before the check.
    printer->End(true);
    EXPECT_EQ(ends, 1);
}

}  // namespace
