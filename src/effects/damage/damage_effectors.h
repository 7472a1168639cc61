#pragma once

#include "config/enums/damage_type.h"
#include "effects/kinds/effector_base.h"
#include "effects/targets/effect_units.h"

namespace OrvixLogic {

/// A damage of one type that goes through the applying tower's whole hit pipeline: p1 is a base damage in place of
/// the tower's own. A summon's effect deals its owner tower's damage; any other source deals none.
///
/// One application that reaches several monsters computes the damage once, for its first monster, unless u1 is set:
/// the cache of each kind holds the damage of the last application (`UnitEffector::Batch`), and is used only for the
/// same effect of the same tower, so that an application nested in another's hit computes its own.
class TowerHitDamageEffector : public EffectorBase {
public:
    TowerHitDamageEffector(const Ref<EffectData>& data, UnitEntity& unit, EDamageType damageType);

    void Attach(const Ref<UnitEntity>& source, EEffectSourceType sourceType) override;
    void Detach() override;

protected:
    UnitEntity* m_monster = nullptr;  ///< The unit, while it is a monster with health.
    IEffectMonsterHealth* m_health = nullptr;
    EDamageType m_damageType;
};

class Effector_SharpDamage : public TowerHitDamageEffector {
public:
    Effector_SharpDamage(const Ref<EffectData>& data, UnitEntity& unit);
};
class Effector_BlastDamage : public TowerHitDamageEffector {
public:
    Effector_BlastDamage(const Ref<EffectData>& data, UnitEntity& unit);
};
class Effector_MagicDamage : public TowerHitDamageEffector {
public:
    Effector_MagicDamage(const Ref<EffectData>& data, UnitEntity& unit);
};

/// A damage per second of the player's battle tower of one class, scaled by p1 in ten-thousandths and applied to the
/// monster's health directly: no tower phases, no critical roll, no statuses, no further effects. Like the hit
/// damage, one application computes it once.
class BattleTowerDamageEffector : public EffectorBase {
public:
    BattleTowerDamageEffector(const Ref<EffectData>& data, UnitEntity& unit, EDamageType damageType, int towerClass);

    void Attach(const Ref<UnitEntity>& source, EEffectSourceType sourceType) override;
    void Detach() override;

protected:
    UnitEntity* m_monster = nullptr;
    IEffectMonsterHealth* m_health = nullptr;
    EDamageType m_damageType;
    int m_iTowerClass;
};

class Effector_SharpDamage_Tower : public BattleTowerDamageEffector {
public:
    Effector_SharpDamage_Tower(const Ref<EffectData>& data, UnitEntity& unit);
};
class Effector_BlastDamage_Tower : public BattleTowerDamageEffector {
public:
    Effector_BlastDamage_Tower(const Ref<EffectData>& data, UnitEntity& unit);
};
class Effector_MagicDamage_Tower : public BattleTowerDamageEffector {
public:
    Effector_MagicDamage_Tower(const Ref<EffectData>& data, UnitEntity& unit);
};

}  // namespace OrvixLogic
