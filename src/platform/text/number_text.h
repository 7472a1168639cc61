#pragma once

#include <optional>
#include <string>
#include <string_view>

// Numbers to and from text, the same in every locale.

/// The number that the whole of `text` spells, blanks around it and a leading "+" allowed; nothing when it spells
/// none or the type cannot hold it. For the 16-, 32- and 64-bit integers, and for `float` and `double`, which also
/// take "1E+15" but neither infinity nor NaN.
template <class Number>
std::optional<Number> TryParseNumber(std::string_view text);

/// As `TryParseNumber`, but throws `std::invalid_argument`, quoting the text.
template <class Number>
Number ParseNumber(std::string_view text);

/// The fewest digits that read back as the same number: "12", "0.25". Very large and very small numbers are written
/// as "1E+15" and "1E-05", and the others that have no digits as "NaN", "Infinity" and "-Infinity".
std::string GeneralText(double number);
std::string GeneralText(float number);

/// With exactly `decimals` decimals, a half rounded away from zero: 1.125 gives "1.13". There is no "-0.00".
std::string FixedText(double number, int decimals = 2);
std::string FixedText(float number, int decimals = 2);

/// A hundred times the number as `FixedText` writes it, and "%".
std::string PercentText(double number, int decimals = 2);
std::string PercentText(float number, int decimals = 2);
