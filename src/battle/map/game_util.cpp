#include "battle/map/game_util.h"

#include <cmath>

namespace OrvixLogic {

namespace {

constexpr float DEGREES_TO_RADIANS = 0.017453292f;

}  // namespace

bool GameUtil::InRange(Vector3 a, Vector3 b, float range) {
    return SqrMagnitude(a, b) <= range * range;
}

bool GameUtil::InRange(Vector3 point, Vector3 center, Vector3 halfExtents, Rotation rotation) {
    const float angle = rotation.EulerAngles().y * DEGREES_TO_RADIANS;
    const float cosine = std::cos(angle);
    const float sine = std::sin(angle);
    const Vector3 offset = point - center;
    const float x = center.x + offset.x * cosine - offset.z * sine;
    const float z = center.z + offset.x * sine + offset.z * cosine;
    return center.x - halfExtents.x < x && x < center.x + halfExtents.x && center.z - halfExtents.z < z &&
           z < center.z + halfExtents.z;
}

float GameUtil::SqrMagnitude(Vector3 a, Vector3 b) {
    const float x = a.x - b.x;
    const float z = a.z - b.z;
    return x * x + z * z;
}

float GameUtil::Distance(Vector3 mPoint, Vector3 point) {
    return std::sqrt(SqrMagnitude(mPoint, point));
}

Vector3 GameUtil::Bezier(Vector3 p0, Vector3 p1, Vector3 p2, float t) {
    const float u = 1 - t;
    return p0 * (u * u) + p1 * (t * 2 * u) + p2 * (t * t);
}

}  // namespace OrvixLogic
