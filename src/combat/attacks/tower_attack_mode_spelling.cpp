/*
 * Fires a beam and deals damage along it in pulses. TryAttack stores the target point, range and
 * damage in the mode and starts a timer for the beam; Update runs that timer down and calls
 * DamageBox when it is due. Finish and Forget drop the timer. m_bIsAttacking mirrors whether any
 * timer is left, so it must be worked out again after every change to the map.
 */
#include "combat/attacks/tower_attack_mode_spelling.h"

#include "battle/map/game_util.h"
#include "combat/monsters/monster_behavior.h"
#include "combat/towers/tower_attacker.h"
#include "combat/towers/tower_behavior.h"
#include "config/constants/common_config.h"
#include "platform/frame/frame_clock.h"

namespace OrvixLogic {

TowerAttackModeSpelling::TowerAttackModeSpelling(TowerBehavior& tower) : ATowerAttackMode(tower) {}

void TowerAttackModeSpelling::TryAttack(int batch, const Ref<MonsterBehavior>& monster) {
    if (!monster) return;
    m_cacheDamage = Attacker().SelfDamage();
    m_cacheRange = Attacker().Range();
    m_currentTargetPoint = monster->position;
    const Vector3 forward = (monster->position - WeaponPoint()).Normalized();
    // The flight goes farther than the damage: with the monster 6 from the weapon and a range of
    // 10, the beam flies to 16, while the box covers 0 to 10.
    const Vector3 end = monster->position + forward * m_cacheRange;
    const Ref<ProjectileBehavior> beam = Launch<ProjectileBehavior>(Rotation::Looking(forward));
    if (!beam) return;
    // Zero makes the first Update deal damage at once.
    m_projectileDataMap[beam->InstanceId()] = 0;
    m_bIsAttacking = !m_projectileDataMap.empty();
    beam->SetTarget(end);
    m_cacheDamage = Fire(*beam, batch, end, m_cacheDamage);
}

void TowerAttackModeSpelling::Update(ProjectileBehavior& projectile) {
    const auto entry = m_projectileDataMap.find(projectile.InstanceId());
    if (entry == m_projectileDataMap.end()) return;
    // The frame that takes the timer to zero or below only counts; the damage follows in the next
    // Update. The overshoot is not carried into the new interval.
    if (entry->second > 0) {
        entry->second -= FrameClock::Delta();
        return;
    }
    // Set before the damage, since a hit can destroy the beam and with it this entry.
    entry->second = CommonConfig::TowerInfo::s_defaultSpellAttackDamageInterval;
    DamageBox(projectile);
}

void TowerAttackModeSpelling::DamageBox(ProjectileBehavior& projectile) {
    const Vector3 origin = WeaponPoint();
    // The weapon point is read anew for each pulse, but the target point stays where the monster
    // stood at the shot.
    const Vector3 forward = (m_currentTargetPoint - origin).Normalized();
    const Vector3 size = {CommonConfig::TowerInfo::s_defaultSpellAttackValidWidth,
                          CommonConfig::TowerInfo::s_defaultCheckHeight, m_cacheRange};
    // Half the length forward and half the height up put the near end of the box at the weapon.
    // The overlap query takes half extents: a range of 10 gives a centre 5 ahead and a half length
    // of 5.
    const Vector3 center = origin + forward * (size.z / 2) + Tower().up() * (size.y / 2);
    const int count = GameUtil::OverlapBox_Monster(center, size * 0.5f, m_monsterBehaviors, Rotation::Looking(forward));
    for (int index = 0; index < count; ++index) {
        const Ref<UnitEntity> monster = m_monsterBehaviors[static_cast<std::size_t>(index)];
        if (monster && CanSee(*monster)) Hit(projectile, *monster, m_cacheDamage);
    }
}

void TowerAttackModeSpelling::Finish(ProjectileBehavior& projectile) {
    m_projectileDataMap.erase(projectile.InstanceId());
    projectile.Destroy();
    m_bIsAttacking = !m_projectileDataMap.empty();
}

void TowerAttackModeSpelling::Forget(ObjectId projectile) {
    m_projectileDataMap.erase(projectile);
    m_bIsAttacking = !m_projectileDataMap.empty();
}

}  // namespace OrvixLogic
