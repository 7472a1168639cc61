/*
 * Keeps the lists behind the calls that go to many components. A component that begins to run is
 * enlisted in a start queue and in the per-frame walks it still wants. The frame hooks empty that
 * queue before they go through their walk, and each walk afterwards drops those that have stopped.
 * Pause and quit use no list but search the scenes. The lists are shared state, which two reset
 * stages clear.
 */
#include "platform/scene/component_calls.h"

#include <algorithm>
#include <vector>

#include "platform/core/process_state.h"
#include "platform/frame/frame_loop.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/scenes.h"

namespace detail {
namespace {

using Components = std::vector<Ref<SceneComponent>>;

struct Walks {
    Components newcomers;
    Components frame;
    Components lateFrame;
};

Walks walks;

void ClearWalks() {
    // The old lists are freed only after `walks` is empty again, so a component destructor that
    // runs here finds valid lists.
    std::exchange(walks, {});
}

const FrameHook frameCalls(FramePhase::Frame, &ComponentCalls::Frame);
const FrameHook lateFrameCalls(FramePhase::LateFrame, &ComponentCalls::LateFrame);
const ResetHook clearWithScenes(ResetStage::Scenes, &ClearWalks);
const ResetHook clearLatecomers(ResetStage::Platform, &ClearWalks);

template <class Subscription>
void Join(Components& walk, const Ref<SceneComponent>& component, Subscription& subscription) {
    // A component disabled and enabled again between two walks is enlisted twice; `listed` is
    // still true the second time, so it keeps its single entry.
    if (subscription.wanted && !std::exchange(subscription.listed, true)) walk.push_back(component);
}

/// Those that join meanwhile wait for the next walk.
template <class Subscription, class Call>
void Walk(Components& walk, Subscription SceneComponent::*subscription, Call call) {
    const std::size_t count = walk.size();
    // The size is read again each time because a call may clear the lists. The `Ref` is copied
    // because a call may also grow the vector and move its elements.
    for (std::size_t i = 0; i < std::min(count, walk.size()); ++i) {
        const Ref<SceneComponent> component = walk[i];
        if (component->IsRunning()) FrameLoop::Guard([&] { call(*component); });
    }
    Components leavers;  // Freed after the erase, so that their destructors find the list in order.
    std::erase_if(walk, [&](const Ref<SceneComponent>& component) {
        Subscription& state = (*component).*subscription;
        // The base `OnFrame` and `OnLateFrame` clear `wanted`, so a component without an override
        // is called once and then leaves here.
        state.listed = state.wanted && component->IsRunning();
        if (!state.listed) leavers.push_back(component);
        return !state.listed;
    });
}

template <class Call>
void CallAllActive(Call call) {
    for (const Ref<SceneComponent>& component : Scenes::FindComponents<SceneComponent>()) {
        if (Exists(component)) FrameLoop::Guard([&] { call(*component); });
    }
}

}  // namespace

void ComponentCalls::Enlist(const Ref<SceneComponent>& component) {
    // May queue a component twice; `StartNewcomers` skips the second entry because `m_started` is
    // set by then.
    if (!component->m_started) walks.newcomers.push_back(component);
    Join(walks.frame, component, component->m_frameCalls);
    Join(walks.lateFrame, component, component->m_lateFrameCalls);
}

void ComponentCalls::Frame() {
    StartNewcomers();
    Walk(walks.frame, &SceneComponent::m_frameCalls, [](SceneComponent& component) {
        // A component disabled before its start stays listed. If an earlier call in this walk
        // enables it, it is running but not started, and has to wait for the next
        // `StartNewcomers`.
        if (component.m_started) component.OnFrame();
    });
}

void ComponentCalls::LateFrame() {
    StartNewcomers();
    Walk(walks.lateFrame, &SceneComponent::m_lateFrameCalls, [](SceneComponent& component) {
        if (component.m_started) component.OnLateFrame();
    });
}

void ComponentCalls::Pause(bool paused) {
    CallAllActive([paused](SceneComponent& component) { component.OnPause(paused); });
}

void ComponentCalls::Quit() {
    CallAllActive([](SceneComponent& component) { component.OnQuit(); });
}

void ComponentCalls::StartNewcomers() {
    // An `OnStart` may enlist more components. They go into the emptied queue, not the list being
    // iterated, and start in the next round of this loop.
    while (!walks.newcomers.empty()) {
        for (const Ref<SceneComponent>& component : std::exchange(walks.newcomers, {})) {
            // `m_running` is tested first so that a component that has stopped stays unstarted and
            // is queued again when it next runs.
            if (!component->m_running || std::exchange(component->m_started, true)) continue;
            FrameLoop::Guard([&] { component->OnStart(); });
        }
    }
}

}  // namespace detail
