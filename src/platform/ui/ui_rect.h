#pragma once

#include "platform/math/rect.h"
#include "platform/scene/transform.h"

class SceneCamera;

/// The usual places of a rectangle in its parent. The nine points keep its size; the others stretch it along an edge,
/// through the middle, or both ways.
enum class UiAnchor {
    TopLeft,
    Top,
    TopRight,
    Left,
    Center,
    Right,
    BottomLeft,
    Bottom,
    BottomRight,
    TopEdge,
    Row,
    BottomEdge,
    LeftEdge,
    Column,
    RightEdge,
    Fill,
};

/// The transform of a part of the user interface: a rectangle that follows its parent's, in canvas units with y up.
///
/// Two anchors, given as fractions of the parent, span a box, which is a point when they are equal. The rectangle is
/// that box plus its own size, moved by its offset. It turns and scales about its pivot, which is its local origin.
class UiRect : public Transform {
public:
    /// The object's transform; null when that is a plain one.
    static UiRect* Of(const SceneObject& object);
    /// The last child of `parent`, centred and of no size; a root of the current scene when `parent` is null.
    static Ref<UiRect> Create(std::string name, Transform* parent = nullptr);

    /// Sets the anchors and puts the pivot on the same side.
    void AnchorTo(UiAnchor anchor);
    Vector2 AnchorMin() const { return m_anchorMin; }
    Vector2 AnchorMax() const { return m_anchorMax; }
    void SetAnchors(Vector2 min, Vector2 max);

    /// (0, 0) is the rectangle's bottom left and (1, 1) its top right.
    Vector2 Pivot() const { return m_pivot; }
    void SetPivot(Vector2 pivot) { m_pivot = pivot; }

    Vector2 Offset() const { return m_offset.XY(); }
    void SetOffset(Vector2 offset) { m_offset = {offset.x, offset.y, m_offset.z}; }

    /// What it has beyond the anchors' box: its whole size on an axis that does not stretch.
    Vector2 OwnSize() const { return m_ownSize; }
    void SetOwnSize(Vector2 size) { m_ownSize = size; }

    /// Keeps these distances from the left, top, right and bottom of the anchors' box, on the axes that stretch.
    void SetMargins(Vector4 margins);

    /// In its own space. The size is never negative.
    Rect Area() const;

    Vector3 LocalPosition() const override;
    void SetLocalPosition(Vector3 position) override;

    // Without a camera, these three go through the rectangle's canvas; outside any, a screen point is a world point.

    Vector2 LocalToScreen(Vector2 localPoint, const SceneCamera* camera = nullptr) const;
    Vector2 ScreenToLocal(Vector2 screenPoint, const SceneCamera* camera = nullptr) const;
    bool Covers(Vector2 screenPoint, const SceneCamera* camera = nullptr) const;

    void DescribeFields(FieldVisitor& fields) override;

private:
    /// In the parent's space.
    Rect AnchorBox() const;
    /// Where the pivot lies when there is no offset.
    Vector3 RestingPlace() const;
    void DescribeAnchors(FieldVisitor& fields);
    void DescribePose(FieldVisitor& fields);

    Vector2 m_anchorMin = {0.5f, 0.5f};
    Vector2 m_anchorMax = {0.5f, 0.5f};
    Vector2 m_pivot = {0.5f, 0.5f};
    Vector2 m_ownSize;
    Vector3 m_offset;
};
