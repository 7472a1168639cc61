#pragma once

#include <unordered_map>

#include "battle/game_manager.h"
#include "combat/projectiles/projectile_manager.h"
#include "config/enums/tower_enums.h"
#include "effects/targets/effect_services.h"
#include "framework/value/value.h"

class TowerData;

namespace OrvixLogic {

class MonsterBehavior;
class TowerAttacker;
class TowerBehavior;

/// How a tower spends one shot: it turns the shot at one monster into a projectile and, while the projectile flies
/// or when it lands, into hits through the attacker's hit pipeline. The attacker makes a new mode at every change of
/// the tower's row; a replaced mode still serves its projectiles in flight, which hold it, and a sold tower's too,
/// since they hold the tower.
///
/// Each mode forgets a projectile that is destroyed before it lands. A hit may kill, end the level and destroy every
/// projectile inside the call: a mode that hits several monsters at once still hits each of them, and every mode
/// looks its projectile's record up again after a hit.
class ATowerAttackMode : public Object, public IProjectileBahaviorCallback {
public:
    explicit ATowerAttackMode(TowerBehavior& tower);

    /// One shot at the monster, numbered with its attack's batch. Only the summoning mode fires without a monster.
    virtual void TryAttack(int batch, const Ref<MonsterBehavior>& monster) = 0;

    void Update(ProjectileBehavior& projectile) override;
    void Finish(ProjectileBehavior& projectile) override;

    /// While it holds an attack open; only the beam does.
    bool m_bIsAttacking = false;

protected:
    /// A projectile of class `T` at the tower's weapon point, with this mode as its listener; null without a
    /// projectile manager.
    template <class T>
    Ref<T> Launch(Rotation rotation) {
        ProjectileManager* projectiles = GameManager::Instance().Get<ProjectileManager>();
        if (!projectiles) return nullptr;
        const Ref<T> projectile = projectiles->Spawn<T>(TowerId(), TowerUnit(), WeaponPoint(), rotation);
        Listen(*projectile);
        return projectile;
    }
    /// Stores the batch, lets the attacker's listeners change the damage, and gives the damage they left.
    Value Fire(ProjectileBehavior& projectile, int batch, Vector3 finalPoint, Value damage);
    /// Aims at the monster as the tower's motion wants: a fixed point at it for `Delay`, else after it.
    void AimAt(ProjectileBehavior& projectile, const Ref<MonsterBehavior>& monster);
    /// A hit with a damage fixed at fire time; false when the projectile was destroyed meanwhile, and with it
    /// whatever the mode kept for it.
    bool Hit(ProjectileBehavior& projectile, UnitEntity& monster, Value damage);
    /// Into `m_monsterBehaviors`, in the monster manager's order, cut to `limit` entries.
    int QueryMonsters(Vector3 point, float radius, int limit = static_cast<int>(RANGE_QUERY_SIZE));
    /// Visible, or the tower sees invisible monsters.
    bool CanSee(UnitEntity& monster) const;
    /// Forgets the projectile; it is destroyed, or being destroyed.
    virtual void Forget(ObjectId projectile);

    /// The row's attack parameter as a distance: the rows give radii and lengths in ten-thousandths.
    float AttackParamsDistance() const;
    TowerBehavior& Tower() const { return *m_tower; }
    TowerAttacker& Attacker() const { return *m_attacker; }
    const TowerData& Data() const { return *m_data; }
    int TowerId() const;
    Ref<UnitEntity> TowerUnit() const;
    Vector3 WeaponPoint() const;

    RangeQueryBuffer m_monsterBehaviors;  ///< The overlap queries' buffer, reused by every check.

private:
    void Listen(ProjectileBehavior& projectile);
    void OnProjectileDestroyed(UnitEntity& projectile);

    /// The tower's, which the tower holds, and every projectile of this mode holds the tower.
    TowerBehavior* m_tower;
    TowerAttacker* m_attacker;
    Ref<TowerData> m_data;
};

/// Makes the mode object of a row's attack mode.
class TowerAttackModeFactory {
public:
    /// Null for a value past `Call`.
    static Ref<ATowerAttackMode> Spawn(TowerBehavior& tower, ETowerAttackMode attackMode);
};

}  // namespace OrvixLogic
