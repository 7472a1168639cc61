#pragma once

#include <cstdint>

/// A monster's class. `All` never stands in a row; it keys coefficients for every class.
enum class EMonsterType : std::int32_t { All, Normal, Strong, Boss };

/// On the ground, in the air or on the water.
enum class EMonsterMotionMode : std::uint8_t { Army, Air, Navy };

enum class EMapEnvType : std::int32_t { Forest = 1, Snowland, Desert, Volcano, Remains };
