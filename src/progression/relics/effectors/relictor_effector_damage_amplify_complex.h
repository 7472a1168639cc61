#pragma once

#include <cstdint>

#include "effects/pets/pet_manager.h"
#include "framework/enums/additive_source.h"
#include "progression/relics/effectors/relictor_effector_base.h"
#include "runestones/rune_stone_manager_callback.h"

namespace OrvixLogic {

class InventoryManager;
class RelictorManager;
class RuneStoneManager;

/// Amplifiers of every tower's damage that grow with the player's collection, `effect_params` / 10000 a level for each
/// counted piece, written into an entry of the relic manager's amplification table:
/// - `PetQualityDamageAmplify`: the critical damage, for each owned pet of the rarity `effect_params1` (1 to 4);
/// - `RuneStoneSuitQualityDamageAmplify`: the damage, for each tower with item slots whose rune-stone suit has the
///   quality `effect_params1` (1 to 3).
///
/// For any other `effect_params1` the entry holds the figure of one piece. It is counted again when it is attached, at
/// the end of each login, when a pet is unlocked or when a suit changes; a pet's level-up does not count.
class RelictorEffector_DamageAmplify_Complex : public RelictorEffectorBase,
                                               public IPetManagerCallback,
                                               public IRuneStoneManagerCallback {
public:
    explicit RelictorEffector_DamageAmplify_Complex(RelictorData& data);

    /// Writes the entry; attaching again replaces it.
    void Attach(int level) override;
    /// Removes the entry.
    void Detach() override;

    void OnLoginEnd();

    // IPetManagerCallback.
    void OnPetChanged([[maybe_unused]] UPetRelativeData& pet) override {}
    void OnPetLevelUp([[maybe_unused]] UPetRelativeData& pet) override {}
    void OnUnlockPet(UPetRelativeData& pet) override;

    // IRuneStoneManagerCallback.
    void OnSuitRefresh([[maybe_unused]] int towerId, [[maybe_unused]] std::uint32_t effectRecipeId,
                       [[maybe_unused]] std::uint32_t lockRecipeId) override {}
    void OnSuitChange(int towerId, std::uint32_t effectRecipeId) override;
    void OnRuneStoneReplace([[maybe_unused]] int index) override {}
    void OnRuneStoneUnequip([[maybe_unused]] int index) override {}
    void OnRuneStoneUpgrade([[maybe_unused]] int index) override {}

    /// What the figure of one piece was multiplied by at the last count: the pieces, or 1 for a parameter that
    /// names no rarity or quality.
    int Count() const { return m_iCount; }

private:
    bool CountsPets() const { return m_eRelicEffect == ERelictorEffect::PetQualityDamageAmplify; }
    ERelictorDamageAmplifySource EntryKey() const;
    /// Counts again and writes the entry.
    void Recount();
    int CountPets() const;
    int CountSuits() const;
    /// Joins or leaves the end of login and the manager whose collection it counts; each once.
    void Listen(bool listen);

    int m_iCurrentLevel = 0;
    int m_iCount = 0;
    bool m_bListening = false;
    Weak<RelictorManager> m_relictorManager;
    Weak<PetManager> m_petManager;
    Weak<RuneStoneManager> m_runeStoneManager;
    Weak<InventoryManager> m_inventoryManager;
};

}  // namespace OrvixLogic
