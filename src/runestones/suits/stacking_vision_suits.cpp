/*
 * Gives owner towers growing bonuses for unbroken streaks of hits, and lets others see and punish
 * invisible monsters. The two stacking suits make a part per tower: its OnPreDamagePhase2 applies
 * the stacks earned so far, then its OnPostDamage renews the buff and adds to them, so a hit never
 * profits from its own stack. The buff on the tower decides whether a streak is alive; the count
 * alone does not, because it survives the buff. The hawk-eye suit has no parts and listens to its
 * towers directly.
 */
#include "runestones/suits/stacking_vision_suits.h"

#include <utility>

#include "combat/monsters/monster_behavior.h"
#include "combat/towers/tower_behavior.h"
#include "combat/towers/tower_controller.h"
#include "config/records/buff_data.h"
#include "config/records/tower_data.h"
#include "effects/bonuses/unit_additive.h"
#include "effects/buffs/tower_buff_controller.h"

namespace OrvixLogic {

namespace {

/// The hawk-eye suit's share of a tower's count of ignoring invisibility.
constexpr int IGNORE_INVISIBLE_COUNT = 1;

/// Every tower on a slot at `Regist`; pets only as they spawn.
constexpr TowerBoundSuit::Shape PER_TOWER_SHAPE = {
    .bonusKey = std::nullopt, .petsAtRegist = false, .subEffectorPerTower = true};

/// The fury suit's factor is written as a whole number.
std::vector<float> AsFloats(const std::vector<int>& values) {
    return std::vector<float>(values.begin(), values.end());
}

}  // namespace

// Fury.

RuneStoneEffector_FuryForce::RuneStoneEffector_FuryForce(const SuitRow& row)
    : TowerBoundSuit(row, WithReborn, PER_TOWER_SHAPE),
      m_buffData(FetchBuff(FURY_BUFF)),
      m_damageRates(AsFloats(ParamIntColumn(1))),
      m_cooldownRates(ParamPercentColumn(0)) {}

Ref<TowerSubEffector> RuneStoneEffector_FuryForce::MakeSubEffector(TowerBehavior& tower) {
    return Make<SubEffector>(*this, tower);
}

RuneStoneEffector_FuryForce::SubEffector::SubEffector(RuneStoneEffector_FuryForce& main, TowerBehavior& self)
    : StackingTowerPart(main, self, main.m_buffData) {
    // Needed to hear OnBuffDetached, which ends the cooldown bonus; Destroy undoes it.
    if (m_self->m_buffController) m_self->m_buffController->Regist(this);
}

// The base Destroy comes last because it closes the guard above, and everything this class added
// to the tower has to be taken back before that.
void RuneStoneEffector_FuryForce::SubEffector::Destroy() {
    if (IsDestroyed()) return;
    m_self->m_multiAdditive->Remove(ETowerAdditiveSourceType::RuneStone_FuryForce);
    if (m_self->m_buffController) m_self->m_buffController->Deregist(this);
    StackingTowerPart::Destroy();
}

void RuneStoneEffector_FuryForce::SubEffector::OnPreDamagePhase2([[maybe_unused]] TowerAttacker& attacker,
                                                                 [[maybe_unused]] UnitEntity& source,
                                                                 [[maybe_unused]] MonsterBehavior& target,
                                                                 DamageDetail& detail) {
    const int level = Main().OwnerLevelOf(*m_self);
    // Both tests are needed: the count keeps its old value after the buff runs out, so a full
    // count without the buff belongs to a finished streak.
    if (level < 0 || m_accumulateCount < Main().m_count || !HasStreak()) return;
    detail.m_damage = detail.m_damage * AtLevel(Main().m_damageRates, level);
}

void RuneStoneEffector_FuryForce::SubEffector::OnPostDamage([[maybe_unused]] TowerAttacker& attacker,
                                                            [[maybe_unused]] UnitEntity& source,
                                                            [[maybe_unused]] MonsterBehavior& target,
                                                            [[maybe_unused]] DamageDetail& detail) {
    const int level = Main().OwnerLevelOf(*m_self);
    if (level < 0) return;
    const float rate = AtLevel(Main().m_cooldownRates, level);
    // The first hit of a streak enters two stacks, one here and one at the end of the method, so
    // the count matches the number of rates in the record. It stands at 2 after the first hit and
    // at 20 after the nineteenth, which is why the twentieth is the first to deal the factor.
    if (!HasStreak()) {
        m_accumulateCount = 1;
        m_towerAdditive->Reset();
        m_towerAdditive->AddStatus_Float(ETowerAdditiveStatus::CooldownPercent, rate);
        // The same record goes on being changed by later hits and by OnBuffDetached without
        // another Set.
        m_self->m_multiAdditive->Set(ETowerAdditiveSourceType::RuneStone_FuryForce, m_towerAdditive);
    } else if (m_accumulateCount >= Main().m_count) {
        // Leaves before the renewal, so a full streak lasts only for what remains of the buff from
        // the hit that filled it.
        return;
    }
    RenewStreak(Main().m_duration);
    ++m_accumulateCount;
    m_towerAdditive->AddStatus_Float(ETowerAdditiveStatus::CooldownPercent, rate);
}

void RuneStoneEffector_FuryForce::SubEffector::OnBuffDetached(UBuffDataStore& data, [[maybe_unused]] UnitEntity& target,
                                                              [[maybe_unused]] EBuffDetachType type) {
    // The controller reports other buffs too, so the id is compared to keep their end from wiping
    // this bonus.
    if (data.m_buffData && m_buff && data.m_buffData->m_iId == m_buff->m_iId) m_towerAdditive->Reset();
}

// Quick assault.

RuneStoneEffector_QuickAssault::RuneStoneEffector_QuickAssault(const SuitRow& row)
    : TowerBoundSuit(row, WithReborn, PER_TOWER_SHAPE),
      m_buffData(FetchBuff(QUICK_BUFF)),
      m_rateEachs(ParamColumn(0)),
      m_maxCounts(ParamIntColumn(1)) {}

Ref<TowerSubEffector> RuneStoneEffector_QuickAssault::MakeSubEffector(TowerBehavior& tower) {
    return Make<SubEffector>(*this, tower);
}

void RuneStoneEffector_QuickAssault::SubEffector::Destroy() {
    if (IsDestroyed()) return;
    StackingTowerPart::Destroy();
    if (m_self->m_buffController) m_self->m_buffController->DetachBuff(m_buff);
}

// With a rate of 0.4, the first hit of a streak is plain, the second deals 0.4 × 2 = 0.8 and the
// third 0.4 × 3 = 1.2, until the cap holds the stacks.
void RuneStoneEffector_QuickAssault::SubEffector::OnPreDamagePhase2([[maybe_unused]] TowerAttacker& attacker,
                                                                    [[maybe_unused]] UnitEntity& source,
                                                                    [[maybe_unused]] MonsterBehavior& target,
                                                                    DamageDetail& detail) {
    const int level = Main().OwnerLevelOf(*m_self);
    if (level < 0 || !HasStreak()) return;
    // Below 1 for few stacks at a low rate: such a hit deals less than a plain one.
    detail.m_damage = detail.m_damage * (AtLevel(Main().m_rateEachs, level) * static_cast<float>(m_accumulateCount));
}

void RuneStoneEffector_QuickAssault::SubEffector::OnPostDamage([[maybe_unused]] TowerAttacker& attacker,
                                                               [[maybe_unused]] UnitEntity& source,
                                                               [[maybe_unused]] MonsterBehavior& target,
                                                               [[maybe_unused]] DamageDetail& detail) {
    const int level = Main().OwnerLevelOf(*m_self);
    if (level < 0) return;
    // Has to come before the renewal, after which HasStreak would be true and the old count would
    // carry on.
    if (!HasStreak()) m_accumulateCount = 1;
    // Renews at the cap as well, so steady hits hold a full streak without end, unlike in the fury
    // suit.
    RenewStreak(Main().m_duration);
    if (m_accumulateCount < AtLevel(Main().m_maxCounts, level)) ++m_accumulateCount;
}

// Hawk eye.

RuneStoneEffector_HawkEye::RuneStoneEffector_HawkEye(const SuitRow& row)
    : TowerBoundSuit(row, WithReborn, {}), m_rates(ParamColumn(0)) {}

// The casts in FillOwnerData and OwnerClass rely on each record being of this derived type.
Ref<TowerBoundSuit::OwnerData> RuneStoneEffector_HawkEye::MakeOwnerData() const {
    return Make<OwnerData>();
}

void RuneStoneEffector_HawkEye::FillOwnerData(TowerBoundSuit::OwnerData& data, const Ref<TowerData>& towerData) {
    // `towerData` is read without a null test, so the caller must pass a row.
    static_cast<OwnerData&>(data).m_ownerType = towerData->m_iClass;
}

std::optional<int> RuneStoneEffector_HawkEye::OwnerClass(const TowerBoundSuit::OwnerData& data) const {
    return static_cast<const OwnerData&>(data).m_ownerType;
}

void RuneStoneEffector_HawkEye::AttachTower(TowerBoundSuit::OwnerData& data, TowerBehavior& tower) {
    // A tower already in the set is skipped; attaching it again would raise its count twice, while
    // Clear lowers it once.
    if (!data.m_validTowerSet.Insert(tower)) return;
    if (tower.m_controller) tower.m_controller->SetIgnoreInvisible(true, IGNORE_INVISIBLE_COUNT);
    if (tower.m_attacker) tower.m_attacker->Regist(this);
}

// Undoes AttachTower for the towers still alive, with the same count, and empties the set last so
// that they can be attached afresh.
void RuneStoneEffector_HawkEye::Clear(TowerBoundSuit::OwnerData& data) {
    for (const Ref<TowerBehavior>& tower : data.m_validTowerSet.Live()) {
        if (tower->m_controller) tower->m_controller->SetIgnoreInvisible(false, IGNORE_INVISIBLE_COUNT);
        if (tower->m_attacker) tower->m_attacker->Deregist(this);
    }
    data.m_validTowerSet.Clear();
}

void RuneStoneEffector_HawkEye::OnPreDamagePhase2(TowerAttacker& attacker, [[maybe_unused]] UnitEntity& source,
                                                  MonsterBehavior& target, DamageDetail& detail) {
    if (target.IsVisible()) return;
    const Ref<UnitEntity> tower = attacker.entity();
    // Ownership is looked up at the hit, and an attacker without an entity or an owner level
    // leaves the damage as it is.
    const int level = tower ? OwnerLevelOf(*tower) : -1;
    if (level >= 0) detail.m_damage = detail.m_damage * AtLevel(m_rates, level);
}

}  // namespace OrvixLogic
