#pragma once

#include <cstdint>

#include "battle/move_tower_result.h"
#include "framework/value/value.h"
#include "platform/core/object.h"

class TowerData;

namespace OrvixLogic {

class TowerBehavior;

/// Why a tower unit was made.
enum class SpawnTowerType : std::int32_t {
    LoadData,  ///< A saved tower restored.
    TrySpawn,  ///< Built by the player, or the battle pet.
};

/// What the tower manager announces. `OnSpawnTower` and `OnFinishInitTower` reach the first registered listener
/// first, the others the last registered first.
class ITowerManagerCallback {
public:
    virtual ~ITowerManagerCallback() = default;

    /// A tower or pet unit was made; it has no slot and no position yet.
    virtual void OnSpawnTower(TowerBehavior& tower, SpawnTowerType spawnTowerType) = 0;
    /// `coin` is what the sale paid.
    virtual void OnSellTower(TowerBehavior& tower, Value coin) = 0;
    /// A move succeeded.
    virtual void OnDragTower(TowerBehavior& tower, EMoveTowerResult result) = 0;
    /// The battle tower of a class changed, and the towers of that class took it.
    virtual void OnTowerDataChanged(TowerData& towerData) = 0;
    /// The login's layout is in place.
    virtual void OnFinishInitTower() = 0;
    virtual void OnSetStageLock(int id, bool isLock) = 0;
    /// A stage slot opened through a level change.
    virtual void OnUnlockStage(int id) = 0;
};

}  // namespace OrvixLogic
