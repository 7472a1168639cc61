/*
 * Wraps a listener without named types and decides whether two listeners can share an event. An
 * untyped listener lists `Any` for each parameter, so its kind is in effect just a count, checked
 * again at each call.
 */
#include "framework/events/event_callback.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace {

class UntypedEventCallback final : public EventCallback {
public:
    UntypedEventCallback(int argumentCount, UntypedCallback callback)
        : EventCallback(std::vector(argumentCount, TypeId::Of<Any>())), m_callback(std::move(callback)) {}

    // The kind is compared too: the same delegate registered for one and for two arguments is two
    // different listeners.
    bool Equals(const EventCallback& other) const override {
        const auto* same = dynamic_cast<const UntypedEventCallback*>(&other);
        return same && same->m_kind == m_kind && same->m_callback == m_callback;
    }

    // The delegate takes four parameters whatever the event has, so the rest are filled with empty
    // ones: arguments (a, b) arrive as (a, b, empty, empty).
    bool TryCall(const std::vector<Any>& arguments) const override {
        if (arguments.size() != m_kind.size()) return false;
        std::array<Any, MAX_EVENT_ARGUMENTS> padded;
        std::ranges::copy(arguments, padded.begin());
        std::apply(m_callback, padded);
        return true;
    }

private:
    UntypedCallback m_callback;
};

}  // namespace

Ref<EventCallback> EventCallback::Untyped(int argumentCount, UntypedCallback callback) {
    if (argumentCount < 0 || argumentCount > MAX_EVENT_ARGUMENTS) {
        throw std::invalid_argument("An event has 0 to 4 arguments");
    }
    return callback ? Make<UntypedEventCallback>(argumentCount, std::move(callback)) : nullptr;
}

// Lists of different length never match. `Any` on either side matches every type, so (int) fits
// (Any) and (Any) fits (string), though (int) does not fit (string).
bool EventCallback::HasKindOf(const EventCallback& other) const {
    const TypeId any = TypeId::Of<Any>();
    return std::ranges::equal(m_kind, other.m_kind, [&](TypeId a, TypeId b) { return a == b || a == any || b == any; });
}
