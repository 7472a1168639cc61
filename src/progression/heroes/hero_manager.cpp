#include "progression/heroes/hero_manager.h"

namespace OrvixLogic {

void HeroManager::Login_Sycn_Phase([[maybe_unused]] RoleData& role) {}

void HeroManager::Login_Apply_Phase() {}

void HeroManager::LoginEnd() {}

void HeroManager::Logout() {}

void HeroManager::OnGameSpeedChanged([[maybe_unused]] float speed) {}

void HeroManager::Awake([[maybe_unused]] GameManager& manager) {}

void HeroManager::Start() {}

void HeroManager::OnDestroy() {}

}  // namespace OrvixLogic
