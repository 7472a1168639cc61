/*
 * Turns values and plain numbers into short display text. A `Value` is normalised first and its
 * exponent picks the suffix; a plain number is divided by 1000 until it is below that, and the
 * divisions are counted to give the exponent. Both ways end in `Suffix`, which throws for an
 * exponent it has no letters for.
 */
#include <cmath>
#include <stdexcept>
#include <string_view>

#include <fmt/format.h>

#include "framework/value/value.h"
#include "platform/text/number_text.h"

namespace {

constexpr std::string_view NAMED_SUFFIXES = "KMBT";
constexpr std::string_view s_allTail = "abcdefghijklmnopqrstuvwxyz";
constexpr int LETTERS = s_allTail.size();
constexpr int PAIRS = LETTERS * LETTERS;
constexpr int FIRST_LETTERED = NAMED_SUFFIXES.size() + 1;
constexpr int LAST_LETTERED = FIRST_LETTERED + PAIRS + LETTERS * PAIRS - 1;

/// "K", "M", "B", "T", then "aa" to "zz", then "aaa" to "zzz".
std::string Suffix(int exponent) {
    if (exponent < 1 || exponent > LAST_LETTERED) {
        throw std::out_of_range(fmt::format("There is no suffix for 1000 to the power {}", exponent));
    }
    if (exponent < FIRST_LETTERED) return {NAMED_SUFFIXES[exponent - 1]};
    // Exponent 5 has index 0 and gives "aa". Exponent 681 has index 676, the first past the pairs,
    // and gives "aaa": the pair starts over and the leading letter counts the full rounds.
    const int index = exponent - FIRST_LETTERED;
    const std::string pair = {s_allTail[index / LETTERS % LETTERS], s_allTail[index % LETTERS]};
    return index < PAIRS ? pair : s_allTail[index / PAIRS - 1] + pair;
}

enum class Units { Whole, WithDecimals };

std::string DisplayText(Value value, Units units) {
    const auto [mantissa, exponent] = value.normalized();
    // Must come before the cast to int below, which is undefined for infinity and NaN.
    if (!std::isfinite(mantissa)) return GeneralText(mantissa);
    if (exponent < 0 || std::abs(mantissa) < Value::ZERO_FLOAT) return "0";
    if (exponent > 0) return FixedText(mantissa) + Suffix(exponent);
    // The cast cuts off the fraction, so 999.9 shows as "999".
    return units == Units::Whole ? std::to_string(static_cast<int>(mantissa)) : FixedText(mantissa);
}

template <class Real>
std::string Abbreviated(Real number) {
    // Infinity has to leave here, since dividing it would never bring it below 1000.
    if (std::abs(number) < 1000 || std::isinf(number)) return GeneralText(number);
    int exponent = 0;
    for (; std::abs(number) >= 1000; ++exponent) {
        number /= 1000;
    }
    return FixedText(number) + Suffix(exponent);
}

}  // namespace

std::string Value::ToIntString() const {
    return DisplayText(*this, Units::Whole);
}

std::string Value::ToFloatString() const {
    return DisplayText(*this, Units::WithDecimals);
}

std::string Value::ToString() const {
    return fmt::format("{},{}", GeneralText(m_innerValue), m_iBaseNum);
}

std::string Value::Dump() const {
    return fmt::format("[{}]{}({})", m_iBaseNum, GeneralText(m_innerValue), ToIntString());
}

std::string Value::Trans(float v) {
    return Abbreviated(v);
}

std::string Value::Trans(double v) {
    return Abbreviated(v);
}
