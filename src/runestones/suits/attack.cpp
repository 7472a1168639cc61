/*
 * Gives a monster a pre-damage listener that finds the attacking owner through the shared suit,
 * rolls that owner's chance and deals a typed extra hit from inside the callback.
 */
#include "runestones/suits/attack.h"

#include "combat/monsters/monster_behavior.h"
#include "platform/frame/random.h"

namespace OrvixLogic {

RuneStoneEffector_Attack::RuneStoneEffector_Attack(EDamageType damageType, const SuitRow& row)
    : MonsterBoundSuit(row, NoDelegates),
      m_damageType(damageType),
      m_chanceRates(ParamColumn(0)),
      m_damageRates(ParamColumn(1)) {}

Ref<MonsterSubEffector> RuneStoneEffector_Attack::MakeSubEffector(MonsterBehavior& monster) {
    return Make<SubEffector>(*this, monster);
}

RuneStoneEffector_Attack::SubEffector::SubEffector(RuneStoneEffector_Attack& main, MonsterBehavior& self)
    : MonsterSubEffector(main, self, PreDamage), m_damageType(main.m_damageType) {}

void RuneStoneEffector_Attack::SubEffector::OnPreDamage(DamageDetail& detail) {
    auto& main = MainAs<RuneStoneEffector_Attack>();
    const OwnerHit owner = main.FindOwnerHit(detail);
    // The owner test comes first, as the rates are read at the owner's level. With a chance of 0.2
    // a roll of 0.2 still passes and one of 0.21 does not.
    if (!owner || Random::Unit() > AtLevel(main.m_chanceRates, owner.level)) return;
    DealExtraHit(*m_self, detail.m_attacker, detail.m_damage * AtLevel(main.m_damageRates, owner.level), m_damageType,
                 EDamageBy::RuneStone_Attack);
}

}  // namespace OrvixLogic
