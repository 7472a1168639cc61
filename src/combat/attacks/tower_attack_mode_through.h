#pragma once

#include <vector>

#include "combat/attacks/tower_attack_mode.h"

namespace OrvixLogic {

/// A piercing shot: a projectile that flies level past the monster, by the row's attack parameter in
/// ten-thousandths, and hits each monster that it can see within `THROUGH_RADIUS` of itself once. It looks every
/// `s_defaultThroughAttackCheckInterval` seconds of the frame clock, whatever the game speed. Every shot in flight
/// deals the damage of the mode's latest shot.
class TowerAttackModeThrough : public ATowerAttackMode {
public:
    /// The reach of a piercing projectile.
    static constexpr float THROUGH_RADIUS = 2.5f;

    /// One projectile in flight.
    struct UProjectileData {
        float m_fOverTime = 0;            ///< Seconds of frame time to the next check.
        std::vector<ObjectId> m_hitList;  ///< The monsters it hit, by id.
    };

    explicit TowerAttackModeThrough(TowerBehavior& tower);

    void TryAttack(int batch, const Ref<MonsterBehavior>& monster) override;
    void Update(ProjectileBehavior& projectile) override;
    void Finish(ProjectileBehavior& projectile) override;

protected:
    void Forget(ObjectId projectile) override;

private:
    std::unordered_map<ObjectId, UProjectileData> m_projectileDataMap;
    Value m_cacheDamage;
};

}  // namespace OrvixLogic
