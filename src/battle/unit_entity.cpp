/*
 * Runs a unit's life through its components: adding, starting, ticking and destroying them in the
 * order they were added. Components sit in a fixed array filled from the front, and the count
 * marks the end of the used part. `Destroy` clears the valid flag but leaves the components in
 * place, so holders can still read them.
 */
#include "battle/unit_entity.h"

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>

#include "platform/core/process_state.h"

namespace OrvixLogic {

namespace {

Ref<UnitEntity> s_skillDoll;

const ResetHook resetSkillDoll(ResetStage::Game, [] { s_skillDoll = nullptr; });

}  // namespace

UnitEntity& UnitEntity::SkillDoll() {
    if (!s_skillDoll) s_skillDoll = Make<UnitEntity>();
    return *s_skillDoll;
}

void UnitEntity::AddComponentObject(const Ref<UnitComponent>& component) {
    if (m_iComponentCount == MAX_COMPONENTS) {
        throw std::length_error(fmt::format("unit {} has {} components already", m_id, MAX_COMPONENTS));
    }
    // The owner is set and the slot filled before `Awake`, so a component can reach its unit there
    // and even add another, which takes the next slot.
    component->SetOwner(*this);
    m_components[m_iComponentCount++] = component;
    component->Awake();
}

Ref<UnitComponent> UnitEntity::ComponentAt(int index) const {
    return index >= 0 && index < m_iComponentCount ? m_components[index] : nullptr;
}

void UnitEntity::Destroy() {
    if (!m_bValid) return;
    // Cleared first, so a callback that calls `Destroy` again returns at once.
    m_bValid = false;
    // Callbacks may drop the last outside reference; this one keeps the unit alive until the
    // function ends.
    const Ref<UnitEntity> self = Share(this);
    for (std::size_t index = m_destroyCallbacks.size(); index-- > 0;) {
        // A callback may shorten the list. If the one at index 2 removes itself and the one at
        // index 1, index 1 is now past the end and is skipped, and index 0 still runs.
        if (index >= m_destroyCallbacks.size()) continue;
        // Copied, since a callback that deregisters itself or registers another would otherwise
        // disturb the stored one while it runs.
        const DestroyCallback callback = m_destroyCallbacks[index];
        if (callback) callback(*this);
    }
    m_destroyCallbacks.clear();
    OnDestroy();
    for (int index = 0; index < m_iComponentCount; ++index) {
        m_components[index]->OnDestroy();
    }
}

void UnitEntity::RegisterBeforeDestroyCallback(DestroyCallback callback) {
    m_destroyCallbacks.push_back(std::move(callback));
}

void UnitEntity::DeregisterBeforeDestroyCallback(const DestroyCallback& callback) {
    const auto listed = std::find(m_destroyCallbacks.begin(), m_destroyCallbacks.end(), callback);
    if (listed != m_destroyCallbacks.end()) m_destroyCallbacks.erase(listed);
}

void UnitEntity::OnUpdate(float deltaTime, float gameSpeed) {
    Update(deltaTime, gameSpeed);
    // The count is read again on each pass, so a component added during this loop is updated in
    // the same step.
    for (int index = 0; index < m_iComponentCount; ++index) {
        m_components[index]->Update(deltaTime, gameSpeed);
    }
}

void UnitEntity::Awake() {}

void UnitEntity::OnDestroy() {}

void UnitEntity::Update([[maybe_unused]] float deltaTime, [[maybe_unused]] float gameSpeed) {}

void UnitEntity::StartComponent() {
    for (int index = 0; index < m_iComponentCount; ++index) {
        m_components[index]->Start();
    }
}

}  // namespace OrvixLogic
