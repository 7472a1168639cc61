/*
 * Rewards owners for hitting a monster soon after it was marked. The first hit only puts the mark
 * on, and each later one reads the time left on it, so the buff itself is the whole state and the
 * part keeps none.
 */
#include "runestones/suits/quick_force.h"

#include "combat/monsters/monster_behavior.h"
#include "effects/buffs/ubuff_data_store.h"

namespace OrvixLogic {

RuneStoneEffector_QuickForce::RuneStoneEffector_QuickForce(const SuitRow& row)
    : MonsterBoundSuit(row, NoDelegates), m_buffData(FetchBuff(MARK_BUFF)), m_damageRates(ParamColumn(0)) {}

Ref<MonsterSubEffector> RuneStoneEffector_QuickForce::MakeSubEffector(MonsterBehavior& monster) {
    return Make<SubEffector>(*this, monster);
}

RuneStoneEffector_QuickForce::SubEffector::SubEffector(RuneStoneEffector_QuickForce& main, MonsterBehavior& self)
    : MonsterSubEffector(main, self, PreDamage, main.m_buffData) {}

void RuneStoneEffector_QuickForce::SubEffector::OnPreDamage(DamageDetail& detail) {
    auto& main = MainAs<RuneStoneEffector_QuickForce>();
    const OwnerHit owner = main.FindOwnerHit(detail, EHitOrigins::Any);
    if (!owner) return;
    const Ref<UBuffDataStore> mark = GetBuff(*m_self, main.m_buffData);
    if (!mark) {
        AttachBuff(*m_self, main.m_buffData, detail.m_attacker, main.m_duration);
        return;
    }
    if (mark->m_fRemainTime < 0) return;
    // With a rate of 3, a hit with 5 of 10 seconds left deals × 1.5, and one with 2 left × 0.6.
    // The level is the hitting owner's, whoever set the mark.
    detail.m_damage =
        detail.m_damage * (mark->m_fRemainTime / main.m_duration * AtLevel(main.m_damageRates, owner.level));
}

}  // namespace OrvixLogic
