#pragma once

#include <vector>

#include "runestones/monster_bound_suit.h"

namespace OrvixLogic {

/// The sniper suit: an owner's hit is multiplied by its rate times the tower's range bonus (range / base range − 1),
/// at least 1; monsters within half the range get half of that, those within three quarters 0.8 of it.
class RuneStoneEffector_SniperForce : public MonsterBoundSuit {
public:
    /// One step of the distance table: monsters within `m_rangePercent` of the range (any, when it is negative) give
    /// `m_factor` of the bonus.
    class URangeData {
    public:
        float m_rangePercent = 0;
        float m_factor = 0;
    };

    explicit RuneStoneEffector_SniperForce(const SuitRow& row);

    std::vector<URangeData> m_rangeDataList;
    std::vector<float> m_rates;

protected:
    Ref<MonsterSubEffector> MakeSubEffector(MonsterBehavior& monster) override;

private:
    /// Its part on one monster.
    class SubEffector;

    /// The factor of the first step that the distance ratio reaches.
    float FactorAt(float ratio) const;
};

class RuneStoneEffector_SniperForce::SubEffector : public MonsterSubEffector {
public:
    SubEffector(RuneStoneEffector_SniperForce& main, MonsterBehavior& self);

protected:
    void OnPreDamage(DamageDetail& detail) override;
};

}  // namespace OrvixLogic
