#pragma once

#include <functional>

/// The usual length of a test's frames. A power of two, so that sums of it are exact.
inline constexpr float TEST_FRAME_SECONDS = 1.0f / 64;

void RunFrames(int count = 1, float delta = TEST_FRAME_SECONDS);

/// As many frames as it takes for `seconds` of unscaled time to pass.
void RunSeconds(float seconds, float delta = TEST_FRAME_SECONDS);

/// Runs frames until `condition` holds. False if it still does not after `maxFrames`.
[[nodiscard]] bool RunFramesUntil(const std::function<bool()>& condition, int maxFrames = 1000,
                                  float delta = TEST_FRAME_SECONDS);
