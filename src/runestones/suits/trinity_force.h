#pragma once

#include <set>
#include <vector>

#include "runestones/monster_bound_suit.h"

namespace OrvixLogic {

/// The trinity suit: an owner's hit on a monster is multiplied by its rate times the number of damage types that
/// struck the monster while it carried the trinity mark. An owner's hit marks the monster for four seconds; a hit of
/// any tower on the marked monster counts its type; once the mark has gone, the next owner hit starts the count again.
class RuneStoneEffector_TrinityForce : public MonsterBoundSuit {
public:
    static constexpr int MARK_BUFF = 12501;

    explicit RuneStoneEffector_TrinityForce(const SuitRow& row);

    float m_duration = 4;  ///< Seconds of the mark.
    Ref<BuffData> m_buffData;
    std::vector<float> m_eachRates;  ///< The multiplier per damage type, per level index.

protected:
    Ref<MonsterSubEffector> MakeSubEffector(MonsterBehavior& monster) override;

private:
    /// Its part on one monster.
    class SubEffector;
};

class RuneStoneEffector_TrinityForce::SubEffector : public MonsterSubEffector {
public:
    SubEffector(RuneStoneEffector_TrinityForce& main, MonsterBehavior& self);

protected:
    void OnPreDamage(DamageDetail& detail) override;

private:
    std::set<EDamageType> m_damageTypeSet;  ///< The types that struck while the mark lasted.
};

}  // namespace OrvixLogic
