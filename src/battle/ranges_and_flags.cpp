// The range and flag tests of `GameExtensions` on the battle's types.

#include "battle/move_tower_result.h"
#include "battle/vector2_int.h"
#include "framework/game_extensions.h"

using OrvixLogic::EMoveTowerResult;

bool GameExtensions::Contains(OrvixLogic::Vector2Int bound, int v) {
    return bound.x <= v && v <= bound.y;
}

bool GameExtensions::Contains(EMoveTowerResult result, EMoveTowerResult target) {
    return (result & target) != EMoveTowerResult::Invalid;
}
