/*
 * Plays the state machines of an AnimationController on the objects below the animator. In the
 * animation phase AdvanceRunning steps the enabled animators, and Advance takes their layers in
 * order: take a transition, move the playhead, raise the events it passed, pose the objects.
 * Playhead times are normalized, so 1 is one full length of the clip. Event receivers may call
 * back into the animator, which is why m_restarts and HasBegunDestruction are looked at again
 * after events. The rest pose is noted before the first posing, so that OnReuse can put it back.
 */
#include "platform/animation/animator.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/core/log_sink.h"
#include "platform/core/process_state.h"
#include "platform/frame/frame_clock.h"
#include "platform/frame/frame_loop.h"
#include "platform/render/displays.h"
#include "platform/scene/field_visitor.h"
#include "platform/scene/scene_object.h"

namespace {

const ComponentRegistration<Animator> registration;

/// The most times that one step goes round a looping clip, so that a long pause raises no flood of events.
constexpr int MAX_LOOPS_PER_STEP = 16;

std::vector<Animator*> running;  ///< In the order they began to run.

void AdvanceRunning() {
    const float seconds = FrameClock::Delta();
    // Stepping an animator can enable, disable or destroy others and so change `running`. The copy
    // keeps the loop valid and its animators alive; one disabled meanwhile is skipped below, and
    // one enabled meanwhile waits for the next step.
    std::vector<Ref<Animator>> now;
    now.reserve(running.size());
    for (Animator* animator : running) {
        now.push_back(Share(animator));
    }
    for (const Ref<Animator>& animator : now) {
        if (animator->IsRunning()) FrameLoop::Guard([&] { animator->Advance(seconds); });
    }
}

const FrameHook advanceAnimators(FramePhase::Animation, &AdvanceRunning);
const ResetHook forgetRunning(ResetStage::Platform, [] { running.clear(); });

void ApplyTrack(Transform& target, const AnimationTrack& track, float time) {
    // A missing curve reads as 0, for a scale too. Only a colour's alpha falls back to 1.
    const auto at = [&](std::size_t axis) { return axis < track.curves.size() ? track.curves[axis].ValueAt(time) : 0; };
    switch (track.property) {
        case TrackProperty::Position: return target.SetLocalPosition({at(0), at(1), at(2)});
        case TrackProperty::Rotation: return target.SetLocalEulerAngles({at(0), at(1), at(2)});
        case TrackProperty::Scale: return target.SetLocalScale({at(0), at(1), at(2)});
        case TrackProperty::Active: return target.Owner().SetActive(at(0) >= 0.5f);
        case TrackProperty::Color: {
            const Color color{at(0), at(1), at(2), track.curves.size() > 3 ? at(3) : 1};
            if (const Ref<SpriteDisplay> sprite = target.Owner().FindComponent<SpriteDisplay>())
                sprite->SetColor(color);
            if (const Ref<TextDisplay> text = target.Owner().FindComponent<TextDisplay>()) text->SetColor(color);
            return;
        }
    }
}

}  // namespace

void Animator::SetController(Ref<AnimationController> controller) {
    m_controller = std::move(controller);
    // The next step notes what the new controller's clips move. Values noted earlier stay in
    // m_restPose, so they still describe the objects as they were before any clip moved them.
    m_restPoseNoted = false;
    Restart();
}

void Animator::OnReuse() {
    PutBackRestPose();
    Restart();
}

void Animator::Restart() {
    // The animator works on its own copy, so setting a parameter leaves the controller and its
    // other users alone.
    m_parameters = m_controller ? m_controller->Parameters() : std::vector<ControllerParameter>();
    m_playheads.assign(LayerCount(), Playhead());
    // A step that is under way compares this count to learn that its playheads have been replaced.
    ++m_restarts;
}

bool Animator::Play(std::string_view state, int layer, float normalizedTime) {
    // CurrentState serves as the range check: a layer that does not exist, or a missing
    // controller, makes Play return false.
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
    // The length is the clip's own, without any speed. The time keeps growing past 1: 2.25 in a
    // looping clip is a quarter into its third round.
    return {state->name, state->clip ? state->clip->Length() : 0, m_playheads[layer].normalizedTime};
}

std::vector<Ref<AnimationClip>> Animator::CurrentClips(int layer) const {
    const ControllerState* state = CurrentState(layer);
    if (!state || !state->clip) return {};
    return {state->clip};
}

float Animator::ClipLength(std::string_view clipName) const {
    if (!m_controller) return 0;
    for (const Ref<AnimationClip>& clip : m_controller->Clips()) {
        if (clip->Name() == clipName) return clip->Length();
    }
    return 0;
}

void Animator::Advance(float seconds) {
    if (!m_restPoseNoted) NoteRestPose();
    // A layer's events may change the controller, restart the layers or destroy this, so each layer is checked anew.
    const Ref<void> self = Lifetime().lock();
    const unsigned restarts = m_restarts;
    for (int layer = 0; layer < LayerCount() && !HasBegunDestruction() && m_restarts == restarts; ++layer) {
        AdvanceLayer(layer, seconds);
    }
}

