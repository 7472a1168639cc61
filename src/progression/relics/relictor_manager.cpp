#include "progression/relics/relictor_manager.h"

#include "effects/bonuses/unit_additive.h"

namespace OrvixLogic {

RelictorManager::RelictorManager() : m_multiAdditive(Make<MultiValue<ERelictorDamageAmplifySource, TowerAdditive>>()) {}

RelictorManager::~RelictorManager() = default;

void RelictorManager::Login_Sycn_Phase([[maybe_unused]] RoleData& role) {}
void RelictorManager::Login_Apply_Phase() {}
void RelictorManager::LoginEnd() {}
void RelictorManager::Logout() {}
void RelictorManager::OnGameSpeedChanged([[maybe_unused]] float speed) {}
void RelictorManager::Awake([[maybe_unused]] GameManager& manager) {}
void RelictorManager::Start() {}
void RelictorManager::OnDestroy() {}

float RelictorManager::GetDamageAmplify([[maybe_unused]] ERelictorAmplifySource source,
                                        [[maybe_unused]] int relicId) const {
    return 0;
}
void RelictorManager::SetDamageAmplify([[maybe_unused]] ERelictorAmplifySource source, [[maybe_unused]] int relicId,
                                       [[maybe_unused]] float value) {}
float RelictorManager::GetStarDamageAmplify() {
    return 0;
}
Ref<TowerAdditive> RelictorManager::GetTowerAdditive([[maybe_unused]] const TowerData& towerData) {
    return nullptr;
}
Ref<TowerAdditive> RelictorManager::GetPetAdditive() {
    return nullptr;
}
Value RelictorManager::GetRelictorDamagePercentAdditive() {
    return {};
}
}  // namespace OrvixLogic
