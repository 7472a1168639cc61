#include "progression/science/science_tree_manager.h"

namespace OrvixLogic {

void ScienceTreeManager::Login_Sycn_Phase([[maybe_unused]] RoleData& role) {}

void ScienceTreeManager::Login_Apply_Phase() {}

void ScienceTreeManager::LoginEnd() {}

void ScienceTreeManager::Logout() {}

void ScienceTreeManager::OnGameSpeedChanged([[maybe_unused]] float speed) {}

void ScienceTreeManager::Awake([[maybe_unused]] GameManager& manager) {}

void ScienceTreeManager::Start() {}

void ScienceTreeManager::OnDestroy() {}

Ref<TowerAdditive> ScienceTreeManager::GetTowerAdditive([[maybe_unused]] const TowerData& towerData) {
    return nullptr;
}

}  // namespace OrvixLogic
