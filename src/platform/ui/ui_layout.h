#pragma once

#include "platform/math/vector.h"
#include "platform/ui/ui_element.h"

/// Says how a layout treats the rectangle of its object.
class UiLayoutElement : public UiElement {
public:
    /// While it runs and this is set, layouts leave the rectangle where it is and give it no place.
    bool IgnoresLayout() const { return m_ignoresLayout; }
    void SetIgnoresLayout(bool ignores) { m_ignoresLayout = ignores; }

    /// Whether a layout is to place this child: it is active, and not kept out by a running element.
    static bool IsLaidOut(const Transform& child);

    void DescribeFields(FieldVisitor& fields) override;

private:
    bool m_ignoresLayout = false;
};

enum class GridConstraint { Flexible, FixedColumns, FixedRows };

/// Places the children of its rectangle in cells of one size, row by row from the top left. Inactive children and
/// those that ignore layout keep no cell. It places them whenever it is enabled, in every late frame, and on
/// `Arrange`; each gets the top left of its parent as anchors and the cell as its size, and keeps its pivot.
class UiGridLayout : public UiElement {
public:
    /// In canvas units.
    Vector2 CellSize() const { return m_cellSize; }
    void SetCellSize(Vector2 size) { m_cellSize = size; }
    /// Between the cells, across and down.
    Vector2 Spacing() const { return m_spacing; }
    void SetSpacing(Vector2 spacing) { m_spacing = spacing; }
    /// Left, top, right and bottom.
    Vector4 Padding() const { return m_padding; }
    void SetPadding(Vector4 padding) { m_padding = padding; }

    /// Flexible puts as many cells in a row as the width takes, at least one.
    GridConstraint Constraint() const { return m_constraint; }
    void SetConstraint(GridConstraint constraint) { m_constraint = constraint; }
    /// Of columns or rows, with a fixed constraint; at least 1.
    int ConstraintCount() const { return m_constraintCount; }
    void SetConstraintCount(int count) { m_constraintCount = count; }

    void Arrange();

    void DescribeFields(FieldVisitor& fields) override;

protected:
    void OnEnabled() override { Arrange(); }

private:
    void OnLateFrame() override { Arrange(); }
    int ColumnsFor(int cells) const;

    Vector2 m_cellSize = {100, 100};
    Vector2 m_spacing;
    Vector4 m_padding;
    GridConstraint m_constraint = GridConstraint::Flexible;
    int m_constraintCount = 2;
};
