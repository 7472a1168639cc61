/*
 * Turns an enchant kind into the whole number that its value is multiplied by, counted afresh from
 * the player's current state. `GetRate` is the entry that `RefreshDamagePercentAdditive` uses; it
 * sends each counting kind to its own method, which asks one manager for the figure. Nothing is
 * stored here: the caller keeps each rate for the length of one recomputation, and the callbacks
 * of `RelictorManager` decide when a new one is due. A manager that is absent gives 0, which
 * leaves the damage as it was.
 */
#include "progression/relics/relictor_enchant_factory.h"

#include <algorithm>

#include "battle/economy/resource_manager.h"
#include "battle/game_manager.h"
#include "config/enums/tower_enums.h"
#include "effects/pets/pet_manager.h"
#include "progression/inventory/inventory_manager.h"
#include "progression/inventory/item_data.h"
#include "progression/inventory/tower_item_relative_data.h"
#include "progression/relics/relictor_manager.h"
#include "runestones/rune_stone.h"
#include "runestones/rune_stone_manager.h"

namespace OrvixLogic {

namespace {

// Shared by the four item level methods below, which differ only in the tower class they pass.
int ItemTotalLevel(GameManager& manager, ETowerType towerClass) {
    const Ref<IInventoryManager> inventory = manager.FindManager<IInventoryManager>();
    return inventory ? inventory->GetItemTotalLevel(static_cast<int>(towerClass)) : 0;
}

}  // namespace

int RelictorEnchantFactory::GetRate(GameManager& manager, ERelictorEnchantType type) {
    using Type = ERelictorEnchantType;
    // With a value of 0.05, a rate of 3 gives the factor 0.05 × 3 + 1 = 1.15, while a rate of 0
    // gives exactly 1. That is why 0 serves for the kinds without a count.
    switch (type) {
        case Type::TowerDamage: return 1;
        case Type::EachMythItem: return EachMythItem(manager);
        case Type::EachLegendRuneStone: return EachLegendRuneStone(manager);
        case Type::RelictorLevelCap: return RelictorLevelCap(manager);
        case Type::RelictorResearchLevel: return RelictorResearchLevel(manager);
        case Type::UnlockTowerCount: return UnlockTowerCount(manager);
        case Type::BuilderLevel: return BuilderLevel(manager);
        case Type::PetTotalLevel: return PetTotalLevel(manager);
        case Type::SharpItemTotalLevel: return SharpItemTotalLevel(manager);
        case Type::BlastItemTotalLevel: return BlastItemTotalLevel(manager);
        case Type::MagicItemTotalLevel: return MagicItemTotalLevel(manager);
        case Type::SummonItemTotalLevel: return SummonItemTotalLevel(manager);
        default: return 0;  // The damage-type and tower-class kinds act through their own factors.
    }
}

int RelictorEnchantFactory::EachMythItem(GameManager& manager) {
    const Ref<IInventoryManager> inventory = manager.FindManager<IInventoryManager>();
    if (!inventory) return 0;
    const std::vector<Ref<ItemData>>& equipped = inventory->EquippedItemList();
    // Only equipped items are looked at, and empty entries are passed over before the quality is
    // read.
    return static_cast<int>(std::count_if(equipped.begin(), equipped.end(), [](const Ref<ItemData>& item) {
        return item && item->m_eQuality == EItemQuality::Myth;
    }));
}

int RelictorEnchantFactory::EachLegendRuneStone(GameManager& manager) {
    const Ref<IRuneStoneManager> runeStones = manager.FindManager<IRuneStoneManager>();
    if (!runeStones) return 0;
    int count = 0;
    // Counts the stones placed on towers. The quality must match exactly, so a stone of another
    // quality adds nothing, be it higher or lower.
    for (const auto& [uid, stone] : runeStones->AllRuneStoneOnTower()) {
        if (stone && stone->Quality == EItemQuality::Legendary) ++count;
    }
    return count;
}

int RelictorEnchantFactory::RelictorLevelCap(GameManager& manager) {
    const Ref<RelictorManager> relics = manager.FindManager<RelictorManager>();
    // The rate is the relic level that the current breakthrough allows, not the number of the
    // breakthrough itself: at breakthrough 2 with a cap of 200, the rate is 200.
    const Ref<RelictorManager::UBreakthroughLevelData> current =
        relics ? relics->GetCurrentBreakthroughLevelData() : nullptr;
    return current ? current->m_level : 0;
}

int RelictorEnchantFactory::RelictorResearchLevel(GameManager& manager) {
    const Ref<RelictorManager> relics = manager.FindManager<RelictorManager>();
    return relics ? relics->ResearchLevel() : 0;
}

int RelictorEnchantFactory::UnlockTowerCount(GameManager& manager) {
    const Ref<IInventoryManager> inventory = manager.FindManager<IInventoryManager>();
    if (!inventory) return 0;
    int count = 0;
    // An entry in the map is not enough: its data must be present and valid to count as a tower.
    for (const auto& [towerId, relativeData] : inventory->TowerItemRelativeMap()) {
        if (relativeData && relativeData->IsValid()) ++count;
    }
    return count;
}

int RelictorEnchantFactory::BuilderLevel(GameManager& manager) {
    const Ref<ResourceManager> economy = manager.FindManager<ResourceManager>();
    return economy ? economy->BuilderLevel() : 0;
}

int RelictorEnchantFactory::PetTotalLevel(GameManager& manager) {
    const Ref<IPetManager> pets = manager.FindManager<IPetManager>();
    if (!pets) return 0;
    int total = 0;
    // Adds up levels rather than pets: valid pets at levels 3, 5 and 10 give 18.
    for (const Ref<UPetRelativeData>& pet : pets->PetList()) {
        if (pet && pet->IsValid()) total += pet->Level();
    }
    return total;
}

int RelictorEnchantFactory::SharpItemTotalLevel(GameManager& manager) {
    return ItemTotalLevel(manager, ETowerType::Sharp);
}

int RelictorEnchantFactory::BlastItemTotalLevel(GameManager& manager) {
    return ItemTotalLevel(manager, ETowerType::Blast);
}

int RelictorEnchantFactory::MagicItemTotalLevel(GameManager& manager) {
    return ItemTotalLevel(manager, ETowerType::Magic);
}

int RelictorEnchantFactory::SummonItemTotalLevel(GameManager& manager) {
    return ItemTotalLevel(manager, ETowerType::Summon);
}

}  // namespace OrvixLogic
