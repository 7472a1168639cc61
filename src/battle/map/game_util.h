#pragma once

#include "effects/targets/effect_services.h"
#include "platform/math/rotation.h"

namespace OrvixLogic {

/// Distances and range tests on the ground plane: only x and z count, height never does. Targeting, the attack
/// modes, summons, effects and skills use these instead of physics. All static.
///
/// The overlap queries write what they find into `results` from its start, in the order of the manager's list, until
/// it is full, and return how many they wrote; the entries after those keep what they held. They reach one unit
/// further than asked, walk every unit once and allocate nothing. Without a logged-in manager they find nothing.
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

    /// The valid, alive monsters within `radius` + 1 of the point.
    static int OverlapSphere_Monster(Vector3 point, float radius, RangeQueryBuffer& results);
    /// The valid towers on stage slots, the pet among them, that are not being dragged, within `radius` + 1.
    static int OverlapSphere_Tower(Vector3 point, float radius, RangeQueryBuffer& results);
    /// The valid, alive monsters inside the box about the point, `halfExtents` + 1 in x and z, turned by `rotation`.
    static int OverlapBox_Monster(Vector3 point, Vector3 halfExtents, RangeQueryBuffer& results, Rotation rotation);
};

}  // namespace OrvixLogic
