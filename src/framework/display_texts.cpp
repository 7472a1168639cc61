/*
 * Turns a ratio into percent text and normalizes the last placeholder of a format text. Both
 * percent overloads print two decimals up to 1000 % and hand larger numbers to `Value::Trans`; a
 * `Value` can also come out as a whole number. The functions share no state.
 */
#include <string>

#include <fmt/format.h>

#include "framework/common_method_static.h"
#include "framework/value/value.h"

namespace OrvixLogic {
namespace {

/// Above this a percent is shown as a ladder text: 10 is 1000 %.
constexpr float LADDER_PERCENT = 10;
// The limit of `LADDER_PERCENT` after the multiplication by 100: the ratio 10 is 1000 here.
constexpr double LADDER_HUNDREDTHS = 1000;

}  // namespace

// Zero counts as positive and gets the "+"; a minus comes from the number itself. With `hasSign`,
// 0.25 gives "+25.00%" and -0.25 gives "-25.00%".
std::string CommonMethodStatic::GetPercentText(float percent, bool hasSign) {
    const std::string sign = hasSign && percent >= 0 ? "+" : "";
    if (percent > LADDER_PERCENT) return sign + Value::Trans(percent * 100) + "%";
    return fmt::format("{}{:.2f}%", sign, percent * 100);
}

std::string CommonMethodStatic::GetPercentText(Value value, bool hasSign) {
    const std::string sign = hasSign && !value.IsNegative() ? "+" : "";
    if (value.BaseNum() >= 1) return sign + (value * 100.0).ToIntString() + "%";
    const double hundredths = value.ToDouble() * 100;
    if (hundredths > LADDER_HUNDREDTHS) return sign + Value::Trans(hundredths) + "%";
    return fmt::format("{}{:.2f}%", sign, hundredths);
}

// Only the last placeholder comes back, without the text around it: "a {0} b {12:F1}" gives
// "{0:F1}". Without a usable pair of braces the answer is "{0}".
std::string CommonMethodStatic::GetLastFormat(const std::string& text) {
    const std::size_t open = text.rfind('{');
    const std::size_t close = text.rfind('}');
    if (open == std::string::npos || close == std::string::npos || close < open) return "{0}";
    // The whole index becomes 0, also one of two digits.
    std::size_t rest = open + 1;
    while (rest < close && text[rest] >= '0' && text[rest] <= '9') {
        ++rest;
    }
    return "{0" + text.substr(rest, close + 1 - rest);
}

}  // namespace OrvixLogic
