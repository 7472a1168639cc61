#include "presentation/views/tower_view_manager.h"

namespace OrvixLogic {

void TowerViewManager::Login_Sycn_Phase([[maybe_unused]] RoleData& role) {}

void TowerViewManager::Login_Apply_Phase() {}

void TowerViewManager::LoginEnd() {}

void TowerViewManager::Logout() {}

void TowerViewManager::OnGameSpeedChanged([[maybe_unused]] float speed) {}

void TowerViewManager::Awake([[maybe_unused]] GameManager& manager) {}

void TowerViewManager::Start() {}

void TowerViewManager::OnDestroy() {}

void TowerViewManager::Update([[maybe_unused]] float deltaTime, [[maybe_unused]] float gameSpeed) {}

Vector3 TowerViewManager::GetPivotOffset([[maybe_unused]] int towerId, [[maybe_unused]] bool isPet) {
    return Vector3::ZERO;
}

}  // namespace OrvixLogic