void Animator::DescribeFields(FieldVisitor& fields) {
    // The visitor gets a copy that it may overwrite. SetController runs only on a real change, so
    // merely reading the fields does not restart the animation.
    Ref<AnimationController> controller = m_controller;
    fields.Field("controller", controller);
    if (controller != m_controller) SetController(controller);
    fields.Field("speed", m_speed);
}

void Animator::OnEnabled() {
    // The list holds plain pointers, so each entry must be taken out by OnDisabled before its
    // animator dies.
    running.push_back(this);
}

void Animator::OnDisabled() {
    std::erase(running, this);
}

const ControllerState* Animator::CurrentState(int layer) const {
    // A null result covers a missing controller too, since LayerCount is then 0.
    if (layer < 0 || layer >= LayerCount() || layer >= static_cast<int>(m_playheads.size())) return nullptr;
    return &m_controller->Layers()[layer].states.at(m_playheads[layer].state);
}

float Animator::Value(std::string_view name, ParameterKind kind) const {
    for (const ControllerParameter& parameter : m_parameters) {
        // An unknown name, or a known one of another kind, reads as 0; SetValue likewise ignores
        // it without a log line.
        if (parameter.kind == kind && parameter.name == name) return parameter.value;
    }
    return 0;
}

void Animator::SetValue(std::string_view name, ParameterKind kind, float value) {
    for (ControllerParameter& parameter : m_parameters) {
        if (parameter.kind == kind && parameter.name == name) parameter.value = value;
    }
}

void Animator::NoteRestPose() {
    m_restPoseNoted = true;
    if (!m_controller) return;
    for (const Ref<AnimationClip>& clip : m_controller->Clips()) {
        for (const AnimationTrack& track : clip->Tracks()) {
            const Ref<Transform> target = GetTransform().FindChild(track.path);
            if (!target) continue;
            // Several clips may move the same property of one object. The first value noted must
            // stay, because after a change of controller the current one may already come from a
            // clip.
            const bool noted = std::ranges::any_of(m_restPose, [&](const RestValue& rest) {
                return rest.property == track.property && rest.target.lock() == target;
            });
            if (noted) continue;
            RestValue rest{target, track.property};
            switch (track.property) {
                case TrackProperty::Position: rest.vector = target->LocalPosition(); break;
                case TrackProperty::Rotation: rest.rotation = target->LocalRotation(); break;
                case TrackProperty::Scale: rest.vector = target->LocalScale(); break;
                case TrackProperty::Active: rest.active = target->Owner().IsActive(); break;
                case TrackProperty::Color:
                    if (const Ref<SpriteDisplay> sprite = target->Owner().FindComponent<SpriteDisplay>())
                        rest.spriteColor = sprite->GetColor();
                    if (const Ref<TextDisplay> text = target->Owner().FindComponent<TextDisplay>())
                        rest.textColor = text->GetColor();
                    break;
            }
            m_restPose.push_back(std::move(rest));
        }
    }
}

void Animator::PutBackRestPose() {
    for (const RestValue& rest : m_restPose) {
        const Ref<Transform> target = rest.target.lock();
        // Rest values do not keep their objects alive, so those that are gone by now are passed
        // over.
        if (!Exists(target)) continue;
        switch (rest.property) {
            case TrackProperty::Position: target->SetLocalPosition(rest.vector); break;
            case TrackProperty::Rotation: target->SetLocalRotation(rest.rotation); break;
            case TrackProperty::Scale: target->SetLocalScale(rest.vector); break;
            case TrackProperty::Active: target->Owner().SetActive(rest.active); break;
            case TrackProperty::Color:
                if (const Ref<SpriteDisplay> sprite = target->Owner().FindComponent<SpriteDisplay>())
                    sprite->SetColor(rest.spriteColor);
                if (const Ref<TextDisplay> text = target->Owner().FindComponent<TextDisplay>())
                    text->SetColor(rest.textColor);
                break;
        }
    }
}

void Animator::TakeTransition(int layer) {
    const ControllerLayer& states = m_controller->Layers()[layer];
    Playhead& head = m_playheads[layer];
    // The first transition in list order that fits is taken, and at most one in each step of a
    // layer.
    for (const ControllerTransition& transition : states.transitions) {
        if (transition.from && *transition.from != head.state) continue;
        if (transition.parameter < 0 || transition.parameter >= static_cast<int>(m_parameters.size())) continue;
        ControllerParameter& parameter = m_parameters[transition.parameter];
        if ((parameter.value != 0) != transition.wanted) continue;
        // A bool that leaves any state would otherwise start its target afresh in every step.
        if (parameter.kind != ParameterKind::Trigger && !transition.from && transition.to == head.state) continue;
        // Layers share the parameters, so a trigger used up here is no longer set for the layers
        // after this one in the same step.
        if (parameter.kind == ParameterKind::Trigger) parameter.value = 0;
        head = {transition.to, 0};
        return;
    }
}

