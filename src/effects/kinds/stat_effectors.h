#pragma once

#include "effects/kinds/effector_base.h"
#include "effects/targets/effect_units.h"

namespace OrvixLogic {

/// Adds the effect's fraction to one stat of a tower's `Buff` record at each application, and takes the total back
/// at `Detach`. The other units are left alone.
class TowerStatEffector : public EffectorBase {
public:
    TowerStatEffector(const Ref<EffectData>& data, UnitEntity& unit, ETowerAdditiveStatus status);

    void Attach(const Ref<UnitEntity>& source, EEffectSourceType sourceType) override;
    void Detach() override;

protected:
    float m_fTotal = 0;
    IEffectTower* m_tower = nullptr;
    ETowerAdditiveStatus m_status;
};

class Effector_Cooldown : public TowerStatEffector {
public:
    Effector_Cooldown(const Ref<EffectData>& data, UnitEntity& unit);
};
class Effector_CritChance : public TowerStatEffector {
public:
    Effector_CritChance(const Ref<EffectData>& data, UnitEntity& unit);
};
class Effector_CritDamage : public TowerStatEffector {
public:
    Effector_CritDamage(const Ref<EffectData>& data, UnitEntity& unit);
};
class Effector_Range : public TowerStatEffector {
public:
    Effector_Range(const Ref<EffectData>& data, UnitEntity& unit);
};
class Effector_Damage : public TowerStatEffector {
public:
    Effector_Damage(const Ref<EffectData>& data, UnitEntity& unit);
};

/// Adds the effect's first parameter, a whole number, to one defence of a monster's `Buff` record at each
/// application, and takes the total back at `Detach`.
class MonsterDefenceEffector : public EffectorBase {
public:
    MonsterDefenceEffector(const Ref<EffectData>& data, UnitEntity& unit, EMonsterAdditiveStatus status);

    void Attach(const Ref<UnitEntity>& source, EEffectSourceType sourceType) override;
    void Detach() override;

protected:
    int m_iDefence = 0;
    IEffectMonster* m_monster = nullptr;
    EMonsterAdditiveStatus m_status;
};

class Effector_AllDefence : public MonsterDefenceEffector {
public:
    Effector_AllDefence(const Ref<EffectData>& data, UnitEntity& unit);
};
class Effector_SharpDefence : public MonsterDefenceEffector {
public:
    Effector_SharpDefence(const Ref<EffectData>& data, UnitEntity& unit);
};
class Effector_BlastDefence : public MonsterDefenceEffector {
public:
    Effector_BlastDefence(const Ref<EffectData>& data, UnitEntity& unit);
};
class Effector_MagicDefence : public MonsterDefenceEffector {
public:
    Effector_MagicDefence(const Ref<EffectData>& data, UnitEntity& unit);
};

/// Adds the effect's fraction to the kill coins of a monster's `Buff` record, or of a tower's.
class Effector_DropCoin : public EffectorBase {
public:
    Effector_DropCoin(const Ref<EffectData>& data, UnitEntity& unit);

    void Attach(const Ref<UnitEntity>& source, EEffectSourceType sourceType) override;
    void Detach() override;

private:
    void Add(float value);

    float m_iCoinAdditive = 0;
    IEffectMonster* m_monster = nullptr;
    IEffectTower* m_tower = nullptr;
};

}  // namespace OrvixLogic
