#pragma once

#include <string>
#include <string_view>
#include <vector>

enum class KeyboardAction { Type, Erase, Submit };

struct KeyboardInput {
    KeyboardAction action = KeyboardAction::Type;
    std::string text;  ///< What was typed, in UTF-8.
};

/// The player's keys, for the input field that has the focus. The window, a test or an autoplay reports them; the
/// focused field takes them in the late-frame step of the same frame, and what no field takes goes at the frame's end.
class Keyboard {
public:
    /// As much as was typed or pasted at once.
    static void Type(std::string_view text);
    /// Takes back the last character.
    static void Erase();
    /// Ends the editing.
    static void Submit();

    /// All that has been reported since the last call, in order.
    static std::vector<KeyboardInput> Take();
};
