#pragma once

#include "combat/attacks/tower_attack_mode.h"

namespace OrvixLogic {

/// One projectile a shot; on landing it hits the monster it was fired at, as the controller picked it, visible or
/// not. Every shot in flight deals the damage of the mode's latest shot.
class TowerAttackModeDefault : public ATowerAttackMode {
public:
    explicit TowerAttackModeDefault(TowerBehavior& tower);

    void TryAttack(int batch, const Ref<MonsterBehavior>& monster) override;
    void Finish(ProjectileBehavior& projectile) override;

protected:
    void Forget(ObjectId projectile) override;

private:
    /// Each projectile in flight, by its id, and the monster it was fired at.
    std::unordered_map<ObjectId, Ref<MonsterBehavior>> m_projectileDataMap;
    Value m_cacheDamage;
};

/// One projectile a shot; on landing it hits every monster it can see around the impact point, within the row's
/// attack parameter in ten-thousandths (and the queries' one unit more), the monster aimed at only if it is there.
class TowerAttackModeBlast : public ATowerAttackMode {
public:
    explicit TowerAttackModeBlast(TowerBehavior& tower);

    void TryAttack(int batch, const Ref<MonsterBehavior>& monster) override;
    void Finish(ProjectileBehavior& projectile) override;

private:
    Value m_cacheDamage;
};

}  // namespace OrvixLogic
