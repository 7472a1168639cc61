#pragma once

#include "effects/kinds/effector_base.h"

namespace OrvixLogic {

class UnitBuffController;

/// Attaches the buff of table id p1 for p2 milliseconds, at once and without a hook. The buff then lives by its own
/// rules; `Detach` leaves it alone.
class Effector_AttachBuff : public EffectorBase {
public:
    Effector_AttachBuff(const Ref<EffectData>& data, UnitEntity& unit);
    void Attach(const Ref<UnitEntity>& source, EEffectSourceType sourceType) override;
    void Detach() override;

private:
    UnitEntity* m_entity;
    UnitBuffController* m_buffController = nullptr;
};

/// Clears the unit's buffs: all of them unless p1 is 1, else those of the type u1 names (0 `All`, 1 `Buff`,
/// 2 `Debuff`). Resident buffs stay, detached.
class Effector_Purify : public EffectorBase {
public:
    Effector_Purify(const Ref<EffectData>& data, UnitEntity& unit);
    void Attach(const Ref<UnitEntity>& source, EEffectSourceType sourceType) override;
    void Detach() override;

private:
    UnitBuffController* m_buffController = nullptr;
};

/// Spawns summon p1 at the unit, owned by the source when that is a tower, else by the unit when that is one.
class Effector_Call : public EffectorBase {
public:
    Effector_Call(const Ref<EffectData>& data, UnitEntity& unit);
    void Attach(const Ref<UnitEntity>& source, EEffectSourceType sourceType) override;
    void Detach() override;

private:
    UnitEntity* m_entity;
};

}  // namespace OrvixLogic
