#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

static_assert(std::endian::native == std::endian::little, "Numbers are copied to and from the wire as they are");

/// The number whose `sizeof(Number)` bytes start at `bytes`, low byte first.
template <class Number>
Number LoadLittleEndian(const std::uint8_t* bytes) {
    Number number;
    std::memcpy(&number, bytes, sizeof number);
    return number;
}

template <class Number>
void StoreLittleEndian(std::uint8_t* bytes, Number number) {
    std::memcpy(bytes, &number, sizeof number);
}
