#pragma once

#include "combat/towers/pet_behavior.h"
#include "combat/towers/tower_attacker.h"
#include "combat/towers/tower_manager.h"
#include "effects/pets/pet_manager.h"
#include "platform/core/object.h"

namespace OrvixLogic {

/// Puts the battle pet's unit on the map: the tower manager owns the unit and spawns a new one for each new battle
/// pet. Registered by the pet manager, after the listeners that woke before it.
class PetUnitLink : public Object, public IPetManagerCallback {
public:
    explicit PetUnitLink(TowerManager& towers) : m_towers(towers) {}

    void OnPetChanged(UPetRelativeData& pet) override { m_towers.OnPetChanged(pet.Pet()); }
    void OnPetLevelUp([[maybe_unused]] UPetRelativeData& pet) override {}
    void OnUnlockPet([[maybe_unused]] UPetRelativeData& pet) override {}

    /// The pet unit works its base damage out anew, from the pets' levels and race bonuses now.
    void RefreshPetDamage() {
        for (const Ref<TowerBehavior>& tower : m_towers.GetAllTowers(true)) {
            if (As<PetBehavior>(tower.get()) && tower->m_attacker) tower->m_attacker->UpdateCacheDamage();
        }
    }

private:
    TowerManager& m_towers;  ///< A manager of the same login, which outlives the link.
};

}  // namespace OrvixLogic
