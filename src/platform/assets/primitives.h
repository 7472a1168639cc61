#pragma once

#include <optional>
#include <string_view>

#include "platform/assets/media.h"

/// How many steps the round solids take about their axis, unless they are made coarser; the fewest they take.
constexpr int ROUND_SEGMENTS = 24;
constexpr int MIN_ROUND_SEGMENTS = 4;

/// A built-in shape, centred on the origin and filling a cube of side 1; none for an unknown name. The solids "cube",
/// "sphere", "cylinder" and "cone" stand along y. "plane", "disc" and "ring" lie flat and face up; "quad" stands
/// upright and faces back (-z), towards a camera that looks forward. The round solids take `segments` steps about
/// their axis, an even number of at least the fewest; the sphere half as many from pole to pole.
std::optional<Geometry> MakePrimitive(std::string_view name, int segments = ROUND_SEGMENTS);

/// Whether the shape is one whose segments `MakePrimitive` takes.
bool IsRoundSolid(std::string_view name);
