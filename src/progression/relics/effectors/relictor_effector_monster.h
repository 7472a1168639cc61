#pragma once

#include "combat/monsters/monster_manager.h"
#include "config/enums/monster_enums.h"
#include "progression/relics/effectors/relictor_effector_base.h"

namespace OrvixLogic {

class MonsterBehavior;

/// A relic effect that works on each monster as it spawns, while it is attached, at the level of the last attachment.
/// Monsters that are on the map already keep what they got, also when the relic is detached or upgraded.
class RelictorSpawnEffectorBase : public RelictorEffectorBase {
public:
    /// After the monster has its maximum health.
    virtual void OnSpawnMonster(MonsterBehavior& monster, MonsterManager::ESpawnMonsterType spawnType) = 0;

    /// The held level of the last attachment.
    int CurrentLevel() const { return m_iCurrentLevel; }

protected:
    using RelictorEffectorBase::RelictorEffectorBase;

    /// Keeps the level and joins the monsters' spawn event, once.
    void HookSpawns(int level);
    void UnhookSpawns();
    /// `effect_params` / 10000 × the held level.
    float CurrentChange() const { return m_effectParams * static_cast<float>(m_iCurrentLevel); }

    int m_iCurrentLevel = 0;

private:
    bool m_bSpawnsHooked = false;
};

/// `MonsterDamage`, `MonsterHealth` and the three defences, on the monsters of one type (`effect_params1`, `All` for
/// every type) and one motion mode (`effect_params2`): more damage taken, less maximum health, or less defence.
class RelictorEffector_Monster : public RelictorSpawnEffectorBase {
public:
    explicit RelictorEffector_Monster(RelictorData& data);

    void Attach(int level) override;
    void Detach() override;
    void OnSpawnMonster(MonsterBehavior& monster, MonsterManager::ESpawnMonsterType spawnType) override;

    EMonsterType MonsterType() const { return m_eMonsterType; }
    EMonsterMotionMode MonsterMotionMode() const { return m_eMonsterMotionMode; }

private:
    bool Matches(const MonsterBehavior& monster) const;
    /// `effect_params` × the held level, whole: the defence that a monster loses.
    int CurrentDefenceChange() const;

    EMonsterType m_eMonsterType;
    EMonsterMotionMode m_eMonsterMotionMode;
};

}  // namespace OrvixLogic
