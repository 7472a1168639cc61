#include "progression/relics/relictor_manager.h"

namespace OrvixLogic {

void RelictorManager::Login_Sycn_Phase([[maybe_unused]] RoleData& role) {}

void RelictorManager::Login_Apply_Phase() {}

void RelictorManager::LoginEnd() {}

void RelictorManager::Logout() {}

void RelictorManager::OnGameSpeedChanged([[maybe_unused]] float speed) {}

void RelictorManager::Awake([[maybe_unused]] GameManager& manager) {}

void RelictorManager::Start() {}

void RelictorManager::OnDestroy() {}

}  // namespace OrvixLogic
