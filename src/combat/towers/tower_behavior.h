#pragma once

#include "battle/enhance_unit.h"
#include "effects/targets/effect_units.h"
#include "platform/math/rotation.h"

class TowerData;

namespace OrvixLogic {

class TowerAnimator;
class TowerAttacker;
class TowerBehavior;
class TowerBuffController;
class TowerController;
class TowerEffector;

/// What a tower announces, to the last registered listener first: the tower views and the module listen.
class ITowerBehaviorCallback {
public:
    virtual ~ITowerBehaviorCallback() = default;

    virtual void OnDataChanged(TowerBehavior& tower) = 0;
    /// It absorbed an equal tower.
    virtual void OnCombined(TowerBehavior& tower) = 0;
    /// The builder level raised it.
    virtual void OnLevelUpByBuilderLevel(TowerBehavior& tower) = 0;
    /// It was put down on a slot.
    virtual void OnPut(TowerBehavior& tower) = 0;
};

class ITowerBehavior {
public:
    virtual ~ITowerBehavior() = default;

    virtual Ref<TowerData> Data() const = 0;
    virtual void SetData(const Ref<TowerData>& data) = 0;
};

/// A tower unit: one for each tower on a slot, and the battle pet (`PetBehavior`). It holds its record, slot and
/// bonus records, and carries its components in this order: animator, effector, controller, attacker, buff
/// controller, so that in each step the targets are chosen before the attack. The tower manager makes and places it;
/// its id is its record's.
class TowerBehavior : public EnhanceUnitEntity<ITowerBehaviorCallback>, public ITowerBehavior, public IEffectTower {
public:
    /// Seconds of game time that a put-down tower takes to turn back.
    static constexpr float PUT_TURN_SECONDS = 0.8f;

    /// Takes the record of its id and adds its components.
    void Awake() override;

    Ref<TowerData> Data() const override { return m_data; }
    /// A new record: the tower's buffs and effects go, the attacker takes the record, the listeners hear of it, and
    /// the record's own effects are put on the tower.
    void SetData(const Ref<TowerData>& data) override;
    TowerAdditiveTable& MultiAdditive() override { return *m_multiAdditive; }

    /// While a merge of it is being shown.
    bool OnPlayingCombine() const { return !CanAutoCombine_source || !CanAutoCombine_target; }
    /// It absorbed an equal tower.
    void TryCombine();
    void TryLevelUpByBuilderLevel();
    /// Tells the listeners; off the stage it turns back to the identity rotation.
    void TryPut();

    /// The bonus records by source, which the attacker reads.
    const Ref<TowerAdditiveTable> m_multiAdditive = Make<TowerAdditiveTable>();
    Ref<TowerController> m_controller;
    Ref<TowerBuffController> m_buffController;
    Ref<TowerEffector> m_effector;
    /// A `PetAttacker` for the pet.
    Ref<TowerAttacker> m_attacker;
    Ref<TowerAnimator> m_animator;
    bool m_bIsDragging = false;  ///< Set by the module while the player drags it.
    bool m_bInStage = false;     ///< On a stage slot, or the pet.
    int m_iLocation = -1;        ///< Its slot; -1 for the pet.
    bool m_bStopAttackWhenDragged = true;
    Ref<TowerData> m_data;
    bool CanAutoCombine_source = true;  ///< False while it moves into an automatic merge.
    bool CanAutoCombine_target = true;  ///< False while it is the target of one.

protected:
    /// The attack component; the pet's differs.
    virtual Ref<TowerAttacker> AddAttacker();
};

}  // namespace OrvixLogic
