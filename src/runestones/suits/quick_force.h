#pragma once

#include <vector>

#include "runestones/monster_bound_suit.h"

namespace OrvixLogic {

/// The quick suit: an owner's hit on an unmarked monster marks it for ten seconds and is left as it is; its later
/// hits while the mark lasts are multiplied by the rate times the share of the mark's time still left, which falls
/// below 1 towards the end. Later hits do not renew the mark. Rune-stone hits of an owner count as its other hits.
class RuneStoneEffector_QuickForce : public MonsterBoundSuit {
public:
    static constexpr int MARK_BUFF = 13701;

    explicit RuneStoneEffector_QuickForce(const SuitRow& row);

    Ref<BuffData> m_buffData;
    float m_duration = 10;  ///< Seconds of the mark.
    std::vector<float> m_damageRates;

protected:
    Ref<MonsterSubEffector> MakeSubEffector(MonsterBehavior& monster) override;

private:
    /// Its part on one monster.
    class SubEffector;
};

class RuneStoneEffector_QuickForce::SubEffector : public MonsterSubEffector {
public:
    SubEffector(RuneStoneEffector_QuickForce& main, MonsterBehavior& self);

protected:
    void OnPreDamage(DamageDetail& detail) override;
};

}  // namespace OrvixLogic
