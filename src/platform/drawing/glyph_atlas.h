#pragma once

#include <map>
#include <tuple>

#include "platform/core/bytes.h"
#include "platform/core/object.h"
#include "platform/math/rect.h"

class Typeface;
struct GlyphPicture;

/// One picture with all the glyphs that have been drawn, packed in rows. Its top left corner is solid, so that shapes
/// of plain colour can go into one draw call with the text.
class GlyphAtlas {
public:
    static constexpr int SIDE = 2048;

    struct Entry {
        Rect box;  ///< In pixels from the pen, y up. Empty for a glyph without ink or room.
        Rect uv;
    };

    struct Rows {
        int begin = 0;
        int end = 0;
    };

    GlyphAtlas() { Clear(); }

    /// Draws the glyph if it is new.
    Entry Find(Typeface& typeface, char32_t character, int pixelsPerEm);

    /// Whether a glyph has found no room since the last `Clear`.
    bool IsFull() const { return m_full; }
    void Clear();

    /// One byte a pixel, rows from the top.
    const Bytes& Coverage() const { return m_coverage; }
    /// Those that have changed since the last call.
    Rows TakeChangedRows();

private:
    Entry Add(const GlyphPicture& picture);

    std::map<std::tuple<ObjectId, int, char32_t>, Entry> m_entries;
    Bytes m_coverage;
    Rows m_changed;
    int m_nextX = 0;
    Rows m_shelf;  ///< The row of glyphs that is being filled.
    bool m_full = false;
};
