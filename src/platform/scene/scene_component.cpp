/*
 * Carries a component through its life: attached, created, enabled, disabled and destroyed.
 * `CatchUp` compares the flags with the state of the owner and makes the calls that are due, so
 * the code that changes a state only has to set it and then call `CatchUp`. Destruction goes the
 * same way, with `m_ended` forcing the component inactive.
 */
#include "platform/scene/scene_component.h"

#include <stdexcept>

#include "platform/frame/frame_loop.h"
#include "platform/scene/component_calls.h"
#include "platform/scene/field_visitor.h"
#include "platform/scene/scene_object.h"

namespace {

/// Empties the fields that name a component which has gone already. That cuts every ring of components at the last of
/// them to go, and leaves the fields that point down the tree readable. A transform holds nothing once destroyed.
class CycleCutter : public FieldVisitor {
    void VisitPlain(Plain) override {}

    void VisitReference(Ref<PlatformObject>& target, TypeId) override {
        // Only fields whose target has already begun destruction are emptied, so of two components
        // that refer to each other, the second to go drops its reference and frees the first.
        if (target && target->HasBegunDestruction() && As<SceneComponent>(target) && !As<Transform>(target)) {
            target = nullptr;
        }
    }
};

}  // namespace

SceneObject& SceneComponent::Owner() const {
    if (!m_owner) throw std::logic_error("This " + DynamicType().Name() + " is not attached to a scene object");
    return *m_owner;
}

Transform& SceneComponent::GetTransform() const {
    return Owner().GetTransform();
}

const std::string& SceneComponent::Name() const {
    return m_owner ? m_owner->Name() : PlatformObject::Name();
}

void SceneComponent::SetName(std::string name) {
    Owner().SetName(std::move(name));
}

void SceneComponent::SetEnabled(bool enabled) {
    m_enabled = enabled;
    if (m_owner) CatchUp();
}

Routine SceneComponent::StartRoutine(Routine routine) {
    if (m_ended || !Owner().IsActiveInScene()) {
        LogSink::Error("A routine cannot start on '" + Name() + "', which is not active");
        return {};
    }
    std::erase_if(m_routines, [](const Routine& earlier) { return earlier.IsDone(); });
    // Listed before it starts, so that a `StopRoutines` during its first step reaches it too.
    m_routines.push_back(routine);
    routine.Start(Share(this));
    return routine;
}

void SceneComponent::StopRoutines() {
    for (const Routine& routine : std::exchange(m_routines, {})) {
        routine.Stop();
    }
}

void SceneComponent::Dismantle() {
    // The last calls come before the detaching and the emptying of fields, so `OnDestroy` still
    // finds the component on its object with its references set.
    RunLastCalls();
    if (m_owner) m_owner->Detach(*this);
    CycleCutter cutter;
    DescribeFields(cutter);
}

void SceneComponent::CatchUp() {
    const Ref<SceneComponent> self = Share(this);
    // Evaluated anew at each use, because `OnCreate` may deactivate the object or destroy the
    // component.
    const auto isActive = [this] { return !m_ended && m_owner && m_owner->IsActiveInScene(); };
    if (isActive() && !std::exchange(m_created, true)) FrameLoop::Guard([this] { OnCreate(); });
    if (!isActive()) StopRoutines();

    const bool shouldRun = m_enabled && isActive();
    // The flag changes before the call. If `OnEnabled` disables the component, the nested
    // `CatchUp` sees it running and makes the matching `OnDisabled` call.
    if (std::exchange(m_running, shouldRun) == shouldRun) return;
    if (shouldRun) detail::ComponentCalls::Enlist(self);
    FrameLoop::Guard([&] { shouldRun ? OnEnabled() : OnDisabled(); });
}

void SceneComponent::RunLastCalls() {
    if (std::exchange(m_ended, true)) return;
    // With `m_ended` set this can only stop things: routines end and a running component gets
    // `OnDisabled`, both before `OnDestroy`.
    CatchUp();
    if (m_created) FrameLoop::Guard([this] { OnDestroy(); });
}
