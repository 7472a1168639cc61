#include "combat/attacks/tower_attack_mode_through.h"

#include <algorithm>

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
    UProjectileData& data = entry->second;  // Stays put until the projectile is forgotten.
    if (data.m_fOverTime > 0) {
        data.m_fOverTime -= FrameClock::Delta();
        return;
    }
    data.m_fOverTime = CommonConfig::TowerInfo::s_defaultThroughAttackCheckInterval;
    const int count = QueryMonsters(projectile.position, THROUGH_RADIUS);
    for (int index = 0; index < count; ++index) {
        const Ref<UnitEntity> monster = m_monsterBehaviors[static_cast<std::size_t>(index)];
        if (!monster || std::ranges::find(data.m_hitList, monster->InstanceId()) != data.m_hitList.end()) continue;
        if (!CanSee(*monster)) continue;
        data.m_hitList.push_back(monster->InstanceId());
        if (!Hit(projectile, *monster, m_cacheDamage)) return;
    }
}

void TowerAttackModeThrough::Finish(ProjectileBehavior& projectile) {
    m_projectileDataMap.erase(projectile.InstanceId());
    projectile.Destroy();
}

void TowerAttackModeThrough::Forget(ObjectId projectile) {
    m_projectileDataMap.erase(projectile);
}

}  // namespace OrvixLogic
