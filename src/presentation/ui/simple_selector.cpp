/*
 * Arranges the children on a ring and turns it after a swipe. OnDragStop chooses the next index
 * and the angle to it, OnFrame plays the turn through RefreshPos, and at the end the index becomes
 * the current one. While a turn runs, further swipes are ignored. The list of children is taken
 * once on creation, so Sort can reorder the siblings without disturbing the angles.
 */
#include "presentation/ui/simple_selector.h"

#include <cmath>

#include "platform/frame/frame_clock.h"
#include "platform/math/scalar.h"
#include "platform/scene/field_visitor.h"
#include "platform/scene/scene_object.h"

namespace {

const ComponentRegistration<SimpleSelector> registration;

constexpr float FULL_TURN = 360;
/// Where the first item stands, in degrees, so that an angle of 0 is the bottom of the ellipse.
constexpr float FIRST_PLACE = 45;

/// From 0 to `count` - 1, also for a negative `value`.
int Modulo(int value, int count) {
    // The second remainder brings negative values into range: -1 with a count of 4 gives -1, then
    // 3. The count must not be 0.
    return (value % count + count) % count;
}

/// A curve as content writes it: a list of [time, value].
void DescribeCurve(FieldVisitor& fields, std::string_view name, Curve& curve) {
    // The keys go through a plain list in both directions, so the curve is rebuilt from whatever
    // the visitor leaves in it.
    std::vector<Vector2> keys;
    keys.reserve(curve.keys.size());
    for (const CurveKey& key : curve.keys) {
        keys.push_back({key.time, key.value});
    }
    fields.Field(name, keys);
    curve.keys.clear();
    for (const Vector2 key : keys) {
        curve.keys.push_back({key.x, key.y});
    }
    curve.smooth = true;
}

}  // namespace

void SimpleSelector::RefreshPos(float start) {
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (!Exists(children[i])) continue;
        const float phi = (start + FIRST_PLACE + angleDelta * static_cast<float>(static_cast<int>(i) + currentIndex)) *
                          DEGREES_TO_RADIANS;
        // An item at angle 0 has phi = 45°, so across is 0 and down is √2; with the default size
        // it stands at (0, -70.7). Of four items, the next one has phi = 135° and stands at about
        // (-141, 0).
        const float across = std::cos(phi) - std::sin(phi), down = std::cos(phi) + std::sin(phi);
        Transform& child = *children[i];
        child.SetLocalPosition({across * size.x, -down * size.y, child.LocalPosition().z});
        child.SetLocalScale(Vector3::ONE * scaleCurve.ValueAt(down));
    }
}

void SimpleSelector::Sort(int index) {
    const int count = static_cast<int>(children.size());
    for (int k = 0; k < count; ++k) {
        // Siblings are filled from the back to the front. With four children and index 1 the order
        // is 2, 1, 0, 3, so child 3, which that index brings to the bottom, comes last.
        const Ref<Transform>& child = children[static_cast<std::size_t>(Modulo(count - 1 - index - k, count))];
        if (Exists(child)) child->SetIndexInParent(k);
    }
}

void SimpleSelector::OnDragStart(const Touch& touch) {
    if (!beginRotate) lastPosition = {touch.position.x, touch.position.y, 0};
}

void SimpleSelector::OnDragStop(const Touch& touch) {
    const int count = static_cast<int>(children.size());
    const float moved = touch.position.x - lastPosition.x;
    if (beginRotate || count == 0 || !(std::abs(moved) > SWIPE_DISTANCE)) return;
    timer = 0;
    beginRotate = true;
    // A swipe to the right steps the index back and one to the left steps it on, wrapping at the
    // ends. Exactly 100 units is not yet a swipe.
    targetIndex = moved > 0 ? Modulo(currentIndex - 1, count) : Modulo(currentIndex + 1, count);
    targetAngle = angleDelta * static_cast<float>(targetIndex) - angleDelta * static_cast<float>(currentIndex);
    Sort(targetIndex);
}

void SimpleSelector::DescribeFields(FieldVisitor& fields) {
    fields.Field("size", size);
    DescribeCurve(fields, "scaleCurve", scaleCurve);
    DescribeCurve(fields, "smoothCurve", smoothCurve);
    fields.Field("duration", duration);
}

void SimpleSelector::OnCreate() {
    children = GetTransform().Children();
    angleDelta = children.empty() ? 0 : FULL_TURN / static_cast<float>(children.size());
    RefreshPos(0);
    Sort(0);
}

void SimpleSelector::OnFrame() {
    if (!beginRotate) return;
    timer += FrameClock::Delta();
    if (timer <= duration) {
        RefreshPos(LerpAngle(0, targetAngle, smoothCurve.ValueAt(timer / duration)));
        return;
    }
    // The last frame of a turn seldom ends on its time, so the ring is put at its end.
    beginRotate = false;
    // The new index adds the angle that the turn has just covered, so it must be set before the
    // ring is placed with a start of 0.
    currentIndex = targetIndex;
    RefreshPos(0);
}
