#pragma once

#include "effects/bonuses/unit_additive.h"
#include "effects/cycle_skills/cycle_skill_effector.h"
#include "framework/value/value.h"

namespace OrvixLogic {

class MonsterBehavior;
class UnitEntity;

/// A skill that raises one tower stat (the types `AttackDamage` to `ELiteKiller`). Each attachment adds its level's
/// value to the skill's own record, and so does every boss that dies while it is attached; a level-up is a detach
/// and an attachment, so the record holds the sum of every level reached. The towers see the record only through the
/// cycle-skill manager's class records, which it rebuilds after every upgrade.
///
/// The level text holds one number per level, the value in ten-thousandths: 500 is +0.05.
class CycleSkillEffector_Tower : public Object, public ICycleSkillEffector {
public:
    /// Throws `std::invalid_argument` for a level text that does not read.
    explicit CycleSkillEffector_Tower(Ref<CycleSkillData> data);

    void Attach(int level) override;
    void Detach() override;
    void Update(float deltaTime) override;
    /// Adds the level's value to the stat of the skill's type in `Additive`, and gives it; 0 for level 0 and for a
    /// level without entry.
    float GetValue(int level) override;

    /// The skill's own record. It only grows while the skill works; the manager empties it when a challenge ends.
    const Ref<TowerAdditive> Additive = Make<TowerAdditive>();

private:
    void OnMonsterDead(MonsterBehavior& monster, const Ref<UnitEntity>& murder, Value dropCoin);

    Ref<CycleSkillData> m_data;
    CycleSkillLevels m_iSkillLevelParams;
    int m_iLevel = 0;  ///< Of the last attachment.
    float TowerAdditive::*m_field;
};

}  // namespace OrvixLogic
