#include "platform/text/number_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <type_traits>

#include <fmt/format.h>

#include "platform/text/strings.h"

namespace {

/// A finite number as its shortest decimal digits: 0.`digits` times ten to the power `point`.
struct Decimal {
    template <class Real>
    explicit Decimal(Real number) : negative(number < 0) {
        if (number == 0) return;
        std::array<char, 32> buffer;
        char* end = std::to_chars(buffer.begin(), buffer.end(), std::abs(number), std::chars_format::scientific).ptr;
        char* exponent = std::find(buffer.data(), end, 'e');
        digits.assign(buffer.data(), exponent);
        std::erase(digits, '.');
        point = ParseNumber<int>({exponent + 1, end}) + 1;
    }

    int Count() const { return static_cast<int>(digits.size()); }
    char DigitAt(int index) const { return index >= 0 && index < Count() ? digits[index] : '0'; }

    void RoundTo(int decimals) {
        const int kept = point + decimals;
        if (kept >= Count()) return;
        const bool up = DigitAt(kept) >= '5';
        digits.resize(std::max(kept, 0));
        if (!up) return;
        digits.erase(digits.find_last_not_of('9') + 1);
        if (digits.empty()) {
            digits = "1";
            ++point;
        } else {
            ++digits.back();
        }
    }

    std::string Plain(int decimals) const {
        std::string text = negative && !digits.empty() ? "-" : "";
        if (point <= 0 || digits.empty()) text += '0';
        for (int index = 0; index < point && !digits.empty(); ++index) {
            text += DigitAt(index);
        }
        if (decimals > 0) text += '.';
        for (int index = 0; index < decimals; ++index) {
            text += DigitAt(point + index);
        }
        return text;
    }

    std::string Scientific() const {
        return fmt::format("{}{}{}{}E{:+03}", negative ? "-" : "", digits[0], Count() > 1 ? "." : "", digits.substr(1),
                           point - 1);
    }

    bool negative;
    std::string digits;  ///< Empty for zero.
    int point = 0;
};

std::string NonFiniteText(double number) {
    if (std::isnan(number)) return "NaN";
    return number < 0 ? "-Infinity" : "Infinity";
}

template <class Real>
std::string General(Real number, int mostWholeDigits) {
    constexpr int MOST_LEADING_ZEROS = 3;
    if (!std::isfinite(number)) return NonFiniteText(number);
    const Decimal decimal(number);
    if (decimal.point > mostWholeDigits || decimal.point < -MOST_LEADING_ZEROS) return decimal.Scientific();
    return decimal.Plain(decimal.Count() - decimal.point);
}

template <class Real>
std::string Fixed(Real number, int decimals, int powerOfTen = 0) {
    if (!std::isfinite(number)) return NonFiniteText(number);
    Decimal decimal(number);
    decimal.point += powerOfTen;
    decimal.RoundTo(decimals);
    return decimal.Plain(decimals);
}

}  // namespace

template <class Number>
std::optional<Number> TryParseNumber(std::string_view text) {
    text = TrimmedView(text);
    if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
    Number number = 0;
    const char* end = text.data() + text.size();
    // NOLINTNEXTLINE(bugprone-suspicious-stringview-data-usage): `end` bounds it.
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    if (error != std::errc() || stop != end) return std::nullopt;
    if constexpr (std::is_floating_point_v<Number>) {
        if (!std::isfinite(number)) return std::nullopt;
    }
    return number;
}

template <class Number>
Number ParseNumber(std::string_view text) {
    if (const std::optional<Number> number = TryParseNumber<Number>(text)) return *number;
    const char* kind = std::is_integral_v<Number> ? "a whole number" : "a number";
    throw std::invalid_argument(fmt::format("\"{}\" is not {} within range", text, kind));
}

#define ORVIX_PARSE_AS(Number)                                       \
    template std::optional<Number> TryParseNumber(std::string_view); \
    template Number ParseNumber(std::string_view)
ORVIX_PARSE_AS(std::int16_t);
ORVIX_PARSE_AS(std::uint16_t);
ORVIX_PARSE_AS(std::int32_t);
ORVIX_PARSE_AS(std::uint32_t);
ORVIX_PARSE_AS(std::int64_t);
ORVIX_PARSE_AS(std::uint64_t);
ORVIX_PARSE_AS(float);
ORVIX_PARSE_AS(double);

std::string GeneralText(double number) {
    return General(number, 15);
}

std::string GeneralText(float number) {
    return General(number, 7);
}

std::string FixedText(double number, int decimals) {
    return Fixed(number, decimals);
}

std::string FixedText(float number, int decimals) {
    return Fixed(number, decimals);
}

std::string PercentText(double number, int decimals) {
    return Fixed(number, decimals, 2) + "%";
}

std::string PercentText(float number, int decimals) {
    return Fixed(number, decimals, 2) + "%";
}
