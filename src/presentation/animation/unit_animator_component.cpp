/*
 * Passes triggers and floats from the battle logic to the registered view, held weakly, so a view
 * that is destroyed counts as none. Floats without a receiver are kept by name until Register
 * sends them.
 */
#include "presentation/animation/unit_animator_component.h"

#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "framework/logging/odebug.h"

namespace OrvixLogic {

void UnitAnimatorComponent::Register(IPraxAnimationCallback& listener) {
    const Ref<IPraxAnimationCallback> view = Share(&listener);
    m_register = view;
    const Ref<UnitEntity> unit = entity();
    // The map is emptied before the view is called, so a float set from within that call goes
    // straight to the view and does not disturb the loop. Without a unit the waiting floats are
    // lost.
    const OrderedMap<std::string, float> waiting = std::exchange(m_aniationFloatDic, {});
    if (!unit) return;
    for (const auto& [name, value] : waiting)
        view->SetAnimationFloat(*unit, name, value);
}

void UnitAnimatorComponent::Deregist([[maybe_unused]] IPraxAnimationCallback& listener) {
    m_register.reset();
}

void UnitAnimatorComponent::TrySetAnimationTrigger(const std::string& name) {
    const Ref<IPraxAnimationCallback> view = m_register.lock();
    const Ref<UnitEntity> unit = entity();
    if (view && unit) view->SetAnimationTrigger(*unit, name);
}

void UnitAnimatorComponent::TrySetAnimationFloat(const std::string& name, float value) {
    // Checked before the choice between sending and storing, so a bad value cannot wait in the map
    // either.
    if (!std::isfinite(value)) {
        const Ref<UnitEntity> unit = entity();
        ODebug::LogError(
            fmt::format("The animation float {} of unit {} is not finite: {}", name, unit ? unit->m_id : 0, value));
        return;
    }
    const Ref<IPraxAnimationCallback> view = m_register.lock();
    const Ref<UnitEntity> unit = entity();
    if (view && unit) {
        view->SetAnimationFloat(*unit, name, value);
    } else {
        m_aniationFloatDic.insert_or_assign(name, value);
    }
}

}  // namespace OrvixLogic
