#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "combat/towers/tower_attacker.h"
#include "combat/towers/tower_behavior.h"
#include "effects/bonuses/unit_additive.h"
#include "effects/buffs/buff_callbacks.h"
#include "effects/buffs/tower_buff_controller.h"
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
    /// One owner's record: its level index and towers, and its tower class instead of its row; no bonus record.
    class OwnerData : public TowerBoundSuit::OwnerData {
    public:
        int m_ownerType = 0;  ///< The `m_iClass` of the owner's tower row.
    };

    explicit RuneStoneEffector_HawkEye(const SuitRow& row);

    void OnBeginAttack([[maybe_unused]] TowerAttacker& attacker) override {}
    void OnPreDamagePhase2(TowerAttacker& attacker, UnitEntity& source, MonsterBehavior& target,
                           DamageDetail& detail) override;
    void OnEndAttack([[maybe_unused]] TowerAttacker& attacker) override {}

    std::vector<float> m_rates;

protected:
    Ref<TowerBoundSuit::OwnerData> MakeOwnerData() const override;
    void FillOwnerData(TowerBoundSuit::OwnerData& data, const Ref<TowerData>& towerData) override;
    std::optional<int> OwnerClass(const TowerBoundSuit::OwnerData& data) const override;
    /// Lets the tower see invisible monsters and listens to its attacks, once.
    void AttachTower(TowerBoundSuit::OwnerData& data, TowerBehavior& tower) override;
    void Clear(TowerBoundSuit::OwnerData& data) override;
};

/// A tower's part in a stacking suit: it hears the tower's hits from its making to its `Destroy`, and keeps the stacks
/// of the tower's streak, whose buff it puts on the tower.
class StackingTowerPart : public TowerSubEffector, public ITowerAttackerCallback {
public:
    StackingTowerPart(TowerBoundSuit& main, TowerBehavior& self, Ref<BuffData> buff)
        : TowerSubEffector(main, self), m_buff(std::move(buff)) {
        if (m_self->m_attacker) m_self->m_attacker->Regist(this);
    }

    void Destroy() override {
        if (IsDestroyed()) return;
        if (m_self->m_attacker) m_self->m_attacker->Deregist(this);
        TowerSubEffector::Destroy();
    }

    void OnBeginAttack([[maybe_unused]] TowerAttacker& attacker) override {}
    void OnEndAttack([[maybe_unused]] TowerAttacker& attacker) override {}

protected:
    bool HasStreak() const { return m_self->m_buffController && m_self->m_buffController->HasBuff(m_buff); }
    /// A new streak or a longer one: the buff on the tower for `duration` seconds, with the tower as its source.
    void RenewStreak(float duration) {
        if (m_self->m_buffController) m_self->m_buffController->AttachBuff(m_buff, m_self, duration);
    }

    const Ref<BuffData> m_buff;
    int m_accumulateCount = 0;  ///< The stacks.
};

class RuneStoneEffector_FuryForce::SubEffector : public StackingTowerPart, public IUnitBuffCallback {
public:
    SubEffector(RuneStoneEffector_FuryForce& main, TowerBehavior& self);

    /// Also takes its record out of the tower's table; a running buff is left to run out.
    void Destroy() override;

    void OnPreDamagePhase2(TowerAttacker& attacker, UnitEntity& source, MonsterBehavior& target,
                           DamageDetail& detail) override;
    void OnPostDamage(TowerAttacker& attacker, UnitEntity& source, MonsterBehavior& target,
                      DamageDetail& detail) override;

    void OnBuffAttached([[maybe_unused]] const Ref<UnitEntity>& source, [[maybe_unused]] UBuffDataStore& data,
                        [[maybe_unused]] UnitEntity& target) override {}
    void OnBuffRefresh([[maybe_unused]] const Ref<UnitEntity>& source, [[maybe_unused]] UBuffDataStore& data,
                       [[maybe_unused]] UnitEntity& target) override {}
    void OnBuffTrigger([[maybe_unused]] const Ref<UnitEntity>& source, [[maybe_unused]] UBuffDataStore& data,
                       [[maybe_unused]] UnitEntity& target) override {}
    /// The streak's bonus drops to none with its buff; the stacks are restarted by the next hit.
    void OnBuffDetached(UBuffDataStore& data, UnitEntity& target, EBuffDetachType type) override;

private:
    RuneStoneEffector_FuryForce& Main() const { return MainAs<RuneStoneEffector_FuryForce>(); }

    const Ref<TowerAdditive> m_towerAdditive = Make<TowerAdditive>();
};

class RuneStoneEffector_QuickAssault::SubEffector : public StackingTowerPart {
public:
    SubEffector(RuneStoneEffector_QuickAssault& main, TowerBehavior& self)
        : StackingTowerPart(main, self, main.m_buffData) {}

    /// Also takes the streak's buff off the tower, so that a part made later starts its own streak.
    void Destroy() override;

    void OnPreDamagePhase2(TowerAttacker& attacker, UnitEntity& source, MonsterBehavior& target,
                           DamageDetail& detail) override;
    void OnPostDamage(TowerAttacker& attacker, UnitEntity& source, MonsterBehavior& target,
                      DamageDetail& detail) override;

private:
    RuneStoneEffector_QuickAssault& Main() const { return MainAs<RuneStoneEffector_QuickAssault>(); }
};

}  // namespace OrvixLogic
