#pragma once

#include <cstdint>

namespace OrvixLogic {

/// How a tower move went: one action and one direction, between bench slots (F) and battle slots (S). `Invalid`
/// when it was refused.
enum class EMoveTowerResult : std::int32_t {
    Invalid = 0,
    Swap = 1,
    Move = 2,
    Upgrade = 4,  ///< A merge.
    F2F = 8,
    S2S = 16,
    F2S = 32,
    S2F = 64,
};

constexpr EMoveTowerResult operator|(EMoveTowerResult a, EMoveTowerResult b) {
    return static_cast<EMoveTowerResult>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}

constexpr EMoveTowerResult operator&(EMoveTowerResult a, EMoveTowerResult b) {
    return static_cast<EMoveTowerResult>(static_cast<std::int32_t>(a) & static_cast<std::int32_t>(b));
}

}  // namespace OrvixLogic
