#include "effects/pets/pet_manager.h"

namespace OrvixLogic {

void PetManager::Login_Sycn_Phase([[maybe_unused]] RoleData& role) {}

void PetManager::Login_Apply_Phase() {}

void PetManager::LoginEnd() {}

void PetManager::Logout() {}

void PetManager::OnGameSpeedChanged([[maybe_unused]] float speed) {}

void PetManager::Awake([[maybe_unused]] GameManager& manager) {}

void PetManager::Start() {}

void PetManager::OnDestroy() {}

float PetManager::GetDamagePercent([[maybe_unused]] int towerClass) {
    return 0;
}

int PetManager::BattlePetLevel() {
    return 0;
}

}  // namespace OrvixLogic
