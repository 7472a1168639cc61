#include "presentation/views/skill_view_manager.h"

namespace OrvixLogic {

void SkillViewManager::Login_Sycn_Phase([[maybe_unused]] RoleData& role) {}

void SkillViewManager::Login_Apply_Phase() {}

void SkillViewManager::LoginEnd() {}

void SkillViewManager::Logout() {}

void SkillViewManager::OnGameSpeedChanged([[maybe_unused]] float speed) {}

void SkillViewManager::Awake([[maybe_unused]] GameManager& manager) {}

void SkillViewManager::Start() {}

void SkillViewManager::OnDestroy() {}

}  // namespace OrvixLogic
