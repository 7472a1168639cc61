#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/object.h"
#include "platform/math/vector.h"

class Font;
class Typeface;

/// A text broken into lines. Lengths are in ems, so it breaks at the same places in a window of any size.
class TextLayout {
public:
    struct Glyph {
        Typeface* typeface;
        char32_t character;
        float x;  ///< From the start of its line.
    };

    struct Line {
        std::vector<Glyph> glyphs;  ///< Without the spaces.
        float width = 0;
    };

    /// Does nothing when the arguments are those of the last call. A line ends at a line feed and, if `maxWidth` is
    /// above 0, where it is full: between words or Chinese characters, else within a word that is too long.
    void Set(const std::string& text, const Ref<Font>& font, float maxWidth);

    const std::vector<Line>& Lines() const { return m_lines; }
    float Ascent() const;
    float LineHeight() const;
    Vector2 Size() const;

private:
    void AddParagraph(std::u32string_view paragraph);
    /// How many characters go into the next line; at least one.
    std::size_t FittingLength(std::u32string_view text) const;
    void AddLine(std::u32string_view text);
    Typeface& TypefaceFor(char32_t character) const;
    float Advance(char32_t character) const;

    std::string m_text;
    Ref<Typeface> m_typeface;
    Ref<Typeface> m_fallback;
    float m_maxWidth = 0;
    std::vector<Line> m_lines;
};
