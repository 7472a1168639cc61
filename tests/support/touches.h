#pragma once

#include <string_view>

#include "platform/math/vector.h"

// Each of these finds an active rectangle by its name or the end of its path, and throws when there is none.

/// The screen point at its centre.
Vector2 ScreenCenterOf(std::string_view path);

/// Taps its centre and runs a frame. Whatever lies on top there takes the tap, as it would from a player.
void TapOn(std::string_view path);
