/*
 * Looks up a curve's value by binary search among its keys, which must therefore be sorted by
 * time.
 */
#include "platform/animation/curve.h"

#include <algorithm>

#include "platform/math/scalar.h"

float Curve::ValueAt(float time) const {
    if (keys.empty()) return 0;
    // Strictly later than `time`, so at a jump the second key's value already holds.
    const auto next = std::ranges::upper_bound(keys, time, {}, &CurveKey::time);
    if (next == keys.begin()) return keys.front().value;
    if (next == keys.end()) return keys.back().value;

    const CurveKey& last = *std::prev(next);
    const float t = FractionBetween(last.time, next->time, time);
    return Lerp(last.value, next->value, smooth ? t * t * (3 - 2 * t) : t);
}
