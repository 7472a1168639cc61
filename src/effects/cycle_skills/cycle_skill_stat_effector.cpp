/*
 * Grows one stat of a tower record from a cycle skill's level text. The stat is chosen once, at
 * construction, as a member pointer. Attaching then adds the level's value and subscribes to
 * monster deaths, and a boss death adds the value again through the same GetValue. Detaching ends
 * the subscription but subtracts nothing, so the sum survives a level change.
 */
#include "effects/cycle_skills/cycle_skill_stat_effector.h"

#include <cstddef>
#include <iterator>
#include <utility>

#include "combat/monsters/monster_behavior.h"
#include "combat/monsters/monster_manager.h"
#include "config/records/monster_data.h"

namespace OrvixLogic {

namespace {

constexpr float RATIO_UNITS = 10000;

/// The stat that each tower-stat type raises, by `ECycleSkillEffectType`. The elite killer raises damage too.
constexpr float TowerAdditive::*STAT_FIELDS[] = {
    &TowerAdditive::m_damagePercent, &TowerAdditive::m_cooldownPercent, &TowerAdditive::m_critChance,
    &TowerAdditive::m_critDamage,    &TowerAdditive::m_repeatChance,    &TowerAdditive::m_rangePercent,
    &TowerAdditive::m_damagePercent,
};

float TowerAdditive::*StatField(ECycleSkillEffectType type) {
    const auto index = static_cast<std::size_t>(type);
    // A negative type becomes a huge index in the unsigned cast, so this one test covers both
    // ends; null marks a skill without a stat.
    return index < std::size(STAT_FIELDS) ? STAT_FIELDS[index] : nullptr;
}

}  // namespace

CycleSkillEffector_Tower::CycleSkillEffector_Tower(Ref<CycleSkillData> data)
    : m_data(std::move(data)),
      m_iSkillLevelParams(*m_data, 1, CycleSkillLevels::Numbers::Whole),
      m_field(StatField(m_data->m_iSkillType)) {}

void CycleSkillEffector_Tower::Attach(int level) {
    // Dropping the former subscription first means that a repeated Attach does not depend on how
    // the event treats duplicates.
    Detach();
    m_iLevel = level;
    if (!m_field || !m_iSkillLevelParams.Find(level)) return;
    GetValue(level);
    MonsterManager::OnMonsterDead.Add({this, &CycleSkillEffector_Tower::OnMonsterDead});
}

void CycleSkillEffector_Tower::Detach() {
    MonsterManager::OnMonsterDead.Remove({this, &CycleSkillEffector_Tower::OnMonsterDead});
}

void CycleSkillEffector_Tower::Update([[maybe_unused]] float deltaTime) {}

float CycleSkillEffector_Tower::GetValue(int level) {
    if (level <= 0 || !m_field) return 0;
    const auto* entry = m_iSkillLevelParams.Find(level);
    if (!entry) return 0;
    // Each call counts: an entry of 500 gives 500 / 10000 = 0.05, and two calls leave 0.1 in the
    // record.
    const float value = static_cast<float>(entry->first) / RATIO_UNITS;
    (*Additive).*m_field += value;
    return value;
}

void CycleSkillEffector_Tower::OnMonsterDead(MonsterBehavior& monster, [[maybe_unused]] const Ref<UnitEntity>& murder,
                                             [[maybe_unused]] Value dropCoin) {
    if (monster.m_data && monster.m_data->m_iType == EMonsterType::Boss) GetValue(m_iLevel);
}

}  // namespace OrvixLogic
