#pragma once

#include <string>

#include "platform/assets/plain_assets.h"
#include "platform/drawing/text_layout.h"
#include "platform/ui/ui_graphic.h"

enum class TextAlignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

/// Shows a text in its rectangle, and beyond it when it does not fit. Touches pass through it unless it is told
/// otherwise.
class UiText : public UiGraphic {
public:
    UiText() { SetTouchable(false); }

    const std::string& Text() const { return m_text; }
    void SetText(std::string text) { m_text = std::move(text); }

    /// Null stands for the default font.
    const Ref<Font>& GetFont() const { return m_font; }
    void SetFont(Ref<Font> font) { m_font = std::move(font); }

    /// The side of a Chinese character, in canvas units.
    float Size() const { return m_size; }
    void SetSize(float size) { m_size = size; }

    TextAlignment Alignment() const { return m_alignment; }
    void SetAlignment(TextAlignment alignment) { m_alignment = alignment; }

    /// Whether lines are broken at the rectangle's width, if it has any.
    bool IsWrapping() const { return m_wrapping; }
    void SetWrapping(bool wrapping) { m_wrapping = wrapping; }

    /// The room that the text takes, in canvas units, wrapped as it is shown.
    Vector2 TextSize();
    /// Where a further character would go: after the end of the last line, halfway up it, in the rectangle's space.
    Vector2 EndOfText();

    void Draw(Painter& painter) override;
    void DescribeFields(FieldVisitor& fields) override;

private:
    const TextLayout& CurrentLayout();

    std::string m_text;
    Ref<Font> m_font;
    float m_size = 24;
    TextAlignment m_alignment = TextAlignment::Center;
    bool m_wrapping = true;
    TextLayout m_layout;
};
