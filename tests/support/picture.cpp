/*
 * Reads a single colour from a picture and matches colours with a small tolerance.
 */
#include "support/picture.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include <fmt/format.h>

#include "platform/math/rect.h"

namespace {

MATCHER_P(IsNearColor, expected, fmt::format("is about {:06x}", expected)) {
    constexpr int TOLERANCE = 3;
    *result_listener << fmt::format("which is {:06x}", arg);
    // Compares channel by channel, since near numbers can be far colours: 0x7FFFFF and 0x800000
    // differ by 1, yet their green and blue are 255 apart.
    return std::ranges::all_of(std::array{0, 8, 16}, [&](int shift) {
        return std::abs((arg >> shift & 0xFF) - (expected >> shift & 0xFF)) <= TOLERANCE;
    });
}

}  // namespace

int ColorAt(const Pixels& picture, Vector2 screenPoint) {
    const Rect whole{0, 0, static_cast<float>(picture.width), static_cast<float>(picture.height)};
    if (!whole.Contains(screenPoint)) throw std::out_of_range("The point is not in the picture");
    // Screen points count y from the bottom, rows from the top: at a height of 100, y 0.5 is in
    // row 99.
    const int row = picture.height - 1 - static_cast<int>(screenPoint.y);
    const std::uint8_t* pixel = &picture.rgba[std::size_t{4} * (row * picture.width + static_cast<int>(screenPoint.x))];
    return pixel[0] << 16 | pixel[1] << 8 | pixel[2];
}

testing::Matcher<int> IsColor(int expected) {
    return IsNearColor(expected);
}
