/*
 * Carries calls between the game and the application around it. Callbacks may be sent from any
 * thread, so `SendCallback` only queues them under `sentMutex`; the Background hook then takes the
 * whole queue and calls the listeners from the frame loop. `current` and `listeners` have no lock.
 */
#include "platform/host/host.h"

#include <mutex>
#include <unordered_map>
#include <utility>

#include <fmt/format.h>

#include "platform/core/ordered_map.h"
#include "platform/core/process_state.h"
#include "platform/frame/frame_loop.h"
#include "platform/host/desktop_host.h"

namespace {

struct SentCallback {
    std::string name;
    std::string argument;
};

Ref<Host> current;
std::unordered_map<std::string, Host::Callback> listeners;

std::mutex sentMutex;
std::vector<SentCallback> sent;

std::vector<SentCallback> TakeSent() {
    const std::scoped_lock lock(sentMutex);
    return std::exchange(sent, {});
}

void DeliverCallbacks() {
    // The lock is held only for the taking, so a listener can send a callback itself; that one is
    // delivered in the next frame.
    for (const SentCallback& callback : TakeSent()) {
        const Host::Callback* listener = FindValue(listeners, callback.name);
        if (listener && *listener) {
            FrameLoop::Guard([&] { (*listener)(callback.argument); });
        } else {
            LogSink::Warning(fmt::format("Nobody listens for the host's callback \"{}\"", callback.name));
        }
    }
}

const FrameHook deliverCallbacks(FramePhase::Background, &DeliverCallbacks);

const ResetHook resetHost(ResetStage::Game, [] {
    // The result is dropped, so that callbacks still queued do not reach listeners registered
    // after the reset.
    TakeSent();
    listeners.clear();
    current.reset();
});

}  // namespace

Ref<Host> Host::Current() {
    // Also makes a new one after a reset or `SetCurrent(nullptr)`.
    if (!current) current = Make<DesktopHost>();
    return current;
}

void Host::SetCurrent(Ref<Host> host) {
    current = std::move(host);
}

bool Host::Ask(std::string_view method, const std::vector<Any>& arguments) {
    const Any result = Call(method, arguments);
    return result.Get<bool>() && *result.Get<bool>();
}

void Host::Listen(std::string name, Callback callback) {
    listeners[std::move(name)] = std::move(callback);
}

void Host::SendCallback(std::string name, std::string argument) {
    const std::scoped_lock lock(sentMutex);
    sent.push_back({std::move(name), std::move(argument)});
}
