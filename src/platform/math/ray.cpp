/*
 * The length of `normal` cancels out in the quotient, so it need not be 1.
 */
#include "platform/math/ray.h"

std::optional<Vector3> Ray::MeetPlane(Vector3 point, Vector3 normal) const {
    const float approach = Dot(direction, normal);
    if (approach == 0) return std::nullopt;
    return origin + direction * (Dot(point - origin, normal) / approach);
}
