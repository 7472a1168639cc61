#pragma once

#include "platform/core/bytes.h"
#include "platform/core/object.h"

class Font;

/// A character drawn at one size, in pixels.
struct GlyphPicture {
    int left = 0;  ///< From the pen.
    int top = 0;   ///< Above the baseline.
    int width = 0;
    int height = 0;
    Bytes coverage;  ///< One byte a pixel, rows from the top.
};

/// An opened font. Lengths are in ems, and so the same at every size. Main thread only.
class Typeface : public Object {
public:
    /// The default one, which has Chinese glyphs, stands in for a font that is null, unloaded or, with an error line,
    /// unreadable. Throws `std::runtime_error` when the default font's file is missing.
    static Ref<Typeface> Of(const Ref<Font>& font);

    /// From the top of a line to its baseline.
    virtual float Ascent() const = 0;
    virtual float LineHeight() const = 0;

    virtual bool Has(char32_t character) const = 0;
    virtual float Advance(char32_t character) const = 0;
    virtual GlyphPicture Draw(char32_t character, int pixelsPerEm) = 0;

private:
    // The backend's. Both throw `std::runtime_error`.
    static Ref<Typeface> Open(Bytes file);
    static Ref<Typeface> OpenDefault();
};
