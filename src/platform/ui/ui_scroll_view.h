#pragma once

#include "platform/ui/touch.h"
#include "platform/ui/ui_element.h"
#include "platform/ui/ui_rect.h"

enum class ScrollMovement { Unrestricted, Clamped };

/// Lets the finger move a content rectangle about behind its own. A touch that goes down stops the content, a drag
/// moves it with the finger from where the touch began, along the allowed axes, and once released it glides on,
/// slowing down. Clamped, the content leaves no gap
/// at the edges of this rectangle, and one that is smaller stays at the top left. A `UiClip` beside it hides what lies
/// outside. Positions and speeds are in the space of the content's parent.
class UiScrollView : public UiElement, public IPressReceiver, public IDragReceiver {
public:
    static constexpr float DEFAULT_DECELERATION_RATE = 0.135f;

    /// Null moves nothing.
    const Ref<UiRect>& Content() const { return m_content; }
    void SetContent(Ref<UiRect> content);

    bool IsHorizontal() const { return m_horizontal; }
    void SetHorizontal(bool horizontal) { m_horizontal = horizontal; }
    bool IsVertical() const { return m_vertical; }
    void SetVertical(bool vertical) { m_vertical = vertical; }

    ScrollMovement Movement() const { return m_movement; }
    void SetMovement(ScrollMovement movement) { m_movement = movement; }

    /// Whether the content glides on after a drag.
    bool HasInertia() const { return m_inertia; }
    void SetInertia(bool inertia) { m_inertia = inertia; }
    /// The share of its speed that a glide keeps after a second, from 0 to 1.
    float DecelerationRate() const { return m_decelerationRate; }
    void SetDecelerationRate(float rate) { m_decelerationRate = rate; }

    /// Units a second.
    Vector2 Velocity() const { return m_velocity; }
    void StopMovement() { m_velocity = {}; }
    bool IsDragging() const { return m_dragging; }

    void OnPress([[maybe_unused]] const Touch& touch) override { StopMovement(); }
    void OnRelease([[maybe_unused]] const Touch& touch) override {}
    void OnDragStart(const Touch& touch) override;
    void OnDragMove(const Touch& touch) override;
    void OnDragStop([[maybe_unused]] const Touch& touch) override { m_dragging = false; }

    void DescribeFields(FieldVisitor& fields) override;

protected:
    void OnDisabled() override;

private:
    void OnLateFrame() override;

    Vector2 PointerInParent(Vector2 screenPoint) const;
    Vector2 ContentPosition() const;
    void MoveContentTo(Vector2 position);
    /// How far the content must move to leave no gap, in its parent's space.
    Vector2 GapClosing() const;

    Ref<UiRect> m_content;
    bool m_horizontal = true;
    bool m_vertical = true;
    ScrollMovement m_movement = ScrollMovement::Clamped;
    bool m_inertia = true;
    float m_decelerationRate = DEFAULT_DECELERATION_RATE;

    Vector2 m_velocity;
    bool m_dragging = false;
    Vector2 m_pointerStart;
    Vector2 m_contentStart;
    Vector2 m_lastPosition;
};
