#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace OrvixLogic::detail {

// The pieces of the saved texts. A saved text comes from the disk, so whatever does not parse is treated as missing
// by the readers, piece by piece where the format allows it.

/// The pieces between the separators, empty ones too: "1,2," gives "1", "2", "".
std::vector<std::string_view> SplitText(std::string_view text, char separator);
/// The pieces up to the first empty one: the lists that end every element with the separator.
std::vector<std::string_view> SplitUntilEmpty(std::string_view text, char separator);

/// The whole piece as that number; nothing for anything else, also for a number out of the type's range.
std::optional<int> ReadInt(std::string_view piece);
std::optional<unsigned> ReadUnsigned(std::string_view piece);
/// Finite numbers only.
std::optional<double> ReadDouble(std::string_view piece);
std::optional<float> ReadFloat(std::string_view piece);

/// Each value and the separator after it: "12,-1,5,".
template <class List>
std::string JoinEach(const List& values, char separator) {
    std::string text;
    for (const auto& value : values) {
        text += std::to_string(value);
        text += separator;
    }
    return text;
}

}  // namespace OrvixLogic::detail
