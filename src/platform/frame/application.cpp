/*
 * Holds the process-wide flags and signals in one static state. Requests and setters only store a
 * value; the two announcing methods are what reach components and handlers, components first.
 */
#include "platform/frame/application.h"

#include "platform/core/process_state.h"
#include "platform/frame/frame_loop.h"
#include "platform/scene/component_calls.h"

namespace {

struct ApplicationState {
    PlatformKind platform = PlatformKind::Linux;
    bool editor = false;
    bool playing = true;
    bool quitRequested = false;
    bool quitAnnounced = false;
    bool paused = false;
    Signal<> quitting;
    Signal<bool> pauseChanged;
};

// Initialized at compile time, so static initializers elsewhere can use it in any order.
constinit ApplicationState state;

// Assigning a fresh state also drops the signals' handlers and lets a quit be announced again.
const ResetHook resetApplication(ResetStage::Platform, [] { state = {}; });

}  // namespace

PlatformKind Application::Platform() {
    return state.platform;
}

void Application::SetPlatform(PlatformKind platform) {
    state.platform = platform;
}

bool Application::IsEditor() {
    return state.editor;
}

void Application::SetEditor(bool editor) {
    state.editor = editor;
}

bool Application::IsPlaying() {
    return state.playing;
}

void Application::SetPlaying(bool playing) {
    state.playing = playing;
}

void Application::RequestQuit() {
    state.quitRequested = true;
}

bool Application::IsQuitRequested() {
    return state.quitRequested;
}

void Application::AnnounceQuit() {
    // The flag is set before anyone is told, so a handler that announces again returns here.
    if (std::exchange(state.quitAnnounced, true)) return;
    detail::ComponentCalls::Quit();
    FrameLoop::Guard([] { state.quitting.Raise(); });
}

void Application::AnnouncePause(bool paused) {
    // The state starts as not paused, so a first call with false tells nobody.
    if (std::exchange(state.paused, paused) == paused) return;
    detail::ComponentCalls::Pause(paused);
    FrameLoop::Guard([paused] { state.pauseChanged.Raise(paused); });
}

Signal<>& Application::Quitting() {
    return state.quitting;
}

Signal<bool>& Application::PauseChanged() {
    return state.pauseChanged;
}
