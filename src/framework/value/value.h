#pragma once

#include <compare>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class Any;

/// The big number of damage, health, prices and rewards: a mantissa times a power of 1000.
///
/// A value is normal when 1 <= |mantissa| <= 1000, or when both fields are 0. Constructors store what they are given
/// and a sum is not normalised, so one number has many spellings: the comparisons see through that, `Equals` does not.
/// Arithmetic and comparisons allocate nothing. An infinite or NaN mantissa is carried along as it is.
struct Value {
    /// Whose cache a power goes through.
    enum class EPowSrcType : std::int32_t {
        PetTotalLevel,
        MonsterGain,
        TowerDamage,
        BuilderPrice,
        MonsterHealth,
        ItemLevel,
        RelictorDamage,
        CycleChallengeSkill,
    };

    static const Value ZERO;
    /// An operand whose exponent is smaller by more than this does not count in a sum or difference.
    static constexpr int MAX_NUM_DELTA = 3;
    static constexpr float ZERO_FLOAT = 0.0001f;
    static constexpr float MAX_FLOAT_DELTA = 1e9f;

    constexpr Value() = default;
    constexpr explicit Value(double value) : m_innerValue(value) {}
    constexpr Value(double value, int baseNum) : m_innerValue(value), m_iBaseNum(baseNum) {}

    int BaseNum() const { return m_iBaseNum; }
    bool IsNegative() const { return m_innerValue < 0; }
    bool IsZeroOrNegative() const;

    Value normalized() const;
    void Normalize() { *this = normalized(); }
    static Value Normalize(Value value) { return value.normalized(); }

    /// Infinite beyond the type's range.
    double ToDouble() const;
    float ToFloat() const { return static_cast<float>(ToDouble()); }

    /// Whether the fields are equal as they are stored.
    bool Equals(Value other) const { return m_innerValue == other.m_innerValue && m_iBaseNum == other.m_iBaseNum; }
    bool Equals(const Any& other) const;
    int GetHashCode() const;

    Value operator-() const { return {-m_innerValue, m_iBaseNum}; }
    /// Not normalised: 999 + 2 has the mantissa 1001.
    Value operator+(Value other) const;
    Value operator-(Value other) const;
    Value operator*(Value other) const;
    /// Division by zero gives `ZERO`.
    Value operator/(Value other) const;

    // A float or an int becomes a double without loss, so these serve for all three.
    Value operator+(double number) const { return *this + Value(number); }
    Value operator-(double number) const { return *this - Value(number); }
    Value operator*(double factor) const;
    Value operator/(double divisor) const { return *this / Value(divisor); }

    Value& operator+=(Value other) { return *this = *this + other; }
    Value& operator-=(Value other) { return *this = *this - other; }
    Value& operator*=(Value other) { return *this = *this * other; }
    Value& operator*=(double factor) { return *this = *this * factor; }

    bool operator>=(Value other) const;
    bool operator>(Value other) const;
    bool operator<=(Value other) const { return !(*this > other); }
    bool operator<(Value other) const { return !(*this >= other); }

    /// How much of `b` is `a`, from 0 to 1; 0 when `b` is zero.
    static float CalculateRatio(Value a, Value b);

    /// `coef` to the power `exp`, or 1 when `exp` is not positive. Throws for a `coef` of 11 or more.
    static Value Pow(double coef, double exp);
    /// The same through `level` checkpoints, which are kept per source and coefficient and follow the highest exponent
    /// asked for. The last digits therefore depend on earlier calls. Throws `std::out_of_range` for a `level` below 1
    /// or above that of the first call. Main thread only.
    static Value Pow(EPowSrcType srcType, double coef, double exp, int level);

    /// "999", "1.23K", "-1.50aa"; "0" below 1. Throws `std::out_of_range` beyond the last suffix, "zzz".
    std::string ToIntString() const;
    /// As `ToIntString`, with two decimals below 1000 too.
    std::string ToFloatString() const;
    /// The stored fields: "1001,0".
    std::string ToString() const;
    std::string Dump() const;

    /// A plain number as it is below 1000, else with two decimals and a suffix. Throws `std::out_of_range` for NaN.
    static std::string Trans(float v);
    static std::string Trans(double v);

    double m_innerValue = 0;  ///< The mantissa, with the sign.
    int m_iBaseNum = 0;       ///< The exponent, in powers of 1000.

private:
    struct MixKey {
        auto operator<=>(const MixKey& other) const = default;

        EPowSrcType type;
        int point;  ///< The coefficient in hundred-thousandths.
    };
    struct PowCache;

    static std::map<MixKey, std::vector<PowCache>> s_powCacheDict;
};

inline constexpr Value Value::ZERO;

using EPowSrcType = Value::EPowSrcType;

inline Value operator+(double number, Value value) {
    return Value(number) + value;
}

inline Value operator-(double number, Value value) {
    return Value(number) - value;
}

inline Value operator*(double factor, Value value) {
    return value * factor;
}
