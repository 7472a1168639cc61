#include "platform/text/format.h"

#include <optional>
#include <stdexcept>

#include <fmt/format.h>

#include "platform/text/number_text.h"

namespace {

using Text = std::optional<std::string>;

/// The count behind a style's letter, as in "F2".
std::optional<int> CountOf(std::string_view style, int otherwise) {
    constexpr int MOST = 99;
    const std::optional<int> count = style.size() == 1 ? otherwise : TryParseNumber<int>(style.substr(1));
    return count && *count >= 0 && *count <= MOST ? count : std::nullopt;
}

/// The decimals that a style like "F2" or "0.00" asks for.
std::optional<int> DecimalsOf(std::string_view style) {
    if (style.starts_with('F') || style.starts_with('f')) return CountOf(style, 2);
    if (style == "0") return 0;
    if (!style.starts_with("0.") || style.find_first_not_of('0', 2) != style.npos) return std::nullopt;
    return static_cast<int>(style.size() - 2);
}

Text Styled(std::string_view text, std::string_view) {
    return std::string(text);
}

Text Styled(std::floating_point auto number, std::string_view style) {
    if (style.empty()) return GeneralText(number);
    const bool percent = style.ends_with('%');
    const std::optional<int> decimals = DecimalsOf(style.substr(0, style.size() - percent));
    if (!decimals) return std::nullopt;
    return percent ? PercentText(number, *decimals) : FixedText(number, *decimals);
}

Text Styled(std::integral auto number, std::string_view style) {
    if (style.empty()) return std::to_string(number);
    if (style.find_first_of("DdXx") != 0) return Styled(static_cast<double>(number), style);
    const std::optional<int> digits = CountOf(style, 1);
    if (!digits) return std::nullopt;
    const int width = *digits + std::cmp_less(number, 0);
    if (style[0] == 'X') return fmt::format("{:0{}X}", number, width);
    if (style[0] == 'x') return fmt::format("{:0{}x}", number, width);
    return fmt::format("{:0{}}", number, width);
}

/// What stands for the text between two braces.
Text Filled(std::string_view placeholder, std::span<const FormatArgument> arguments) {
    const std::size_t colon = placeholder.find(':');
    const std::optional<std::uint32_t> index = TryParseNumber<std::uint32_t>(placeholder.substr(0, colon));
    if (!index || *index >= arguments.size()) return std::nullopt;
    const std::string_view style = colon == placeholder.npos ? "" : placeholder.substr(colon + 1);
    return std::visit([style](auto value) { return Styled(value, style); }, arguments[*index].value);
}

}  // namespace

std::string FormatTextWith(std::string_view pattern, std::span<const FormatArgument> arguments) {
    std::string result;
    std::string_view rest = pattern;
    for (std::size_t brace = 0; (brace = rest.find_first_of("{}")) != rest.npos;) {
        result += rest.substr(0, brace);
        rest.remove_prefix(brace);
        if (rest.starts_with("{{") || rest.starts_with("}}")) {
            result += rest[0];
            rest.remove_prefix(2);
            continue;
        }
        const std::size_t end = rest.find('}');
        const Text filled = end == 0 || end == rest.npos ? Text() : Filled(rest.substr(1, end - 1), arguments);
        if (!filled) {
            throw std::invalid_argument(fmt::format("Cannot fill \"{}\" with {} values", pattern, arguments.size()));
        }
        result += *filled;
        rest.remove_prefix(end + 1);
    }
    return result.append(rest);
}
