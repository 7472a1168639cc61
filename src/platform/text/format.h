#pragma once

#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

/// One value for a placeholder. It only refers to a text, so it must not outlive it.
struct FormatArgument {
    FormatArgument(std::string_view text) : value(text) {}
    FormatArgument(const std::string& text) : value(std::string_view(text)) {}
    FormatArgument(const char* text) : value(std::string_view(text)) {}
    FormatArgument(bool flag) : FormatArgument(flag ? "True" : "False") {}
    FormatArgument(std::signed_integral auto number) : value(std::int64_t{number}) {}
    FormatArgument(std::unsigned_integral auto number) : value(std::uint64_t{number}) {}
    FormatArgument(float number) : value(number) {}
    FormatArgument(double number) : value(number) {}

    std::variant<std::string_view, std::int64_t, std::uint64_t, float, double> value;
};

/// Fills in a pattern that is only known at run time, such as a row of a text table. "{0}" is the first argument, and
/// "{{" and "}}" are braces. A number takes a style: "{0:D}" or "{0:D3}" (digits), "{0:X2}" (hexadecimal), "{0:F2}"
/// or "{0:0.00}" (decimals) and "{0:0.00%}". Throws `std::invalid_argument` for a malformed pattern, an unknown style
/// or a missing argument.
std::string FormatTextWith(std::string_view pattern, std::span<const FormatArgument> arguments);

template <class... Arguments>
std::string FormatText(std::string_view pattern, const Arguments&... arguments) {
    return FormatTextWith(pattern, std::vector<FormatArgument>{FormatArgument(arguments)...});
}
