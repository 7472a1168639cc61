#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/animation_controller.h"
#include "platform/math/color.h"
#include "platform/math/rotation.h"
#include "platform/math/vector.h"
#include "platform/scene/scene_component.h"
#include "platform/scene/scene_pool.h"

/// Where one layer of an animator stands.
struct AnimatorStatus {
    std::string state;
    float length = 0;          ///< Of the state's clip, in seconds.
    float normalizedTime = 0;  ///< How many times the clip has played: 2.25 is a quarter into the third.
};

/// A component that hears the events of the clips that an animator on its object plays.
class IClipEventReceiver {
public:
    virtual ~IClipEventReceiver() = default;

    /// Any function name may come; a receiver takes those it knows.
    virtual void OnClipEvent(const ClipEvent& clipEvent) = 0;
};

/// Runs a controller on its object's tree. A parameter, state or layer that the controller lacks is passed over, so
/// that a model need only have the animations it cares about.
///
/// While it runs it advances in the animation phase with the scaled frame time: each layer first takes the first
/// transition whose trigger or bool has its value (using a trigger up), then moves on through its state's clip,
/// raises the clip's events that it passes, goes to the state's `next` once a clip that does not loop has played,
/// and poses the tree as the clip says.
///
/// Before it first poses the tree it notes where each property that a clip of its controller moves stands. When a
/// pool hands its copy out again, it puts those back and starts afresh, so that a reused copy is posed as a new one.
class Animator : public SceneComponent, public IPooledComponent {
public:
    const Ref<AnimationController>& Controller() const { return m_controller; }
    /// Starts afresh, with the controller's first states and values.
    void SetController(Ref<AnimationController> controller);

    /// Multiplies the speed of every state.
    float Speed() const { return m_speed; }
    void SetSpeed(float speed) { m_speed = speed; }

    /// Stays set until a transition uses it up.
    void SetTrigger(std::string_view name, bool set = true) { SetValue(name, ParameterKind::Trigger, set); }
    void ResetTrigger(std::string_view name) { SetTrigger(name, false); }
    void SetBool(std::string_view name, bool value) { SetValue(name, ParameterKind::Bool, value); }
    void SetFloat(std::string_view name, float value) { SetValue(name, ParameterKind::Float, value); }

    bool IsTriggerSet(std::string_view name) const { return Value(name, ParameterKind::Trigger) != 0; }
    bool BoolValue(std::string_view name) const { return Value(name, ParameterKind::Bool) != 0; }
    float FloatValue(std::string_view name) const { return Value(name, ParameterKind::Float); }

    /// Jumps into a state. False when the layer has none of that name.
    bool Play(std::string_view state, int layer = 0, float normalizedTime = 0);

    int LayerCount() const;
    /// Both are empty for a layer that there is not.
    AnimatorStatus Status(int layer = 0) const;
    std::vector<Ref<AnimationClip>> CurrentClips(int layer = 0) const;
    /// Of the first clip of that name in the controller; 0 when there is none.
    float ClipLength(std::string_view clipName) const;

    /// Moves every layer on by `seconds` of its own time, as the animation phase does; for tests and tools.
    void Advance(float seconds);

    void DescribeFields(FieldVisitor& fields) override;

    /// The noted properties go back, and the layers start afresh with the controller's values; the speed stays.
    void OnReuse() override;

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    struct Playhead {
        int state = 0;
        float normalizedTime = 0;
    };

    /// One property that a clip moves, as it stood before the animator first posed it.
    struct RestValue {
        Weak<Transform> target;
        TrackProperty property;
        Vector3 vector = Vector3::ZERO;  ///< A position or a scale.
        Rotation rotation = Rotation::IDENTITY;
        Color spriteColor = Color::WHITE;
        Color textColor = Color::WHITE;
        bool active = true;
    };

    const ControllerState* CurrentState(int layer) const;
    float Value(std::string_view name, ParameterKind kind) const;
    void SetValue(std::string_view name, ParameterKind kind, float value);

    void Restart();
    void NoteRestPose();
    void PutBackRestPose();

    void TakeTransition(int layer);
    void AdvanceLayer(int layer, float seconds);
    void RaiseEvents(const AnimationClip& clip, float from, float to);
    void RaiseEvent(const ClipEvent& clipEvent);
    void Pose(const AnimationClip& clip, float time);

    Ref<AnimationController> m_controller;
    std::vector<ControllerParameter> m_parameters;
    std::vector<Playhead> m_playheads;  ///< One for each layer.
    float m_speed = 1;
    std::vector<RestValue> m_restPose;
    bool m_restPoseNoted = false;  ///< For the current controller.
    unsigned m_restarts = 0;       ///< So that an advance whose events restarted the layers stops there.
};
