#pragma once

#include <string>

#include "platform/ui/ui_input_field.h"

/// An input field that keeps only characters of the basic plane: emoji and the like are taken out as soon as they are
/// typed or pasted. A failure of its frame step empties it instead of breaking every frame after.
class UIInputField : public UiInputField {
public:
    void OnInputValue(const std::string& text);

protected:
    void OnStart() override;
    void OnLateFrame() override;
};
