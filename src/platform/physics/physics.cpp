/*
 * Finds the nearest solid box along a ray by moving the ray into each box's own frame, where the
 * box is aligned with the axes. Raycast takes the colliders from the shared running list, has
 * BoxInWorld turn each into a centre, half lengths and rotation, and passes the local ray to
 * EnterBox. BoxInWorld reads the transform at each call, so nothing has to be updated when an
 * object moves.
 */
#include "platform/physics/physics.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/object.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/running_colliders.h"
#include "platform/scene/scene_object.h"

namespace detail {

std::vector<BoxCollider*>& RunningColliders() {
    static std::vector<BoxCollider*> colliders;
    return colliders;
}

WorldBox BoxInWorld(const BoxCollider& collider) {
    const Transform& pose = collider.GetTransform();
    const Vector3 scale = pose.WorldScale();
    const Vector3 size = collider.Size();
    // A mirrored scale gives a negative half length, which `abs` below undoes: size 3 at scale -2
    // gives -3, stored as 3.
    const Vector3 half = Vector3{size.x * scale.x, size.y * scale.y, size.z * scale.z} / 2;
    return {pose.PointToWorld(collider.Center()),
            {std::abs(half.x), std::abs(half.y), std::abs(half.z)},
            pose.GetRotation()};
}

}  // namespace detail

namespace {

/// Where a ray, given in a box's own frame, enters the box from `-half` to `half` (not negative): the parameter along
/// the ray, 0 when it starts inside. Nothing when it misses or the box lies behind it.
std::optional<float> EnterBox(Vector3 origin, Vector3 direction, Vector3 half) {
    // Starting at 0 rather than minus infinity makes a ray from inside return 0, and rejects a box
    // behind, whose `farthest` is negative.
    float nearest = 0;
    float farthest = std::numeric_limits<float>::infinity();
    const float origins[] = {origin.x, origin.y, origin.z};
    const float directions[] = {direction.x, direction.y, direction.z};
    const float halves[] = {half.x, half.y, half.z};
    for (int axis = 0; axis < 3; ++axis) {
        // A ray parallel to these two faces never crosses them, so it can only miss by starting
        // outside; this also avoids dividing by zero.
        if (directions[axis] == 0) {
            if (std::abs(origins[axis]) > halves[axis]) return std::nullopt;
            continue;
        }
        float enter = (-halves[axis] - origins[axis]) / directions[axis];
        float leave = (halves[axis] - origins[axis]) / directions[axis];
        // A negative direction meets the far face first: from 5 along -1 with half 1, the values 6
        // and 4 become 4 and 6.
        if (enter > leave) std::swap(enter, leave);
        nearest = std::max(nearest, enter);
        farthest = std::min(farthest, leave);
        if (nearest > farthest) return std::nullopt;
    }
    return nearest;
}

}  // namespace

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, int layerMask) {
    const Vector3 direction = ray.direction.Normalized();
    if (direction == Vector3::ZERO) return std::nullopt;
    std::optional<RaycastHit> best;
    const std::vector<BoxCollider*> colliders = detail::RunningColliders();
    for (BoxCollider* collider : colliders) {
        if (collider->IsTrigger() || !collider->Owner().IsInLayers(layerMask)) continue;
        const detail::WorldBox box = detail::BoxInWorld(*collider);
        const Rotation toBox = box.rotation.Inverse();
        // Rotation keeps lengths and `direction` is a unit vector, so the parameter found in the
        // box's frame is also the distance in the world.
        const std::optional<float> distance = EnterBox(toBox * (ray.origin - box.center), toBox * direction, box.half);
        // On equal distances the collider that began to run first stays the hit.
        if (!distance || *distance > maxDistance || (best && *distance >= best->distance)) continue;
        best = RaycastHit{ray.origin + direction * *distance, *distance, collider};
    }
    return best;
}
