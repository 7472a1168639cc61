#pragma once

#include <optional>

#include "platform/math/ray.h"

class BoxCollider;

/// Where a ray met a collider.
struct RaycastHit {
    Vector3 point;
    float distance = 0;  ///< Along the ray, from its origin.
    BoxCollider* collider = nullptr;
};

/// Ray queries against the running box colliders. There is no simulation: colliders only stand where their objects
/// are, and only triggers report overlaps (see `TriggerListener`). Main thread only.
class Physics {
public:
    static constexpr int ALL_LAYERS = -1;

    /// The nearest collider but a trigger, whose object's layer is in `layerMask`, that the ray meets within
    /// `maxDistance`. A ray that starts inside a box hits it at its origin. The direction needs no unit length; a zero
    /// one hits nothing.
    static std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance, int layerMask = ALL_LAYERS);
};
