#pragma once

#include <array>
#include <map>
#include <string_view>
#include <vector>

#include "battle/map_events.h"
#include "battle/unit_entity.h"
#include "battle/vector2_int.h"
#include "framework/value/value.h"
#include "platform/core/any.h"
#include "platform/core/signal.h"
#include "platform/math/vector.h"

class PetData;
class SceneObject;
class TowerData;

namespace OrvixLogic {

class TowerBehavior;

// What the towers read of their neighbours. The economy, the stage flow, the save store, the inventory, the map
// manager, the pet and auto-combine managers and the monster manager implement these under the same names as in
// their own interfaces; the towers find them among the login's managers (`GameManager::FindManager`), adapt the
// economy and the save store while those do not implement theirs (`tower_neighbours.h`), and go without one that a
// login lacks: no coins, builder and player level 1, nothing saved, no tower to build, no slots.

/// The coins and levels of the battle's economy.
class ITowerEconomy {
public:
    virtual ~ITowerEconomy() = default;

    virtual Value Coin() const = 0;
    virtual Value BuildPrice() const = 0;
    /// Takes the build price and gives it.
    virtual Value BuildTower() = 0;
    /// Pays back part of the build price for a tower of that level, and gives what it paid.
    virtual Value SellTower(int towerLevel) = 0;
    virtual int BuilderLevel() const = 0;
    virtual int PlayerLevel() const = 0;
};

/// The stage flow's levels.
class ITowerStageFlow {
public:
    virtual ~ITowerStageFlow() = default;

    /// The best level of the current map.
    virtual int CurrentMapMaxLevel() const = 0;
};

/// The saved layout and pet point.
class ITowerSaveStore {
public:
    virtual ~ITowerSaveStore() = default;

    /// Per slot in order, the class (`x`) and level (`y`) of its tower; (0, 0) for none.
    virtual std::vector<Vector2Int> GetFactoryTower() = 0;
    virtual std::vector<Vector2Int> GetStageTower() = 0;
    /// Slot index to the class and level of its tower, (0, 0) for none.
    virtual void SaveFactoryTower(const std::map<int, Vector2Int>& map) = 0;
    virtual void SaveStageTower(const std::map<int, Vector2Int>& map) = 0;
    /// False, and the zero vector, when none is recorded.
    virtual bool GetLastPetPoint(Vector3& point) = 0;
    virtual void SaveLastPetPoint(Vector3 point) = 0;
};

/// The towers that the player can build.
class ITowerInventory {
public:
    virtual ~ITowerInventory() = default;

    /// By class − 1; null where a class has no battle tower.
    virtual const std::array<Ref<TowerData>, 4>& BattleTowerList() const = 0;
    /// A uniform draw among the battle towers of the classes that may be drawn; null when there is none.
    virtual Ref<TowerData> RandomActiveTower() = 0;
};

/// The slots and points of the current map, and its switches.
class ITowerMap {
public:
    virtual ~ITowerMap() = default;

    virtual int FactoryLocationCount() const = 0;
    virtual Vector3 GetFactoryLocation(int id) const = 0;
    /// Null for a slot without one.
    virtual Ref<SceneObject> GetFactoryLockObj(int id) const = 0;
    virtual Ref<SceneObject> GetFactoryLockObj_Unlock(int id) const = 0;
    virtual int StageLocationCount() const = 0;
    virtual Vector3 GetStageLocation(int id) const = 0;
    /// The current map's named point; the zero vector for an unknown name.
    virtual Vector3 GetCustomLocation(std::string_view name) const = 0;
    /// The first waypoint of the current map's summon path; false when it has none.
    virtual bool GetSummonPathStart(Vector3& point) const = 0;
    /// Shows the bench's full-slot effect for a while.
    virtual void ShowLocationFull() = 0;
    /// Whether both downward rays from above the point hit the ground layers that a pet may stand on.
    virtual bool IsPetGround(Vector3 point) const = 0;
    virtual Signal<EMapChangedType, Any>& MapChangingEvent() = 0;
    virtual Signal<EMapChangedType, Any>& MapChangeFinishEvent() = 0;
};

/// The battle pet.
class ITowerPets {
public:
    virtual ~ITowerPets() = default;

    /// The record of the pet that fights; null when none does.
    virtual Ref<PetData> GetCurrentBattlePetData() const = 0;
};

/// The automatic combining of equal bench towers.
class ITowerAutoCombine {
public:
    virtual ~ITowerAutoCombine() = default;

    virtual bool OnAutoCombine() const = 0;
    /// Merges equal bench towers when its timer is due, through `TowerManager::TryMoveTowerToFactory`.
    virtual void UpdateAutoCombine(const std::map<int, Ref<TowerBehavior>>& factoryLocation2TowerMap,
                                   const std::vector<Ref<TowerBehavior>>& factoryTowerList) = 0;
};

/// A monster unit, as a tower aims at it (`MonsterBehavior`).
class ITowerTarget {
public:
    virtual ~ITowerTarget() = default;

    /// Its health status is `Alive`.
    virtual bool IsAlive() const = 0;
    virtual bool IsVisible() const = 0;
    /// How far along its path it has walked.
    virtual float Progress() const = 0;
};

/// The most monsters that one range query of a tower returns.
constexpr int TOWER_RANGE_QUERY_SIZE = 30;
using TowerRangeBuffer = std::array<Ref<UnitEntity>, TOWER_RANGE_QUERY_SIZE>;
using TowerTargetBuffer = std::array<const ITowerTarget*, TOWER_RANGE_QUERY_SIZE>;

/// The live monsters, as the towers aim at them.
class ITowerMonsters {
public:
    virtual ~ITowerMonsters() = default;

    /// How many monsters are listed, dead ones included until they leave the list.
    virtual int MonsterCount() const = 0;
    /// Writes, from the start of `results`, each valid and alive monster within `radius` + 1 of `point` on the ground
    /// plane, in the manager's order, until `results` is full. Returns how many it wrote.
    virtual int OverlapSphere_Monster(Vector3 point, float radius, TowerRangeBuffer& results) = 0;
    /// The same query, with each monster's target status at the same index of `targets` (null for a unit that has
    /// none). A manager that knows its monsters' class answers without looking the status up.
    virtual int OverlapSphere_Targets(Vector3 point, float radius, TowerRangeBuffer& results,
                                      TowerTargetBuffer& targets) {
        const int count = OverlapSphere_Monster(point, radius, results);
        for (int index = 0; index < count; ++index) {
            const Ref<UnitEntity>& monster = results[static_cast<std::size_t>(index)];
            targets[static_cast<std::size_t>(index)] = monster ? As<ITowerTarget>(monster.get()) : nullptr;
        }
        return count;
    }
};

}  // namespace OrvixLogic
