#pragma once

#include "effects/kinds/effector_base.h"
#include "effects/targets/effect_units.h"

namespace OrvixLogic {

// The kinds that change a monster's or a tower's counted state (stun, visibility, healing, damage taken, movement,
// sight). Each counts what it has given and gives all of it back at `Detach`.

/// Stuns the monster once more at each application.
class Effector_Stun : public EffectorBase {
public:
    Effector_Stun(const Ref<EffectData>& data, UnitEntity& unit);
    void Attach(const Ref<UnitEntity>& source, EEffectSourceType sourceType) override;
    void Detach() override;

private:
    int m_delta = 0;
    IEffectMonsterController* m_monsterController = nullptr;
};

/// Changes the monster's move speed by the fraction; a negative one slows.
class Effector_SpeedAdjust : public EffectorBase {
public:
    Effector_SpeedAdjust(const Ref<EffectData>& data, UnitEntity& unit);
    void Attach(const Ref<UnitEntity>& source, EEffectSourceType sourceType) override;
    void Detach() override;

private:
    float m_fSpeed = 0;
    IEffectMonsterController* m_controller = nullptr;
};

/// A first parameter of 1 reveals the monster with weight 10, anything else hides it with weight 1, so one reveal
/// outweighs up to ten concealments.
class Effector_Visible : public EffectorBase {
public:
    Effector_Visible(const Ref<EffectData>& data, UnitEntity& unit);
    void Attach(const Ref<UnitEntity>& source, EEffectSourceType sourceType) override;
    void Detach() override;

private:
    bool Reveals() const;

    int m_delta = 0;
    IEffectMonster* m_monster = nullptr;
};

/// Lets the tower target and reach invisible monsters.
class Effector_IgnoreInvisible : public EffectorBase {
public:
    Effector_IgnoreInvisible(const Ref<EffectData>& data, UnitEntity& unit);
    void Attach(const Ref<UnitEntity>& source, EEffectSourceType sourceType) override;
    void Detach() override;

private:
    int m_delta = 0;
    IEffectTowerController* m_controller = nullptr;
};

/// Refuses the monster's healing. Every application raises the no-heal count by one, but `Detach` lowers it by one
/// step only: a monster that had two applications stays unable to heal, which the game relies on.
class Effector_NoHeal : public EffectorBase {
public:
    Effector_NoHeal(const Ref<EffectData>& data, UnitEntity& unit);
    void Attach(const Ref<UnitEntity>& source, EEffectSourceType sourceType) override;
    /// Nothing when nothing was applied since the last one.
    void Detach() override;

private:
    bool m_bApplied = false;
    IEffectMonsterHealth* m_health = nullptr;
};

/// Raises the damage that the monster takes by the fraction, through the effects' own coefficient.
class Effector_Vulnerable : public EffectorBase {
public:
    Effector_Vulnerable(const Ref<EffectData>& data, UnitEntity& unit);
    void Attach(const Ref<UnitEntity>& source, EEffectSourceType sourceType) override;
    void Detach() override;

private:
    float m_fValue = 0;
    IEffectMonsterHealth* m_health = nullptr;
};

/// With a first unit of 1, heals a share of the monster's maximum health, or takes it when the share is negative.
class Effector_LifeAdjust : public EffectorBase {
public:
    Effector_LifeAdjust(const Ref<EffectData>& data, UnitEntity& unit);
    void Attach(const Ref<UnitEntity>& source, EEffectSourceType sourceType) override;
    void Detach() override;

private:
    IEffectMonsterHealth* m_health = nullptr;
};

/// Takes a share of the monster's maximum health by its type: the first parameter from a normal monster, the first
/// unit from a strong one, the second parameter from a boss.
class Effector_HealthLose : public EffectorBase {
public:
    Effector_HealthLose(const Ref<EffectData>& data, UnitEntity& unit);
    void Attach(const Ref<UnitEntity>& source, EEffectSourceType sourceType) override;
    void Detach() override;

private:
    IEffectMonsterHealth* m_health = nullptr;
    IEffectMonster* m_monster = nullptr;
};

}  // namespace OrvixLogic
