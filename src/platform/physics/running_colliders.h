#pragma once

#include <algorithm>
#include <vector>

class BoxCollider;

namespace detail {

/// The colliders from `OnEnabled` to `OnDisabled`, in the order they began to run.
std::vector<BoxCollider*>& RunningColliders();

}  // namespace detail
