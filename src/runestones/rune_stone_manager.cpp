#include "runestones/rune_stone_manager.h"

namespace OrvixLogic {

void RuneStoneManager::Login_Sycn_Phase([[maybe_unused]] RoleData& role) {}

void RuneStoneManager::Login_Apply_Phase() {}

void RuneStoneManager::LoginEnd() {}

void RuneStoneManager::Logout() {}

void RuneStoneManager::OnGameSpeedChanged([[maybe_unused]] float speed) {}

void RuneStoneManager::Awake([[maybe_unused]] GameManager& manager) {}

void RuneStoneManager::Start() {}

void RuneStoneManager::OnDestroy() {}

void RuneStoneManager::Update([[maybe_unused]] float deltaTime, [[maybe_unused]] float gameSpeed) {}

}  // namespace OrvixLogic
