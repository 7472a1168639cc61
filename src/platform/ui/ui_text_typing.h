#pragma once

#include <string>
#include <string_view>

#include "platform/animation/tween.h"

class UiText;

/// Types a text into a `UiText`, one character after another at an even pace: a tween, which ends at the full text,
/// on `Kill`, or once the `UiText` is destroyed.
class UiTextTyping {
public:
    /// Empties the `UiText` now. With `richText`, a markup tag such as "<color=#ff8000>" takes no time and appears
    /// together with the character after it. A length of 0 or less shows the full text in the next step.
    static Ref<Tween> Start(Ref<UiText> text, std::string target, float seconds, bool richText = true);

    /// The start of `target` that shows once `length` UTF-16 units of it, tags aside, are typed.
    static std::string Typed(std::string_view target, int length, bool richText);
    /// In UTF-16 units, tags aside.
    static int TypedLength(std::string_view target, bool richText);
};
