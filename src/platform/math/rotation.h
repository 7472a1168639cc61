#pragma once

#include "platform/math/vector.h"

/// An orientation, as a unit quaternion. Angles are degrees; a positive turn about y takes forward to right. Euler
/// angles are applied z, then x, then y. A direction of zero length gives no rotation, never NaN.
struct Rotation {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 1;

    static const Rotation IDENTITY;

    static Rotation FromEuler(Vector3 degrees);
    static Rotation FromEuler(float x, float y, float z) { return FromEuler({x, y, z}); }
    static Rotation AroundAxis(Vector3 axis, float degrees);
    /// Points the forward axis along `forward`, with the up axis as near to `up` as that allows.
    static Rotation Looking(Vector3 forward, Vector3 up = Vector3::UP);
    /// The shortest turn that takes one direction to the other.
    static Rotation Between(Vector3 from, Vector3 to);

    /// Each from 0 up to 360.
    Vector3 EulerAngles() const;
    Vector3 Right() const { return *this * Vector3::RIGHT; }
    Vector3 Up() const { return *this * Vector3::UP; }
    Vector3 Forward() const { return *this * Vector3::FORWARD; }

    constexpr Rotation Inverse() const { return {-x, -y, -z, w}; }
    Rotation Normalized() const;

    /// `first`, and then this.
    Rotation operator*(Rotation first) const;
    Vector3 operator*(Vector3 vector) const;
    bool operator==(const Rotation& other) const = default;
};

inline constexpr Rotation Rotation::IDENTITY{};

/// The shortest turn between two orientations, from 0 to 180 degrees.
float AngleBetween(Rotation a, Rotation b);

/// The shorter way round, at an even rate.
Rotation Slerp(Rotation from, Rotation to, float t);

/// The same path as `Slerp`, cheaper, and a little faster in the middle.
Rotation Lerp(Rotation from, Rotation to, float t);

/// Turns by at most `maxDegrees` and never past the target.
Rotation TurnTowards(Rotation current, Rotation target, float maxDegrees);
