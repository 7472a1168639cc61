#pragma once

#include <vector>

#include "combat/towers/tower_attacker.h"
#include "effects/buffs/buff_callbacks.h"
#include "runestones/tower_bound_suit.h"

namespace OrvixLogic {

/// The fury suit: each hit of an owner tower adds a stack of cooldown bonus under a two-second buff that the hit
/// renews, up to 20 stacks; from the 20th hit of a streak to the end of its buff the hits deal × the damage factor.
/// When the buff runs out the bonus drops to none, and the next hit starts a new streak. Every tower has its part,
/// owner or not, and ownership is tested at each hit.
class RuneStoneEffector_FuryForce : public TowerBoundSuit {
public:
    static constexpr int FURY_BUFF = 13101;

    explicit RuneStoneEffector_FuryForce(const SuitRow& row);

    int m_count = 20;      ///< The stacks at which the factor applies, and beyond which none is added.
    float m_duration = 2;  ///< Seconds of the buff.
    Ref<BuffData> m_buffData;
    std::vector<float> m_damageRates;
    std::vector<float> m_cooldownRates;  ///< The cooldown bonus per stack, a fraction.

protected:
    Ref<TowerSubEffector> MakeSubEffector(TowerBehavior& tower) override;

private:
    class SubEffector;
};

/// The quick-assault suit: each hit of an owner tower renews a ten-second buff and adds a stack, up to the owner's
/// cap; while the buff holds, the hits deal × the rate × the stacks, which may be less than a plain hit. A streak's
/// first hit finds no buff and gets no factor.
class RuneStoneEffector_QuickAssault : public TowerBoundSuit {
public:
    static constexpr int QUICK_BUFF = 12601;

    explicit RuneStoneEffector_QuickAssault(const SuitRow& row);

    float m_duration = 10;  ///< Seconds of the buff.
    Ref<BuffData> m_buffData;
    std::vector<float> m_rateEachs;  ///< The rate per stack.
    std::vector<int> m_maxCounts;    ///< The cap of the stacks.

protected:
    Ref<TowerSubEffector> MakeSubEffector(TowerBehavior& tower) override;

private:
    class SubEffector;
};

/// The hawk-eye suit: an owner's towers target invisible monsters, and hit them × the rate. Each of them holds one
/// count of ignoring invisibility from the suit while it carries it, so other sources' counts stay their own.
class RuneStoneEffector_HawkEye : public TowerBoundSuit, public ITowerAttackerCallback {
public:
    explicit RuneStoneEffector_HawkEye(const SuitRow& row);

    void OnBeginAttack([[maybe_unused]] TowerAttacker& attacker) override {}
    void OnPreDamagePhase2(TowerAttacker& attacker, UnitEntity& source, MonsterBehavior& target,
                           DamageDetail& detail) override;
    void OnEndAttack([[maybe_unused]] TowerAttacker& attacker) override {}

    std::vector<float> m_rates;

protected:
    /// Lets the tower see invisible monsters and listens to its attacks, once.
    void AttachTower(OwnerData& data, TowerBehavior& tower) override;
    void Clear(OwnerData& data) override;
};

}  // namespace OrvixLogic
