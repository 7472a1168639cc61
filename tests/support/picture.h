#pragma once

#include <gmock/gmock.h>

#include "platform/assets/media.h"

/// The colour at a screen point, as 0xRRGGBB. Throws for one outside the picture.
int ColorAt(const Pixels& picture, Vector2 screenPoint);

/// A colour whose channels are each within 3 of those of `expected`, since drivers round differently.
testing::Matcher<int> IsColor(int expected);
