#pragma once

#include <vector>

#include "platform/animation/curve.h"
#include "platform/math/vector.h"
#include "platform/scene/scene_component.h"
#include "platform/ui/touch.h"

/// Lays its children out on an ellipse and turns the ring one step for each horizontal swipe, drawing the item at the
/// front last and scaling each by its place.
class SimpleSelector : public SceneComponent, public IDragReceiver {
public:
    /// Pointer units that a swipe must cover.
    static constexpr float SWIPE_DISTANCE = 100;

    /// The ellipse's half axes, across and up.
    Vector2 size = {100, 50};
    /// The scale of an item by its place, from -√2 at the top to √2 at the bottom.
    Curve scaleCurve = {{{0, 1}}};
    /// How far a turn has gone, from 0 to 1, over its time from 0 to 1.
    Curve smoothCurve = {{{0, 0}, {1, 1}}};
    float duration = 0.2f;

    /// `start` in degrees. The child whose angle comes to 0 stands at the bottom centre.
    void RefreshPos(float start);
    /// Draws child (-index mod n) last.
    void Sort(int index);

    int CurrentIndex() const { return currentIndex; }

    void OnDragStart(const Touch& touch) override;
    void OnDragMove([[maybe_unused]] const Touch& touch) override {}
    void OnDragStop(const Touch& touch) override;

    void DescribeFields(FieldVisitor& fields) override;

protected:
    void OnCreate() override;

private:
    void OnFrame() override;

    bool beginRotate = false;
    int targetIndex = 0;
    float targetAngle = 0;
    float timer = 0;
    int currentIndex = 0;
    float angleDelta = 0;
    Vector3 lastPosition;
    std::vector<Ref<Transform>> children;
};
