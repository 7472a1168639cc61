#pragma once

#include <vector>

#include "runestones/monster_bound_suit.h"

namespace OrvixLogic {

/// The path-progress suit: an owner's hit is multiplied by the share of its path that the monster has walked times
/// the rate, at least 1. Every owner uses the rate of the highest level index among the owners.
class RuneStoneEffector_YiYiDaiLao : public MonsterBoundSuit {
public:
    explicit RuneStoneEffector_YiYiDaiLao(const SuitRow& row);

    /// The strongest owner's rate.
    float Rate() const;

    std::vector<float> m_rates;  ///< The parameter − 1, per level index.

protected:
    Ref<MonsterSubEffector> MakeSubEffector(MonsterBehavior& monster) override;

private:
    /// Its part on one monster.
    class SubEffector;
};

class RuneStoneEffector_YiYiDaiLao::SubEffector : public MonsterSubEffector {
public:
    SubEffector(RuneStoneEffector_YiYiDaiLao& main, MonsterBehavior& self);

protected:
    void OnPreDamage(DamageDetail& detail) override;
};

}  // namespace OrvixLogic
