#pragma once

#include "platform/math/rotation.h"

namespace OrvixLogic {

/// Distances and range tests on the ground plane: only x and z count, height never does. Targeting, the attack
/// modes, summons, effects and skills use these instead of physics. All static.
class GameUtil {
public:
    /// Within `range` of each other; the boundary counts as inside.
    static bool InRange(Vector3 a, Vector3 b, float range);
    /// Inside the box of `halfExtents` (x and z; y is not used) about `center`, turned by `rotation` about the
    /// vertical axis; the boundary is outside.
    static bool InRange(Vector3 point, Vector3 center, Vector3 halfExtents, Rotation rotation);
    static float SqrMagnitude(Vector3 a, Vector3 b);
    static float Distance(Vector3 mPoint, Vector3 point);
    /// The quadratic Bézier point at `t`.
    static Vector3 Bezier(Vector3 p0, Vector3 p1, Vector3 p2, float t);
};

}  // namespace OrvixLogic
