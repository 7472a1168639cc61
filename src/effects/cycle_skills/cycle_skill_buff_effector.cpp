/*
 * Listens for spawning monsters between `Attach` and `Detach` and writes one damage coefficient
 * into the health of each. `m_bRegistered` pairs the two calls, so a repeated `Attach` adds no
 * second handler and a `Detach` without an `Attach` does nothing.
 */
#include "effects/cycle_skills/cycle_skill_buff_effector.h"

#include <utility>

#include "combat/monsters/monster_behavior.h"
#include "combat/monsters/monster_health.h"

namespace OrvixLogic {

CycleSkillEffector_Buff::CycleSkillEffector_Buff(Ref<CycleSkillData> data) : m_data(std::move(data)) {}

void CycleSkillEffector_Buff::Attach([[maybe_unused]] int level) {
    if (m_bRegistered || !HearsSpawns()) return;
    MonsterManager::OnSpawnMonster.Add({this, &CycleSkillEffector_Buff::OnSpawnMonster});
    m_bRegistered = true;
}

void CycleSkillEffector_Buff::Detach() {
    if (!m_bRegistered) return;
    MonsterManager::OnSpawnMonster.Remove({this, &CycleSkillEffector_Buff::OnSpawnMonster});
    m_bRegistered = false;
}

void CycleSkillEffector_Buff::Update([[maybe_unused]] float deltaTime) {}

float CycleSkillEffector_Buff::GetValue([[maybe_unused]] int level) {
    return 0;
}

bool CycleSkillEffector_Buff::HearsSpawns() const {
    // Without data the type falls back to `AttackDamage`, which is not among the listening types,
    // so such an effector never registers.
    const ECycleSkillEffectType type = m_data ? m_data->m_iSkillType : ECycleSkillEffectType::AttackDamage;
    return type == ECycleSkillEffectType::FreezeChance || type == ECycleSkillEffectType::SlowChance ||
           type == ECycleSkillEffectType::StunChance;
}

void CycleSkillEffector_Buff::OnSpawnMonster(MonsterBehavior& monster,
                                             [[maybe_unused]] IMonsterManager::ESpawnMonsterType spawnType) {
    // The level passed is immaterial because `GetValue` ignores it. A monster without health is
    // skipped.
    if (monster.m_health)
        monster.m_health->SetDamageCoef(EMonsterDamageCoefOfDebuff::CycleChallengeSkill, MonsterDebuffType,
                                        GetValue(0));
}

}  // namespace OrvixLogic
