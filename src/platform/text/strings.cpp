#include "platform/text/strings.h"

#include <algorithm>

#include <fmt/format.h>

namespace {

constexpr std::string_view ASCII_SPACES = " \t\n\v\f\r";
constexpr std::string_view WIDE_SPACES[] = {"\u0085", "\u00A0", "\u1680", "\u2000", "\u2001", "\u2002", "\u2003",
                                            "\u2004", "\u2005", "\u2006", "\u2007", "\u2008", "\u2009", "\u200A",
                                            "\u2028", "\u2029", "\u202F", "\u205F", "\u3000"};

enum class End { Front, Back };

/// The bytes of the white-space character at one end of `text`; 0 when there is none.
std::size_t SpaceAt(End end, std::string_view text) {
    if (text.empty()) return 0;
    const char outermost = end == End::Front ? text.front() : text.back();
    if (static_cast<unsigned char>(outermost) < 0x80) return ASCII_SPACES.find(outermost) != text.npos ? 1 : 0;
    for (const std::string_view space : WIDE_SPACES) {
        if (end == End::Front ? text.starts_with(space) : text.ends_with(space)) return space.size();
    }
    return 0;
}

char Lower(char letter) {
    return letter >= 'A' && letter <= 'Z' ? static_cast<char>(letter - 'A' + 'a') : letter;
}

char Upper(char letter) {
    return letter >= 'a' && letter <= 'z' ? static_cast<char>(letter - 'a' + 'A') : letter;
}

std::string Converted(std::string_view text, char (*convert)(char)) {
    std::string result(text);
    std::ranges::transform(result, result.begin(), convert);
    return result;
}

}  // namespace

std::vector<std::string> Split(std::string_view text, char separator) {
    return Split(text, std::string_view(&separator, 1));
}

std::vector<std::string> Split(std::string_view text, std::string_view separator) {
    std::vector<std::string> pieces;
    for (std::size_t end = 0; !separator.empty() && (end = text.find(separator)) != text.npos;) {
        pieces.emplace_back(text.substr(0, end));
        text.remove_prefix(end + separator.size());
    }
    pieces.emplace_back(text);
    return pieces;
}

std::vector<std::string> SplitNonEmpty(std::string_view text, char separator) {
    std::vector<std::string> pieces = Split(text, separator);
    std::erase(pieces, "");
    return pieces;
}

std::string Join(const std::vector<std::string>& pieces, std::string_view separator) {
    return fmt::to_string(fmt::join(pieces, separator));
}

std::string Trim(std::string_view text) {
    return std::string(TrimmedView(text));
}

std::string_view TrimmedView(std::string_view text) {
    while (const std::size_t size = SpaceAt(End::Front, text)) {
        text.remove_prefix(size);
    }
    while (const std::size_t size = SpaceAt(End::Back, text)) {
        text.remove_suffix(size);
    }
    return text;
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    return Join(Split(text, from), to);
}

bool ContainsText(std::string_view text, std::string_view part) {
    return text.find(part) != text.npos;
}

std::string ToLower(std::string_view text) {
    return Converted(text, Lower);
}

std::string ToUpper(std::string_view text) {
    return Converted(text, Upper);
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, {}, Lower, Lower);
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    return EqualIgnoringCase(text.substr(0, prefix.size()), prefix);
}
