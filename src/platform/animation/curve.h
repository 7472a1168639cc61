#pragma once

#include <vector>

struct CurveKey {
    float time = 0;  ///< Seconds.
    float value = 0;
};

/// A number over time. Before the first key and after the last it stands still; without keys it is 0.
struct Curve {
    float ValueAt(float time) const;

    std::vector<CurveKey> keys;  ///< In order of time. Two keys of one time make a jump.
    bool smooth = false;         ///< Eases out of each key and into the next, instead of running straight.
};
