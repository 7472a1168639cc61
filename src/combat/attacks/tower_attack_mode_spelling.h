#pragma once

#include "combat/attacks/tower_attack_mode.h"

namespace OrvixLogic {

/// The beam: a projectile that flies to a point `Range` beyond the monster and, while it lives, damages every
/// monster it can see in a box from the tower's weapon point toward the monster, every
/// `s_defaultSpellAttackDamageInterval` seconds of the frame clock, whatever the game speed. The attack stays open
/// while a beam lives. One attack at several targets fires a beam at each, and the last one fired sets the box, the
/// range and the damage of all of them.
class TowerAttackModeSpelling : public ATowerAttackMode {
public:
    explicit TowerAttackModeSpelling(TowerBehavior& tower);

    void TryAttack(int batch, const Ref<MonsterBehavior>& monster) override;
    void Update(ProjectileBehavior& projectile) override;
    void Finish(ProjectileBehavior& projectile) override;

protected:
    /// Also when the projectile manager destroys a beam at a level's end: the attack closes with the last beam.
    void Forget(ObjectId projectile) override;

private:
    /// Hits what the box holds now, every monster of it even when a hit destroys the beam.
    void DamageBox(ProjectileBehavior& projectile);

    /// Each beam by its id, and the seconds of frame time to its next damage.
    std::unordered_map<ObjectId, float> m_projectileDataMap;
    Vector3 m_currentTargetPoint;
    Value m_cacheDamage;
    float m_cacheRange = 0;
};

}  // namespace OrvixLogic
