/*
 * Steps, wraps and compares plain numbers; `LerpAngle` builds on `AngleDifference`, and that on
 * `Wrap`.
 */
#include "platform/math/scalar.h"

#include <algorithm>
#include <cmath>
#include <limits>

float FractionBetween(float from, float to, float value) {
    return from == to ? 0 : Clamp01((value - from) / (to - from));
}

float MoveTowards(float current, float target, float maxStep) {
    if (std::abs(target - current) <= maxStep) return target;
    return target >= current ? current + maxStep : current - maxStep;
}

float Wrap(float value, float period) {
    if (period == 0) return 0;
    // Rounding down makes negatives work: -90 with a period of 360 gives 270. The clamp catches
    // rounding past either end.
    return Clamp(value - std::floor(value / period) * period, 0.0f, period);
}

float AngleDifference(float fromDegrees, float toDegrees) {
    const float turn = Wrap(toDegrees - fromDegrees, 360);
    // From 350 to 10, -340 wraps to 20; the other way, 340 becomes -20.
    return turn > 180 ? turn - 360 : turn;
}

float LerpAngle(float fromDegrees, float toDegrees, float t) {
    return fromDegrees + AngleDifference(fromDegrees, toDegrees) * Clamp01(t);
}

bool NearlyEqual(float a, float b) {
    constexpr float RELATIVE_TOLERANCE = 1e-6f;
    const float tolerance = RELATIVE_TOLERANCE * std::max(std::abs(a), std::abs(b));
    // The lower bound lets two zeros pass the strict comparison.
    return std::abs(b - a) < std::max(tolerance, std::numeric_limits<float>::min());
}
