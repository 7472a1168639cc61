#include "platform/ui/ui_scroll_view.h"

#include <algorithm>
#include <cmath>

#include "platform/frame/frame_clock.h"
#include "platform/scene/field_visitor.h"
#include "platform/scene/scene_object.h"

namespace {

const ComponentRegistration<UiScrollView> registration;

/// How quickly the measured speed of a drag follows the finger, a second.
constexpr float VELOCITY_FOLLOWING = 10;
/// Below this a glide stops, in units a second.
constexpr float MIN_GLIDE_SPEED = 1;

/// The shift along one axis that puts the content over the view, or at its start when it is the smaller.
float Closing(float viewMin, float viewMax, float contentMin, float contentMax, bool startsAtMin) {
    if (contentMax - contentMin <= viewMax - viewMin) return startsAtMin ? viewMin - contentMin : viewMax - contentMax;
    if (contentMin > viewMin) return viewMin - contentMin;
    if (contentMax < viewMax) return viewMax - contentMax;
    return 0;
}

}  // namespace

void UiScrollView::SetContent(Ref<UiRect> content) {
    m_content = std::move(content);
    m_velocity = {};
    m_dragging = false;
}

void UiScrollView::OnDragStart(const Touch& touch) {
    if (!Exists(m_content)) return;
    m_dragging = true;
    m_pointerStart = PointerInParent(touch.start);
    m_contentStart = ContentPosition();
}

void UiScrollView::OnDragMove(const Touch& touch) {
    if (!Exists(m_content) || !m_dragging) return;
    const Vector2 moved = PointerInParent(touch.position) - m_pointerStart;
    MoveContentTo(m_contentStart + Vector2{m_horizontal ? moved.x : 0, m_vertical ? moved.y : 0});
    if (m_movement == ScrollMovement::Clamped) MoveContentTo(ContentPosition() + GapClosing());
}

void UiScrollView::DescribeFields(FieldVisitor& fields) {
    fields.Field("content", m_content);
    fields.Field("horizontal", m_horizontal);
    fields.Field("vertical", m_vertical);
    fields.Field("movement", m_movement, {"unrestricted", "clamped"});
    fields.Field("inertia", m_inertia);
    fields.Field("decelerationRate", m_decelerationRate);
}

void UiScrollView::OnDisabled() {
    m_dragging = false;
    m_velocity = {};
}

void UiScrollView::OnLateFrame() {
    if (!Exists(m_content)) return;
    const float delta = FrameClock::UnscaledDelta();
    Vector2 position = ContentPosition();
    if (m_dragging) {
        if (m_inertia && delta > 0) {
            const Vector2 measured = (position - m_lastPosition) / delta;
            m_velocity += (measured - m_velocity) * std::min(delta * VELOCITY_FOLLOWING, 1.0f);
        }
    } else if (m_inertia && m_velocity != Vector2()) {
        m_velocity *= std::pow(Clamp01(m_decelerationRate), delta);
        if (m_velocity.Length() < MIN_GLIDE_SPEED) m_velocity = {};
        position += m_velocity * delta;
        MoveContentTo(position);
    } else {
        m_velocity = {};
    }
    if (m_movement == ScrollMovement::Clamped) {
        const Vector2 closing = GapClosing();
        if (closing.x != 0) m_velocity.x = 0;
        if (closing.y != 0) m_velocity.y = 0;
        MoveContentTo(ContentPosition() + closing);
    }
    m_lastPosition = ContentPosition();
}

Vector2 UiScrollView::PointerInParent(Vector2 screenPoint) const {
    const auto* parent = dynamic_cast<const UiRect*>(m_content->Parent());
    return (parent ? *parent : GetRect()).ScreenToLocal(screenPoint);
}

Vector2 UiScrollView::ContentPosition() const {
    return m_content->LocalPosition().XY();
}

void UiScrollView::MoveContentTo(Vector2 position) {
    if (!m_horizontal) position.x = ContentPosition().x;
    if (!m_vertical) position.y = ContentPosition().y;
    m_content->SetLocalPosition({position.x, position.y, m_content->LocalPosition().z});
}

Vector2 UiScrollView::GapClosing() const {
    const UiRect& view = GetRect();
    const Rect area = m_content->Area();
    Vector2 min{INFINITY, INFINITY}, max{-INFINITY, -INFINITY};
    for (const Vector2 corner :
         {area.Min(), area.Max(), Vector2{area.x, area.Max().y}, Vector2{area.Max().x, area.y}}) {
        const Vector2 seen = view.PointToLocal(m_content->PointToWorld({corner.x, corner.y, 0})).XY();
        min = {std::min(min.x, seen.x), std::min(min.y, seen.y)};
        max = {std::max(max.x, seen.x), std::max(max.y, seen.y)};
    }
    const Rect box = view.Area();
    const Vector2 shift{Closing(box.x, box.Max().x, min.x, max.x, true),
                        Closing(box.y, box.Max().y, min.y, max.y, false)};

    const Transform* parent = m_content->Parent();
    const auto inParent = [&](Vector2 point) {
        const Vector3 world = view.PointToWorld({point.x, point.y, 0});
        return parent ? parent->PointToLocal(world).XY() : world.XY();
    };
    return inParent(shift) - inParent({});
}
