#pragma once

#include <vector>

#include "battle/enhance_unit.h"
#include "combat/summons/summon_controller.h"
#include "effects/targets/effect_units.h"

class EffectData;
class SummonData;

namespace OrvixLogic {

class SummonAnimator;
class SummonBehavior;
class SummonEffector;

/// What a summon announces, to the last registered listener first: the summon views and the module listen. A
/// listener that throws is logged and passed over.
class ISummonBehaviorCallback {
public:
    virtual ~ISummonBehaviorCallback() = default;

    /// Its lifetime ran out; it is destroyed right after.
    virtual void OnOverTime(SummonBehavior& source) = 0;
    /// A blast is about to apply these effects, in order; a listener may change the list.
    virtual void OnPreAttachEffect(SummonBehavior& source, std::vector<Ref<EffectData>>& effectDataList) = 0;
    /// A blast reached these units, each once.
    virtual void OnBlast(SummonBehavior& source, const std::vector<Ref<UnitEntity>>& targetList) = 0;
};

class ISummonBehavior {
public:
    virtual ~ISummonBehavior() = default;

    virtual Ref<SummonData> Data() const = 0;
    /// The unit given as owner when it was spawned: a tower, a monster, or none.
    virtual Ref<UnitEntity> Owner() const = 0;
    virtual Ref<SummonController> Controller() const = 0;
    virtual Ref<SummonEffector> Effector() const = 0;
    virtual Ref<SummonAnimator> Animator() const = 0;
};

/// A summon: a unit that stands where it was put, with its trigger, effector and animator, in that order. When its
/// trigger sees monsters it blasts: it applies the row's effects around itself, as their source, and reports whom
/// they reached. A trap goes at its first blast; every summon goes when its lifetime of game time runs out. It has no
/// buffs.
///
/// A destroyed summon stays readable for whoever holds it: its row, owner, last targets and end position. Its owner
/// is held, so a summon outlives the tower that placed it and still deals that tower's damage.
class SummonBehavior : public EnhanceUnitEntity<ISummonBehaviorCallback>,
                       public ISummonBehavior,
                       public ISummonControllerCallback,
                       public IEffectSummon {
public:
    /// Loads the row of the unit's id and adds the components. Throws `std::invalid_argument` for an id without row.
    void Awake() override;
    /// Counts down the lifetime in game time; at its end tells the listeners and destroys the summon.
    void Update(float deltaTime, float gameSpeed) override;
    /// Lets go of the trigger's and its own listeners, once every event has been announced.
    void OnDestroy() override;

    /// From the trigger: applies the effects and reports the units reached.
    void OnBlast() override;

    Ref<SummonData> Data() const override { return m_data; }
    Ref<UnitEntity> Owner() const override { return m_owner; }
    Ref<SummonController> Controller() const override { return m_controller; }
    Ref<SummonEffector> Effector() const override { return m_effector; }
    Ref<SummonAnimator> Animator() const override { return m_animator; }

    Ref<SummonController> m_controller;
    Ref<SummonEffector> m_effector;
    Ref<SummonData> m_data;
    Ref<SummonAnimator> m_animator;
    float m_overTime = 0;   ///< Seconds of game time left.
    Vector3 m_endPosition;  ///< Where it stood at the last blast or at the end of its life, for the views.
    /// The units reached by the last blast, each once, in the order they were first reached.
    std::vector<Ref<UnitEntity>> m_validTargetList;
    std::vector<Ref<EffectData>> m_validEffectDataList;  ///< The effects of the last blast.
};

}  // namespace OrvixLogic
