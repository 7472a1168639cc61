#pragma once

#include <string>
#include <type_traits>

#include <fmt/format.h>

#include "framework/logging/odebug.h"
#include "platform/core/ordered_map.h"
#include "presentation/animation/unit_animator_component.h"

namespace OrvixLogic::detail {

/// Sets the trigger that the table gives `anim`; a value that the table lacks, as the module may pass, is logged.
template <class Anim>
void SetTriggerOf(UnitAnimatorComponent& animator, const OrderedMap<Anim, std::string>& table, Anim anim,
                  const char* kind) {
    const auto entry = table.find(anim);
    if (entry == table.end()) {
        ODebug::LogError(fmt::format("No trigger for {} {}", kind, static_cast<std::underlying_type_t<Anim>>(anim)));
        return;
    }
    animator.TrySetAnimationTrigger(entry->second);
}

}  // namespace OrvixLogic::detail
