/*
 * A plain colour value, with tinting and blending that work on each channel separately.
 */
#pragma once

#include "platform/math/scalar.h"

/// Red, green, blue and opacity, each from 0 to 1.
struct Color {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 1;

    static const Color WHITE, BLACK, TRANSPARENT;

    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

    /// This colour tinted by another.
    constexpr Color operator*(Color tint) const { return {r * tint.r, g * tint.g, b * tint.b, a * tint.a}; }
    bool operator==(const Color& other) const = default;
};

// Defined after the class, as `Color` is still incomplete inside its own body.
inline constexpr Color Color::WHITE{1, 1, 1, 1}, Color::BLACK{0, 0, 0, 1}, Color::TRANSPARENT{0, 0, 0, 0};

// Halfway from `WHITE` to `TRANSPARENT` all four channels are 0.5, a grey; to fade without
// darkening, change only the opacity.
constexpr Color Lerp(Color from, Color to, float t) {
    return {Lerp(from.r, to.r, t), Lerp(from.g, to.g, t), Lerp(from.b, to.b, t), Lerp(from.a, to.a, t)};
}
