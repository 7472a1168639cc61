#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/ui_text.h"

/// A text that knows the id of its localised content, so that the screens can fill it in the player's language.
class TextEX : public UiText {
public:
    /// Holds the no-break space, U+00A0.
    static const std::string no_breaking_spacing;

    /// This text itself, once it has been created.
    UiText* textComponent = nullptr;
    std::uint32_t textID = 0;

    void DescribeFields(FieldVisitor& fields) override;

protected:
    void OnCreate() override;
};
