#pragma once

#include <cstdint>

/// The kind of a hit, which picks the defence against it. `All` keys bonuses for every kind.
enum class EDamageType : std::int32_t { All = -1, Sharp, Blast, Magic };
