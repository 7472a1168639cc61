#include "progression/relics/relictor_manager.h"

#include "effects/bonuses/unit_additive.h"

namespace OrvixLogic {

RelictorManager::RelictorManager() : m_multiAdditive(Make<MultiValue<ERelictorDamageAmplifySource, TowerAdditive>>()) {}

RelictorManager::~RelictorManager() = default;

void RelictorManager::Login_Sycn_Phase([[maybe_unused]] RoleData& role) {}
void RelictorManager::Login_Apply_Phase() {}
void RelictorManager::LoginEnd() {}
void RelictorManager::Logout() {}
void RelictorManager::OnGameSpeedChanged([[maybe_unused]] float speed) {}
void RelictorManager::Awake([[maybe_unused]] GameManager& manager) {}
void RelictorManager::Start() {}
void RelictorManager::OnDestroy() {}

float RelictorManager::GetDamageAmplify([[maybe_unused]] ERelictorAmplifySource source,
                                        [[maybe_unused]] int relicId) const {
    return 0;
}
void RelictorManager::SetDamageAmplify([[maybe_unused]] ERelictorAmplifySource source, [[maybe_unused]] int relicId,
                                       [[maybe_unused]] float value) {}
float RelictorManager::GetStarDamageAmplify() {
    return 0;
}
Ref<TowerAdditive> RelictorManager::GetTowerAdditive([[maybe_unused]] const TowerData& towerData) {
    return nullptr;
}
Ref<TowerAdditive> RelictorManager::GetPetAdditive() {
    return nullptr;
}
Value RelictorManager::GetRelictorDamagePercentAdditive() {
    return {};
}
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
