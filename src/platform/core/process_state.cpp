/*
 * Collects cleanup functions from static hooks and one-time registrations, and runs them stage by
 * stage on a reset. Hooks stay for later resets, while one-time functions are taken out as they
 * run, latest first. The one-time list is drained after the scene, game and script stages, as code
 * run there may add to it.
 */
#include "platform/core/process_state.h"

#include <map>
#include <mutex>
#include <vector>

#include "platform/core/log_sink.h"

namespace {

struct Resets {
    std::multimap<ResetStage, void (*)()> hooks;
    std::mutex onceMutex;
    std::vector<std::function<void()>> once;
};

Resets& AllResets() {
    // Built on first use, so that hooks constructed during static initialization find it ready in
    // whatever order they come.
    static Resets resets;
    return resets;
}

// Only takes the function out; it runs after the lock is released, so it may call `AtNextReset`
// itself.
std::function<void()> TakeLatestOnce() {
    Resets& resets = AllResets();
    const std::scoped_lock lock(resets.onceMutex);
    if (resets.once.empty()) return nullptr;
    std::function<void()> latest = std::move(resets.once.back());
    resets.once.pop_back();
    return latest;
}

/// A reset can bring a singleton back to life, so this goes on until none is left.
void RunOnceResets() {
    while (const std::function<void()> reset = TakeLatestOnce()) {
        RunGuarded(reset);
    }
}

void RunStage(ResetStage stage) {
    const auto [first, last] = AllResets().hooks.equal_range(stage);
    for (auto hook = first; hook != last; ++hook) {
        RunGuarded(hook->second);
    }
}

}  // namespace

ResetHook::ResetHook(ResetStage stage, void (*reset)()) {
    AllResets().hooks.emplace(stage, reset);
}

void AtNextReset(std::function<void()> reset) {
    Resets& resets = AllResets();
    const std::scoped_lock lock(resets.onceMutex);
    resets.once.push_back(std::move(reset));
}

void ResetProcessState() {
    RunStage(ResetStage::Threads);
    RunStage(ResetStage::Scenes);
    RunOnceResets();
    RunStage(ResetStage::Game);
    RunOnceResets();
    RunStage(ResetStage::Script);
    RunOnceResets();
    RunStage(ResetStage::Platform);
}
