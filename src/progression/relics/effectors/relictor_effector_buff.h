#pragma once

#include "effects/buffs/buff_types.h"
#include "progression/relics/effectors/relictor_effector_monster.h"

namespace OrvixLogic {

class RelictorManager;

/// Relic effects on the monsters' debuffs, `effect_params` / 10000 a level. `BuffDuration` lengthens the no-heal
/// (`effect_params1` 2) or made-visible (1) debuffs through the relic manager's duration coefficients.
/// `DebuffVulnerable` makes every monster that spawns while it is attached take more damage while it carries the slow
/// (1) or stun (2) debuff. Any other `effect_params1` stands for slow, which has no duration coefficient.
class RelictorEffector_Buff : public RelictorSpawnEffectorBase {
public:
    explicit RelictorEffector_Buff(RelictorData& data);

    void Attach(int level) override;
    void Detach() override;
    void OnSpawnMonster(MonsterBehavior& monster, MonsterManager::ESpawnMonsterType spawnType) override;

    EMonsterDebuffType MonsterDebuffType() const { return m_eMonsterDebuffType; }

protected:
    void AddToFigure(float change) override;

private:
    bool IsDuration() const { return m_eRelicEffect == ERelictorEffect::BuffDuration; }

    EMonsterDebuffType m_eMonsterDebuffType;
    Weak<RelictorManager> m_relictorManager;
};

}  // namespace OrvixLogic
