#pragma once

#include "platform/scene/scene_component.h"

/// Tells `ResourceMgr` when its object ends, so that the instance's reference on its template is given back.
class ResInstDestroy : public SceneComponent {
public:
    /// See `WakeOnce`.
    void CheckVisible();

protected:
    void OnDestroy() override;

private:
    bool m_IsCheckedVisible = false;
};

/// Destroys its object after a while, and then reports as `ResInstDestroy` does.
class ResInstDelayDestroy : public SceneComponent {
public:
    /// See `WakeOnce`.
    void CheckVisible();

    void DescribeFields(FieldVisitor& fields) override;

    float DelayDestroyTime = 0;  ///< Scaled seconds, counted from the component's start.

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    bool m_IsCheckedVisible = false;
};

/// A component that has never been active is not told of its end. So, unless `done` is set, this sets it and switches
/// an inactive object on and off again.
void WakeOnce(SceneObject& object, bool& done);
