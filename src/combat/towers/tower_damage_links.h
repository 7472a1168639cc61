#pragma once

#include <vector>

#include "framework/value/value.h"
#include "platform/core/object.h"
#include "platform/math/vector.h"

class TowerData;

namespace OrvixLogic {

class TowerAdditive;

// What a tower's attacker reads of its neighbours to work out its statistics and the damage of a shot. The relic,
// science-tree, cycle-skill, pet and rune-stone managers and the tower views implement these under the same names
// as in their own interfaces; the attacker finds them among the login's managers (`GameManager::FindManager`) when
// it wakes, and goes without one that a login lacks: no bonus record, a neutral factor, no shoot-point offset.
// The inventory answers through its own interface (`IInventoryManager`).

/// The relics' part: a bonus record per tower class, and the factors of every tower's damage.
class ITowerRelics {
public:
    virtual ~ITowerRelics() = default;

    virtual Ref<TowerAdditive> GetTowerAdditive(const TowerData& towerData) = 0;
    /// The damage-amplify records: the one list object of the relics' table, which the attackers read live.
    virtual const std::vector<Ref<TowerAdditive>>& DamageAmplifyList() const = 0;
    /// A percent; zero in the two challenges.
    virtual Value GetRelictorDamagePercentAdditive() = 0;
    /// A percent; 0 in the two challenges.
    virtual float GetStarDamageAmplify() = 0;
    /// A factor, 1 when neutral and in the two challenges.
    virtual double GetEnchantDamageByTowerData(const TowerData& towerData) = 0;
};

/// The science tree's bonus record per tower class.
class ITowerScience {
public:
    virtual ~ITowerScience() = default;

    virtual Ref<TowerAdditive> GetTowerAdditive(const TowerData& towerData) = 0;
};

/// The cycle-challenge skills' bonus record per tower class.
class ITowerCycleSkills {
public:
    virtual ~ITowerCycleSkills() = default;

    virtual Ref<TowerAdditive> GetTowerAdditive(const TowerData& towerData) = 0;
};

/// The pets' damage percent per tower class, and the battle pet's level.
class ITowerPetDamage {
public:
    virtual ~ITowerPetDamage() = default;

    /// That class's entry plus the all-classes entry; 0 in the two challenges.
    virtual float GetDamagePercent(int towerClass) = 0;
    /// 0 when no pet fights.
    virtual int BattlePetLevel() = 0;
};

/// The rune stones' damage factor per tower.
class ITowerRuneStones {
public:
    virtual ~ITowerRuneStones() = default;

    /// 1 for a tower it does not know, which it then records with factor 1.
    virtual double GetTowerRuneStoneDamageAdd(int towerId) = 0;
};

/// The tower views' shoot points.
class ITowerShootPoints {
public:
    virtual ~ITowerShootPoints() = default;

    /// The shoot point of the tower's model minus the model root, in the model's frame.
    virtual Vector3 GetPivotOffset(int towerId, bool isPet) = 0;
};

}  // namespace OrvixLogic
