#pragma once

#include <optional>
#include <string_view>

#include "platform/assets/media.h"

/// A built-in shape, centred on the origin and filling a cube of side 1; none for an unknown name. The solids "cube",
/// "sphere", "cylinder" and "cone" stand along y. "plane", "disc" and "ring" lie flat and face up; "quad" stands
/// upright and faces back (-z), towards a camera that looks forward.
std::optional<Geometry> MakePrimitive(std::string_view name);
