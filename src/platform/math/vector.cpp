/*
 * Measures, projects and interpolates vectors, and guards its divisions so that a zero length or
 * factor gives a defined result. The `Lerp` overloads only clamp `t` before handing on to
 * `LerpUnclamped`.
 */
#include "platform/math/vector.h"

#include <cmath>

namespace {

// Also the radius of `NearlyEqual`, so changing it moves both limits.
constexpr float NEGLIGIBLE_LENGTH = 1e-5f;

// The result is exactly `ZERO` for a short vector, so callers can test for it with `==`.
template <class Vector>
Vector UnitOrZero(Vector vector) {
    const float length = vector.Length();
    return length > NEGLIGIBLE_LENGTH ? vector / length : Vector::ZERO;
}

float QuotientOrZero(float dividend, float divisor) {
    return divisor == 0 ? 0 : dividend / divisor;
}

}  // namespace

float Vector2::Length() const {
    return std::sqrt(LengthSquared());
}

Vector2 Vector2::Normalized() const {
    return UnitOrZero(*this);
}

float Vector3::Length() const {
    return std::sqrt(LengthSquared());
}

Vector3 Vector3::Normalized() const {
    return UnitOrZero(*this);
}

Vector3 Unscaled(Vector3 vector, Vector3 factors) {
    return {QuotientOrZero(vector.x, factors.x), QuotientOrZero(vector.y, factors.y),
            QuotientOrZero(vector.z, factors.z)};
}

float Distance(Vector2 a, Vector2 b) {
    return (a - b).Length();
}

float Distance(Vector3 a, Vector3 b) {
    return (a - b).Length();
}

Vector2 Lerp(Vector2 from, Vector2 to, float t) {
    return LerpUnclamped(from, to, Clamp01(t));
}

Vector3 Lerp(Vector3 from, Vector3 to, float t) {
    return LerpUnclamped(from, to, Clamp01(t));
}

Vector2 LerpUnclamped(Vector2 from, Vector2 to, float t) {
    return from + (to - from) * t;
}

Vector3 LerpUnclamped(Vector3 from, Vector3 to, float t) {
    return from + (to - from) * t;
}

Vector3 MoveTowards(Vector3 current, Vector3 target, float maxStep) {
    const Vector3 way = target - current;
    const float distance = way.Length();
    // A negative `maxStep` moves away from the target, except from the target itself, where there
    // is no direction to divide out.
    if (distance == 0 || distance <= maxStep) return target;
    return current + way / distance * maxStep;
}

Vector3 OntoPlane(Vector3 vector, Vector3 normal) {
    // Dividing by the squared length allows for `normal` occurring twice. For (3, 4, 0) and (0, 2,
    // 0) the quotient is 8 / 4 = 2, which leaves (3, 0, 0).
    return vector - normal * QuotientOrZero(Dot(vector, normal), normal.LengthSquared());
}

float AngleBetween(Vector3 a, Vector3 b) {
    const float lengths = std::sqrt(a.LengthSquared() * b.LengthSquared());
    if (lengths == 0) return 0;
    // Rounding can take the quotient slightly past 1, where `acos` gives NaN.
    return std::acos(Clamp(Dot(a, b) / lengths, -1.0f, 1.0f)) * RADIANS_TO_DEGREES;
}

bool NearlyEqual(Vector3 a, Vector3 b) {
    return (a - b).LengthSquared() < NEGLIGIBLE_LENGTH * NEGLIGIBLE_LENGTH;
}
