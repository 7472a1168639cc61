/*
 * Types out a chat line and leads it through a small state machine to its end callback. ShowChat
 * stores the line and Begin starts the typing; printText adds one frame's time per call and moves
 * from printing to printed to ended, while OnNext lets the player shorten the way.
 * ChangePrintState holds what happens on entering each state, and End is the single way out,
 * calling back at once or after a short timer.
 */
#include "presentation/ui/text_printer.h"

#include "framework/logging/odebug.h"
#include "framework/timers/timer_manager.h"
#include "platform/core/numbers.h"
#include "platform/core/process_state.h"
#include "platform/frame/frame_clock.h"
#include "platform/scene/field_visitor.h"
#include "platform/scene/scene_object.h"
#include "platform/text/unicode.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_text.h"
#include "platform/ui/ui_text_typing.h"

namespace {

const ComponentRegistration<TextPrinter> registration;

/// The delayed end waits this many milliseconds for each second of `s_fForceEndTime`.
constexpr float DELAY_MILLISECONDS_PER_SECOND = 100;

}  // namespace

namespace {

constexpr float FORCE_PRINT_TIME = 0.8f;
constexpr float FORCE_END_TIME = 0.5f;
constexpr float AUTO_NEXT_TIME = 1;

}  // namespace

float TextPrinter::s_fForcePrintTime = FORCE_PRINT_TIME;
float TextPrinter::s_fForceEndTime = FORCE_END_TIME;
float TextPrinter::s_fAutoNextTime = AUTO_NEXT_TIME;

namespace {

// The three times are public and can be changed while the game runs, so a game reset puts the
// starting values back.
const ResetHook resetTimes(ResetStage::Game, [] {
    TextPrinter::s_fForcePrintTime = FORCE_PRINT_TIME;
    TextPrinter::s_fForceEndTime = FORCE_END_TIME;
    TextPrinter::s_fAutoNextTime = AUTO_NEXT_TIME;
});

}  // namespace

void TextPrinter::Init() {
    m_content = Owner().FindComponentBelow<UiText>();
    if (!m_content) ODebug::LogError("The TextPrinter of '" + Name() + "' has no text below it");
    // The text found in the control is saved before it is blanked below, so Begin can type it even
    // without a ShowChat.
    m_contentStr = m_content ? m_content->Text() : "";
    m_nextBtn = Owner().FindComponentBelow<UiButton>();
    if (m_nextBtn) {
        // Removing the handler first keeps a repeated Init from registering it twice, which would
        // make one press count as two.
        m_nextBtn->Clicked().Remove({this, &TextPrinter::OnNext});
        m_nextBtn->Clicked().Add({this, &TextPrinter::OnNext});
    } else {
        ODebug::LogError("The TextPrinter of '" + Name() + "' has no button below it");
    }
    const Ref<Transform> skipText = GetTransform().FindChild("SkipText");
    m_skipText = skipText ? Share(&skipText->Owner()) : nullptr;
    if (!m_skipText) ODebug::LogError("The TextPrinter of '" + Name() + "' has no child 'SkipText'");
    if (m_content) m_content->SetText({});
}

void TextPrinter::ShowChat(std::string text, Action endCallBack, bool canSkip, float forcePrintTime) {
    // A callback still held from an unfinished chat is replaced here without being called.
    m_contentStr = std::move(text);
    m_endCallBack = std::move(endCallBack);
    m_bCanSkip = canSkip;
    m_fForcePrintTime = forcePrintTime;
    Begin();
}

void TextPrinter::Begin() {
    m_timer = 0;
    ChangePrintState(PrintState::Printing_Lock);
    ShowSkipHint(false);
    KillTyping();
    if (m_content) m_content->SetText({});
    // The speed is in UTF-16 units per second, so 40 units at a speed of 20 take 2 s, and a
    // character outside the basic plane counts as two. An empty text takes 0 s and is over at the
    // first printText.
    m_fTotalTime = static_cast<float>(Utf16Length(m_contentStr)) / m_fPerCharSpeed;
    if (m_content) m_txtTweener = UiTextTyping::Start(m_content, m_contentStr, m_fTotalTime, true);
}

