/*
 * Strips surrogates from the field's text when its value changes, and guards its late frame step
 * against exceptions.
 */
#include "presentation/ui/ui_input_field.h"

#include <exception>

#include "framework/logging/odebug.h"
#include "platform/scene/scene_object.h"
#include "platform/text/unicode.h"

namespace {

const ComponentRegistration<UIInputField> registration;

}  // namespace

void UIInputField::OnInputValue([[maybe_unused]] const std::string& text) {
    // UTF-16 is used because a character beyond the basic plane is two surrogate units there:
    // U+1F600 is D83D DE00, and both are erased.
    std::u16string units = ToUtf16(Text());
    std::erase_if(units, [](char16_t unit) { return IsSurrogate(unit); });
    SetText(FromUtf16(units));
}

void UIInputField::OnStart() {
    UiInputField::OnStart();
    ValueChanged().Add({this, &UIInputField::OnInputValue});
}

void UIInputField::OnLateFrame() {
    try {
        UiInputField::OnLateFrame();
    } catch (const std::exception&) {
        ODebug::LogError("Err InputField, text:" + Text(), true);
        SetText({});
    }
}
