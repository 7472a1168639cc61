#pragma once

#include <atomic>

#include "platform/core/any.h"
#include "platform/core/delegate.h"
#include "platform/scene/scene_component.h"

/// Hands work to worker threads, and callbacks back to the main thread, where a scene object of its own runs them once
/// a frame. That object is made by the first use on the main thread, and not again once it has been disabled.
class Loom : public SceneComponent {
public:
    static int maxThreads;
    static std::atomic<int> numThreads;  ///< The work items that are running.

    /// Null once the dispatcher has been disabled.
    static Ref<Loom> Current();
    static void Initialize();

    /// Any thread may call it. What is queued while the callbacks of a frame run waits for the next frame. A callback
    /// that throws does not keep the others from running; one for a disabled dispatcher is dropped with a warning.
    static void QueueOnMainThread(Action action);
    /// After `delay` seconds of scaled time. With a delay other than 0, main thread only.
    static void QueueOnMainThread(Action action, float delay);

    /// Main thread only. Blocks while `maxThreads` items are running. The item's exception is logged.
    static void RunAsync(Action action);

protected:
    void OnCreate() override;
    void OnDisabled() override;

private:
    static void RunAction(const Any& action);

    void OnFrame() override;
};
