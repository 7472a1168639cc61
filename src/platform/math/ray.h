#pragma once

#include <optional>

#include "platform/math/vector.h"

/// A line through space.
struct Ray {
    Vector3 origin;
    Vector3 direction = Vector3::FORWARD;

    /// Where the line, in either direction, meets the plane through `point`; nothing when it runs alongside.
    std::optional<Vector3> MeetPlane(Vector3 point, Vector3 normal) const;
};
