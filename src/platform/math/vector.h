#pragma once

#include "platform/math/scalar.h"

/// A point or direction in a plane.
struct Vector2 {
    float x = 0;
    float y = 0;

    static const Vector2 ZERO, ONE;

    float Length() const;
    constexpr float LengthSquared() const { return x * x + y * y; }
    /// Zero for a vector too short to have a direction.
    Vector2 Normalized() const;

    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator+(Vector2 other) const { return {x + other.x, y + other.y}; }
    constexpr Vector2 operator-(Vector2 other) const { return {x - other.x, y - other.y}; }
    constexpr Vector2 operator*(float factor) const { return {x * factor, y * factor}; }
    constexpr Vector2 operator/(float divisor) const { return {x / divisor, y / divisor}; }
    constexpr Vector2& operator+=(Vector2 other) { return *this = *this + other; }
    constexpr Vector2& operator-=(Vector2 other) { return *this = *this - other; }
    constexpr Vector2& operator*=(float factor) { return *this = *this * factor; }
    bool operator==(const Vector2& other) const = default;
};

inline constexpr Vector2 Vector2::ZERO{0, 0}, Vector2::ONE{1, 1};

/// A point or direction in space, which is left-handed: x right, y up, z forward. `==` is exact; see `NearlyEqual`.
struct Vector3 {
    float x = 0;
    float y = 0;
    float z = 0;

    static const Vector3 ZERO, ONE, RIGHT, LEFT, UP, DOWN, FORWARD, BACK;

    float Length() const;
    constexpr float LengthSquared() const { return x * x + y * y + z * z; }
    /// Zero for a vector too short to have a direction.
    Vector3 Normalized() const;

    constexpr Vector2 XY() const { return {x, y}; }
    /// Without its vertical part.
    constexpr Vector3 Horizontal() const { return {x, 0, z}; }

    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator+(Vector3 other) const { return {x + other.x, y + other.y, z + other.z}; }
    constexpr Vector3 operator-(Vector3 other) const { return {x - other.x, y - other.y, z - other.z}; }
    constexpr Vector3 operator*(float factor) const { return {x * factor, y * factor, z * factor}; }
    constexpr Vector3 operator/(float divisor) const { return {x / divisor, y / divisor, z / divisor}; }
    constexpr Vector3& operator+=(Vector3 other) { return *this = *this + other; }
    constexpr Vector3& operator-=(Vector3 other) { return *this = *this - other; }
    constexpr Vector3& operator*=(float factor) { return *this = *this * factor; }
    bool operator==(const Vector3& other) const = default;
};

inline constexpr Vector3 Vector3::ZERO{0, 0, 0}, Vector3::ONE{1, 1, 1};
inline constexpr Vector3 Vector3::RIGHT{1, 0, 0}, Vector3::LEFT{-1, 0, 0};
inline constexpr Vector3 Vector3::UP{0, 1, 0}, Vector3::DOWN{0, -1, 0};
inline constexpr Vector3 Vector3::FORWARD{0, 0, 1}, Vector3::BACK{0, 0, -1};

/// A homogeneous point, a column of a matrix or a shader's parameter.
struct Vector4 {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 0;

    constexpr Vector3 XYZ() const { return {x, y, z}; }

    constexpr Vector4 operator+(Vector4 other) const { return {x + other.x, y + other.y, z + other.z, w + other.w}; }
    constexpr Vector4 operator*(float factor) const { return {x * factor, y * factor, z * factor, w * factor}; }
    bool operator==(const Vector4& other) const = default;
};

constexpr Vector2 operator*(float factor, Vector2 vector) {
    return vector * factor;
}

constexpr Vector3 operator*(float factor, Vector3 vector) {
    return vector * factor;
}

constexpr float Dot(Vector2 a, Vector2 b) {
    return a.x * b.x + a.y * b.y;
}

constexpr float Dot(Vector3 a, Vector3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

constexpr Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

/// The product, axis by axis.
constexpr Vector2 Scaled(Vector2 vector, Vector2 factors) {
    return {vector.x * factors.x, vector.y * factors.y};
}

constexpr Vector3 Scaled(Vector3 vector, Vector3 factors) {
    return {vector.x * factors.x, vector.y * factors.y, vector.z * factors.z};
}

/// Undoes `Scaled`; 0 on an axis whose factor is 0.
Vector3 Unscaled(Vector3 vector, Vector3 factors);

float Distance(Vector2 a, Vector2 b);
float Distance(Vector3 a, Vector3 b);

Vector2 Lerp(Vector2 from, Vector2 to, float t);
Vector3 Lerp(Vector3 from, Vector3 to, float t);
Vector2 LerpUnclamped(Vector2 from, Vector2 to, float t);
Vector3 LerpUnclamped(Vector3 from, Vector3 to, float t);

/// Steps by at most `maxStep` and never past the target.
Vector3 MoveTowards(Vector3 current, Vector3 target, float maxStep);

/// Without its part along `normal`, which may have any length.
Vector3 OntoPlane(Vector3 vector, Vector3 normal);

/// From 0 to 180 degrees; 0 when either is zero.
float AngleBetween(Vector3 a, Vector3 b);

/// Less than 0.00001 apart.
bool NearlyEqual(Vector3 a, Vector3 b);
