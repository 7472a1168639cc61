#pragma once

#include "battle/enhance_unit.h"
#include "combat/monsters/monster_controller.h"
#include "combat/towers/tower_links.h"
#include "effects/targets/effect_units.h"

class MonsterData;

namespace OrvixLogic {

class MonsterAnimator;
class MonsterBehavior;
class MonsterBuffController;
class MonsterEffector;
class MonsterHealth;

/// Hears of a monster's end: the monster manager above all.
class IMonsterBehaviorCallback {
public:
    virtual ~IMonsterBehaviorCallback() = default;

    /// Its health reached zero; `murder` is whoever dealt the blow, or null.
    virtual void OnMonsterDead(MonsterBehavior& monster, const Ref<UnitEntity>& murder) = 0;
    /// It walked to the end of a path that does not loop.
    virtual void OnMonsterArrive(MonsterBehavior& monster) = 0;
};

class IMonsterBehavior {
public:
    virtual ~IMonsterBehavior() = default;

    virtual Ref<MonsterData> Data() const = 0;
    /// Adds `priority` to the visibility count when `visible`, else subtracts it.
    virtual void SetVisible(bool visible, int priority) = 0;
};

/// A monster: a unit with its health, effector, movement, buffs and animator, in that order. It loads its row,
/// turns its health's death and its controller's arrival into calls of its own listeners, the last registered
/// first, and keeps its visibility and its bonus records by source.
///
/// The listeners' calls run inside the hit or the move, and the monster manager destroys the unit in them: whoever
/// raised them must not rely on the monster afterwards.
class MonsterBehavior : public EnhanceUnitEntity<IMonsterBehaviorCallback>,
                        public IMonsterBehavior,
                        public IMonsterControllerCallback,
                        public IEffectMonster,
                        public ITowerTarget {
public:
    MonsterBehavior();

    /// Loads the row of the unit's id and adds the components. Throws `std::invalid_argument` for an id without row.
    void Awake() override;
    /// After the components, lets go of its health's and its controller's calls.
    void OnDestroy() override;
    /// Gives the health its defences and the controller its speed, then starts every component.
    void StartComponent() override;

    Ref<MonsterData> Data() const override { return m_data; }
    void SetVisible(bool visible, int priority) override;
    void OnMoveFinish() override;

    MonsterAdditiveTable& MultiAdditive() override { return *m_multiAdditive; }
    EMonsterType MonsterType() const override;
    bool IsVisible() const override { return m_bVisible; }
    bool IsAlive() const override;
    float Progress() const override;

    /// Its parts, which live as long as it does.
    const Ref<MonsterController>& Controller() const { return m_controller; }
    const Ref<MonsterHealth>& Health() const { return m_health; }
    const Ref<MonsterBuffController>& BuffController() const { return m_buffController; }
    const Ref<MonsterEffector>& Effector() const { return m_effector; }
    const Ref<MonsterAnimator>& Animator() const { return m_animator; }

    Ref<MonsterAdditiveTable> m_multiAdditive;
    bool m_bVisible = true;  ///< May be targeted.
    Ref<MonsterController> m_controller;
    Ref<MonsterBuffController> m_buffController;
    Ref<MonsterEffector> m_effector;
    Ref<MonsterHealth> m_health;
    Ref<MonsterAnimator> m_animator;
    Ref<MonsterData> m_data;

private:
    void OnDead(const Ref<UnitEntity>& murder);

    int m_iVisibleMask = 0;  ///< Visible while 0 or more.
};

}  // namespace OrvixLogic
