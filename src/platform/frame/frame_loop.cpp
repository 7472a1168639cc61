/*
 * Runs a frame as a fixed walk through `phases`: the clock advances first, then each phase calls
 * its hooks and after them its callbacks, all under `Guard`, so that one that throws does not stop
 * the rest. Hooks stay registered through a reset, while callbacks are dropped by it.
 */
#include "platform/frame/frame_loop.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <vector>

#include "platform/core/process_state.h"
#include "platform/core/scope_exit.h"
#include "platform/frame/frame_clock.h"

namespace {

struct Phase {
    std::vector<void (*)()> hooks;
    std::vector<Action> callbacks;  ///< A removed one is left empty until the phase has next run.
};

constexpr std::size_t PHASE_COUNT = static_cast<std::size_t>(FramePhase::Cleanup) + 1;

// `constinit` makes the array ready before any dynamic initialisation, so a `FrameHook` in another
// source file can register whatever order the files start in.
constinit std::array<Phase, PHASE_COUNT> phases;
bool insideFrame = false;
int exceptionCount = 0;

const ResetHook resetLoop(ResetStage::Platform, [] {
    for (Phase& phase : phases) {
        std::exchange(phase.callbacks, {});
    }
    exceptionCount = 0;
});

Phase& PhaseOf(FramePhase phase) {
    return phases.at(static_cast<std::size_t>(phase));
}

void Run(Phase& phase) {
    for (const auto hook : phase.hooks) {
        FrameLoop::Guard(hook);
    }
    const std::size_t count = phase.callbacks.size();
    // A callback added to this phase during the run waits for the next frame. The second bound
    // matters when a callback resets the process state and so empties the list.
    for (std::size_t i = 0; i < std::min(count, phase.callbacks.size()); ++i) {
        // A copy, since the callback may add others and so move the vector's storage.
        if (const Action callback = phase.callbacks[i]) FrameLoop::Guard(callback);
    }
    std::erase(phase.callbacks, Action());
}

}  // namespace

FrameHook::FrameHook(FramePhase phase, void (*run)()) {
    PhaseOf(phase).hooks.push_back(run);
}

void FrameLoop::RunFrame(float unscaledDelta) {
    if (insideFrame) throw std::logic_error("A frame cannot be run from inside a frame");
    insideFrame = true;
    const ScopeExit leave([] { insideFrame = false; });
    FrameClock::Advance(unscaledDelta);
    for (Phase& phase : phases) {
        Run(phase);
    }
}

void FrameLoop::Add(FramePhase phase, Action callback) {
    PhaseOf(phase).callbacks.push_back(std::move(callback));
}

void FrameLoop::Remove(FramePhase phase, const Action& callback) {
    std::vector<Action>& callbacks = PhaseOf(phase).callbacks;
    // Emptied, not erased, so that the indices in `Run` keep their places. Of equal callbacks only
    // the first goes.
    if (const auto found = std::ranges::find(callbacks, callback); found != callbacks.end()) *found = nullptr;
}

int FrameLoop::ExceptionCount() {
    return exceptionCount;
}

void FrameLoop::CountException() {
    ++exceptionCount;
}
