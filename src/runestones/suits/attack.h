#pragma once

#include <vector>

#include "config/enums/damage_type.h"
#include "runestones/monster_bound_suit.h"

namespace OrvixLogic {

/// The attack suits, one per damage type: an owner's hit may deal, at once, an extra hit of the suit's damage type
/// worth the rate times the hit's damage as the handlers before this one left it. The triggering hit is unchanged.
class RuneStoneEffector_Attack : public MonsterBoundSuit {
public:
    RuneStoneEffector_Attack(EDamageType damageType, const SuitRow& row);

    EDamageType m_damageType;
    std::vector<float> m_chanceRates;  ///< 0.2 is 20 %.
    std::vector<float> m_damageRates;

protected:
    Ref<MonsterSubEffector> MakeSubEffector(MonsterBehavior& monster) override;

private:
    /// Its part on one monster.
    class SubEffector;
};

class RuneStoneEffector_Attack::SubEffector : public MonsterSubEffector {
public:
    SubEffector(RuneStoneEffector_Attack& main, MonsterBehavior& self);

protected:
    void OnPreDamage(DamageDetail& detail) override;

private:
    EDamageType m_damageType;
};

}  // namespace OrvixLogic
