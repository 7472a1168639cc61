#include "progression/relics/relictor_enchant_factory.h"
#include "progression/relics/relictor_manager.h"

namespace OrvixLogic {

double RelictorManager::GetEnchantDamageByTowerData([[maybe_unused]] const TowerData& towerData) {
    return 1;
}
double RelictorManager::GetEnchantDamageByDamageType([[maybe_unused]] EDamageType type) {
    return 1;
}

void RelictorManager::OnUnlockTower([[maybe_unused]] TowerData& towerData) {}
void RelictorManager::OnTowerActiveChanged([[maybe_unused]] int towerClass,
                                           [[maybe_unused]] const Ref<TowerData>& towerData) {}
void RelictorManager::OnTowerItemChanged([[maybe_unused]] int towerClass,
                                         [[maybe_unused]] UTowerItemRelativeData& relativeData,
                                         [[maybe_unused]] const std::vector<Ref<ItemData>>& handleItems) {}
void RelictorManager::OnItemListChanged() {}
void RelictorManager::OnUpgradeItem([[maybe_unused]] int towerClass, [[maybe_unused]] ItemData& itemData,
                                    [[maybe_unused]] int oldLevel, [[maybe_unused]] int newLevel) {}
void RelictorManager::OnExplodedItem([[maybe_unused]] const std::vector<Ref<ItemData>>& itemList) {}
void RelictorManager::OnSynthesisItem([[maybe_unused]] ItemData& itemData, [[maybe_unused]] EItemQuality quality) {}
void RelictorManager::OnPetChanged([[maybe_unused]] UPetRelativeData& pet) {}
void RelictorManager::OnPetLevelUp([[maybe_unused]] UPetRelativeData& pet) {}
void RelictorManager::OnUnlockPet([[maybe_unused]] UPetRelativeData& pet) {}
void RelictorManager::OnBuilderExpChanged([[maybe_unused]] int level, [[maybe_unused]] int exp) {}
void RelictorManager::OnBuilderLevelChanged([[maybe_unused]] int level, [[maybe_unused]] bool isLevelUp) {}
void RelictorManager::OnBuilderPriceChanged([[maybe_unused]] Value price) {}
void RelictorManager::OnSuitRefresh([[maybe_unused]] int towerId, [[maybe_unused]] std::uint32_t effectRecipeId,
                                    [[maybe_unused]] std::uint32_t lockRecipeId) {}
void RelictorManager::OnSuitChange([[maybe_unused]] int towerId, [[maybe_unused]] std::uint32_t effectRecipeId) {}
void RelictorManager::OnRuneStoneReplace([[maybe_unused]] int index) {}
void RelictorManager::OnRuneStoneUnequip([[maybe_unused]] int index) {}
void RelictorManager::OnRuneStoneUpgrade([[maybe_unused]] int index) {}

}  // namespace OrvixLogic
