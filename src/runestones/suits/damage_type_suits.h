#pragma once

#include <vector>

#include "config/enums/damage_type.h"
#include "runestones/monster_bound_suit.h"

namespace OrvixLogic {

/// The suits whose multiplier follows the damage type of the hits or the kind of monster.

/// The alternation suit: an owner's hit marks the monster, and starts its stack when the mark is new. From then on
/// every tower's hit on the marked monster is multiplied by the stack, and each hit of another damage type than the
/// last one's raises the stack by the rate of the highest level among the owners, for at most a hundred switches. A
/// switching hit still has the stack as it stood before it.
class RuneStoneEffector_AlternateForce : public MonsterBoundSuit {
public:
    static constexpr int MARK_BUFF = 13001;

    explicit RuneStoneEffector_AlternateForce(const SuitRow& row);

    /// The strongest owner's rate.
    float EachRate() const;

    float m_duration = 86400;  ///< Seconds of the mark: a day, as long as the monster lives.
    float m_maxCount = 100;    ///< Switches counted on one monster.
    Ref<BuffData> m_buffData;
    std::vector<float> m_rates;  ///< 1 + the parameter's percent.

protected:
    Ref<MonsterSubEffector> MakeSubEffector(MonsterBehavior& monster) override;

private:
    /// Its part on one monster.
    class SubEffector;
};

/// The elite-killer suit, on bosses only: every hit of an owner is multiplied by its rate, and an owner's shot may
/// put the boss buff on for a second.
class RuneStoneEffector_EliteKiller : public MonsterBoundSuit {
public:
    static constexpr int BOSS_BUFF = 11205;

    explicit RuneStoneEffector_EliteKiller(const SuitRow& row);

    float m_chance = 0.3f;  ///< Of the buff, per owner shot.
    float m_duration = 1;   ///< Seconds of the buff.
    Ref<BuffData> m_buffData;
    std::vector<float> m_rates;

protected:
    Ref<MonsterSubEffector> MakeSubEffector(MonsterBehavior& monster) override;
    bool Accepts(const MonsterBehavior& monster) const override;

private:
    /// Its part on one monster.
    class SubEffector;
};

/// The broken-force suit: a hit of an owner, of any origin, may expose the monster for a second to one damage type
/// drawn at random; while it lasts, every tower's hit of that type is multiplied by the rate of the owner that
/// exposed it. One exposure at a time.
class RuneStoneEffector_BrokenForce : public MonsterBoundSuit {
public:
    static constexpr int EXPOSURE_BUFF = 13201;

    explicit RuneStoneEffector_BrokenForce(const SuitRow& row);

    float m_duration = 1;  ///< Seconds of the exposure.
    Ref<BuffData> m_buffData;
    std::vector<float> m_chances;  ///< The parameter's percent, as a share: 0.2 is 20 %.
    std::vector<float> m_rates;

protected:
    Ref<MonsterSubEffector> MakeSubEffector(MonsterBehavior& monster) override;

private:
    /// Its part on one monster.
    class SubEffector;
};

class RuneStoneEffector_AlternateForce::SubEffector : public MonsterSubEffector {
public:
    SubEffector(RuneStoneEffector_AlternateForce& main, MonsterBehavior& self);

protected:
    void OnPreDamage(DamageDetail& detail) override;

private:
    int m_count = 0;  ///< Switches since the stack started.
    Value m_value = Value(1.0);
    EDamageType m_lastDamageType = EDamageType::Sharp;
};

class RuneStoneEffector_EliteKiller::SubEffector : public MonsterSubEffector {
public:
    SubEffector(RuneStoneEffector_EliteKiller& main, MonsterBehavior& self);

protected:
    void OnPreDamage(DamageDetail& detail) override;
    void OnPostDamage(DamageDetail& detail, Value realDamage, Value overflowDamage) override;
};

class RuneStoneEffector_BrokenForce::SubEffector : public MonsterSubEffector {
public:
    SubEffector(RuneStoneEffector_BrokenForce& main, MonsterBehavior& self);

protected:
    void OnPreDamage(DamageDetail& detail) override;
    void OnPostDamage(DamageDetail& detail, Value realDamage, Value overflowDamage) override;

private:
    EDamageType m_damageType = EDamageType::Sharp;  ///< Of the exposure; read only while the exposure lasts.
};

}  // namespace OrvixLogic
