#include "platform/ui/ui_canvas.h"

#include "platform/render/running_list.h"
#include "platform/scene/field_visitor.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/ui_rect.h"

namespace {

const ComponentRegistration<UiCanvas> registration;

constinit detail::RunningList<UiCanvas> running;

}  // namespace

std::vector<Ref<UiCanvas>> UiCanvas::Running() {
    return running.InOrder();
}

void UiCanvas::SetDesignSize(Vector2 size) {
    m_designSize = size;
    FitToViewport();
}

float UiCanvas::PixelsPerUnit() const {
    const Vector2 pixels = Viewport::Size();
    return std::min(pixels.x / std::max(m_designSize.x, 1.0f), pixels.y / std::max(m_designSize.y, 1.0f));
}

Vector2 UiCanvas::PointToScreen(Vector3 worldPoint) const {
    return Viewport::Size() / 2 + GetTransform().PointToLocal(worldPoint).XY() * PixelsPerUnit();
}

Ray UiCanvas::RayThrough(Vector2 screenPoint) const {
    const Vector2 point = (screenPoint - Viewport::Size() / 2) / PixelsPerUnit();
    return {GetTransform().PointToWorld({point.x, point.y, 0}), GetTransform().Forward()};
}

void UiCanvas::DescribeFields(FieldVisitor& fields) {
    fields.Field("order", m_order);
    fields.Field("designSize", m_designSize);
}

void UiCanvas::OnEnabled() {
    running.Add(*this);
    Viewport::Resized().Add({this, &UiCanvas::FitToViewport});
    FitToViewport();
}

void UiCanvas::OnDisabled() {
    running.Remove(*this);
    Viewport::Resized().Remove({this, &UiCanvas::FitToViewport});
}

void UiCanvas::FitToViewport() {
    UiRect& rect = GetRect();
    rect.AnchorTo(UiAnchor::Center);
    rect.SetOwnSize(Viewport::Size() / PixelsPerUnit());
}
