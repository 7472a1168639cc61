/*
 * Checks the typing effect, a tween that fills a text bit by bit over a given total time. The
 * tests start it, run a measured stretch of time and compare what the text shows by then, also
 * after a kill or the loss of the text.
 */
#include <gmock/gmock.h>

#include "platform/scene/scene_object.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"
#include "platform/ui/ui_text_typing.h"
#include "support/frames.h"

namespace {

class TextTyping : public testing::Test {
protected:
    Ref<UiText> text = UiRect::Create("Text")->Owner().AddComponent<UiText>();
};

TEST_F(TextTyping, CharactersAppearAtAnEvenPaceAndPairsWhole) {
    text->SetText("before");
    const Ref<Tween> typing = UiTextTyping::Start(text, "ab😀cdef", 1);
    EXPECT_EQ(text->Text(), "");
    // Eight UTF-16 units in one second make 0.125 s each. After 0.375 s just half of the emoji is
    // due, so it waits for the next unit.
    const std::pair<float, std::string_view> steps[] = {
        {0.25f, "ab"}, {0.125f, "ab"}, {0.125f, "ab😀"}, {0.25f, "ab😀cd"}};
    for (const auto& [seconds, shown] : steps) {
        RunSeconds(seconds);
        EXPECT_EQ(text->Text(), shown) << seconds;
    }
    typing->Kill();
    RunSeconds(1);
    EXPECT_EQ(text->Text(), "ab😀cd");
    EXPECT_FALSE(typing->IsPlaying());
}

TEST_F(TextTyping, TagsTakeNoTimeAndComeWithTheNextCharacter) {
    // Tags cost nothing, so three characters share half a second, 1/6 s each.
    const Ref<Tween> typing = UiTextTyping::Start(text, "a<b>bc</b>", 0.5f);
    RunSeconds(1.0f / 6);
    EXPECT_EQ(text->Text(), "a");
    RunSeconds(1.0f / 6);
    EXPECT_EQ(text->Text(), "a<b>b");
    // Killing with true completes the text, while a plain kill leaves it as it stands.
    typing->Kill(true);
    EXPECT_EQ(text->Text(), "a<b>bc</b>");

    // With false, tags are typed like other characters: half the time shows two of four.
    UiTextTyping::Start(text, "a<b>", 0.5f, false);
    RunSeconds(0.25f);
    EXPECT_EQ(text->Text(), "a<");
}

TEST_F(TextTyping, ItEndsAtTheFullTextOrWhenItsTextIsDestroyed) {
    const Ref<Tween> typing = UiTextTyping::Start(text, "abc", 0.1f);
    RunSeconds(0.25f);
    EXPECT_EQ(text->Text(), "abc");
    EXPECT_FALSE(typing->IsPlaying());

    const Ref<Tween> lost = UiTextTyping::Start(text, "abc", 1);
    text->Owner().DestroyNow();
    RunFrames();
    EXPECT_FALSE(lost->IsPlaying());
}

}  // namespace
