#pragma once

#include "platform/core/object.h"

namespace OrvixLogic {

class UnitEntity;

/// A part of a unit's behaviour: health, movement, attack, effects, buffs, animation. Its unit holds it and calls it;
/// it is made by `UnitEntity::AddComponent`.
class UnitComponent : public Object {
public:
    /// The unit while anyone holds it, else null. Whoever keeps a component past its unit's life should keep the unit.
    Ref<UnitEntity> entity() const { return m_entity.lock(); }
    void Setentity(UnitEntity* value);
    void SetOwner(UnitEntity& owner);

    /// When it is added, before the unit is listed.
    virtual void Awake();
    /// Together with the unit's other components, once they have all woken.
    virtual void Start();
    /// In each fixed step, after the unit's own `Update` and those of the components added before it. `deltaTime` is
    /// the step, unscaled.
    virtual void Update(float deltaTime, float gameSpeed);
    /// When the unit is destroyed.
    virtual void OnDestroy();

private:
    Weak<UnitEntity> m_entity;
};

}  // namespace OrvixLogic
