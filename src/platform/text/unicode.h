#pragma once

#include <string>
#include <string_view>

// Conversions of the UTF-8 that all text is held in. None of them throws: whatever is malformed becomes U+FFFD.

enum class TextEncoding { Utf8, Ascii, Utf16 };

std::u16string ToUtf16(std::string_view text);
std::string FromUtf16(std::u16string_view units);
std::u32string ToCodePoints(std::string_view text);
std::string FromCodePoints(std::u32string_view codePoints);

/// In UTF-16 code units: a character outside the basic plane counts twice.
int Utf16Length(std::string_view text);

constexpr bool IsSurrogate(char32_t unit) {
    return unit >= 0xD800 && unit <= 0xDFFF;
}

/// Outside bytes as well-formed text. UTF-16 is little-endian, and in ASCII every other byte reads as "?".
std::string DecodeText(std::string_view bytes, TextEncoding encoding = TextEncoding::Utf8);

/// The text behind the UTF-8 byte-order mark, if it has one.
std::string_view WithoutByteOrderMark(std::string_view text);
