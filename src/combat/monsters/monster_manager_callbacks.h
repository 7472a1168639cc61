#pragma once

#include <vector>

#include "battle/power_callback.h"
#include "platform/core/ordered_map.h"

class SpawnSequence;

namespace OrvixLogic {

/// Hears of the waves: the stage flow, the split affix, rune-stone suits, cycle skills and the module.
/// `OnBeginSpawnMonster` and `OnMonsterArrive` reach the last registered first, `OnClearMonster` the first first.
class IMonsterManagerCallback : public ICallback {
public:
    /// A wave starts spawning.
    virtual void OnBeginSpawnMonster(const Ref<SpawnSequence>& sequence) = 0;
    /// A monster reached the end of its path: the level is lost.
    virtual void OnMonsterArrive() = 0;
    /// The monsters left on the map were taken away.
    virtual void OnClearMonster() = 0;
};

/// Hears of the wave affixes; both reach the first registered first, with the manager's own list and map.
class IMonsterEffectCallback : public ICallback {
public:
    /// The active affixes were replaced, or applied at the login.
    virtual void OnMonsterEffectChanged(const std::vector<int>& effectIdList) = 0;
    /// The affixes were placed on the monster ids of a wave.
    virtual void OnMonsterEffectSpawn(const OrderedMap<int, std::vector<int>>& monsterIdToEffectMap) = 0;
};

}  // namespace OrvixLogic
