#pragma once

#include <cstdint>

#include "battle/unit_entity.h"
#include "combat/damage_detail.h"
#include "config/enums/damage_type.h"
#include "config/enums/monster_enums.h"
#include "effects/bonuses/unit_additive.h"
#include "framework/containers/multi_value.h"
#include "framework/enums/additive_source.h"
#include "framework/value/value.h"

namespace OrvixLogic {

// What the effects and buffs ask of the units they change. The combat units and components answer: each is named
// beside its interface. An effect finds the unit's part with `As` on the unit, or with `GetComponent` for a
// component, and does nothing on a unit that has no such part.

using MonsterAdditiveTable = MultiValue<EMonsterAdditiveSourceType, MonsterAdditive>;
using TowerAdditiveTable = MultiValue<ETowerAdditiveSourceType, TowerAdditive>;

/// A monster unit (`MonsterBehavior`).
class IEffectMonster {
public:
    virtual ~IEffectMonster() = default;

    /// The monster's bonus table, made with it and living as long as it.
    virtual MonsterAdditiveTable& MultiAdditive() = 0;
    virtual EMonsterType MonsterType() const = 0;
    /// True while the visibility count is 0 or more.
    virtual bool IsVisible() const = 0;
    /// Adds `weight` to the visibility count when `visible`, else subtracts it.
    virtual void SetVisible(bool visible, int weight) = 0;
};

/// A monster's health component (`MonsterHealth`).
class IEffectMonsterHealth {
public:
    virtual ~IEffectMonsterHealth() = default;

    virtual Value MaxHealth() const = 0;
    virtual bool IsAlive() const = 0;
    /// Nothing while healing is refused, for 0 or less, or once dead; never above the maximum.
    virtual void Heal(Value value) = 0;
    /// Nothing for 0 or less or once dead; at 0 the monster dies.
    virtual void Lose(Value value) = 0;
    /// The no-heal count up by one, or down by one; healing is refused while it is above 0.
    virtual void SetNoHeal(bool noHeal) = 0;
    /// The damage-taken coefficient of the effects' own source (`EMonsterDamageCoefSource::Effector`).
    virtual float EffectorDamageCoef() const = 0;
    virtual void SetEffectorDamageCoef(float value) = 0;
    /// The monster takes the hit: with `hasAdditive` after its defences and coefficients. False when nothing was
    /// applied.
    virtual bool ApplyDamage(DamageDetail& detail, bool hasAdditive) = 0;
};

/// A monster's movement component (`MonsterController`).
class IEffectMonsterController {
public:
    virtual ~IEffectMonsterController() = default;

    /// Adds `count` to the stun count when `stun`, else subtracts it; stunned while it is above 0.
    virtual void SetStun(bool stun, int count) = 0;
    /// To and from the move-speed percent of the monster's `Buff` record.
    virtual void AddAdditiveSpeed(float value) = 0;
    virtual void ReduceAdditiveSpeed(float value) = 0;
};

/// A tower or pet unit (`TowerBehavior`).
class IEffectTower {
public:
    virtual ~IEffectTower() = default;

    /// The tower's bonus table, made with it and living as long as it.
    virtual TowerAdditiveTable& MultiAdditive() = 0;
};

/// A tower's targeting component (`TowerController`).
class IEffectTowerController {
public:
    virtual ~IEffectTowerController() = default;

    /// True while the ignore-invisible count is above 0.
    virtual bool IgnoreInvisible() const = 0;
    /// Adds `count` to the ignore-invisible count when `enable`, else subtracts it.
    virtual void SetIgnoreInvisible(bool enable, int count) = 0;
};

/// A tower's attack component (`TowerAttacker`, and the pet's).
class IEffectTowerAttacker {
public:
    virtual ~IEffectTowerAttacker() = default;

    /// The tower's damage formula at its level with `damage` in place of its base damage.
    virtual Value GetDamage(float damage) = 0;
    /// The tower's hit pipeline against `monster`: typed bonus, phases, critical roll, health, post-damage listeners.
    virtual void DamageMonster(const Ref<UnitEntity>& source, UnitEntity& monster, Value damage, EDamageType damageType,
                               EDamageBy damageBy, bool attachEffect) = 0;
};

/// A summon unit (`SummonBehavior`).
class IEffectSummon {
public:
    virtual ~IEffectSummon() = default;

    /// The unit that made the summon.
    virtual Ref<UnitEntity> Owner() const = 0;
};

}  // namespace OrvixLogic
