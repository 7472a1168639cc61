#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Drovik::detail {

/// The binary fraction of pi, 32 bits to a word: 0x243F6A88, 0x85A308D3 and so on. Takes quadratic time.
std::vector<std::uint32_t> FractionOfPi(std::size_t words);

}  // namespace Drovik::detail
