#pragma once

#include <vector>

#include "effects/buffs/buff_callbacks.h"
#include "runestones/monster_bound_suit.h"

namespace OrvixLogic {

/// The suits that work with damage over time: the buffs on a monster whose effect deals sharp, blast or magic damage
/// each time they trigger, and whose ticks reach the monster's health as `DamageEffector_Buff` hits of the buff's
/// source tower.

/// The part on one monster of the suits below that also hear the monster's buffs, from its making to its `Destroy`;
/// it hears nothing but what a suit overrides.
class BuffHearingSubEffector : public MonsterSubEffector, public IUnitBuffCallback {
public:
    BuffHearingSubEffector(MonsterBoundSuit& main, MonsterBehavior& self, unsigned hooks);

    void Destroy() override;

    void OnBuffAttached(const Ref<UnitEntity>& /*source*/, UBuffDataStore& /*data*/, UnitEntity& /*target*/) override {}
    void OnBuffRefresh(const Ref<UnitEntity>& /*source*/, UBuffDataStore& /*data*/, UnitEntity& /*target*/) override {}
    void OnBuffTrigger(const Ref<UnitEntity>& /*source*/, UBuffDataStore& /*data*/, UnitEntity& /*target*/) override {}
    void OnBuffDetached(UBuffDataStore& /*data*/, UnitEntity& /*target*/, EBuffDetachType /*type*/) override {}
};

/// The critical-assault suit: each critical hit of an owner that the monster survives adds the rate times the hit's
/// damage, spread over ten seconds, to a damage over time that the monster keeps for the rest of its life. The ticks
/// come one interval of the carrier buff apart, the first one interval after the hit, and are always sharp damage
/// in the name of the owner whose critical hit counted last.
class RuneStoneEffector_CriticalAssault : public MonsterBoundSuit {
public:
    static constexpr int CARRIER_BUFF = 12201;

    explicit RuneStoneEffector_CriticalAssault(const SuitRow& row);

    float m_duration = 10;  ///< Seconds of the carrier buff, and the span that one critical hit's share covers.
    Ref<BuffData> m_buffData;
    std::vector<float> m_rates;

protected:
    Ref<MonsterSubEffector> MakeSubEffector(MonsterBehavior& monster) override;

private:
    /// Its part on one monster.
    class SubEffector;
};

/// The curse suit: an owner's damage-over-time buff that attaches or is renewed on a monster stops expiring and
/// counts a stack, at most one per half second of game time on that monster and up to the counting owner's limit;
/// the owners' ticks on the monster are multiplied by their rate once for each stack past the first. Stacks never
/// fall while the monster lives.
class RuneStoneEffector_CurseForce : public MonsterBoundSuit {
public:
    explicit RuneStoneEffector_CurseForce(const SuitRow& row);

    float m_cooldown = 0.5f;  ///< Seconds between two stacks on one monster.
    std::vector<float> m_rates;
    std::vector<int> m_maxCounts;

protected:
    Ref<MonsterSubEffector> MakeSubEffector(MonsterBehavior& monster) override;
    void _OnUpdate(float deltaTime) override;

private:
    /// Its part on one monster.
    class SubEffector;
};

/// The curse-bloom suit: the owners' damage-over-time ticks are raised by their rate and summed on the monster; when
/// a buff of an owner leaves the monster, for whatever reason, every live monster near it, itself included, takes the
/// whole sum as magic damage, and the sum starts again.
///
/// Only monsters that spawn while the suit has owners are covered. Without owners the monsters keep their part,
/// which then changes nothing, and take it up again with the sum they held when the suit gets an owner again.
class RuneStoneEffector_CurseBloom : public MonsterBoundSuit {
public:
    explicit RuneStoneEffector_CurseBloom(const SuitRow& row);
    /// Lets go of the monsters that kept their part.
    ~RuneStoneEffector_CurseBloom() override;

    float m_range = 3;  ///< Of the release, to which the query adds 1.
    std::vector<float> m_damageRates;

protected:
    Ref<MonsterSubEffector> MakeSubEffector(MonsterBehavior& monster) override;
    bool AttachesLiveMonsters() const override { return false; }
    bool ClearsOnDeregist() const override { return false; }

private:
    /// Its part on one monster.
    class SubEffector;
};

/// The detonation suit: an owner's shot cashes at once, as one blast hit each, what every timed damage-over-time
/// buff on the monster would still deal, at the owner's rate, and takes those buffs off. A buff counts its triggers
/// left, at least one, at its tower's damage on the effect's base damage.
class RuneStoneEffector_DetonatePain : public MonsterBoundSuit {
public:
    explicit RuneStoneEffector_DetonatePain(const SuitRow& row);

    std::vector<float> m_rates;

protected:
    Ref<MonsterSubEffector> MakeSubEffector(MonsterBehavior& monster) override;

private:
    /// Its part on one monster.
    class SubEffector;
};

class RuneStoneEffector_CriticalAssault::SubEffector : public MonsterSubEffector, public IBuffEffectCallback {
public:
    SubEffector(RuneStoneEffector_CriticalAssault& main, MonsterBehavior& self);

    /// A tick of the carrier buff.
    void OnAttach(UnitEntity& self, UBuffDataStore& data) override;
    void OnDetach(UnitEntity& /*self*/, UBuffDataStore& /*data*/) override {}

protected:
    void OnPostDamage(DamageDetail& detail, Value realDamage, Value overflowDamage) override;

private:
    Value m_damageEach = Value::ZERO;  ///< Of one tick; never lowered.
    Ref<UnitEntity> m_attacker;        ///< The owner whose critical hit counted last.
};

class RuneStoneEffector_CurseForce::SubEffector : public BuffHearingSubEffector {
public:
    SubEffector(RuneStoneEffector_CurseForce& main, MonsterBehavior& self);

    void Update(float deltaTime) { m_currentCooldown -= deltaTime; }

    void OnBuffAttached(const Ref<UnitEntity>& source, UBuffDataStore& data, UnitEntity& target) override;
    void OnBuffRefresh(const Ref<UnitEntity>& source, UBuffDataStore& data, UnitEntity& target) override;

protected:
    void OnPreDamage(DamageDetail& detail) override;

private:
    /// A stack for an owner's damage-over-time buff, which stops expiring.
    void Accumulate(const Ref<UnitEntity>& source, UBuffDataStore& data);

    float m_currentCooldown = 0;  ///< Seconds before the next stack may count; runs below 0.
    int m_accumulateCount = 0;
};

class RuneStoneEffector_CurseBloom::SubEffector : public BuffHearingSubEffector {
public:
    SubEffector(RuneStoneEffector_CurseBloom& main, MonsterBehavior& self);

    /// An owner's buff that leaves releases the sum.
    void OnBuffDetached(UBuffDataStore& data, UnitEntity& target, EBuffDetachType type) override;

protected:
    void OnPreDamage(DamageDetail& detail) override;
    void OnPostDamage(DamageDetail& detail, Value realDamage, Value overflowDamage) override;

private:
    Value m_totalDamage = Value::ZERO;  ///< The owners' ticks since the last release.
};

class RuneStoneEffector_DetonatePain::SubEffector : public MonsterSubEffector {
public:
    SubEffector(RuneStoneEffector_DetonatePain& main, MonsterBehavior& self);

protected:
    void OnPostDamage(DamageDetail& detail, Value realDamage, Value overflowDamage) override;

private:
    /// What the buff would still deal at `rate`, in the name of its tower; false for a buff that is not cashed.
    static bool Cash(const UBuffDataStore& data, float rate, Value& amount);
};

}  // namespace OrvixLogic
