#include "presentation/views/summon_view_manager.h"

namespace OrvixLogic {

void SummonViewManager::Login_Sycn_Phase([[maybe_unused]] RoleData& role) {}

void SummonViewManager::Login_Apply_Phase() {}

void SummonViewManager::LoginEnd() {}

void SummonViewManager::Logout() {}

void SummonViewManager::OnGameSpeedChanged([[maybe_unused]] float speed) {}

void SummonViewManager::Awake([[maybe_unused]] GameManager& manager) {}

void SummonViewManager::Start() {}

void SummonViewManager::OnDestroy() {}

void SummonViewManager::FixedUpdate([[maybe_unused]] float deltaTime, [[maybe_unused]] float gameSpeed) {}

}  // namespace OrvixLogic
