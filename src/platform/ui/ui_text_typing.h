#pragma once

#include <string>

#include "platform/core/object.h"

class UiText;

/// Types a text into a `UiText`, one character after another at an even pace. It advances with the scaled frame time,
/// in the animation phase, from the frame after it starts, and it ends at the full text, on `Kill`, or once the
/// `UiText` is destroyed.
class UiTextTyping : public Object {
public:
    /// Empties the `UiText` now. With `richText`, a markup tag such as "<color=#ff8000>" takes no time and appears
    /// together with the character after it. A length of 0 or less shows the full text in the next step.
    static Ref<UiTextTyping> Start(Ref<UiText> text, std::string target, float seconds, bool richText = true);

    bool IsPlaying() const { return m_playing; }
    /// With `complete`, the full text is shown first; without, the text stays as it is.
    void Kill(bool complete = false);

    const std::string& Target() const { return m_target; }
    /// How many UTF-16 units of the target are shown, tags aside.
    int ShownLength() const { return m_shown; }

    UiTextTyping(Ref<UiText> text, std::string target, float seconds, bool richText);

private:
    friend class TextTypings;

    /// False once it has ended.
    bool Advance(float delta, int frame);
    void Show(int length);

    Weak<UiText> m_text;
    std::string m_target;
    float m_seconds;
    float m_elapsed = 0;
    int m_startFrame;
    int m_shown = 0;
    bool m_richText;
    bool m_playing = true;
};
