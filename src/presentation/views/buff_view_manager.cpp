#include "presentation/views/buff_view_manager.h"

namespace OrvixLogic {

void BuffViewManager::Login_Sycn_Phase([[maybe_unused]] RoleData& role) {}

void BuffViewManager::Login_Apply_Phase() {}

void BuffViewManager::LoginEnd() {}

void BuffViewManager::Logout() {}

void BuffViewManager::OnGameSpeedChanged([[maybe_unused]] float speed) {}

void BuffViewManager::Awake([[maybe_unused]] GameManager& manager) {}

void BuffViewManager::Start() {}

void BuffViewManager::OnDestroy() {}

}  // namespace OrvixLogic
