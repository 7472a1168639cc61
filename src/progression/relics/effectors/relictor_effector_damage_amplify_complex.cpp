/*
 * Keeps one entry in the relic manager's additives whose value grows with a count of pets or of
 * towers with a rune-stone suit. Attach stores the level, starts listening and calls Recount,
 * which the notices of login end, pet unlock and suit change then repeat. Recount overwrites the
 * entry from the current state instead of adding to it, so the base's delta and AddToFigure play
 * no part. Detach stops the notices and removes the entry.
 */
#include "progression/relics/effectors/relictor_effector_damage_amplify_complex.h"

#include "battle/game_manager.h"
#include "config/records/pet_data.h"
#include "config/records/tower_data.h"
#include "config/rows/relic_rows.h"
#include "effects/bonuses/unit_additive.h"
#include "progression/inventory/inventory_manager.h"
#include "progression/relics/relictor_manager.h"
#include "runestones/rune_stone_manager.h"

namespace OrvixLogic {

namespace {

// Parameters outside this range do not select a rarity; CountPets then returns 1.
bool IsCountedRarity(int param) {
    return param >= static_cast<int>(EPetRarity::Normal) && param <= static_cast<int>(EPetRarity::Legendary);
}

// The counted qualities start at Rare, so a parameter naming a lower one gives a fixed count of 1
// as well.
bool IsCountedSuitQuality(int param) {
    return param >= static_cast<int>(EItemQuality::Rare) && param <= static_cast<int>(EItemQuality::Legendary);
}

}  // namespace

RelictorEffector_DamageAmplify_Complex::RelictorEffector_DamageAmplify_Complex(RelictorData& data)
    : RelictorEffectorBase(data, false) {
    const GameManager& game = GameManager::Instance();
    m_relictorManager = Share(game.Get<RelictorManager>());
    if (m_relictorManager.expired()) LogLacking("relic manager");
    // The relic manager is needed either way, as it holds the entry; the other managers serve only
    // the count, so just those of the chosen count are looked up.
    if (CountsPets()) {
        m_petManager = Share(game.Get<PetManager>());
        if (m_petManager.expired()) LogLacking("pet manager");
    } else {
        m_runeStoneManager = Share(game.Get<RuneStoneManager>());
        m_inventoryManager = Share(game.Get<InventoryManager>());
        if (m_runeStoneManager.expired()) LogLacking("rune-stone manager");
        if (m_inventoryManager.expired()) LogLacking("inventory");
    }
}

// Recount writes and Detach removes under this key, so both must get it from here.
ERelictorDamageAmplifySource RelictorEffector_DamageAmplify_Complex::EntryKey() const {
    return CountsPets() ? ERelictorDamageAmplifySource::RelictorEffector_PetQualityCount
                        : ERelictorDamageAmplifySource::RelictorEffector_RuneStoneSuitQualityCount;
}

void RelictorEffector_DamageAmplify_Complex::Attach(int level) {
    // The level is stored before Recount, which reads it. Later notices carry no level and rely on
    // this field too.
    m_iCurrentLevel = ClampLevel(level);
    Listen(true);
    Recount();
}

void RelictorEffector_DamageAmplify_Complex::Detach() {
    // Listening ends before the entry goes, so that no later notice writes it again.
    Listen(false);
    if (const Ref<RelictorManager> relics = m_relictorManager.lock()) relics->MultiAdditive().Remove(EntryKey());
}

void RelictorEffector_DamageAmplify_Complex::Listen(bool listen) {
    // Attaching twice registers once, and detaching while not attached deregisters nothing.
    if (listen == m_bListening) return;
    m_bListening = listen;
    // Adding and removing build the delegate from the same object and method, which is what lets
    // the removal match the earlier addition.
    const Delegate<void()> loginEnd{this, &RelictorEffector_DamageAmplify_Complex::OnLoginEnd};
    const Ref<PetManager> pets = m_petManager.lock();
    const Ref<RuneStoneManager> runes = m_runeStoneManager.lock();
    if (listen) {
        GameManager::OnLoginEnd.Add(loginEnd);
        if (pets) pets->Regist(this);
        if (runes) runes->Regist(this);
    } else {
        GameManager::OnLoginEnd.Remove(loginEnd);
        if (pets) pets->Deregist(this);
        if (runes) runes->Deregist(this);
    }
}

void RelictorEffector_DamageAmplify_Complex::Recount() {
    const Ref<RelictorManager> relics = m_relictorManager.lock();
    if (!relics) return;
    m_iCount = CountsPets() ? CountPets() : CountSuits();
    // With effect_params 500, level 3 and a count of 4 this is 0.05 × 3 × 4 = 0.6. A count of 0
    // leaves the entry in place with the value 0.
    const float value = m_effectParams * static_cast<float>(m_iCurrentLevel) * static_cast<float>(m_iCount);
    const Ref<TowerAdditive> entry = relics->MultiAdditive().Get(EntryKey());
    if (CountsPets()) {
        entry->m_critDamage = value;
    } else {
        entry->m_damagePercent = value;
    }
}

int RelictorEffector_DamageAmplify_Complex::CountPets() const {
    const int rarity = m_rawRelic->effect_params1;
    // A count of 1 makes the bonus depend on the level alone. It comes before the manager check,
    // so it holds without a pet manager.
    if (!IsCountedRarity(rarity)) return 1;
    const Ref<PetManager> pets = m_petManager.lock();
    if (!pets) return 0;
    int count = 0;
    for (const Ref<UPetRelativeData>& pet : pets->PetList()) {
        if (pet && pet->IsValid() && pet->Pet() && static_cast<int>(pet->Pet()->m_iRarity) == rarity) ++count;
    }
    return count;
}

int RelictorEffector_DamageAmplify_Complex::CountSuits() const {
    const int quality = m_rawRelic->effect_params1;
    if (!IsCountedSuitQuality(quality)) return 1;
    const Ref<RuneStoneManager> runes = m_runeStoneManager.lock();
    const Ref<InventoryManager> inventory = m_inventoryManager.lock();
    if (!runes || !inventory || !inventory->TowerItemRelativeTree()) return 0;
    int count = 0;
    // Each leaf is one tower's slots. A tower counts only while all its slots are filled and its
    // suit has exactly the wanted quality; a higher one does not count.
    inventory->TowerItemRelativeTree()->ForEachLeaf([&](const ItemTree& leaf) {
        const Ref<UTowerItemRelativeData>& slots = leaf.Data();
        if (!slots || !slots->IsValid() || !slots->GetTowerData()) return;
        if (static_cast<int>(runes->GetTowerRuneStoneSuitQuality(slots->GetTowerData()->ID)) == quality) ++count;
    });
    return count;
}

void RelictorEffector_DamageAmplify_Complex::OnLoginEnd() {
    Recount();
}

void RelictorEffector_DamageAmplify_Complex::OnUnlockPet([[maybe_unused]] UPetRelativeData& pet) {
    Recount();
}

// The arguments are not needed, because the whole tree is counted again rather than the old count
// adjusted.
void RelictorEffector_DamageAmplify_Complex::OnSuitChange([[maybe_unused]] int towerId,
                                                          [[maybe_unused]] std::uint32_t effectRecipeId) {
    Recount();
}

}  // namespace OrvixLogic
