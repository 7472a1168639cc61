#pragma once

#include "combat/towers/tower_behavior.h"

class PetData;

namespace OrvixLogic {

/// The battle pet's unit: a tower outside the slots, which keeps aiming while it is dragged.
class PetBehavior : public TowerBehavior {
public:
    void Awake() override;

    Ref<PetData> GetPetData() const { return m_petData; }
    void SetPetData(const Ref<PetData>& data);

private:
    Ref<PetData> m_petData;
};

}  // namespace OrvixLogic
