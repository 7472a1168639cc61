/*
 * Cuts saved text at a separator and turns single pieces into numbers. The pieces are views into
 * the caller's text, which has to outlive them. A piece that does not parse gives an empty
 * optional, so the caller decides what a missing value means.
 */
#include "battle/saves/save_text.h"

#include <cmath>
#include <cstdint>

#include "platform/text/number_text.h"

namespace OrvixLogic::detail {

std::vector<std::string_view> SplitText(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        pieces.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        // The last piece is stored before this return, so an empty text gives one empty piece, not
        // an empty list.
        if (end == std::string_view::npos) return pieces;
        start = end + 1;
    }
}

std::vector<std::string_view> SplitUntilEmpty(std::string_view text, char separator) {
    std::vector<std::string_view> pieces = SplitText(text, separator);
    for (std::size_t index = 0; index < pieces.size(); ++index) {
        if (pieces[index].empty()) {
            // "12,5,,7," keeps "12" and "5"; the 7 after the gap is dropped.
            pieces.resize(index);
            break;
        }
    }
    return pieces;
}

std::optional<int> ReadInt(std::string_view piece) {
    const std::optional<std::int32_t> number = TryParseNumber<std::int32_t>(piece);
    return number;
}

std::optional<unsigned> ReadUnsigned(std::string_view piece) {
    // Read as 64 bits so that 4294967295 still fits and -1 shows up as negative for the range
    // check.
    const std::optional<std::int64_t> number = TryParseNumber<std::int64_t>(piece);
    if (!number || *number < 0 || *number > UINT32_MAX) return std::nullopt;
    return static_cast<unsigned>(*number);
}

std::optional<double> ReadDouble(std::string_view piece) {
    const std::optional<double> number = TryParseNumber<double>(piece);
    return number && std::isfinite(*number) ? number : std::nullopt;
}

std::optional<float> ReadFloat(std::string_view piece) {
    const std::optional<float> number = TryParseNumber<float>(piece);
    return number && std::isfinite(*number) ? number : std::nullopt;
}

}  // namespace OrvixLogic::detail
