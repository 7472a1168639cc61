#pragma once

#include "combat/towers/tower_attacker.h"

namespace OrvixLogic {

class IPetManager;
class IPetRelics;
class PetBehavior;
class UPetRelativeData;

/// The battle pet's attack component: a tower's attacker with the pet's own base damage and critical rules. The base
/// damage grows with the pet's level and race bonus, is cut to a share in the world boss, and stays the plain tower
/// value in the cycle challenge. Its critical chance and damage count the relics' pet record, buffs, rune stones and
/// cycle skills, but not the items, the relics' tower record or the science tree.
class PetAttacker : public TowerAttacker {
public:
    /// The bonus sources that a pet's critical rules leave out.
    static bool CountsForPet(ETowerAdditiveSourceType source);

    void Awake() override;

    float CritChance() const override;
    float CritDamage() const override;
    /// The tower's, and then the relics' pet record under its source.
    void UpdateData() override;
    void UpdateCacheDamage() override;
    /// The tower's formula with the pet's level as the pet level; no world-boss share and no race bonus.
    Value GetDamage(float damage) override;

    /// The pet record of the unit's pet; null for a unit that is no pet, or a pet the manager does not hold.
    Ref<UPetRelativeData> PetRecord() const;

private:
    /// The combination of the records that count for a pet.
    float PetSum(ETowerAdditiveStatus status) const;
    int PetLevel() const;

    PetBehavior* m_pet = nullptr;  ///< The unit that holds this component.
    GameManager* m_manager = nullptr;
    IPetManager* m_petManager = nullptr;
    IPetRelics* m_petRelics = nullptr;
};

}  // namespace OrvixLogic
