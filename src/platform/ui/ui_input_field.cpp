#include "platform/ui/ui_input_field.h"

#include <cmath>

#include "platform/core/log_sink.h"
#include "platform/core/process_state.h"
#include "platform/core/scope_exit.h"
#include "platform/frame/frame_clock.h"
#include "platform/scene/field_visitor.h"
#include "platform/scene/scene_object.h"
#include "platform/text/unicode.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"

namespace {

const ComponentRegistration<UiInputField> registration;

constinit Weak<UiInputField> focused;
const ResetHook resetFocus(ResetStage::Scenes, [] { focused.reset(); });

/// Handlers that go on changing the text are stopped after this many further announcements.
constexpr int MAX_ANNOUNCEMENTS = 8;
/// Seconds that the caret is shown, and then hidden.
constexpr float CARET_BLINK = 0.5f;

/// As many whole characters from the start of `text` as fit into `units` UTF-16 units.
std::string Head(std::string_view text, int units) {
    std::u32string kept;
    for (const char32_t character : ToCodePoints(text)) {
        units -= character > 0xFFFF ? 2 : 1;
        if (units < 0) break;
        kept.push_back(character);
    }
    return FromCodePoints(kept);
}

/// A line holds no control characters.
std::string Typeable(std::string_view text) {
    std::u32string characters = ToCodePoints(text);
    std::erase_if(characters, [](char32_t character) { return character < U' ' || character == 0x7F; });
    return FromCodePoints(characters);
}

}  // namespace

Ref<UiInputField> UiInputField::Focused() {
    Ref<UiInputField> field = focused.lock();
    return Exists(field) ? field : nullptr;
}

void UiInputField::SetText(std::string text) {
    text = Fitted(std::move(text));
    if (text == m_text) return;
    m_text = std::move(text);
    if (m_raising) {
        m_changedAgain = true;
        return;
    }
    m_raising = true;
    const ScopeExit done([this] { m_raising = false; });
    for (int round = 0; round < MAX_ANNOUNCEMENTS; ++round) {
        m_changedAgain = false;
        m_valueChanged.Raise(m_text);
        if (!m_changedAgain) return;
    }
    LogSink::Error("The handlers of the input field '" + Name() + "' keep changing its text");
}

void UiInputField::SetCharacterLimit(int limit) {
    m_characterLimit = std::max(limit, 0);
    SetText(m_text);
}

bool UiInputField::IsFocused() const {
    return focused.lock().get() == this;
}

void UiInputField::Focus() {
    if (IsFocused() || !IsRunning()) return;
    if (const Ref<UiInputField> other = Focused()) other->Blur();
    focused = As<UiInputField>(Share(this));
    m_focusTime = FrameClock::UnscaledTime();
}

void UiInputField::Blur() {
    if (!IsFocused()) return;
    focused.reset();
    Show();
    m_editEnded.Raise(m_text);
}

void UiInputField::DescribeFields(FieldVisitor& fields) {
    fields.Field("text", m_text);
    fields.Field("display", m_display);
    fields.Field("placeholder", m_placeholder);
    fields.Field("caret", m_caret);
    fields.Field("characterLimit", m_characterLimit);
}

void UiInputField::Dismantle() {
    UiElement::Dismantle();
    m_valueChanged.Clear();
    m_editEnded.Clear();
}

void UiInputField::OnLateFrame() {
    if (IsFocused()) {
        for (const KeyboardInput& input : Keyboard::Take()) {
            if (IsFocused()) Apply(input);
        }
    }
    Show();
}

void UiInputField::Apply(const KeyboardInput& input) {
    switch (input.action) {
        case KeyboardAction::Type: return SetText(m_text + Typeable(input.text));
        case KeyboardAction::Erase: {
            std::u32string characters = ToCodePoints(m_text);
            if (!characters.empty()) characters.pop_back();
            return SetText(FromCodePoints(characters));
        }
        case KeyboardAction::Submit: return Blur();
    }
}

std::string UiInputField::Fitted(std::string text) const {
    if (m_characterLimit <= 0 || Utf16Length(text) <= m_characterLimit) return text;
    return Head(text, m_characterLimit);
}

void UiInputField::Show() {
    if (Exists(m_display)) ShowEnd();
    if (Exists(m_placeholder)) m_placeholder->SetActive(m_text.empty());
    if (!Exists(m_caret)) return;
    const bool lit = std::fmod(FrameClock::UnscaledTime() - m_focusTime, 2 * CARET_BLINK) < CARET_BLINK;
    m_caret->Owner().SetActive(IsFocused() && lit);
    if (Exists(m_display)) {
        // The caret begins where the text ends, and does not cover its last character.
        const Vector2 end = m_display->EndOfText() + Vector2{m_caret->Area().width / 2, 0};
        m_caret->SetPosition(m_display->GetRect().PointToWorld({end.x, end.y, 0}));
    }
}

void UiInputField::ShowEnd() {
    UiText& display = *m_display;
    const Vector2 room{display.GetRect().Area().width, display.Size()};
    if (m_text == m_shown.text && room == m_shown.room && display.Text() == m_shown.end) return;
    // Measured on one line, searching by halves for how many characters to leave out. A display of no width shows
    // all, beyond it; the display keeps its own wrapping.
    const bool wrapping = display.IsWrapping();
    display.SetWrapping(false);
    const std::u32string characters = ToCodePoints(m_text);
    const auto end = [&](std::size_t dropped) {
        return FromCodePoints(std::u32string_view(characters).substr(dropped));
    };
    const auto fits = [&](std::size_t dropped) {
        display.SetText(end(dropped));
        return display.TextSize().x <= room.x;
    };
    std::size_t dropped = 0;
    if (room.x > 0 && !fits(0)) {
        for (std::size_t fitting = characters.size(); dropped < fitting;) {
            const std::size_t middle = (dropped + fitting) / 2;
            if (fits(middle)) {
                fitting = middle;
            } else {
                dropped = middle + 1;
            }
        }
    }
    display.SetWrapping(wrapping);
    m_shown = {m_text, room, end(dropped)};
    display.SetText(m_shown.end);
}
