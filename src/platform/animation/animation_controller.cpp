/*
 * Looks up states by name and gathers the clips that a controller's states use.
 */
#include "platform/animation/animation_controller.h"

#include <algorithm>

std::optional<int> ControllerLayer::FindState(std::string_view name) const {
    const auto found = std::ranges::find(states, name, &ControllerState::name);
    // The first of several states with the same name wins.
    if (found == states.end()) return std::nullopt;
    return static_cast<int>(found - states.begin());
}

std::vector<Ref<AnimationClip>> AnimationController::Clips() const {
    std::vector<Ref<AnimationClip>> clips;
    for (const ControllerLayer& layer : m_layers) {
        for (const ControllerState& state : layer.states) {
            // A clip that two states share is listed twice.
            if (state.clip) clips.push_back(state.clip);
        }
    }
    return clips;
}
