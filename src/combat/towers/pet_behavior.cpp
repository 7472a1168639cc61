#include "combat/towers/pet_behavior.h"

#include "config/records/pet_data.h"

namespace OrvixLogic {

void PetBehavior::Awake() {
    TowerBehavior::Awake();
    m_bStopAttackWhenDragged = false;
}

void PetBehavior::SetPetData(const Ref<PetData>& data) {
    m_petData = data;
}

}  // namespace OrvixLogic
