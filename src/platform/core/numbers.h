#pragma once

#include <cmath>
#include <concepts>
#include <limits>
#include <type_traits>

/// Truncates towards zero. What is out of range gives the nearest limit, and NaN gives 0.
template <std::integral Integer, std::floating_point Real>
constexpr Integer SaturatingCast(Real value) {
    using Limits = std::numeric_limits<Integer>;
    if (value != value) return 0;  // NOLINT(misc-redundant-expression): NaN; std::isnan is not constexpr
    if (value <= static_cast<Real>(Limits::min())) return Limits::min();
    if (value >= static_cast<Real>(Limits::max())) return Limits::max();
    return static_cast<Integer>(value);
}

/// The nearest integer, halves to the even one; saturates.
template <std::integral Integer = int, std::floating_point Real>
Integer RoundHalfEven(Real value) {
    return SaturatingCast<Integer>(std::nearbyint(value));
}

/// Two's-complement arithmetic, for the rules in which a signed number wraps round.
template <std::signed_integral Integer>
constexpr Integer WrappingAdd(Integer a, std::type_identity_t<Integer> b) {
    return static_cast<Integer>(static_cast<unsigned long long>(a) + static_cast<unsigned long long>(b));
}

template <std::signed_integral Integer>
constexpr Integer WrappingSubtract(Integer a, std::type_identity_t<Integer> b) {
    return static_cast<Integer>(static_cast<unsigned long long>(a) - static_cast<unsigned long long>(b));
}

template <std::signed_integral Integer>
constexpr Integer WrappingMultiply(Integer a, std::type_identity_t<Integer> b) {
    return static_cast<Integer>(static_cast<unsigned long long>(a) * static_cast<unsigned long long>(b));
}
