#pragma once

#include <vector>

#include "framework/enums/additive_status.h"
#include "platform/core/object.h"

namespace OrvixLogic {
class MonsterAdditive;
class TowerAdditive;
}  // namespace OrvixLogic

/// Small stateless operations on the game's types. The hot-update module knows them as one class, so all are declared
/// here, over forward declarations; each is defined in the folder of the types that it works on.
class GameExtensions {
public:
    // Between an item's stat and the tower's. A stat with no counterpart, or an unknown number, gives `Invalid`.
    static ETowerAdditiveStatus Remap(EValidRandomStatus status);
    static EValidRandomStatus Remap(ETowerAdditiveStatus status);
    static ETowerAdditiveStatus Remap(int serverStatus);

    // A unit's bonus table combined for one stat, afresh at every call. Damage and critical damage are products of
    // (1 + field), 1 for no records; every other stat is a sum, 0 for no records. A stat that is not of the form
    // asked for throws `std::invalid_argument`.
    static float Sum_Float(const std::vector<Ref<OrvixLogic::TowerAdditive>>& list, ETowerAdditiveStatus status);
    static int Sum_Int(const std::vector<Ref<OrvixLogic::TowerAdditive>>& list, ETowerAdditiveStatus status);
    static int Sum_Int(const std::vector<Ref<OrvixLogic::MonsterAdditive>>& list, EMonsterAdditiveStatus status);
    static float Sum_Float(const std::vector<Ref<OrvixLogic::MonsterAdditive>>& list, EMonsterAdditiveStatus status);
};
