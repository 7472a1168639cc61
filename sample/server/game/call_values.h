#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace Drovik {
class Bundle;
class MemoryStream;
}  // namespace Drovik

namespace sample {

struct CallValue;
using CallList = std::vector<CallValue>;
/// Named fields, in the order they were written.
using CallRecord = std::vector<std::pair<std::string, CallValue>>;

/// One value of the sample's message bodies, which docs/protocol.md describes. Text is UTF-8 or any bytes.
struct CallValue {
    // The tag byte in front of each value.
    static constexpr std::uint8_t NIL = 0;
    static constexpr std::uint8_t FALSE = 1;
    static constexpr std::uint8_t TRUE = 2;
    static constexpr std::uint8_t INTEGER = 3;  ///< 64 bits, signed.
    static constexpr std::uint8_t NUMBER = 4;   ///< A double.
    static constexpr std::uint8_t TEXT = 5;     ///< A 32-bit length, then the bytes.
    static constexpr std::uint8_t LIST = 6;     ///< A 32-bit count, then the values.
    static constexpr std::uint8_t RECORD = 7;   ///< A 32-bit count, then each field's name (as a text) and value.

    std::variant<std::monostate, bool, std::int64_t, double, std::string, CallList, CallRecord> value;

    CallValue() = default;
    CallValue(bool flag) : value(flag) {}
    CallValue(int number) : value(std::int64_t(number)) {}
    CallValue(std::int64_t number) : value(number) {}
    CallValue(double number) : value(number) {}
    CallValue(const char* text) : value(std::string(text)) {}
    CallValue(std::string text) : value(std::move(text)) {}
    CallValue(CallList list) : value(std::move(list)) {}
    CallValue(CallRecord record) : value(std::move(record)) {}

    bool operator==(const CallValue& other) const = default;
};

/// Writes the values one after another into the bundle's current message.
void WriteCallValues(Drovik::Bundle& bundle, const CallList& values);
/// Reads values up to the end of the body. Throws `std::out_of_range` on a body that is cut short or deeper than 32
/// levels, and `std::invalid_argument` on an unknown tag.
CallList ReadCallValues(Drovik::MemoryStream& body);

}  // namespace sample
