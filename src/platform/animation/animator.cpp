#include "platform/animation/animator.h"

#include "platform/scene/field_visitor.h"
#include "platform/scene/scene_object.h"

namespace {

const ComponentRegistration<Animator> registration;

}  // namespace

void Animator::SetController(Ref<AnimationController> controller) {
    m_controller = std::move(controller);
    m_parameters = m_controller ? m_controller->Parameters() : std::vector<ControllerParameter>();
    m_playheads.assign(LayerCount(), Playhead());
}

bool Animator::Play(std::string_view state, int layer, float normalizedTime) {
    const std::optional<int> index =
        CurrentState(layer) ? m_controller->Layers()[layer].FindState(state) : std::nullopt;
    if (index) m_playheads[layer] = {*index, normalizedTime};
    return index.has_value();
}

int Animator::LayerCount() const {
    return m_controller ? static_cast<int>(m_controller->Layers().size()) : 0;
}

AnimatorStatus Animator::Status(int layer) const {
    const ControllerState* state = CurrentState(layer);
    if (!state) return {};
    return {state->name, state->clip ? state->clip->Length() : 0, m_playheads[layer].normalizedTime};
}

std::vector<Ref<AnimationClip>> Animator::CurrentClips(int layer) const {
    const ControllerState* state = CurrentState(layer);
    if (!state || !state->clip) return {};
    return {state->clip};
}

void Animator::DescribeFields(FieldVisitor& fields) {
    Ref<AnimationController> controller = m_controller;
    fields.Field("controller", controller);
    if (controller != m_controller) SetController(controller);
    fields.Field("speed", m_speed);
}

const ControllerState* Animator::CurrentState(int layer) const {
    if (layer < 0 || layer >= LayerCount()) return nullptr;
    return &m_controller->Layers()[layer].states.at(m_playheads[layer].state);
}

float Animator::Value(std::string_view name, ParameterKind kind) const {
    for (const ControllerParameter& parameter : m_parameters) {
        if (parameter.kind == kind && parameter.name == name) return parameter.value;
    }
    return 0;
}

void Animator::SetValue(std::string_view name, ParameterKind kind, float value) {
    for (ControllerParameter& parameter : m_parameters) {
        if (parameter.kind == kind && parameter.name == name) parameter.value = value;
    }
}
