/*
 * Holds two modes that share one course: TryAttack takes the tower's damage, launches a
 * projectile, aims it and fires, and Finish deals the damage on landing. The first mode must
 * remember which monster each projectile was meant for, so it keeps a record by projectile id. The
 * second looks for monsters around the impact point instead and needs no record.
 */
#include "combat/attacks/tower_attack_mode_default.h"

#include "combat/monsters/monster_behavior.h"
#include "combat/towers/tower_attacker.h"
#include "combat/towers/tower_behavior.h"

namespace OrvixLogic {

TowerAttackModeDefault::TowerAttackModeDefault(TowerBehavior& tower) : ATowerAttackMode(tower) {}

void TowerAttackModeDefault::TryAttack(int batch, const Ref<MonsterBehavior>& monster) {
    if (!monster) return;
    m_cacheDamage = Attacker().SelfDamage();
    const Ref<ProjectileBehavior> projectile = Launch<ProjectileBehavior>(Tower().rotation);
    if (!projectile) return;
    m_projectileDataMap[projectile->InstanceId()] = monster;
    AimAt(*projectile, monster);
    // Finish deals what Fire returns, which may differ from the damage passed in.
    m_cacheDamage = Fire(*projectile, batch, monster->position, m_cacheDamage);
}

void TowerAttackModeDefault::Finish(ProjectileBehavior& projectile) {
    const auto entry = m_projectileDataMap.find(projectile.InstanceId());
    if (entry == m_projectileDataMap.end()) return;
    // A copy of the reference, because a hit that destroys the projectile makes Forget erase this
    // entry while Hit is still running.
    const Ref<MonsterBehavior> monster = entry->second;
    Hit(projectile, *monster, m_cacheDamage);
    // Erased by id and not through the iterator, which the hit may have invalidated; an id already
    // gone is no error.
    m_projectileDataMap.erase(projectile.InstanceId());
    projectile.Destroy();
}

void TowerAttackModeDefault::Forget(ObjectId projectile) {
    m_projectileDataMap.erase(projectile);
}

TowerAttackModeBlast::TowerAttackModeBlast(TowerBehavior& tower) : ATowerAttackMode(tower) {}

void TowerAttackModeBlast::TryAttack(int batch, const Ref<MonsterBehavior>& monster) {
    if (!monster) return;
    m_cacheDamage = Attacker().SelfDamage();
    const Ref<ProjectileBehavior> projectile = Launch<ProjectileBehavior>(Tower().rotation);
    if (!projectile) return;
    AimAt(*projectile, monster);
    m_cacheDamage = Fire(*projectile, batch, monster->position, m_cacheDamage);
}

void TowerAttackModeBlast::Finish(ProjectileBehavior& projectile) {
    // Only the first `count` slots of m_monsterBehaviors belong to this query, so the loop must
    // not run to the container's size.
    const int count = QueryMonsters(projectile.position, AttackParamsDistance());
    for (int index = 0; index < count; ++index) {
        const Ref<UnitEntity> monster = m_monsterBehaviors[static_cast<std::size_t>(index)];
        if (monster && CanSee(*monster)) Hit(projectile, *monster, m_cacheDamage);
    }
    projectile.Destroy();  // Nothing when a hit has ended the level.
}

}  // namespace OrvixLogic
