#pragma once

#include "platform/core/object.h"

class SceneComponent;

namespace detail {

/// Makes the calls that go to many components. The per-frame walks hold only the running components that override
/// the call, in the order they began to run, so the rest cost nothing.
class ComponentCalls {
public:
    /// For a component that has begun to run. It drops out of the walks by itself when it no longer does.
    static void Enlist(const Ref<SceneComponent>& component);

    static void Frame();
    static void LateFrame();
    static void Pause(bool paused);
    static void Quit();

private:
    static void StartNewcomers();
};

}  // namespace detail
