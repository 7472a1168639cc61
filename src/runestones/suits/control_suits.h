#pragma once

#include <vector>

#include "runestones/monster_bound_suit.h"

namespace OrvixLogic {

class TowerManager;

/// The suits that steer the battle rather than scale the owners' own hits: they mark monsters, choose targets for
/// towers and pets, and lend the bounce attacks more bounces. The owner behind a mark is the source that the
/// monster's buff records; a mark whose owner has left the suit stays until it runs out, and changes nothing.

/// The bait suit: an owner's shot baits the monster; every half second each battle pet takes a baited monster as
/// its priority target, preferring those beyond its reach, and is pulled towards it until it is within range. A pet's
/// shot on a baited monster pops the bait, and the shot's damage times the baiting owner's rate splashes on every
/// monster around, in the pet's name.
class RuneStoneEffector_PowerfulBait : public MonsterBoundSuit {
public:
    static constexpr int BAIT_BUFF = 13601;

    explicit RuneStoneEffector_PowerfulBait(const SuitRow& row);

    float m_changeInterval = 0.5f;  ///< Seconds between two choices of the pets' targets.
    float m_duration = 5;           ///< Seconds of the bait.
    float m_range = 3;              ///< Of the splash, to which the query adds 1.
    float m_speed = 5;              ///< The pull: the share of the way a pet closes per second.
    Ref<BuffData> m_buffData;
    std::vector<float> m_rates;

protected:
    Ref<MonsterSubEffector> MakeSubEffector(MonsterBehavior& monster) override;
    void _OnUpdate(float deltaTime) override;
    void OnDeregist() override;

private:
    /// Its part on one monster.
    class SubEffector;

    /// A pet and the baited monster it chases.
    struct PetTarget {
        Ref<TowerBehavior> pet;
        Ref<MonsterBehavior> target;
    };

    void ChooseTargets(const std::vector<Ref<TowerBehavior>>& pets);
    /// The baited monster that the pet should chase, or null.
    Ref<MonsterBehavior> ChooseTarget(const TowerBehavior& pet);
    void Pull(const std::vector<Ref<TowerBehavior>>& pets, float deltaTime);
    PetTarget* FindTarget(const TowerBehavior& pet);
    /// Forgets the pets that have left the battle.
    void ForgetGonePets();

    float m_changeTargetTimer = 0;  ///< Seconds until the next choice; below 0, it is due.
    std::vector<PetTarget> m_petTargetMap;
    /// One choice's candidates: the baited monsters farther than the pet's range + 1, and those within it.
    std::vector<Ref<MonsterBehavior>> m_tempInRangeTargetList;
    std::vector<Ref<MonsterBehavior>> m_tempOutRangeTargetList;
    Ref<TowerManager> m_towerManager;
};

/// The precise-kill suit: an owner's shot marks the monster, and every hit on a marked monster, whoever deals it, is
/// multiplied by the marking owner's rate. Every half second each owner tower takes the healthiest monster of the
/// battle as its priority target.
class RuneStoneEffector_PreciseKill : public MonsterBoundSuit {
public:
    static constexpr int MARK_BUFF = 13801;

    explicit RuneStoneEffector_PreciseKill(const SuitRow& row);

    float m_changeInterval = 0.5f;  ///< Seconds between two choices of the owners' targets.
    float m_duration = 5;           ///< Seconds of the mark.
    Ref<BuffData> m_buffData;
    std::vector<float> m_damageRates;

protected:
    Ref<MonsterSubEffector> MakeSubEffector(MonsterBehavior& monster) override;
    void _OnUpdate(float deltaTime) override;
    void OnDeregist() override;

private:
    /// Its part on one monster.
    class SubEffector;

    /// An owner tower and the monster this suit made its priority target.
    struct TowerTarget {
        Ref<TowerBehavior> tower;
        Ref<MonsterBehavior> target;
    };

    void ChooseTargets();
    TowerTarget* FindTarget(const TowerBehavior& tower);

    float m_changeTargetTimer = 0;  ///< Seconds until the next choice; below 0, it is due.
    std::vector<TowerTarget> m_towerTargetMap;
    Ref<TowerManager> m_towerManager;
};

/// The bounce suit: the owner towers' bouncing shots bounce more times, their damage grows at each bounce, and they
/// may come back to a monster that an owner's hit marked. The bounce attack reads the bonuses from its shared tables,
/// which hold exactly the suit's current owners; an owner that does not bounce still marks.
class RuneStoneEffector_BounceForce : public MonsterBoundSuit {
public:
    explicit RuneStoneEffector_BounceForce(const SuitRow& row);

    float m_duration = 2;  ///< Seconds of the mark.
    Ref<BuffData> m_buffData;
    std::vector<int> m_extraBounces;
    std::vector<float> m_rateEachs;  ///< Of the damage at each bounce.

protected:
    Ref<MonsterSubEffector> MakeSubEffector(MonsterBehavior& monster) override;
    bool OnOwnerAdded(int index) override;
    void OnOwnerRemoving(int index) override;

private:
    /// Its part on one monster.
    class SubEffector;
};

/// The bond suit: an owner's hit, of any origin, marks the monster; the hits of the battle pets and of the pets'
/// skills on a marked monster are multiplied by the marking owner's rate.
class RuneStoneEffector_KizunaForce : public MonsterBoundSuit {
public:
    static constexpr int MARK_BUFF = 12701;

    explicit RuneStoneEffector_KizunaForce(const SuitRow& row);

    float m_duration = 5;  ///< Seconds of the mark.
    Ref<BuffData> m_buffData;
    std::vector<float> m_rates;

protected:
    Ref<MonsterSubEffector> MakeSubEffector(MonsterBehavior& monster) override;

private:
    /// Its part on one monster.
    class SubEffector;
};

class RuneStoneEffector_PowerfulBait::SubEffector : public MonsterSubEffector {
public:
    SubEffector(RuneStoneEffector_PowerfulBait& main, MonsterBehavior& self);

protected:
    void OnPostDamage(DamageDetail& detail, Value realDamage, Value overflowDamage) override;

private:
    /// The pet's shot pops the bait and splashes.
    void Pop(DamageDetail& detail);
};

class RuneStoneEffector_PreciseKill::SubEffector : public MonsterSubEffector {
public:
    SubEffector(RuneStoneEffector_PreciseKill& main, MonsterBehavior& self);

protected:
    void OnPreDamage(DamageDetail& detail) override;
    void OnPostDamage(DamageDetail& detail, Value realDamage, Value overflowDamage) override;
};

class RuneStoneEffector_BounceForce::SubEffector : public MonsterSubEffector {
public:
    SubEffector(RuneStoneEffector_BounceForce& main, MonsterBehavior& self);

protected:
    void OnPostDamage(DamageDetail& detail, Value realDamage, Value overflowDamage) override;
};

class RuneStoneEffector_KizunaForce::SubEffector : public MonsterSubEffector {
public:
    SubEffector(RuneStoneEffector_KizunaForce& main, MonsterBehavior& self);

protected:
    void OnPreDamage(DamageDetail& detail) override;
    void OnPostDamage(DamageDetail& detail, Value realDamage, Value overflowDamage) override;
};

}  // namespace OrvixLogic
