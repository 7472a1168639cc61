#pragma once

#include <string>
#include <vector>

#include "platform/frame/routine.h"
#include "platform/scene/platform_object.h"

class FieldVisitor;
class SceneObject;
class Transform;

namespace detail {
class ComponentCalls;
}

/// Behaviour or data attached to a scene object. It runs while it is enabled and its object is active in a scene. An
/// exception from one of its calls goes to the frame loop, not to whoever caused the call.
class SceneComponent : public PlatformObject {
public:
    /// Good for as long as the component is held, also once either is destroyed. Not yet known in the constructor.
    SceneObject& Owner() const;
    Transform& GetTransform() const;

    /// A component goes by its object's name.
    const std::string& Name() const override;
    void SetName(std::string name) override;

    bool IsEnabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    /// True from `OnEnabled` to `OnDisabled`.
    bool IsRunning() const { return m_running; }

    /// Runs `routine` up to its first wait and returns it; `Routine::Stop` stops it. It also stops when the object is
    /// deactivated or this is destroyed, but not when this is disabled. On an inactive object: an error line, and
    /// empty.
    Routine StartRoutine(Routine routine);
    void StopRoutines();

    /// Lists the fields that content sets and instantiation copies; see `FieldVisitor`.
    virtual void DescribeFields(FieldVisitor&) {}

protected:
    /// Once, when the object is first active in a scene, enabled or not. The authored fields are set.
    virtual void OnCreate() {}
    virtual void OnEnabled() {}
    /// Once, before the first frame or late-frame call.
    virtual void OnStart() {}
    virtual void OnDisabled() {}
    /// Once, if `OnCreate` ran, while all that is destroyed along with it still exists.
    virtual void OnDestroy() {}
    /// These two reach every component of an active object.
    virtual void OnPause([[maybe_unused]] bool paused) {}
    virtual void OnQuit() {}

    void Dismantle() override;

private:
    friend class SceneObject;
    friend class detail::ComponentCalls;

    /// Where the component stands with one of the per-frame walks.
    struct Subscription {
        bool wanted = true;
        bool listed = false;
    };

    /// A component that does not override these leaves their walk for good, which is why no override may call them.
    virtual void OnFrame() { m_frameCalls.wanted = false; }
    virtual void OnLateFrame() { m_lateFrameCalls.wanted = false; }

    /// Makes the calls that a change of its own state or its object's has made due.
    void CatchUp();
    void RunLastCalls();

    SceneObject* m_owner = nullptr;
    Ref<SceneObject> m_ownerShare;  ///< Empty in a transform, which lies in its object's memory.
    std::vector<Routine> m_routines;
    Subscription m_frameCalls;
    Subscription m_lateFrameCalls;
    bool m_enabled = true;
    bool m_created = false;
    bool m_running = false;
    bool m_started = false;
    bool m_ended = false;
};
