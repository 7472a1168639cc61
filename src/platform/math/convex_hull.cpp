#include "platform/math/convex_hull.h"

#include <algorithm>

namespace {

/// Positive when `a`, `b`, `c` turn anticlockwise.
float Turn(Vector2 a, Vector2 b, Vector2 c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

}  // namespace

// The lower chain from left to right, then the upper one back, each dropping the corners that do not turn left.
std::vector<Vector2> ConvexHull(std::vector<Vector2> points) {
    std::ranges::sort(points, [](Vector2 a, Vector2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    const auto [end, last] = std::ranges::unique(points);
    points.erase(end, last);
    if (points.size() < 3) return points;

    std::vector<Vector2> hull(2 * points.size());
    std::size_t count = 0;
    const auto add = [&](Vector2 point, std::size_t floor) {
        while (count > floor && Turn(hull[count - 2], hull[count - 1], point) <= 0)
            --count;
        hull[count++] = point;
    };
    for (const Vector2 point : points)
        add(point, 1);
    const std::size_t lower = count;
    for (auto point = points.rbegin() + 1; point != points.rend(); ++point)
        add(*point, lower);
    hull.resize(count - 1);  // The last is the first again.
    return hull;
}