void Animator::AdvanceLayer(int layer, float seconds) {
    TakeTransition(layer);
    const ControllerState& state = *CurrentState(layer);
    // The clip and `next` are copied because an event may replace the controller, and with it the
    // state they come from. `state` must not be read after RaiseEvents.
    const Ref<AnimationClip> clip = state.clip;
    const std::optional<int> next = state.next;
    Playhead& head = m_playheads[layer];
    const unsigned restarts = m_restarts;
    const float length = clip ? clip->Length() : 0;
    // A state without a playable clip passes straight on to its next one, one state for each step.
    // This also keeps the division by length below from meeting 0.
    if (length <= 0) {
        if (next) head = {*next, 0};
        return;
    }

    float speed = state.speed * m_speed;
    if (state.speedParameter && *state.speedParameter >= 0 &&
        *state.speedParameter < static_cast<int>(m_parameters.size()))
        speed *= m_parameters[*state.speedParameter].value;
    const float from = head.normalizedTime;
    // With a clip of 2 seconds, a speed of 1.5 and a step of 0.1 seconds, the time grows by 0.1 *
    // 1.5 / 2 = 0.075. A speed that is zero, negative or not finite holds the playhead still.
    const float to = std::isfinite(speed) && speed > 0 ? from + seconds * speed / length : from;
    if (clip->Loops()) {
        // From 3.25 the playhead gets no further than 3 + 16 = 19. It is stored before the events
        // are raised, so that a Play called by a receiver is not overwritten.
        head.normalizedTime = std::min(to, std::floor(from) + MAX_LOOPS_PER_STEP);
        const float at = head.normalizedTime;
        RaiseEvents(*clip, from, at);
        // Only the fraction counts for the pose: 4.25 shows the clip at a quarter of its length.
        if (!HasBegunDestruction() && m_restarts == restarts) Pose(*clip, (at - std::floor(at)) * length);
        return;
    }
    head.normalizedTime = to;
    // Both ends stop at 1, so once the clip is over the range is empty and no event is raised
    // again, though the stored time may go on growing.
    RaiseEvents(*clip, std::min(from, 1.0f), std::min(to, 1.0f));
    if (HasBegunDestruction() || m_restarts != restarts) return;
    // A clip that is over and has no next state keeps holding its last pose.
    Pose(*clip, std::min(to, 1.0f) * length);
    // An event may have jumped elsewhere already.
    if (to < 1 || !next) return;
    // A playhead that is no longer at `to` was moved by an event and is left alone. The next state
    // starts at 0, so time beyond the end is dropped: at 1.2 the 0.2 is lost.
    if (m_playheads[layer].normalizedTime == to) m_playheads[layer] = {*next, 0};
}

void Animator::RaiseEvents(const AnimationClip& clip, float from, float to) {
    if (!(to > from)) return;
    // The events in [from, to), as turns of the clip; a clip that does not loop raises its last moment at its end.
    const std::vector<ClipEvent>& events = clip.Events();
    const float length = clip.Length();
    // Each turn shifts the events by one clip length. Going from 0.9 to 1.2 in a looping clip of 2
    // seconds, an event at 0.1 seconds lies at 0.05 in turn 0, outside the range, and at 1.05 in
    // turn 1, where it is raised.
    for (float turn = std::floor(from); turn < to; ++turn) {
        for (const ClipEvent& clipEvent : events) {
            const float at = turn + clipEvent.time / length;
            // An event at the very end lies at 1, which the half-open range up to 1 leaves out. It
            // is raised in the step that reaches 1, and not again, as later steps start from 1.
            const bool atEnd = !clip.Loops() && at >= 1 && to >= 1;
            if ((at >= from && at < to) || (atEnd && from < 1)) RaiseEvent(clipEvent);
            // Destruction stops the remaining events at once; a mere restart does not, and is
            // dealt with by AdvanceLayer afterwards.
            if (HasBegunDestruction()) return;
        }
    }
}

void Animator::RaiseEvent(const ClipEvent& clipEvent) {
    const std::vector<Ref<IClipEventReceiver>> receivers = Owner().FindComponents<IClipEventReceiver>();
    if (receivers.empty() && clipEvent.needsReceiver) {
        LogSink::Error(
            fmt::format("Nothing on \"{}\" receives the clip event \"{}\"", Owner().Name(), clipEvent.function));
    }
    // Each receiver on the animator's own object gets the event, and the list of references keeps
    // them alive while they are called.
    for (const Ref<IClipEventReceiver>& receiver : receivers) {
        FrameLoop::Guard([&] { receiver->OnClipEvent(clipEvent); });
    }
}

void Animator::Pose(const AnimationClip& clip, float time) {
    for (const AnimationTrack& track : clip.Tracks()) {
        // Paths are looked up at every posing, and one that leads nowhere is skipped. Where two
        // layers move the same property, the later layer's value stays, since it is written last.
        if (const Ref<Transform> target = GetTransform().FindChild(track.path)) ApplyTrack(*target, track, time);
    }
}
