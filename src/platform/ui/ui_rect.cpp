#include "platform/ui/ui_rect.h"

#include <algorithm>
#include <array>

#include "platform/render/scene_camera.h"
#include "platform/scene/field_visitor.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/ui_canvas.h"

namespace {

const ComponentRegistration<UiRect> registration;

/// The anchors' box for each `UiAnchor`.
constexpr std::array<Rect, 16> ANCHOR_BOXES = {{
    {0, 1, 0, 0},
    {0.5f, 1, 0, 0},
    {1, 1, 0, 0},
    {0, 0.5f, 0, 0},
    {0.5f, 0.5f, 0, 0},
    {1, 0.5f, 0, 0},
    {0, 0, 0, 0},
    {0.5f, 0, 0, 0},
    {1, 0, 0, 0},
    {0, 1, 1, 0},
    {0, 0.5f, 1, 0},
    {0, 0, 1, 0},
    {0, 0, 0, 1},
    {0.5f, 0, 0, 1},
    {1, 0, 0, 1},
    {0, 0, 1, 1},
}};

}  // namespace

UiRect* UiRect::Of(const SceneObject& object) {
    return dynamic_cast<UiRect*>(&object.GetTransform());
}

Ref<UiRect> UiRect::Create(std::string name, Transform* parent) {
    const TypeId type = TypeId::Of<UiRect>();
    return Share(Of(*(parent ? parent->Owner().CreateChild(name, type) : SceneObject::Create(name, type))));
}

void UiRect::AnchorTo(UiAnchor anchor) {
    const Rect& box = ANCHOR_BOXES.at(static_cast<std::size_t>(anchor));
    SetAnchors(box.Min(), box.Max());
    m_pivot = box.Center();
}

void UiRect::SetAnchors(Vector2 min, Vector2 max) {
    m_anchorMin = min;
    m_anchorMax = max;
}

void UiRect::SetMargins(Vector4 margins) {
    const auto [left, top, right, bottom] = margins;
    if (m_anchorMin.x != m_anchorMax.x) {
        m_ownSize.x = -(left + right);
        m_offset.x = left + m_ownSize.x * m_pivot.x;
    }
    if (m_anchorMin.y != m_anchorMax.y) {
        m_ownSize.y = -(bottom + top);
        m_offset.y = bottom + m_ownSize.y * m_pivot.y;
    }
}

Rect UiRect::Area() const {
    const Vector2 size = AnchorBox().Size() + m_ownSize;
    const float width = std::max(size.x, 0.0f), height = std::max(size.y, 0.0f);
    return {-width * m_pivot.x, -height * m_pivot.y, width, height};
}

Vector3 UiRect::LocalPosition() const {
    return RestingPlace() + m_offset;
}

void UiRect::SetLocalPosition(Vector3 position) {
    m_offset = position - RestingPlace();
}

Vector2 UiRect::LocalToScreen(Vector2 localPoint, const SceneCamera* camera) const {
    const Vector3 point = PointToWorld({localPoint.x, localPoint.y, 0});
    if (camera) return camera->PointToScreen(point).XY();
    const Ref<UiCanvas> canvas = Owner().FindComponentAbove<UiCanvas>();
    return canvas ? canvas->PointToScreen(point) : point.XY();
}

Vector2 UiRect::ScreenToLocal(Vector2 screenPoint, const SceneCamera* camera) const {
    Ray ray{{screenPoint.x, screenPoint.y, 0}};
    if (camera) {
        ray = camera->RayThrough(screenPoint);
    } else if (const Ref<UiCanvas> canvas = Owner().FindComponentAbove<UiCanvas>()) {
        ray = canvas->RayThrough(screenPoint);
    }
    return PointToLocal(ray.MeetPlane(Position(), Forward()).value_or(ray.origin)).XY();
}

bool UiRect::Covers(Vector2 screenPoint, const SceneCamera* camera) const {
    const Vector3 scale = WorldScale();
    return scale.x != 0 && scale.y != 0 && Area().Contains(ScreenToLocal(screenPoint, camera));
}

void UiRect::DescribeFields(FieldVisitor& fields) {
    DescribeAnchors(fields);
    fields.Field("size", m_ownSize);
    fields.Field("width", m_ownSize.x);
    fields.Field("height", m_ownSize.y);
    DescribePose(fields);

    Vector4 margins;
    fields.Field("margin", margins);
    if (margins != Vector4()) SetMargins(margins);
}

Rect UiRect::AnchorBox() const {
    const auto* parent = dynamic_cast<const UiRect*>(Parent());
    if (!parent) return {};
    const Rect outer = parent->Area();
    return Rect::FromCorners(outer.Min() + Scaled(outer.Size(), m_anchorMin),
                             outer.Min() + Scaled(outer.Size(), m_anchorMax));
}

Vector3 UiRect::RestingPlace() const {
    const Rect box = AnchorBox();
    const Vector2 place = box.Min() + Scaled(box.Size(), m_pivot);
    return {place.x, place.y, 0};
}

void UiRect::DescribeAnchors(FieldVisitor& fields) {
    constexpr auto NOT_GIVEN = static_cast<UiAnchor>(ANCHOR_BOXES.size());
    UiAnchor anchor = NOT_GIVEN;
    fields.Field("anchor", anchor,
                 {"top-left", "top", "top-right", "left", "center", "right", "bottom-left", "bottom", "bottom-right",
                  "top-edge", "row", "bottom-edge", "left-edge", "column", "right-edge", "fill"});
    if (anchor != NOT_GIVEN) AnchorTo(anchor);

    fields.Field("anchorMin", m_anchorMin);
    fields.Field("anchorMax", m_anchorMax);
    fields.Field("pivot", m_pivot);
}

void UiRect::DescribePose(FieldVisitor& fields) {
    Vector2 offset = Offset();
    Rotation rotation = LocalRotation();
    Vector3 scale = LocalScale();
    fields.Field("position", offset);
    fields.Field("depth", m_offset.z);
    fields.Field("rotation", rotation);
    fields.Field("scale", scale);
    SetOffset(offset);
    SetLocalRotation(rotation);
    SetLocalScale(scale);
}
