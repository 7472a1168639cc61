#include "platform/ui/ui_text_typing.h"

#include <cmath>

#include "platform/core/numbers.h"
#include "platform/text/unicode.h"
#include "platform/ui/ui_text.h"

namespace {

/// A tag runs from "<" to the next ">".
bool IsTagAt(std::u32string_view text, std::size_t at) {
    return text[at] == U'<' && text.find(U'>', at) != std::u32string_view::npos;
}

int UnitsOf(char32_t character) {
    return character > 0xFFFF ? 2 : 1;
}

}  // namespace

Ref<Tween> UiTextTyping::Start(Ref<UiText> text, std::string target, float seconds, bool richText) {
    if (Exists(text)) text->SetText({});
    const auto total = static_cast<float>(TypedLength(target, richText));
    const Weak<UiText> shown = text;
    const Ref<Tween> typing = Tween::Value(0, total, seconds, [shown, target, richText](float length) {
        if (const Ref<UiText> view = shown.lock(); Exists(view)) {
            view->SetText(Typed(target, SaturatingCast<int>(std::floor(length)), richText));
        }
    });
    if (Exists(text)) typing->SetTarget(*text);
    return typing;
}

std::string UiTextTyping::Typed(std::string_view target, int length, bool richText) {
    const std::u32string characters = ToCodePoints(target);
    const int total = TypedLength(target, richText);
    std::size_t end = 0;
    int units = 0;
    while (end < characters.size()) {
        if (richText && IsTagAt(characters, end)) {
            if (units >= length && units < total) break;
            end = characters.find(U'>', end) + 1;
            continue;
        }
        if (units + UnitsOf(characters[end]) > length) break;
        units += UnitsOf(characters[end]);
        ++end;
    }
    return FromCodePoints(std::u32string_view(characters).substr(0, end));
}

int UiTextTyping::TypedLength(std::string_view target, bool richText) {
    const std::u32string characters = ToCodePoints(target);
    int units = 0;
    for (std::size_t i = 0; i < characters.size(); ++i) {
        if (richText && IsTagAt(characters, i)) {
            i = characters.find(U'>', i);
            continue;
        }
        units += UnitsOf(characters[i]);
    }
    return units;
}
