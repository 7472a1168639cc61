#pragma once

#include <array>
#include <string>

#include "platform/math/rotation.h"

/// A transformation of space that acts on column vectors; the identity by default. Laid out as GL takes it.
struct Matrix4 {
    std::array<Vector4, 4> columns = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};

    /// Scales, then rotates, then moves.
    static Matrix4 Compose(Vector3 position, Rotation rotation, Vector3 scale);

    /// Projections from a view that looks along +z to GL's clip space, whose depth runs from -1 to 1.
    static Matrix4 Perspective(float verticalDegrees, float aspect, float nearDistance, float farDistance);
    static Matrix4 Orthographic(float halfHeight, float aspect, float nearDistance, float farDistance);

    /// All zeros for a matrix that has none.
    Matrix4 Inverse() const;

    /// Whether it turns left hands into right ones.
    bool Mirrors() const { return Dot(Cross(columns[0].XYZ(), columns[1].XYZ()), columns[2].XYZ()) < 0; }

    /// Without the perspective divide.
    Vector3 ApplyToPoint(Vector3 point) const { return (*this * Vector4{point.x, point.y, point.z, 1}).XYZ(); }
    /// Ignores the translation.
    Vector3 ApplyToVector(Vector3 vector) const { return (*this * Vector4{vector.x, vector.y, vector.z, 0}).XYZ(); }

    /// One line a row, with tabs between the numbers.
    std::string ToString() const;

    /// `first`, and then this. Inline, as drawing calls these for every object and loose vertex of a frame.
    Matrix4 operator*(const Matrix4& first) const {
        return {
            {*this * first.columns[0], *this * first.columns[1], *this * first.columns[2], *this * first.columns[3]}};
    }
    Vector4 operator*(Vector4 vector) const {
        return columns[0] * vector.x + columns[1] * vector.y + columns[2] * vector.z + columns[3] * vector.w;
    }
    bool operator==(const Matrix4& other) const = default;
};
