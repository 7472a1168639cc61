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

protected:
    /// A `PetAttacker`, with the pet's own damage and critical rules.
    Ref<TowerAttacker> AddAttacker() override;

private:
    Ref<PetData> m_petData;
};

}  // namespace OrvixLogic
