#pragma once

#include "effects/buffs/unit_buff_controller.h"
#include "effects/targets/effect_units.h"

namespace OrvixLogic {

/// A tower's buffs: the common rule, with each buff's effect applied through the tower's effector.
class TowerBuffController : public UnitBuffController {
public:
    void Awake() override;

protected:
    void Attach(UBuffDataStore& data, const Ref<UnitEntity>& source) override;
    void Detach(UBuffDataStore& data) override;

    IEffectTower* m_tower = nullptr;  ///< The unit, while it is a tower.
};

}  // namespace OrvixLogic
