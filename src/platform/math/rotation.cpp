/*
 * Makes, combines and reads unit quaternions. Euler angles and axes go through `AroundUnitAxis`,
 * and `Looking` goes through `FromAxes` unless its two directions leave no sideways axis, when
 * `Between` takes over. A quaternion and its negation are the same orientation, so `AngleBetween`,
 * `Slerp` and `Lerp` use the sign of a cosine to take the shorter way. `TurnTowards` measures with
 * the first and steps with the second.
 */
#include "platform/math/rotation.h"

#include <cmath>

namespace {

/// Above this cosine two directions count as parallel.
constexpr float PARALLEL_COSINE = 0.999999f;

float Dot(Rotation a, Rotation b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

// The weighted sum is rarely of unit length, so callers may pass weights that share a common
// factor.
Rotation Blend(Rotation a, float weightA, Rotation b, float weightB) {
    return Rotation{a.x * weightA + b.x * weightB, a.y * weightA + b.y * weightB, a.z * weightA + b.z * weightB,
                    a.w * weightA + b.w * weightB}
        .Normalized();
}

// `axis` must have unit length. The quaternion holds half the angle: 90 degrees about y gives y =
// w = 0.7071.
Rotation AroundUnitAxis(Vector3 axis, float degrees) {
    const float half = degrees * DEGREES_TO_RADIANS * 0.5f;
    const Vector3 part = axis * std::sin(half);
    return {part.x, part.y, part.z, std::cos(half)};
}

/// From three orthonormal axes. Builds on the largest component, so that it stays exact near half turns.
Rotation FromAxes(Vector3 right, Vector3 up, Vector3 forward) {
    // Each branch yields the quaternion times four times its chosen component, which `Normalized`
    // divides out. A half turn about y has a trace of -1 and takes the `up.y` branch, giving {0,
    // 4, 0, 0} and so {0, 1, 0, 0}.
    const float trace = right.x + up.y + forward.z;
    if (trace > 0) {
        return Rotation{up.z - forward.y, forward.x - right.z, right.y - up.x, 1 + trace}.Normalized();
    }
    if (right.x >= up.y && right.x >= forward.z) {
        return Rotation{1 + right.x - up.y - forward.z, right.y + up.x, right.z + forward.x, up.z - forward.y}
            .Normalized();
    }
    if (up.y > forward.z) {
        return Rotation{right.y + up.x, 1 + up.y - right.x - forward.z, up.z + forward.y, forward.x - right.z}
            .Normalized();
    }
    return Rotation{right.z + forward.x, up.z + forward.y, 1 + forward.z - right.x - up.y, right.y - up.x}.Normalized();
}

/// Rounding noise just below zero gives 0 and not 360.
float PositiveDegrees(float radians) {
    constexpr float NOISE_DEGREES = 1e-4f;
    const float degrees = radians * RADIANS_TO_DEGREES;
    if (degrees < -NOISE_DEGREES) return degrees + 360;
    return degrees <= 0 ? 0 : degrees;
}

}  // namespace

Rotation Rotation::FromEuler(Vector3 degrees) {
    // The rightmost factor acts first. `EulerAngles` relies on this order, so the two must change
    // together.
    return AroundUnitAxis(Vector3::UP, degrees.y) * AroundUnitAxis(Vector3::RIGHT, degrees.x) *
           AroundUnitAxis(Vector3::FORWARD, degrees.z);
}

Rotation Rotation::AroundAxis(Vector3 axis, float degrees) {
    axis = axis.Normalized();
    // `Normalized` gives exactly `ZERO` for a negligible axis, so the exact comparison is enough.
    return axis == Vector3::ZERO ? IDENTITY : AroundUnitAxis(axis, degrees);
}

Rotation Rotation::Looking(Vector3 forward, Vector3 up) {
    forward = forward.Normalized();
    const Vector3 right = Cross(up.Normalized(), forward).Normalized();
    // There is no sideways axis when `up` is parallel to `forward` or either is zero.
    if (right == Vector3::ZERO) return Between(Vector3::FORWARD, forward);
    return FromAxes(right, Cross(forward, right), forward);
}

Rotation Rotation::Between(Vector3 from, Vector3 to) {
    from = from.Normalized();
    to = to.Normalized();
    const float cosine = Dot(from, to);
    if (cosine < -PARALLEL_COSINE) {
        // Opposite directions have no cross product to turn about, so this takes an axis across
        // `from`, or `RIGHT` when `from` is vertical.
        const Vector3 axis = OntoPlane(Vector3::UP, from).Normalized();
        return AroundUnitAxis(axis == Vector3::ZERO ? Vector3::RIGHT : axis, 180);
    }
    const Vector3 axis = Cross(from, to);
    // The cross product has the length sin a, and sin a to 1 + cos a is as sin(a/2) to cos(a/2),
    // so normalizing halves the angle without trigonometry.
    return Rotation{axis.x, axis.y, axis.z, 1 + cosine}.Normalized();
}

Vector3 Rotation::EulerAngles() const {
    constexpr float VERTICAL_COSINE = 1e-4f;
    const Vector3 right = Right();
    const Vector3 forward = Forward();
    // This length is never negative, so the pitch stays within 90 degrees of level. A pitch of 100
    // alone reads back as pitch 80, yaw 180 and roll 180.
    const float pitchCosine = forward.Horizontal().Length();
    const float pitch = PositiveDegrees(std::atan2(-forward.y, pitchCosine));
    // Looking straight up or down, yaw and roll are the same turn: it all goes to the yaw.
    if (pitchCosine < VERTICAL_COSINE) return {pitch, PositiveDegrees(std::atan2(-right.z, right.x)), 0};
    return {pitch, PositiveDegrees(std::atan2(forward.x, forward.z)), PositiveDegrees(std::atan2(right.y, Up().y))};
}

Rotation Rotation::Normalized() const {
    const float length = std::sqrt(Dot(*this, *this));
    return length > 0 ? Rotation{x / length, y / length, z / length, w / length} : IDENTITY;
}

Rotation Rotation::operator*(Rotation first) const {
    return {
        w * first.x + x * first.w + y * first.z - z * first.y, w * first.y + y * first.w + z * first.x - x * first.z,
        w * first.z + z * first.w + x * first.y - y * first.x, w * first.w - x * first.x - y * first.y - z * first.z};
}

Vector3 Rotation::operator*(Vector3 vector) const {
    // Two cross products replace the full product with the inverse; this holds only for a unit
    // quaternion.
    const Vector3 axis{x, y, z};
    const Vector3 twiceCross = Cross(axis, vector) * 2;
    return vector + twiceCross * w + Cross(axis, twiceCross);
}

float AngleBetween(Rotation a, Rotation b) {
    const Rotation turn = a.Inverse() * b;
    // `atan2` stays accurate for small angles, where `acos` of a cosine near 1 does not. The
    // absolute value keeps the result at 180 or below.
    return 2 * std::atan2(Vector3{turn.x, turn.y, turn.z}.Length(), std::abs(turn.w)) * RADIANS_TO_DEGREES;
}

Rotation Slerp(Rotation from, Rotation to, float t) {
    const float cosine = Dot(from, to);
    // Equal rotations would get two weights of 0 below, and a cosine rounded above 1 would make
    // `acos` give NaN.
    if (std::abs(cosine) > PARALLEL_COSINE) return Lerp(from, to, t);
    t = Clamp01(t);
    const float angle = std::acos(std::abs(cosine));
    // The usual division by the sine of the angle is left to the normalizing in `Blend`. A
    // negative cosine flips `to` onto the nearer side.
    return Blend(from, std::sin((1 - t) * angle), to, std::copysign(std::sin(t * angle), cosine));
}

Rotation Lerp(Rotation from, Rotation to, float t) {
    t = Clamp01(t);
    return Blend(from, 1 - t, to, std::copysign(t, Dot(from, to)));
}

Rotation TurnTowards(Rotation current, Rotation target, float maxDegrees) {
    const float angle = AngleBetween(current, target);
    // Testing for 0 first keeps the division defined even for a negative `maxDegrees`. At 90
    // degrees apart, a limit of 30 gives t = 1/3.
    return angle == 0 || angle <= maxDegrees ? target : Slerp(current, target, maxDegrees / angle);
}
