#include "effects/cycle_skills/cycle_skill_manager.h"

namespace OrvixLogic {

void CycleSkillManager::Login_Sycn_Phase([[maybe_unused]] RoleData& role) {}

void CycleSkillManager::Login_Apply_Phase() {}

void CycleSkillManager::LoginEnd() {}

void CycleSkillManager::Logout() {}

void CycleSkillManager::OnGameSpeedChanged([[maybe_unused]] float speed) {}

void CycleSkillManager::Awake([[maybe_unused]] GameManager& manager) {}

void CycleSkillManager::Start() {}

void CycleSkillManager::OnDestroy() {}

void CycleSkillManager::Update([[maybe_unused]] float deltaTime, [[maybe_unused]] float gameSpeed) {}

Ref<TowerAdditive> CycleSkillManager::GetTowerAdditive([[maybe_unused]] const TowerData& towerData) {
    return nullptr;
}

}  // namespace OrvixLogic
