#include "platform/text/unicode.h"

#include <algorithm>
#include <iterator>

#include <utf8cpp/utf8.h>

namespace {

constexpr char32_t REPLACEMENT = 0xFFFD;
constexpr char32_t LAST_CODE_POINT = 0x10FFFF;

/// The library's own repair throws for a character that the end of the text cuts short.
std::string WellFormed(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    for (auto next = bytes.begin();;) {
        const auto invalid = utf8::find_invalid(next, bytes.end());
        text.append(next, invalid);
        if (invalid == bytes.end()) return text;
        utf8::unchecked::append(REPLACEMENT, std::back_inserter(text));
        next = std::find_if(invalid + 1, bytes.end(), [](char byte) { return (byte & 0xC0) != 0x80; });
    }
}

std::string DecodeAscii(std::string_view bytes) {
    std::string text(bytes);
    std::ranges::replace_if(
        text, [](char byte) { return (byte & 0x80) != 0; }, '?');
    return text;
}

std::string DecodeUtf16(std::string_view bytes) {
    std::u16string units;
    for (; bytes.size() >= 2; bytes.remove_prefix(2)) {
        units += static_cast<char16_t>((bytes[0] & 0xFF) | (bytes[1] & 0xFF) << 8);
    }
    if (!bytes.empty()) units += static_cast<char16_t>(REPLACEMENT);
    return FromUtf16(units);
}

bool IsSurrogatePair(std::u16string_view units) {
    return units.size() >= 2 && (units[0] & 0xFC00) == 0xD800 && (units[1] & 0xFC00) == 0xDC00;
}

}  // namespace

std::u16string ToUtf16(std::string_view text) {
    const std::string valid = WellFormed(text);
    std::u16string units;
    utf8::unchecked::utf8to16(valid.begin(), valid.end(), std::back_inserter(units));
    return units;
}

std::string FromUtf16(std::u16string_view units) {
    std::string text;
    while (!units.empty()) {
        const std::size_t count = IsSurrogatePair(units) ? 2 : 1;
        if (count == 1 && IsSurrogate(units[0])) {
            utf8::unchecked::append(REPLACEMENT, std::back_inserter(text));
        } else {
            utf8::unchecked::utf16to8(units.begin(), units.begin() + count, std::back_inserter(text));
        }
        units.remove_prefix(count);
    }
    return text;
}

std::u32string ToCodePoints(std::string_view text) {
    const std::string valid = WellFormed(text);
    std::u32string codePoints;
    utf8::unchecked::utf8to32(valid.begin(), valid.end(), std::back_inserter(codePoints));
    return codePoints;
}

std::string FromCodePoints(std::u32string_view codePoints) {
    std::string text;
    for (const char32_t codePoint : codePoints) {
        const bool valid = codePoint <= LAST_CODE_POINT && !IsSurrogate(codePoint);
        utf8::unchecked::append(valid ? codePoint : REPLACEMENT, std::back_inserter(text));
    }
    return text;
}

int Utf16Length(std::string_view text) {
    return static_cast<int>(ToUtf16(text).size());
}

std::string DecodeText(std::string_view bytes, TextEncoding encoding) {
    switch (encoding) {
        case TextEncoding::Ascii: return DecodeAscii(bytes);
        case TextEncoding::Utf16: return DecodeUtf16(bytes);
        case TextEncoding::Utf8: break;
    }
    return WellFormed(bytes);
}

std::string_view WithoutByteOrderMark(std::string_view text) {
    constexpr std::string_view MARK = "\xEF\xBB\xBF";
    return text.starts_with(MARK) ? text.substr(MARK.size()) : text;
}
