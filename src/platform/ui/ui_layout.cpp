#include "platform/ui/ui_layout.h"

#include <algorithm>
#include <cmath>

#include "platform/core/numbers.h"
#include "platform/scene/field_visitor.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/ui_rect.h"

namespace {

const ComponentRegistration<UiLayoutElement> elementRegistration;
const ComponentRegistration<UiGridLayout> gridRegistration;

}  // namespace

bool UiLayoutElement::IsLaidOut(const Transform& child) {
    if (!child.Owner().IsActive()) return false;
    const auto elements = child.Owner().FindComponents<UiLayoutElement>();
    return std::ranges::none_of(elements,
                                [](const auto& element) { return element->IsEnabled() && element->IgnoresLayout(); });
}

void UiLayoutElement::DescribeFields(FieldVisitor& fields) {
    fields.Field("ignoreLayout", m_ignoresLayout);
}

void UiGridLayout::Arrange() {
    std::vector<UiRect*> cells;
    for (const Ref<Transform>& child : GetTransform().Children()) {
        auto* rect = dynamic_cast<UiRect*>(child.get());
        if (rect && UiLayoutElement::IsLaidOut(*rect)) cells.push_back(rect);
    }
    const int columns = ColumnsFor(static_cast<int>(cells.size()));
    const Vector2 step = m_cellSize + m_spacing;
    for (int i = 0; i < std::ssize(cells); ++i) {
        UiRect& cell = *cells[static_cast<std::size_t>(i)];
        const int row = i / columns;
        const Vector2 topLeft{m_padding.x + step.x * static_cast<float>(i % columns),
                              -m_padding.y - step.y * static_cast<float>(row)};
        cell.SetAnchors({0, 1}, {0, 1});
        cell.SetOwnSize(m_cellSize);
        cell.SetOffset(topLeft + Vector2{m_cellSize.x * cell.Pivot().x, -m_cellSize.y * (1 - cell.Pivot().y)});
    }
}

void UiGridLayout::DescribeFields(FieldVisitor& fields) {
    fields.Field("cellSize", m_cellSize);
    fields.Field("spacing", m_spacing);
    fields.Field("padding", m_padding);
    fields.Field("constraint", m_constraint, {"flexible", "fixed-columns", "fixed-rows"});
    fields.Field("count", m_constraintCount);
}

int UiGridLayout::ColumnsFor(int cells) const {
    const int count = std::max(m_constraintCount, 1);
    switch (m_constraint) {
        case GridConstraint::FixedColumns: return count;
        case GridConstraint::FixedRows: return std::max((cells + count - 1) / count, 1);
        case GridConstraint::Flexible: break;
    }
    const float room = GetRect().Area().width - m_padding.x - m_padding.z + m_spacing.x;
    const float step = m_cellSize.x + m_spacing.x;
    return step > 0 ? std::max(SaturatingCast<int>(std::floor(room / step)), 1) : 1;
}
