#pragma once

#include <vector>

#include "platform/math/vector.h"

/// The corners of the smallest convex polygon that holds the points, anticlockwise with x to the right and y up,
/// without repeated or collinear ones. Fewer than three when the points lie on one line.
std::vector<Vector2> ConvexHull(std::vector<Vector2> points);
