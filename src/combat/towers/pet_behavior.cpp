/*
 * Makes a tower into the pet's unit: its attacker is a `PetAttacker`, and dragging does not stop
 * its attacks.
 */
#include "combat/towers/pet_behavior.h"

#include "config/records/pet_data.h"
#include "effects/pets/pet_attacker.h"

namespace OrvixLogic {

void PetBehavior::Awake() {
    TowerBehavior::Awake();
    m_bStopAttackWhenDragged = false;
}

Ref<TowerAttacker> PetBehavior::AddAttacker() {
    return AddComponent<PetAttacker>();
}

void PetBehavior::SetPetData(const Ref<PetData>& data) {
    m_petData = data;
}

}  // namespace OrvixLogic
