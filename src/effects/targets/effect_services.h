#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "battle/unit_entity.h"
#include "effects/bonuses/unit_additive.h"
#include "framework/value/value.h"
#include "platform/math/rotation.h"
#include "platform/math/vector.h"

class TowerData;

namespace OrvixLogic {

// What the effects and buffs ask of the battle's managers. The effects find the first manager of the login that
// answers an interface (`GameManager::FindManager`); without one, a query finds nothing and a factor is neutral.

/// The most units one range query returns.
constexpr std::size_t RANGE_QUERY_SIZE = 20;
using RangeQueryBuffer = std::array<Ref<UnitEntity>, RANGE_QUERY_SIZE>;

/// The live monsters near a point (the monster manager, through `GameUtil::OverlapSphere_Monster`).
class IMonsterRangeQuery {
public:
    virtual ~IMonsterRangeQuery() = default;

    /// Writes, from the start of `results`, each valid and alive monster within `radius` + 1 of `point` on the ground
    /// plane, in the manager's order, until `results` is full. Returns how many it wrote.
    virtual int OverlapSphere_Monster(Vector3 point, float radius, RangeQueryBuffer& results) = 0;
};

/// The placed towers near a point (the tower manager, through `GameUtil::OverlapSphere_Tower`).
class ITowerRangeQuery {
public:
    virtual ~ITowerRangeQuery() = default;

    /// The same over the stage towers and then the pets, of those that are valid, placed and not dragged.
    virtual int OverlapSphere_Tower(Vector3 point, float radius, RangeQueryBuffer& results) = 0;
};

/// Makes summons (the summon manager).
class ISummonSpawner {
public:
    virtual ~ISummonSpawner() = default;

    virtual Ref<UnitEntity> SpawnSummon(int summonId, const Ref<UnitEntity>& owner, Vector3 position,
                                        Rotation rotation) = 0;
};

/// The relics' factors of buff durations on monsters (the relic manager); each is added to 1.
class IBuffDurationCoefs {
public:
    virtual ~IBuffDurationCoefs() = default;

    virtual float NoHealBuffDurationIncomeCoef() const = 0;
    virtual float VisibleBuffDurationIncomeCoef() const = 0;
};

/// Everything the tower-damage effects read to work out the damage of the player's battle tower of a class, each
/// query as its manager answers it: the inventory, the relics, the science tree, the cycle skills, the pets, the rune
/// stones, the economy and the tower attacker's formula.
class ITowerDamageSources {
public:
    virtual ~ITowerDamageSources() = default;

    /// The tower data chosen for battle in that class (1 to 4), or null (`InventoryManager::BattleTowerList`).
    virtual Ref<TowerData> BattleTower(int towerClass) = 0;
    virtual Ref<TowerAdditive> GetItemTowerAdditive(TowerData& towerData) = 0;
    virtual Ref<TowerAdditive> GetRelicTowerAdditive(TowerData& towerData) = 0;
    virtual Ref<TowerAdditive> GetScienceTowerAdditive(TowerData& towerData) = 0;
    virtual Ref<TowerAdditive> GetCycleSkillTowerAdditive(TowerData& towerData) = 0;
    /// The relic amplification table's records, which multiply into every tower's damage.
    virtual std::vector<Ref<TowerAdditive>> RelicAmplifyList() = 0;
    virtual Value GetTowerItemDamage(int towerClass) = 0;
    virtual float GetTowerItemSetReward(TowerData& towerData) = 0;
    virtual float GetItemQualityDamage() = 0;
    virtual Value GetRelictorDamagePercentAdditive() = 0;
    virtual float GetStarDamageAmplify() = 0;
    virtual double GetEnchantDamageByTowerData(TowerData& towerData) = 0;
    /// The battle pet's level, 0 when there is none.
    virtual int BattlePetLevel() = 0;
    virtual float GetPetDamagePercent(int towerClass) = 0;
    virtual double GetTowerRuneStoneDamageAdd(int towerId) = 0;
    virtual int BuilderLevel() = 0;
    /// `BigValueCacheManager::s_petLevelDamageCache`.
    virtual Value PetLevelDamageCache() = 0;
    /// `TowerAttacker::CalculateDamage`, the level form.
    virtual Value CalculateDamage(int level, int petLevel, float damage, float additiveDamagePercent,
                                  Value itemTowerClassPercentAdditive, float itemSetRewardPercentAdditive,
                                  float itemQualityDamagePercentAdditive, Value relictorPercentAdditive,
                                  float relictorStarPercentAdditive, double relictorEnchantDamagePercent,
                                  float petPercentAdditive, double runeStoneAdditive) = 0;
};

}  // namespace OrvixLogic
