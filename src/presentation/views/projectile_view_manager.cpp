#include "presentation/views/projectile_view_manager.h"

namespace OrvixLogic {

void ProjectileViewManager::Login_Sycn_Phase([[maybe_unused]] RoleData& role) {}

void ProjectileViewManager::Login_Apply_Phase() {}

void ProjectileViewManager::LoginEnd() {}

void ProjectileViewManager::Logout() {}

void ProjectileViewManager::OnGameSpeedChanged([[maybe_unused]] float speed) {}

void ProjectileViewManager::Awake([[maybe_unused]] GameManager& manager) {}

void ProjectileViewManager::Start() {}

void ProjectileViewManager::OnDestroy() {}

void ProjectileViewManager::FixedUpdate([[maybe_unused]] float deltaTime, [[maybe_unused]] float gameSpeed) {}

}  // namespace OrvixLogic
