/*
 * Multiplies an owner's hit by the number of damage types gathered on a marked monster. The
 * sub-effector on each monster keeps that set, while rates, duration and buff are read from the
 * suit.
 */
#include "runestones/suits/trinity_force.h"

#include "combat/monsters/monster_behavior.h"
#include "combat/towers/tower_behavior.h"

namespace OrvixLogic {

RuneStoneEffector_TrinityForce::RuneStoneEffector_TrinityForce(const SuitRow& row)
    : MonsterBoundSuit(row, NoDelegates), m_buffData(FetchBuff(MARK_BUFF)), m_eachRates(ParamColumn(0)) {}

Ref<MonsterSubEffector> RuneStoneEffector_TrinityForce::MakeSubEffector(MonsterBehavior& monster) {
    return Make<SubEffector>(*this, monster);
}

RuneStoneEffector_TrinityForce::SubEffector::SubEffector(RuneStoneEffector_TrinityForce& main, MonsterBehavior& self)
    : MonsterSubEffector(main, self, PreDamage, main.m_buffData) {}

void RuneStoneEffector_TrinityForce::SubEffector::OnPreDamage(DamageDetail& detail) {
    TowerBehavior* tower = AttackingTower(detail);
    if (!tower || detail.IsRuneStoneHit()) return;
    auto& main = MainAs<RuneStoneEffector_TrinityForce>();
    const OwnerHit owner = main.FindOwnerHit(detail);
    if (owner) {
        // The expiry test must come before the attach: afterwards the mark would be found again
        // and an old count would live on.
        if (!HasBuff(*m_self, main.m_buffData)) m_damageTypeSet.clear();
        AttachBuff(*m_self, main.m_buffData, detail.m_attacker, main.m_duration);
    }
    // Other towers' hits count too, while the mark lasts.
    if (HasBuff(*m_self, main.m_buffData)) m_damageTypeSet.insert(detail.m_damageType);
    if (owner) {
        // With a rate of 0.5 and three types on the mark the factor is 1.5. The current hit's type
        // is already in the set, and a repeated type adds nothing.
        const float rate = AtLevel(main.m_eachRates, owner.level) * static_cast<float>(m_damageTypeSet.size());
        detail.m_damage = detail.m_damage * rate;
    }
}

}  // namespace OrvixLogic
