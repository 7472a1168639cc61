/*
 * Drives two input fields on a canvas the way a user does: a tap gives a field the focus, Keyboard
 * calls supply the typing, and running frames lets the field take it in. The tests then read back
 * the text, the focused field and the recorded endings of edits. Input has to be followed by
 * RunFrames before its effect is checked, whereas SetText and SetCharacterLimit act at once.
 */
#include <gmock/gmock.h>

#include "platform/scene/scenes.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/ui_input_field.h"
#include "platform/ui/ui_text.h"
#include "support/canvas_scene.h"
#include "support/frames.h"
#include "support/log_capture.h"
#include "support/test_content.h"
#include "support/touches.h"

namespace {

using testing::ElementsAre;

class InputFields : public testing::Test {
protected:
    void SetUp() override {
        LoadCanvasScene(m_content, R"("Name": {"position": [0, 100], "size": [300, 60], "UiImage": {},
                     "UiInputField": {"display": "./Text", "placeholder": "./Hint", "caret": "./Caret"},
                     "children": {"Text": {"anchor": "fill", "UiText": {"align": "left"}},
                                  "Hint": {"anchor": "fill", "UiText": "Your name"},
                                  "Caret": {"size": [2, 30], "UiImage": {}}}},
            "Code": {"position": [0, -100], "size": [300, 60], "UiImage": {}, "UiInputField": {}})");
        for (const std::string_view name : {"Name", "Code"}) {
            UiInputField* const field = Field(name).get();  // Its own signal cannot outlive it.
            field->EditEnded().Add(
                [this, field](const std::string& text) { events.push_back(field->Name() + " ended " + text); });
        }
    }

    // The scene outlives the test, and its end blurs the fields: they must not tell this test any more.
    void TearDown() override {
        for (const std::string_view name : {"Name", "Code"}) {
            // The last test leaves Name inactive, so the lookup is checked before its result is
            // used.
            if (const Ref<SceneObject> object = Scenes::FindObject(name))
                object->FindComponent<UiInputField>()->EditEnded().Clear();
        }
    }

    static Ref<UiInputField> Field(std::string_view name) {
        return Scenes::FindObject(name)->FindComponent<UiInputField>();
    }

    // Filled by the handlers from SetUp in the order in which edits end, as in "Name ended abc".
    std::vector<std::string> events;

private:
    TestContent m_content;
};

TEST_F(InputFields, KeysReachOnlyTheFieldThatWasTapped) {
    // Typing while no field has the focus is dropped, not kept for the field tapped next.
    Keyboard::Type("lost");
    RunFrames();
    TapOn("Name");
    Keyboard::Type("ab");
    // The line break is left out and does not end the edit: the field holds abcd until Erase takes
    // the d.
    Keyboard::Type("c\nd");
    RunFrames();
    Keyboard::Erase();
    RunFrames();
    // Moving the focus to Code ends the edit of Name, which is the first event expected below.
    TapOn("Code");
    Keyboard::Type("7");
    Keyboard::Submit();
    // Submit has already taken the focus away, so this key is lost although it comes before the
    // same RunFrames.
    Keyboard::Type("8");
    RunFrames();

    EXPECT_EQ(Field("Name")->Text(), "abc");
    EXPECT_EQ(Field("Code")->Text(), "7");
    EXPECT_EQ(UiInputField::Focused(), nullptr);
    EXPECT_THAT(events, ElementsAre("Name ended abc", "Code ended 7"));
}

TEST_F(InputFields, TheLimitCountsUtf16UnitsAndKeepsPairsWhole) {
    const Ref<UiInputField> field = Field("Code");
    field->SetCharacterLimit(4);
    field->Focus();
    // This is 1 + 2 + 2 = 5 units against a limit of 4. Half of the second pair would fit, but the
    // whole pair is dropped, leaving 3 units.
    Keyboard::Type("a😀😀");
    RunFrames();
    EXPECT_EQ(field->Text(), "a😀");
    // The b fills the fourth unit. The first Erase removes it and the second removes both halves
    // of the emoji.
    Keyboard::Type("b");
    Keyboard::Erase();
    Keyboard::Erase();
    RunFrames();
    EXPECT_EQ(field->Text(), "a");

    field->SetText("😀😀😀");
    // Lowering the limit cuts text that is already there: 3 units have room for one pair of 2.
    field->SetCharacterLimit(3);
    EXPECT_EQ(field->Text(), "😀");
}

TEST_F(InputFields, AChangeMadeByAHandlerIsAnnouncedOnceItsRaiseIsOver) {
    const Ref<UiInputField> field = Field("Code");
    field->ValueChanged().Add([&](const std::string& text) {
        std::string kept = text;
        std::erase(kept, 'x');
        field->SetText(kept);
    });
    std::vector<std::string> heard;
    field->ValueChanged().Add([&](const std::string& text) { heard.push_back(text + "/" + field->Text()); });
    // During the raise for axb the first handler stores ab, so the second hears axb while Text()
    // is already ab. The raise for ab follows afterwards, and there the first handler changes
    // nothing more.
    field->SetText("axb");
    EXPECT_THAT(heard, ElementsAre("axb/ab", "ab/ab"));

    const LogCapture log;
    // This handler changes the text at each raise and would never settle. The field gives up after
    // eight rounds, one exclamation mark each, and logs it.
    field->ValueChanged().Add([&](const std::string& text) { field->SetText(text + "!"); });
    field->SetText("c");
    EXPECT_EQ(field->Text(), "c!!!!!!!!");
    EXPECT_TRUE(log.Has("keep changing its text"));
}

TEST_F(InputFields, TheFieldShowsItsTextOrItsHintAndACaretAfterTheText) {
    const auto shown = [] { return Scenes::FindObject("Name/Text")->FindComponent<UiText>()->Text(); };
    RunFrames();
    EXPECT_TRUE(Scenes::FindObject("Name/Hint"));
    EXPECT_FALSE(Scenes::FindObject("Name/Caret"));

    TapOn("Name");
    // Where the caret stands in the empty field, as the base for the comparisons after typing.
    const Vector2 emptyCaret = ScreenCenterOf("Caret");
    Keyboard::Type("Orvix");
    RunFrames();
    EXPECT_EQ(shown(), "Orvix");
    EXPECT_FALSE(Scenes::FindObject("Name/Hint"));
    EXPECT_GT(ScreenCenterOf("Caret").x, emptyCaret.x + 40);
    EXPECT_EQ(ScreenCenterOf("Caret").y, emptyCaret.y);
    // Half a second later the blinking caret is in its hidden phase.
    RunSeconds(0.5f);
    EXPECT_FALSE(Scenes::FindObject("Name/Caret"));

    // Deactivating the focused field ends its edit, with the event, and frees the focus.
    Scenes::FindObject("Name")->SetActive(false);
    EXPECT_EQ(UiInputField::Focused(), nullptr);
    EXPECT_THAT(events, ElementsAre("Name ended Orvix"));
}

}  // namespace
