#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/animation_clip.h"

enum class ParameterKind { Trigger, Bool, Float };

struct ControllerParameter {
    std::string name;
    ParameterKind kind = ParameterKind::Trigger;
    float value = 0;  ///< 0 or 1 for a trigger or bool.
};

struct ControllerState {
    std::string name;
    Ref<AnimationClip> clip;  ///< Null in a state that moves nothing.
    float speed = 1;
    std::optional<int> speedParameter;  ///< A float that multiplies the speed.
    std::optional<int> next;            ///< The state that follows when the clip has played once.
};

/// A change of state as soon as a trigger or bool has a value. It uses the trigger up.
struct ControllerTransition {
    std::optional<int> from;  ///< None for any state.
    int to = 0;
    int parameter = 0;
    bool wanted = true;
};

/// A state machine that plays beside those of the other layers.
struct ControllerLayer {
    std::optional<int> FindState(std::string_view name) const;

    std::vector<ControllerState> states;  ///< Never empty; it starts in the first.
    std::vector<ControllerTransition> transitions;
};

/// Which clips an animator plays, and when. States and parameters are referred to by their place in the lists.
class AnimationController : public Asset {
public:
    AnimationController(std::string name, std::vector<ControllerParameter> parameters,
                        std::vector<ControllerLayer> layers)
        : Asset(std::move(name)), m_parameters(std::move(parameters)), m_layers(std::move(layers)) {}

    const std::vector<ControllerParameter>& Parameters() const { return m_parameters; }
    const std::vector<ControllerLayer>& Layers() const { return m_layers; }

    /// The clips of all states, in their order.
    std::vector<Ref<AnimationClip>> Clips() const;

private:
    void Dismantle() override { m_layers.clear(); }

    std::vector<ControllerParameter> m_parameters;
    std::vector<ControllerLayer> m_layers;
};
