#pragma once

#include <unordered_map>
#include <vector>

#include "combat/towers/tower_attacker.h"
#include "runestones/tower_bound_suit.h"

namespace OrvixLogic {

/// Every hit of an owner tower is critical, and its critical hits gain the larger of 1 and the rate × the critical
/// chance that the tower had for the hit, in percent points. The suit hears the attacks of every tower on a slot, and
/// of the pets spawned while it has owners.
class RuneStoneEffector_LuckyCoins : public TowerBoundSuit, public ITowerAttackerCallback {
public:
    explicit RuneStoneEffector_LuckyCoins(const SuitRow& row);

    void OnBeginAttack([[maybe_unused]] TowerAttacker& attacker) override {}
    /// Keeps the hit's critical chance, and makes it certain.
    void OnPreDamagePhase1(TowerAttacker& attacker, UnitEntity& source, MonsterBehavior& target,
                           DamageDetail& detail) override;
    void OnPreDamagePhase2(TowerAttacker& attacker, UnitEntity& source, MonsterBehavior& target,
                           DamageDetail& detail) override;
    void OnEndAttack([[maybe_unused]] TowerAttacker& attacker) override {}

    std::vector<float> m_damageRates;  ///< The factor per percent point of critical chance.

protected:
    /// Forgets every kept chance.
    void OnDeregist() override { m_critChanceMap.clear(); }

private:
    /// Each attacker's chance before phase 1 raised it, by the attacker's instance id, until its next critical hit.
    std::unordered_map<ObjectId, float> m_critChanceMap;
};

}  // namespace OrvixLogic
