#include "platform/ui/ui_text.h"

#include <algorithm>

#include "platform/drawing/painter.h"
#include "platform/scene/field_visitor.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/ui_rect.h"

namespace {

const ComponentRegistration<UiText> registration;

/// As fractions of the rectangle.
Vector2 PlaceOf(TextAlignment alignment) {
    constexpr int PER_ROW = 3;
    const int column = static_cast<int>(alignment) % PER_ROW, row = static_cast<int>(alignment) / PER_ROW;
    return {static_cast<float>(column) / 2, 1 - static_cast<float>(row) / 2};
}

}  // namespace

Vector2 UiText::TextSize() {
    return CurrentLayout().Size() * m_size;
}

Vector2 UiText::EndOfText() {
    const TextLayout& layout = CurrentLayout();
    const Rect area = GetRect().Area();
    const Vector2 place = PlaceOf(m_alignment);
    const float lineHeight = layout.LineHeight() * m_size;
    const auto lines = static_cast<float>(std::max<std::size_t>(layout.Lines().size(), 1));
    const float top = area.y + (area.height - lineHeight * lines) * place.y + lineHeight * lines;
    const float lastWidth = layout.Lines().empty() ? 0 : layout.Lines().back().width * m_size;
    const float start = area.x + (area.width - lastWidth) * place.x;
    return {start + lastWidth, top - lineHeight * (lines - 0.5f)};
}

void UiText::Draw(Painter& painter) {
    painter.DrawText(CurrentLayout(), {GetRect().Area(), PlaceOf(m_alignment), m_size}, GetLook());
}

void UiText::DescribeFields(FieldVisitor& fields) {
    fields.Field("text", m_text);
    fields.Field("font", m_font);
    fields.Field("size", m_size);
    fields.Field("align", m_alignment,
                 {"top-left", "top", "top-right", "left", "center", "right", "bottom-left", "bottom", "bottom-right"});
    fields.Field("wrap", m_wrapping);
    UiGraphic::DescribeFields(fields);
}

const TextLayout& UiText::CurrentLayout() {
    m_layout.Set(m_text, m_font, m_wrapping && m_size > 0 ? GetRect().Area().width / m_size : 0);
    return m_layout;
}
