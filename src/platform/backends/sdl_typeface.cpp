/*
 * Measures and draws the characters of a font through SDL_ttf. The font file stays in memory and
 * is opened twice: without hinting at a large fixed size, from which the measurements are given as
 * fractions of an em, and with light hinting at whatever size is to be drawn. Drawing renders one
 * glyph, cuts it down to its ink and returns the coverage with its place relative to the baseline.
 */
#include <algorithm>
#include <memory>
#include <stdexcept>

#include <SDL_ttf.h>

#include "platform/drawing/typeface.h"
#include "platform/storage/files.h"

namespace {

using TtfFont = std::unique_ptr<TTF_Font, decltype(&TTF_CloseFont)>;
using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

/// The library measures in whole pixels, so lengths are taken at a size at which that does not matter.
constexpr int MEASURING_SIZE = 1024;

/// One share in the library, which counts them.
struct Library {
    Library() {
        // A constructor that throws runs no destructor, so a failed start is not matched by a
        // TTF_Quit.
        if (TTF_Init() != 0) throw std::runtime_error(TTF_GetError());
    }
    // A copy would call TTF_Quit a second time for one TTF_Init.
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;
    ~Library() { TTF_Quit(); }
};

/// The part of an 8-bit surface that is not empty.
SDL_Rect InkOf(const SDL_Surface& surface) {
    // The union with an empty rectangle is the other one, so the first inked pixel replaces this.
    // Pixels at (3, 2) and (5, 4) give {3, 2, 3, 3}; a blank surface leaves a width and height of
    // 0.
    SDL_Rect ink{};
    for (int y = 0; y < surface.h; ++y) {
        const auto* row = static_cast<const Uint8*>(surface.pixels) + std::ptrdiff_t{y} * surface.pitch;
        for (int x = 0; x < surface.w; ++x) {
            const SDL_Rect before = ink, pixel{x, y, 1, 1};
            if (row[x] != 0) SDL_UnionRect(&before, &pixel, &ink);
        }
    }
    return ink;
}

class SdlTypeface : public Typeface {
public:
    explicit SdlTypeface(Bytes file)
        : m_file(std::move(file)), m_measuring(OpenFile(TTF_HINTING_NONE)), m_drawing(OpenFile(TTF_HINTING_LIGHT)) {}

    float Ascent() const override { return InEms(TTF_FontAscent(m_measuring.get())); }
    float LineHeight() const override { return InEms(TTF_FontLineSkip(m_measuring.get())); }

    bool Has(char32_t character) const override { return TTF_GlyphIsProvided32(m_measuring.get(), character) != 0; }

    float Advance(char32_t character) const override {
        // Stays 0 when the library cannot measure the character.
        int advance = 0;
        TTF_GlyphMetrics32(m_measuring.get(), character, nullptr, nullptr, nullptr, nullptr, &advance);
        return InEms(advance);
    }

    GlyphPicture Draw(char32_t character, int pixelsPerEm) override {
        TTF_Font* font = m_drawing.get();
        // Remembers the new size and compares the old one with it, so a run of glyphs at one size
        // sets it once.
        if (std::exchange(m_drawingSize, pixelsPerEm) != pixelsPerEm) TTF_SetFontSize(font, pixelsPerEm);
        int left = 0, top = 0;
        TTF_GlyphMetrics32(font, character, &left, nullptr, nullptr, &top, nullptr);
        // Shaded rendering gives one byte for each pixel, 0 where there is only background; InkOf
        // and the copying below rely on that.
        const Surface line(TTF_RenderGlyph32_Shaded(font, character, {255, 255, 255, 255}, {0, 0, 0, 255}),
                           &SDL_FreeSurface);
        if (!line) return {};

        // The surface is a whole line, grown to the left and upwards where the glyph sticks out.
        const SDL_Rect ink = InkOf(*line);
        // The height is counted upwards from the baseline. With an ascent of 20, a glyph whose top
        // is 15 has its ink from row 5, giving 20 - 5 = 15; an accent reaching 23 starts at row 0
        // and gives 23.
        GlyphPicture picture{std::min(left, 0) + ink.x, std::max(top, TTF_FontAscent(font)) - ink.y, ink.w, ink.h, {}};
        for (int y = ink.y; y < ink.y + ink.h; ++y) {
            const auto* row = static_cast<const Uint8*>(line->pixels) + std::ptrdiff_t{y} * line->pitch + ink.x;
            // Only the ink's width is taken from each row, so the coverage is packed without the
            // surface's pitch.
            picture.coverage.insert(picture.coverage.end(), row, row + ink.w);
        }
        return picture;
    }

private:
    // An advance of 512 pixels at the measuring size is 0.5 em.
    static float InEms(int pixels) { return static_cast<float>(pixels) / MEASURING_SIZE; }

    TtfFont OpenFile(int hinting) const {
        SDL_RWops* stream = SDL_RWFromConstMem(m_file.data(), static_cast<int>(m_file.size()));
        // SDL_TRUE hands the stream to the font, which closes it, also when opening fails.
        TtfFont font(TTF_OpenFontRW(stream, SDL_TRUE, MEASURING_SIZE), &TTF_CloseFont);
        if (!font) throw std::runtime_error(TTF_GetError());
        TTF_SetFontHinting(font.get(), hinting);
        return font;
    }

    // The order of these members matters: the fonts are opened from the bytes after the library
    // has started, and are closed before the bytes and the library go.
    Library m_library;
    Bytes m_file;  ///< The library reads it for as long as a font is open.
    TtfFont m_measuring;
    TtfFont m_drawing;
    int m_drawingSize = MEASURING_SIZE;
};

}  // namespace

Ref<Typeface> Typeface::Open(Bytes file) {
    return Make<SdlTypeface>(std::move(file));
}

Ref<Typeface> Typeface::OpenDefault() {
    return Open(ReadFile(ORVIX_DEFAULT_FONT));
}
