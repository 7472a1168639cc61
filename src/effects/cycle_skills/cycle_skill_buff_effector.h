#pragma once

#include "combat/monsters/monster_manager.h"
#include "effects/buffs/buff_types.h"
#include "effects/cycle_skills/cycle_skill_effector.h"

namespace OrvixLogic {

class MonsterBehavior;

/// A skill on one debuff kind of the monsters: while attached, every monster that spawns gets the skill's value as
/// its damage coefficient of source `CycleChallengeSkill` for that kind. The value is 0, so a spawn leaves with no
/// extra damage from this source. Only the hit-skill types (`FreezeChance`, `SlowChance`, `StunChance`) hear the
/// spawns; another type does nothing. No row of the skill table makes one: the factory gives those types their hit
/// effects.
class CycleSkillEffector_Buff : public Object, public ICycleSkillEffector {
public:
    explicit CycleSkillEffector_Buff(Ref<CycleSkillData> data);

    void Attach(int level) override;
    void Detach() override;
    void Update(float deltaTime) override;
    /// 0 at every level.
    float GetValue(int level) override;

    EMonsterDebuffType MonsterDebuffType = EMonsterDebuffType::Slow;  ///< Whose coefficient the spawns get.

private:
    bool HearsSpawns() const;
    void OnSpawnMonster(MonsterBehavior& monster, IMonsterManager::ESpawnMonsterType spawnType);

    Ref<CycleSkillData> m_data;
    bool m_bRegistered = false;
};

}  // namespace OrvixLogic
