/*
 * Adds the buff's effect to the owner hook that the base calls, in that order both when a buff is
 * applied and when it is taken off.
 */
#include "effects/buffs/tower_buff_controller.h"

namespace OrvixLogic {

void TowerBuffController::Awake() {
    UnitBuffController::Awake();
    m_tower = As<IEffectTower>(entity().get());
}

void TowerBuffController::Attach(UBuffDataStore& data, const Ref<UnitEntity>& source) {
    UnitBuffController::Attach(data, source);
    AttachEffect(data, source);
}

void TowerBuffController::Detach(UBuffDataStore& data) {
    UnitBuffController::Detach(data);
    DetachEffect(data);
}

}  // namespace OrvixLogic
