#include "effects/skills/skill_manager.h"

namespace OrvixLogic {

void SkillManager::Login_Sycn_Phase([[maybe_unused]] RoleData& role) {}

void SkillManager::Login_Apply_Phase() {}

void SkillManager::LoginEnd() {}

void SkillManager::Logout() {}

void SkillManager::OnGameSpeedChanged([[maybe_unused]] float speed) {}

void SkillManager::Awake([[maybe_unused]] GameManager& manager) {}

void SkillManager::Start() {}

void SkillManager::OnDestroy() {}

void SkillManager::Update([[maybe_unused]] float deltaTime, [[maybe_unused]] float gameSpeed) {}

}  // namespace OrvixLogic
