#pragma once

#include <vector>

#include "combat/towers/tower_attacker.h"
#include "effects/buffs/buff_callbacks.h"
#include "runestones/tower_bound_suit.h"

namespace OrvixLogic {

/// The auras: every two seconds the suit hands its five-second buff to each stage tower and the pet that stands
/// within reach of an owner tower (its attack range + 1), and a tower's hits gain while it holds the buff. Of several
/// owners in reach, the one of the highest level index is the buff's source, the first on the stage among equals;
/// pets receive but never give. At a hit the buff's current source picks the rate, so a hit gains only while that
/// source is still an owner.
class AuraSuit : public TowerBoundSuit, public ITowerAttackerCallback {
public:
    /// Runs a pass when the timer has run out; the pass's own call does not count down, and an overshoot is lost.
    void _OnUpdate(float deltaTime) override;

    void OnBeginAttack([[maybe_unused]] TowerAttacker& attacker) override {}
    void OnEndAttack([[maybe_unused]] TowerAttacker& attacker) override {}

    float m_interval = 2;  ///< Seconds between two passes.
    float m_duration = 5;  ///< Seconds of each buff.
    std::vector<float> m_damageRates;
    Ref<BuffData> m_buffData;
    float m_attachBuffTimer = 0;  ///< Seconds until the next pass; belongs to the suit, not to an owner.

protected:
    /// The rates are each piece's second value.
    AuraSuit(const SuitRow& row, int buffId, Shape shape);

    /// Takes its buff off the towers that it may give it to. The inspiring suits share their buff, and one of them
    /// leaving takes nothing from the towers of the others' damage types.
    void OnDeregist() override;

    /// Whether the tower may receive the buff at all.
    virtual bool Receives([[maybe_unused]] const TowerBehavior& tower) const { return true; }

    /// The level index of the owner that the attacker's buff names as its source; −1 when the attacker holds no buff
    /// of this suit or its source is no owner tower.
    int SourceLevel(TowerAttacker& attacker) const;
    float RateOf(int level) const { return AtLevel(m_damageRates, level); }

private:
    /// The owner tower in reach of `recipient` with the highest level index, or null.
    TowerBehavior* SourceFor(const TowerBehavior& recipient, const std::vector<Ref<TowerBehavior>>& towers) const;
};

/// The inspiring suits, one per damage type: an owner's towers carry its range bonus; a buffed tower of the suit's
/// damage type deals its hits of that type × the source owner's rate.
class RuneStoneEffector_Inspire : public AuraSuit {
public:
    static constexpr int AURA_BUFF = 12901;

    RuneStoneEffector_Inspire(EDamageType damageType, const SuitRow& row);

    void OnPreDamagePhase2(TowerAttacker& attacker, UnitEntity& source, MonsterBehavior& target,
                           DamageDetail& detail) override;

    EDamageType m_damageType;
    std::vector<float> m_rangeRates;  ///< The range bonus, a fraction.

protected:
    void FillAdditive(TowerAdditive& additive, int level) override;
    bool Receives(const TowerBehavior& tower) const override;
};

/// The blessings: a buffed tower carries the bonus record of the owner whose attach gave it the buff, under the
/// suit's key, until the buff leaves it; refreshes by another owner keep that record, while the hits follow the
/// buff's current source. The suit hears every tower's buffs for it.
class BlessingSuit : public AuraSuit, public IUnitBuffCallback {
public:
    void OnBuffAttached(const Ref<UnitEntity>& source, UBuffDataStore& data, UnitEntity& target) override;
    void OnBuffRefresh([[maybe_unused]] const Ref<UnitEntity>& source, [[maybe_unused]] UBuffDataStore& data,
                       [[maybe_unused]] UnitEntity& target) override {}
    void OnBuffTrigger([[maybe_unused]] const Ref<UnitEntity>& source, [[maybe_unused]] UBuffDataStore& data,
                       [[maybe_unused]] UnitEntity& target) override {}
    void OnBuffDetached(UBuffDataStore& data, UnitEntity& target, EBuffDetachType type) override;

protected:
    BlessingSuit(const SuitRow& row, int buffId, ETowerAdditiveSourceType recordKey);

    /// Also takes the records off every tower it listened to.
    void OnDeregist() override;

    bool IsOwnBuff(const UBuffDataStore& data) const;

    const ETowerAdditiveSourceType m_recordKey;
};

/// A buffed tower's critical hits splash magic damage onto the monsters around their target: the hit's damage as
/// applied × the source owner's rate, on each living monster within the radius + 1, the struck one too while it
/// lives, at most 20. The buffed tower deals the splash, and its cooldown is shortened.
class RuneStoneEffector_HurricaneBlessing : public BlessingSuit {
public:
    static constexpr int AURA_BUFF = 13301;

    explicit RuneStoneEffector_HurricaneBlessing(const SuitRow& row);

    void OnPostDamage(TowerAttacker& attacker, UnitEntity& source, MonsterBehavior& target,
                      DamageDetail& detail) override;

    float m_range = 3;                         ///< The splash radius in world units.
    std::vector<float> m_cooldownReduceRates;  ///< The cooldown bonus, a fraction.

protected:
    void FillAdditive(TowerAdditive& additive, int level) override;
};

/// A buffed tower gains critical chance and deals its critical hits × the source owner's rate.
class RuneStoneEffector_LightningBlessing : public BlessingSuit {
public:
    static constexpr int AURA_BUFF = 13401;

    explicit RuneStoneEffector_LightningBlessing(const SuitRow& row);

    void OnPreDamagePhase2(TowerAttacker& attacker, UnitEntity& source, MonsterBehavior& target,
                           DamageDetail& detail) override;

    std::vector<float> m_critChanceRates;  ///< Added to the critical chance.

protected:
    void FillAdditive(TowerAdditive& additive, int level) override;
};

/// A buffed tower gains range, and one that fires single projectiles deals its shots × the source owner's rate.
class RuneStoneEffector_FalconBlessing : public BlessingSuit {
public:
    static constexpr int AURA_BUFF = 13501;

    explicit RuneStoneEffector_FalconBlessing(const SuitRow& row);

    void OnPreDamagePhase2(TowerAttacker& attacker, UnitEntity& source, MonsterBehavior& target,
                           DamageDetail& detail) override;

    std::vector<float> m_rangeRates;  ///< The range bonus, a fraction.

protected:
    void FillAdditive(TowerAdditive& additive, int level) override;
};

}  // namespace OrvixLogic
