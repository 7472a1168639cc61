/*
 * Packs glyph pictures into a square coverage image, left to right on shelves that stack
 * downwards, and remembers where each went. `Find` draws a glyph only on its first request, and
 * `Add` places it and widens the range of changed rows. A glyph that finds no room sets the full
 * flag and is remembered as empty until `Clear` starts over.
 */
#include "platform/drawing/glyph_atlas.h"

#include <algorithm>

#include "platform/drawing/typeface.h"

namespace {

constexpr int SOLID_SIDE = 2;

/// The clear pixels round each glyph, into which its edges fade when it is scaled.
constexpr int MARGIN = 1;

Rect RectOf(int x, int y, int width, int height, float scale) {
    const auto scaled = [scale](int pixels) { return static_cast<float>(pixels) * scale; };
    return {scaled(x), scaled(y), scaled(width), scaled(height)};
}

}  // namespace

GlyphAtlas::Entry GlyphAtlas::Find(Typeface& typeface, char32_t character, int pixelsPerEm) {
    const auto [entry, isNew] = m_entries.try_emplace({typeface.InstanceId(), pixelsPerEm, character});
    if (isNew) entry->second = Add(typeface.Draw(character, pixelsPerEm));
    return entry->second;
}

void GlyphAtlas::Clear() {
    m_entries.clear();
    m_coverage.assign(std::size_t{SIDE} * SIDE, 0);
    for (int y = 0; y < SOLID_SIDE; ++y) {
        std::fill_n(m_coverage.begin() + std::ptrdiff_t{y} * SIDE, SOLID_SIDE, 255);
    }
    m_changed = {0, SIDE};
    m_nextX = SOLID_SIDE + MARGIN;
    m_shelf = {0, SOLID_SIDE + MARGIN};
    m_full = false;
}

GlyphAtlas::Rows GlyphAtlas::TakeChangedRows() {
    // The new range begins at the current shelf, since later glyphs on it will still change those
    // rows.
    return std::exchange(m_changed, {m_shelf.begin, m_shelf.begin});
}

GlyphAtlas::Entry GlyphAtlas::Add(const GlyphPicture& picture) {
    const int width = picture.width + 2 * MARGIN, height = picture.height + 2 * MARGIN;
    // A glyph larger than the whole picture does not set the full flag, as clearing would make no
    // room for it.
    if (picture.coverage.empty() || width > SIDE || height > SIDE) return {};
    if (m_nextX + width > SIDE) {
        m_nextX = 0;
        m_shelf.begin = m_shelf.end;
    }
    const int x = m_nextX, y = m_shelf.begin;
    if (y + height > SIDE) {
        m_full = true;
        return {};
    }

    for (int row = 0; row < picture.height; ++row) {
        std::copy_n(picture.coverage.begin() + std::ptrdiff_t{row} * picture.width, picture.width,
                    m_coverage.begin() + std::ptrdiff_t{y + MARGIN + row} * SIDE + x + MARGIN);
    }
    m_nextX += width;
    m_shelf.end = std::max(m_shelf.end, y + height);
    m_changed.end = std::max(m_changed.end, m_shelf.end);
    // The box is y up: a picture 8 high with its top at 10 has a height of 10 with margins, and
    // runs from 1 to 11.
    return {RectOf(picture.left - MARGIN, picture.top + MARGIN - height, width, height, 1),
            RectOf(x, y, width, height, 1.0f / SIDE)};
}
