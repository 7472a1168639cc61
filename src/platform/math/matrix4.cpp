/*
 * Builds, inverts and prints transformation matrices, leaving projections, determinant and inverse
 * to glm. `bit_cast` moves values between the two matrix types, which relies on both holding
 * sixteen floats column by column.
 */
#include "platform/math/matrix4.h"

#include <bit>

#include <fmt/format.h>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/matrix.hpp>

namespace {

// `w` is 0 for the axes and 1 for the position, which keeps the bottom row of `Compose` at 0, 0,
// 0, 1.
Vector4 Column(Vector3 vector, float w) {
    return {vector.x, vector.y, vector.z, w};
}

}  // namespace

Matrix4 Matrix4::Compose(Vector3 position, Rotation rotation, Vector3 scale) {
    return {{Column(rotation.Right() * scale.x, 0), Column(rotation.Up() * scale.y, 0),
             Column(rotation.Forward() * scale.z, 0), Column(position, 1)}};
}

Matrix4 Matrix4::Perspective(float verticalDegrees, float aspect, float nearDistance, float farDistance) {
    return std::bit_cast<Matrix4>(
        glm::perspectiveLH_NO(verticalDegrees * DEGREES_TO_RADIANS, aspect, nearDistance, farDistance));
}

Matrix4 Matrix4::Orthographic(float halfHeight, float aspect, float nearDistance, float farDistance) {
    // The aspect is width over height: a half height of 5 at 1.6 gives 8.
    const float halfWidth = halfHeight * aspect;
    return std::bit_cast<Matrix4>(
        glm::orthoLH_NO(-halfWidth, halfWidth, -halfHeight, halfHeight, nearDistance, farDistance));
}

Matrix4 Matrix4::Inverse() const {
    const auto matrix = std::bit_cast<glm::mat4>(*this);
    // The inverse divides by the determinant, so 0 would give infinities or NaNs. Only an exact 0
    // is caught.
    return std::bit_cast<Matrix4>(glm::determinant(matrix) == 0 ? glm::mat4(0) : glm::inverse(matrix));
}

std::string Matrix4::ToString() const {
    std::string text;
    // Storage is by column, so each line of text gathers one component from all four.
    for (const auto row : {&Vector4::x, &Vector4::y, &Vector4::z, &Vector4::w}) {
        text += fmt::format("{:.5f}\t{:.5f}\t{:.5f}\t{:.5f}\n", columns[0].*row, columns[1].*row, columns[2].*row,
                            columns[3].*row);
    }
    return text;
}