void TextPrinter::End(bool force) {
    if (m_ePrintState == PrintState::Invalid) return;
    // A delayed end still waiting from an earlier chat is cancelled here, and its action is
    // dropped uncalled.
    if (m_iDelayTime >= 0) {
        InnerTimerHelper::RemoveTimer(TimerManager::Instance(), m_iDelayTime, false);
        m_iDelayTime = 0;
        m_delayedEnd = nullptr;
    }
    // This also clears the text, so a later Begin has nothing to type until ShowChat supplies a
    // new line.
    ChangePrintState(PrintState::Invalid);
    if (!m_endCallBack) return;
    // The member is emptied before the action runs, so the action may start the next chat and its
    // callback survives.
    if (force) return std::exchange(m_endCallBack, {})();
    // The action goes with the timer, so that a chat begun meanwhile keeps its own.
    m_delayedEnd = std::exchange(m_endCallBack, {});
    // With the default of 0.5 the wait is 0.5 * 100 = 50 ms.
    m_iDelayTime = InnerTimerHelper::AddTimer(TimerManager::Instance(),
                                              SaturatingCast<int>(s_fForceEndTime * DELAY_MILLISECONDS_PER_SECOND),
                                              {this, &TextPrinter::RunDelayedEnd}, this);
}

void TextPrinter::DescribeFields(FieldVisitor& fields) {
    fields.Field("perCharSpeed", m_fPerCharSpeed);
    fields.Field("forcePrintTime", m_fForcePrintTime);
}

void TextPrinter::printText() {
    switch (m_ePrintState) {
        case PrintState::Printing_Lock:
        case PrintState::Printing_Skip:
            m_timer += FrameClock::Delta();
            // The end of printing is tested first, so a line shorter than the forced time never
            // becomes skippable while it prints.
            if (m_timer >= m_fTotalTime) {
                ChangePrintState(PrintState::PrintOver_Lock);
            } else if (m_timer > m_fForcePrintTime && m_bCanSkip) {
                ChangePrintState(PrintState::Printing_Skip);
            }
            return;
        case PrintState::PrintOver_Lock:
            m_timer += FrameClock::Delta();
            if (m_timer > s_fForceEndTime) ChangePrintState(PrintState::PrintOver_Skip);
            return;
        case PrintState::PrintOver_Skip:
            m_timer += FrameClock::Delta();
            // The timer restarts on entering each printed state. With the default times an
            // untouched line stays locked for 0.5 s, can be dismissed for another 1 s and then
            // ends by itself.
            if (m_timer > s_fAutoNextTime) End(false);
            return;
        case PrintState::Invalid:
        case PrintState::PrintOver_Player: return;
    }
}

// During skippable printing the first press completes the text and the second one ends the chat.
// PrintOver_Player has no time limit, so after that first press the line waits for the player.
// Presses in the locked states do nothing.
void TextPrinter::OnNext() {
    switch (m_ePrintState) {
        case PrintState::Printing_Skip: return ChangePrintState(PrintState::PrintOver_Player);
        case PrintState::PrintOver_Skip:
        case PrintState::PrintOver_Player: return End(true);
        case PrintState::Invalid:
        case PrintState::Printing_Lock:
        case PrintState::PrintOver_Lock: return;
    }
}

void TextPrinter::RunDelayedEnd([[maybe_unused]] int timer) {
    // The action is taken out before it is called, so it runs once and may itself lead to a new
    // delayed end.
    if (const Action action = std::exchange(m_delayedEnd, {})) action();
}

void TextPrinter::ChangePrintState(PrintState state) {
    m_ePrintState = state;
    switch (state) {
        case PrintState::Invalid:
            m_timer = 0;
            m_contentStr.clear();
            return;
        case PrintState::PrintOver_Lock:
            ShowFullText();
            m_timer = 0;
            return;
        case PrintState::PrintOver_Skip: m_timer = 0; return;
        case PrintState::PrintOver_Player:
            // The typing must stop before the full text is set, or its next step could overwrite
            // it with a partial one.
            KillTyping();
            ShowFullText();
            ShowSkipHint(true);
            return;
        case PrintState::Printing_Lock:
        case PrintState::Printing_Skip: return;
    }
}

void TextPrinter::ShowFullText() {
    if (m_content) m_content->SetText(m_contentStr);
}

void TextPrinter::ShowSkipHint(bool shown) {
    if (Exists(m_skipText)) m_skipText->SetActive(shown);
}

void TextPrinter::KillTyping() {
    // The reference is emptied before the kill, so a second call finds nothing to stop.
    if (m_txtTweener) std::exchange(m_txtTweener, {})->Kill(false);
}
