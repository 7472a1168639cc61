/*
 * Scales an owner's hit by how far the tower's current range exceeds its base range, weighted by
 * the distance to the monster. It works from the state at the moment of the hit and keeps nothing
 * between hits.
 */
#include "runestones/suits/sniper_force.h"

#include <algorithm>

#include "battle/map/game_util.h"
#include "combat/monsters/monster_behavior.h"
#include "combat/towers/tower_attacker.h"
#include "combat/towers/tower_behavior.h"
#include "config/records/tower_data.h"

namespace OrvixLogic {

RuneStoneEffector_SniperForce::RuneStoneEffector_SniperForce(const SuitRow& row)
    : MonsterBoundSuit(row, NoDelegates),
      m_rangeDataList({{0.5f, 0.5f}, {0.75f, 0.8f}, {-1, 1}}),
      m_rates(ParamColumn(0)) {}

Ref<MonsterSubEffector> RuneStoneEffector_SniperForce::MakeSubEffector(MonsterBehavior& monster) {
    return Make<SubEffector>(*this, monster);
}

// The first matching step wins, so limits must rise and the negative catch-all must come last. A
// ratio of 0.5 still gets 0.5, 0.6 gets 0.8 and 0.9 gets 1; the final return serves a table
// without a catch-all.
float RuneStoneEffector_SniperForce::FactorAt(float ratio) const {
    for (const URangeData& step : m_rangeDataList) {
        if (ratio <= step.m_rangePercent || step.m_rangePercent < 0) return step.m_factor;
    }
    return 1;
}

RuneStoneEffector_SniperForce::SubEffector::SubEffector(RuneStoneEffector_SniperForce& main, MonsterBehavior& self)
    : MonsterSubEffector(main, self, PreDamage) {}

void RuneStoneEffector_SniperForce::SubEffector::OnPreDamage(DamageDetail& detail) {
    auto& main = MainAs<RuneStoneEffector_SniperForce>();
    const OwnerHit owner = main.FindOwnerHit(detail);
    if (!owner || !owner.tower->m_attacker || !owner.tower->Data()) return;
    const float range = owner.tower->m_attacker->Range();
    const float baseRange = owner.tower->Data()->m_fRange;
    // A tower row without a range has no bonus to reward.
    if (range <= 0 || baseRange <= 0) return;
    const float distance = GameUtil::Distance(m_self->position, owner.tower->position);
    const float rate = AtLevel(main.m_rates, owner.level);
    // With a rate of 4, range 15 over base 10 and distance 9, this is 4 × 0.5 × 0.8 = 1.6. A range
    // at or below its base gives zero or less, which the floor of 1 turns into a plain hit.
    const float multiplier = std::max(rate * (range / baseRange - 1) * main.FactorAt(distance / range), 1.0f);
    detail.m_damage = detail.m_damage * multiplier;
}

}  // namespace OrvixLogic
