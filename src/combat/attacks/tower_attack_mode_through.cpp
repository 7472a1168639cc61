/*
 * Sends a projectile through the monsters and hits them as it passes. TryAttack opens a record
 * with an empty hit list, Update searches around the projectile at intervals and extends that
 * list, and Finish and Forget close the record. Landing itself deals no damage; all hits come from
 * Update.
 */
#include "combat/attacks/tower_attack_mode_through.h"

#include <algorithm>
#include <utility>

#include "combat/monsters/monster_behavior.h"
#include "combat/towers/tower_attacker.h"
#include "config/constants/common_config.h"
#include "platform/frame/frame_clock.h"

namespace OrvixLogic {

TowerAttackModeThrough::TowerAttackModeThrough(TowerBehavior& tower) : ATowerAttackMode(tower) {}

void TowerAttackModeThrough::TryAttack(int batch, const Ref<MonsterBehavior>& monster) {
    if (!monster) return;
    m_cacheDamage = Attacker().SelfDamage();
    const Vector3 weapon = WeaponPoint();
    const Vector3 toward = (monster->position - weapon).Normalized();
    // Dropping the height and normalising again keeps the full distance on the ground: a direction
    // of (0.6, -0.8, 0) becomes (1, 0, 0), so a distance of 3 ends 3 units behind the monster at
    // its own height. The launch rotation below still uses the tilted direction.
    const Vector3 level = Vector3{toward.x, 0, toward.z}.Normalized();
    const Vector3 end = monster->position + level * AttackParamsDistance();
    const Ref<ProjectileThroughBehaviour> projectile =
        Launch<ProjectileThroughBehaviour>(Rotation::Looking(monster->position - weapon));
    if (!projectile) return;
    m_projectileDataMap[projectile->InstanceId()] = UProjectileData{};
    projectile->SetTarget(end);
    m_cacheDamage = Fire(*projectile, batch, end, m_cacheDamage);
}

void TowerAttackModeThrough::Update(ProjectileBehavior& projectile) {
    const auto entry = m_projectileDataMap.find(projectile.InstanceId());
    if (entry == m_projectileDataMap.end()) return;
    UProjectileData& data = entry->second;
    // A new record starts at zero, so the first Update checks at once. Later, the frame that uses
    // up the time only counts, and the check comes one Update after it.
    if (data.m_fOverTime > 0) {
        data.m_fOverTime -= FrameClock::Delta();
        return;
    }
    data.m_fOverTime = CommonConfig::TowerInfo::s_defaultThroughAttackCheckInterval;
    // A hit that destroys the projectile forgets its record, so the check keeps the hit list while it hits.
    std::vector<ObjectId> hitList = std::move(data.m_hitList);
    const int count = QueryMonsters(projectile.position, THROUGH_RADIUS);
    for (int index = 0; index < count; ++index) {
        const Ref<UnitEntity> monster = m_monsterBehaviors[static_cast<std::size_t>(index)];
        if (!monster || std::ranges::find(hitList, monster->InstanceId()) != hitList.end()) continue;
        // A monster out of sight is not listed, so a later check can still hit it once it is
        // visible.
        if (!CanSee(*monster)) continue;
        hitList.push_back(monster->InstanceId());
        Hit(projectile, *monster, m_cacheDamage);
    }
    // Looked up again, because `entry` and `data` may be gone after a hit. If the projectile was
    // destroyed there is no record left, and the list must not create a new one.
    const auto kept = m_projectileDataMap.find(projectile.InstanceId());
    if (kept != m_projectileDataMap.end()) kept->second.m_hitList = std::move(hitList);
}

void TowerAttackModeThrough::Finish(ProjectileBehavior& projectile) {
    m_projectileDataMap.erase(projectile.InstanceId());
    projectile.Destroy();
}

void TowerAttackModeThrough::Forget(ObjectId projectile) {
    m_projectileDataMap.erase(projectile);
}

}  // namespace OrvixLogic
