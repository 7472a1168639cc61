#pragma once

#include "framework/enums/additive_status.h"

/// Small stateless operations on the game's types. The hot-update module knows them as one class, so all are declared
/// here, over forward declarations; each is defined in the folder of the types that it works on.
class GameExtensions {
public:
    // Between an item's stat and the tower's. A stat with no counterpart, or an unknown number, gives `Invalid`.
    static ETowerAdditiveStatus Remap(EValidRandomStatus status);
    static EValidRandomStatus Remap(ETowerAdditiveStatus status);
    static ETowerAdditiveStatus Remap(int serverStatus);
};
