#pragma once

#include <vector>

#include "config/enums/damage_type.h"
#include "runestones/monster_bound_suit.h"

class SceneObject;

namespace OrvixLogic {

/// The suits that change the owners' hits only under a condition on the monster or on the run of hits, and deal
/// extra damage of their own.

/// The frozen-cemetery suit: an owner's hit on a slowed monster is multiplied by its rate, twice the rate on a
/// monster that the stage gave the doubling affix; a monster that survives an owner's hit, of any origin, may freeze
/// for half a second.
class RuneStoneEffector_FrozenCemetery : public MonsterBoundSuit {
public:
    static constexpr int FREEZE_BUFF = 12401;
    /// The stage affix under which the rate counts twice.
    static constexpr int DOUBLING_AFFIX = 20028;

    explicit RuneStoneEffector_FrozenCemetery(const SuitRow& row);

    float m_freezeChance = 0.2f;    ///< Per owner hit that the monster survives.
    float m_freezeDuration = 0.5f;  ///< Seconds.
    Ref<BuffData> m_buffData;
    std::vector<float> m_rates;

protected:
    Ref<MonsterSubEffector> MakeSubEffector(MonsterBehavior& monster) override;

private:
    /// Its part on one monster.
    class SubEffector;
};

/// The resonance suit, one per damage type: the owners' hits on a monster take no health but go into its bank; the
/// next hit of the suit's damage type by another tower releases the bank, times the rate of the owner that banked
/// last, on every monster around, in that tower's name and before its own hit lands. A release starts a pause of
/// the monster's bank. When the owner that banked last has lost the suit, the bank is emptied instead.
class RuneStoneEffector_Resonate : public MonsterBoundSuit {
public:
    RuneStoneEffector_Resonate(EDamageType damageType, const SuitRow& row);

    EDamageType m_damageType;
    float m_range = 3;  ///< Of the release, to which the query adds 1.
    std::vector<float> m_rates;
    Ref<SceneObject> m_effectPrefab;  ///< Shown at each release; none when the row names none.

protected:
    Ref<MonsterSubEffector> MakeSubEffector(MonsterBehavior& monster) override;
    void _OnUpdate(float deltaTime) override;

private:
    /// Its part on one monster.
    class SubEffector;
};

/// The execution suit: an owner's hit on a monster below half its health is multiplied by its rate, and the
/// overflow of a killing owner hit, times the overflow rate, falls on every monster around.
class RuneStoneEffector_ExecuteForce : public MonsterBoundSuit {
public:
    explicit RuneStoneEffector_ExecuteForce(const SuitRow& row);

    float m_range = 4.5f;       ///< Of the overflow, to which the query adds 1.
    float m_healthLine = 0.5f;  ///< Share of the maximum health below which hits are raised.
    std::vector<float> m_rates;
    std::vector<float> m_overflowRates;
    Ref<SceneObject> m_effectPrefab;  ///< Shown at each owner hit; none when the row names none.

protected:
    Ref<MonsterSubEffector> MakeSubEffector(MonsterBehavior& monster) override;

private:
    /// Its part on one monster.
    class SubEffector;
};

class RuneStoneEffector_FrozenCemetery::SubEffector : public MonsterSubEffector {
public:
    SubEffector(RuneStoneEffector_FrozenCemetery& main, MonsterBehavior& self);

protected:
    void OnPreDamage(DamageDetail& detail) override;
    void OnPostDamage(DamageDetail& detail, Value realDamage, Value overflowDamage) override;

private:
    bool HasDoublingAffix() const;
};

class RuneStoneEffector_Resonate::SubEffector : public MonsterSubEffector {
public:
    SubEffector(RuneStoneEffector_Resonate& main, MonsterBehavior& self);

    void Update(float deltaTime) { m_cooldown -= deltaTime; }

protected:
    void OnPreDamage(DamageDetail& detail) override;

private:
    void Release(DamageDetail& detail);
    void Empty();

    Ref<UnitEntity> m_lastAttacker;  ///< The owner that banked last; none when the bank is empty.
    Value m_saveValue = Value::ZERO;
    float m_cooldown = 0;  ///< Seconds until the bank works again; runs below 0.
};

class RuneStoneEffector_ExecuteForce::SubEffector : public MonsterSubEffector {
public:
    SubEffector(RuneStoneEffector_ExecuteForce& main, MonsterBehavior& self);

protected:
    void OnPreDamage(DamageDetail& detail) override;
    void OnPostDamage(DamageDetail& detail, Value realDamage, Value overflowDamage) override;
};

}  // namespace OrvixLogic
