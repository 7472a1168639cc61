/*
 * Scales an owner's hit by how far the monster has come along its path, with the suit holding the
 * rates and one sub-effector per monster applying them.
 */
#include "runestones/suits/yiyi_dai_lao.h"

#include <algorithm>

#include "combat/monsters/monster_behavior.h"

namespace OrvixLogic {

RuneStoneEffector_YiYiDaiLao::RuneStoneEffector_YiYiDaiLao(const SuitRow& row)
    : MonsterBoundSuit(row, NoDelegates), m_rates(ParamColumn(0)) {
    for (float& rate : m_rates)
        rate -= 1;
}

float RuneStoneEffector_YiYiDaiLao::Rate() const {
    return AtLevel(m_rates, HighestLevel());
}

Ref<MonsterSubEffector> RuneStoneEffector_YiYiDaiLao::MakeSubEffector(MonsterBehavior& monster) {
    return Make<SubEffector>(*this, monster);
}

RuneStoneEffector_YiYiDaiLao::SubEffector::SubEffector(RuneStoneEffector_YiYiDaiLao& main, MonsterBehavior& self)
    : MonsterSubEffector(main, self, PreDamage) {}

void RuneStoneEffector_YiYiDaiLao::SubEffector::OnPreDamage(DamageDetail& detail) {
    auto& main = MainAs<RuneStoneEffector_YiYiDaiLao>();
    if (!main.FindOwnerHit(detail)) return;
    // A parameter of 4 is kept as 3: at progress 0.5 the factor is 1.5, at 0.2 it would be 0.6 and
    // is raised to 1.
    detail.m_damage = detail.m_damage * std::max(1.0f, m_self->Progress() * main.Rate());
}

}  // namespace OrvixLogic
