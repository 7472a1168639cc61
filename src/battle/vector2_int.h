#pragma once

namespace OrvixLogic {

/// A pair of whole numbers: a range from `x` to `y`, or a saved tower's class and level.
struct Vector2Int {
    int x = 0;
    int y = 0;
};

}  // namespace OrvixLogic
