#pragma once

#include <string>

#include "platform/core/signal.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/touch.h"
#include "platform/ui/ui_element.h"

class UiRect;
class UiText;

/// A line of text that the player types. A tap gives it the keyboard, which it keeps until Enter is pressed, another
/// field takes it, `Blur` is called or it stops running. What is typed is added at the end of the text in the
/// field's late-frame step, which also shows the text, the placeholder and the caret. A text too long for the display
/// shows as much of its end as fits on one line, so that what was typed last stays in view.
class UiInputField : public UiElement, public ITapReceiver {
public:
    /// The field that has the keyboard; null when none has.
    static Ref<UiInputField> Focused();

    const std::string& Text() const { return m_text; }
    /// Cut to the character limit. A change raises `ValueChanged`; one that a handler makes is announced once that
    /// raise is over, so that every handler hears the final text last.
    void SetText(std::string text);
    Signal<std::string>& ValueChanged() { return m_valueChanged; }
    /// Raised with the text when the field loses the keyboard.
    Signal<std::string>& EditEnded() { return m_editEnded; }

    /// In UTF-16 units, as phones count: a character outside the basic plane takes two. 0 for none.
    int CharacterLimit() const { return m_characterLimit; }
    void SetCharacterLimit(int limit);

    bool IsFocused() const;
    void Focus();
    void Blur();

    /// What shows the text; null shows nothing.
    const Ref<UiText>& Display() const { return m_display; }
    void SetDisplay(Ref<UiText> display) { m_display = std::move(display); }

    void OnTap([[maybe_unused]] const Touch& touch) override { Focus(); }

    void DescribeFields(FieldVisitor& fields) override;

protected:
    void OnDisabled() override { Blur(); }
    void Dismantle() override;
    /// Takes what was typed, then shows the field. A handler's exception comes out of it.
    void OnLateFrame() override;

private:
    void Apply(const KeyboardInput& input);
    std::string Fitted(std::string text) const;
    void Show();
    /// Puts the end of the text that fits on one line into the display.
    void ShowEnd();

    std::string m_text;
    Signal<std::string> m_valueChanged;
    Signal<std::string> m_editEnded;
    int m_characterLimit = 0;
    Ref<UiText> m_display;
    Ref<SceneObject> m_placeholder;  ///< Shown while the text is empty.
    Ref<UiRect> m_caret;             ///< Blinks after the text while the field has the keyboard.
    /// What `ShowEnd` last worked out, so that it measures again only after a change.
    struct {
        std::string text;
        Vector2 room;  ///< The display's width and text size.
        std::string end;
    } m_shown;
    float m_focusTime = 0;
    bool m_raising = false;
    bool m_changedAgain = false;
};
