#pragma once

inline constexpr float PI = 3.14159274f;
inline constexpr float DEGREES_TO_RADIANS = 0.017453292f;
inline constexpr float RADIANS_TO_DEGREES = 57.29578f;

/// Unlike `std::clamp`, defined for crossed bounds too: the lower one is tested first.
template <class Number>
constexpr Number Clamp(Number value, Number min, Number max) {
    if (value < min) return min;
    return value > max ? max : value;
}

constexpr float Clamp01(float value) {
    return Clamp(value, 0.0f, 1.0f);
}

constexpr float LerpUnclamped(float from, float to, float t) {
    return from + (to - from) * t;
}

/// Every `Lerp` and `Slerp` keeps `t` within 0 to 1.
constexpr float Lerp(float from, float to, float t) {
    return LerpUnclamped(from, to, Clamp01(t));
}

/// Where `value` lies between the two, from 0 to 1; 0 when they are equal.
float FractionBetween(float from, float to, float value);

/// Steps by at most `maxStep` and never past the target.
float MoveTowards(float current, float target, float maxStep);

/// `value` brought into 0 to `period` by whole periods.
float Wrap(float value, float period);

/// The shortest turn between two angles, from -180 to 180 degrees.
float AngleDifference(float fromDegrees, float toDegrees);

/// Interpolates the shorter way round.
float LerpAngle(float fromDegrees, float toDegrees, float t);

/// Equal but for rounding: within a millionth of the larger.
bool NearlyEqual(float a, float b);
