/*
 * Links a component to its unit and gives the life-cycle hooks empty bodies, so a component
 * overrides only those it needs.
 */
#include "battle/unit_component.h"

#include "battle/unit_entity.h"

namespace OrvixLogic {

void UnitComponent::Setentity(UnitEntity* value) {
    // Kept weak because the unit holds its components strongly; a strong link back would keep both
    // alive for good.
    m_entity = Share(value);
}

void UnitComponent::SetOwner(UnitEntity& owner) {
    Setentity(&owner);
}

void UnitComponent::Awake() {}

void UnitComponent::Start() {}

void UnitComponent::Update([[maybe_unused]] float deltaTime, [[maybe_unused]] float gameSpeed) {}

void UnitComponent::OnDestroy() {}

}  // namespace OrvixLogic
