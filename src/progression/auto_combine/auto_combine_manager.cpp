#include "progression/auto_combine/auto_combine_manager.h"

namespace OrvixLogic {

void AutoCombineManager::Login_Sycn_Phase([[maybe_unused]] RoleData& role) {}

void AutoCombineManager::Login_Apply_Phase() {}

void AutoCombineManager::LoginEnd() {}

void AutoCombineManager::Logout() {}

void AutoCombineManager::OnGameSpeedChanged([[maybe_unused]] float speed) {}

void AutoCombineManager::Awake([[maybe_unused]] GameManager& manager) {}

void AutoCombineManager::Start() {}

void AutoCombineManager::OnDestroy() {}

}  // namespace OrvixLogic
