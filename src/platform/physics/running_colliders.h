#pragma once

#include <algorithm>
#include <vector>

#include "platform/math/rotation.h"
#include "platform/math/vector.h"

class BoxCollider;

namespace detail {

/// The colliders from `OnEnabled` to `OnDisabled`, in the order they began to run.
std::vector<BoxCollider*>& RunningColliders();

/// A collider's box where its object stands now.
struct WorldBox {
    Vector3 center;
    Vector3 half;  ///< Half the side lengths, scaled, never negative.
    Rotation rotation;
};

WorldBox BoxInWorld(const BoxCollider& collider);

}  // namespace detail
