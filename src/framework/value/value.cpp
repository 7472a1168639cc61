/*
 * Does the arithmetic and the ordering of mantissa and exponent pairs. Operands are brought to
 * normal form where their exponents must be comparable, then one mantissa is scaled by the gap
 * between the exponents. Products and quotients work on the stored fields and normalise the result
 * instead. Exponents are subtracted and added in 64 bits, so that two extreme ones cannot overflow
 * before the result is clamped to an int.
 */
#include "framework/value/value.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "platform/core/any.h"

// Scaling goes by 1000 one step at a time throughout. One step by a larger power would round differently.

namespace {

constexpr double BASE = 1000;

/// The exponent saturates, so that a runaway product stays huge.
inline Value Normalised(double mantissa, std::int64_t exponent) {
    double magnitude = std::abs(mantissa);
    // 1500 with exponent 0 becomes 1.5 with exponent 1, while exactly 1000 stays as it is. NaN
    // fails both comparisons and keeps its mantissa.
    if (magnitude > BASE) {
        // Infinity divided by 1000 is still infinity, so without the second test the loop would
        // not end.
        for (; magnitude > BASE && !std::isinf(magnitude); ++exponent) {
            magnitude /= BASE;
        }
    } else if (magnitude < 1) {
        // Zero never grows to 1, so it must leave before the loop; its exponent is dropped.
        if (magnitude == 0) return {mantissa, 0};
        for (; magnitude < 1; --exponent) {
            magnitude *= BASE;
        }
    }
    using Limits = std::numeric_limits<int>;
    return {std::copysign(magnitude, mantissa),
            static_cast<int>(std::clamp<std::int64_t>(exponent, Limits::min(), Limits::max()))};
}

inline Value Normalised(Value value) {
    const double magnitude = std::abs(value.m_innerValue);
    return magnitude >= 1 && magnitude <= BASE ? value : Normalised(value.m_innerValue, value.m_iBaseNum);
}

std::int64_t ExponentGap(Value a, Value b) {
    return std::int64_t{a.m_iBaseNum} - b.m_iBaseNum;
}

/// `mantissa` times 1000 to the power `steps`.
double Scaled(double mantissa, std::int64_t steps) {
    for (; steps > 0; --steps) {
        mantissa *= BASE;
    }
    for (; steps < 0; ++steps) {
        mantissa /= BASE;
    }
    return mantissa;
}

template <class Compare>
bool Ordered(Value left, Value right, Compare compare) {
    // Two steps put any normal mantissa below all others; many more would round it to zero and lose its sign.
    constexpr std::int64_t DECISIVE_STEPS = 2;
    const Value a = Normalised(left), b = Normalised(right);
    const std::int64_t gap = std::clamp(ExponentGap(a, b), -DECISIVE_STEPS, DECISIVE_STEPS);
    // The operand with the smaller exponent is scaled down to the other. {1000, 0} and {1, 1} are
    // both normal: the gap is -1, 1000 becomes 1, and the two compare as equal.
    return gap >= 0 ? compare(a.m_innerValue, Scaled(b.m_innerValue, -gap))
                    : compare(Scaled(a.m_innerValue, gap), b.m_innerValue);
}

}  // namespace

bool Value::IsZeroOrNegative() const {
    if (IsNegative()) return true;
    const Value normal = normalized();
    return normal.m_iBaseNum <= 0 && std::abs(static_cast<float>(normal.m_innerValue)) <= ZERO_FLOAT;
}

Value Value::normalized() const {
    return Normalised(*this);
}

double Value::ToDouble() const {
    // Doubles span some 632 decimal orders, or 211 steps of 1000. The clamp therefore changes no
    // result and only bounds the loop.
    constexpr int STEPS_ACROSS_ALL_DOUBLES = 220;
    return Scaled(m_innerValue, std::clamp(m_iBaseNum, -STEPS_ACROSS_ALL_DOUBLES, STEPS_ACROSS_ALL_DOUBLES));
}

bool Value::Equals(const Any& other) const {
    const Value* value = other.Get<Value>();
    return value && Equals(*value);
}

int Value::GetHashCode() const {
    return static_cast<int>(std::hash<double>()(m_innerValue) * 31 + static_cast<unsigned>(m_iBaseNum));
}

Value Value::operator+(Value other) const {
    const Value a = Normalised(*this), b = Normalised(other);
    const std::int64_t gap = ExponentGap(a, b);
    if (gap > MAX_NUM_DELTA) return a;
    if (gap < -MAX_NUM_DELTA) return b;
    // The sum takes the exponent of the left operand even when the right one is larger: {1, 0} +
    // {5, 3} gives the mantissa 5000000001 with exponent 0.
    return {a.m_innerValue + Scaled(b.m_innerValue, -gap), a.m_iBaseNum};
}

Value Value::operator-(Value other) const {
    return Normalised(*this + -other);
}

Value Value::operator*(Value other) const {
    return Normalised(m_innerValue * other.m_innerValue, std::int64_t{m_iBaseNum} + other.m_iBaseNum);
}

Value Value::operator/(Value other) const {
    return other.m_innerValue == 0 ? ZERO : Normalised(m_innerValue / other.m_innerValue, ExponentGap(*this, other));
}

Value Value::operator*(double factor) const {
    // An infinite mantissa times 0 would be NaN; this way it gives zero.
    return factor == 0 ? ZERO : Normalised(m_innerValue * factor, m_iBaseNum);
}

bool Value::operator>=(Value other) const {
    return Ordered(*this, other, std::greater_equal());
}

bool Value::operator>(Value other) const {
    return Ordered(*this, other, std::greater());
}

float Value::CalculateRatio(Value a, Value b) {
    // For 250 of 1000 the quotient 0.25 is normalised to {250, -1}, which `ToFloat` turns back
    // into 0.25.
    const Value quotient = a / b;
    if (quotient.m_iBaseNum > MAX_NUM_DELTA) return 1;
    if (quotient.m_iBaseNum < -MAX_NUM_DELTA) return 0;
    return std::clamp(quotient.ToFloat(), 0.0f, 1.0f);
}
