/*
 * Breaks a text into lines of placed glyphs. `Set` splits it at line feeds, `AddParagraph` cuts
 * each piece to the width with `FittingLength`, and `AddLine` places the characters. Measuring and
 * placing share `Advance`, so both use the same typeface for a character.
 */
#include "platform/drawing/text_layout.h"

#include <algorithm>

#include "platform/drawing/typeface.h"
#include "platform/text/strings.h"
#include "platform/text/unicode.h"

namespace {

constexpr char32_t FIRST_IDEOGRAPHIC = 0x2E80;
constexpr std::u32string_view NEVER_FIRST = U"，。、！？：；）》」』】”’…,.!?:;)%";
constexpr std::u32string_view NEVER_LAST = U"（《「『【“‘(";

/// So that a text still fits a width that was worked out from its own.
constexpr float WIDTH_TOLERANCE = 0.001f;

bool MayBreakBetween(char32_t before, char32_t after) {
    // Spaces stay at the end of the line before, where they can be trimmed, and do not start the
    // next.
    if (after == U' ') return false;
    if (before == U' ') return true;
    if (NEVER_FIRST.find(after) != NEVER_FIRST.npos || NEVER_LAST.find(before) != NEVER_LAST.npos) return false;
    return before >= FIRST_IDEOGRAPHIC || after >= FIRST_IDEOGRAPHIC;
}

}  // namespace

void TextLayout::Set(const std::string& text, const Ref<Font>& font, float maxWidth) {
    const Ref<Typeface> typeface = Typeface::Of(font);
    if (typeface == m_typeface && maxWidth == m_maxWidth && text == m_text) return;
    m_text = text;
    m_typeface = typeface;
    m_fallback = Typeface::Of(nullptr);
    m_maxWidth = maxWidth;

    m_lines.clear();
    for (const std::string& line : Split(text, '\n')) {
        std::u32string paragraph = ToCodePoints(line);
        std::ranges::replace(paragraph, U'\t', U' ');
        // Tabs have to be spaces by now, or they would be erased here along with carriage returns.
        std::erase_if(paragraph, [](char32_t character) { return character < U' '; });
        AddParagraph(paragraph);
    }
}

float TextLayout::Ascent() const {
    return m_typeface ? m_typeface->Ascent() : 0;
}

float TextLayout::LineHeight() const {
    return m_typeface ? m_typeface->LineHeight() : 0;
}

Vector2 TextLayout::Size() const {
    float width = 0;
    for (const Line& line : m_lines) {
        width = std::max(width, line.width);
    }
    return {width, LineHeight() * static_cast<float>(m_lines.size())};
}

void TextLayout::AddParagraph(std::u32string_view paragraph) {
    while (m_maxWidth > 0) {
        const std::size_t length = FittingLength(paragraph);
        if (length == paragraph.size()) break;
        const std::u32string_view line = paragraph.substr(0, length);
        // Trailing spaces would widen the line and shift it when aligned. A line of spaces only
        // becomes empty, as `npos` + 1 is 0.
        AddLine(line.substr(0, line.find_last_not_of(U' ') + 1));
        paragraph.remove_prefix(length);
    }
    // Also reached by an empty paragraph, so a blank line keeps its height.
    AddLine(paragraph);
}

std::size_t TextLayout::FittingLength(std::u32string_view text) const {
    std::size_t lastBreak = 0;
    float width = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        width += Advance(text[i]);
        // The first character is taken however wide it is, or `AddParagraph` would never end.
        // Spaces may run over the width.
        if (i == 0 || text[i] == U' ') continue;
        if (MayBreakBetween(text[i - 1], text[i])) lastBreak = i;
        // At one em a character and a width of 3, "ab cd" overflows at "c" and breaks before it,
        // giving "ab"; "abcd" has no break and is cut after "abc".
        if (width > m_maxWidth + WIDTH_TOLERANCE) return lastBreak > 0 ? lastBreak : i;
    }
    return text.size();
}

void TextLayout::AddLine(std::u32string_view text) {
    Line& line = m_lines.emplace_back();
    for (const char32_t character : text) {
        if (character != U' ') line.glyphs.push_back({&TypefaceFor(character), character, line.width});
        line.width += Advance(character);
    }
}

Typeface& TextLayout::TypefaceFor(char32_t character) const {
    return m_typeface == m_fallback || m_typeface->Has(character) ? *m_typeface : *m_fallback;
}

float TextLayout::Advance(char32_t character) const {
    return TypefaceFor(character).Advance(character);
}
