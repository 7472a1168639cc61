/*
 * Makes an owner's hits critical and turns the critical chance they had into damage. Phase 1
 * stores the chance under the attacker's instance id and then overwrites it with 1; phase 2 reads
 * it back for a critical hit, so the phases must run in that order for one attacker.
 */
#include "runestones/suits/lucky_coins.h"

#include <algorithm>

#include "combat/towers/tower_behavior.h"

namespace OrvixLogic {

namespace {

/// The rate counts per percent point.
constexpr float PERCENT = 100;

}  // namespace

RuneStoneEffector_LuckyCoins::RuneStoneEffector_LuckyCoins(const SuitRow& row)
    : TowerBoundSuit(row, NoDelegates, {.bonusKey = std::nullopt, .listensToAttackers = true, .petsAtRegist = false}),
      m_damageRates(ParamColumn(0)) {}

void RuneStoneEffector_LuckyCoins::OnPreDamagePhase1(TowerAttacker& attacker, [[maybe_unused]] UnitEntity& source,
                                                     [[maybe_unused]] MonsterBehavior& target, DamageDetail& detail) {
    const Ref<UnitEntity> tower = attacker.entity();
    if (!tower || OwnerIndexOf(*tower) < 0) return;
    // Saved before the next line destroys it; an entry left by a hit that was not critical is
    // simply overwritten.
    m_critChanceMap[attacker.InstanceId()] = detail.m_fCriticalChance;
    detail.m_fCriticalChance = 1;
}

void RuneStoneEffector_LuckyCoins::OnPreDamagePhase2(TowerAttacker& attacker, [[maybe_unused]] UnitEntity& source,
                                                     [[maybe_unused]] MonsterBehavior& target, DamageDetail& detail) {
    if (!detail.m_bIsCritical) return;
    const Ref<UnitEntity> tower = attacker.entity();
    const int level = tower ? OwnerLevelOf(*tower) : -1;
    const auto kept = m_critChanceMap.find(attacker.InstanceId());
    if (level < 0 || kept == m_critChanceMap.end()) return;
    const float rate = AtLevel(m_damageRates, level);
    // With a rate of 0.1, a chance of 0.25 gives 0.1 × 25 = 2.5, while 0.05 gives 0.5 and is
    // lifted to 1.
    detail.m_damage = detail.m_damage * std::max(1.0f, rate * (kept->second * PERCENT));
    m_critChanceMap.erase(kept);
}

}  // namespace OrvixLogic
