#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/any.h"
#include "platform/core/delegate.h"

/// A native listener of an event bus. It takes objects as `Ref<T>`, text as `std::string`, and other values by their
/// exact type; an `Any` parameter takes everything. The types are named, not deduced: `AddEvent<int>(…)`.
template <class... Args>
using TypedCallback = std::type_identity_t<Delegate<void(const Args&...)>>;

/// A listener of the hot-update module, which has no types to name. Arguments that the event lacks are empty.
using UntypedCallback = Delegate<void(const Any&, const Any&, const Any&, const Any&)>;

inline constexpr int MAX_EVENT_ARGUMENTS = 4;

/// A listener of either sort as the buses keep it. Its kind is the number and the types of its parameters.
class EventCallback : public Object {
public:
    /// Null for an empty callback.
    template <class... Args>
    static Ref<EventCallback> Typed(TypedCallback<Args...> callback);

    /// Null for an empty callback. Throws `std::invalid_argument` unless `argumentCount` is 0 to 4.
    static Ref<EventCallback> Untyped(int argumentCount, UntypedCallback callback);

    /// Whether one event can serve both.
    bool HasKindOf(const EventCallback& other) const;

    virtual bool Equals(const EventCallback& other) const = 0;

    /// False, without a call, when the arguments are of another kind.
    virtual bool TryCall(const std::vector<Any>& arguments) const = 0;

protected:
    explicit EventCallback(std::vector<TypeId> kind) : m_kind(std::move(kind)) {}

    std::vector<TypeId> m_kind;
};

namespace detail {

/// How a boxed argument becomes a parameter of type `T`.
template <class T>
struct EventParameter {
    static bool Accepts(const Any& argument) { return argument.Get<T>() != nullptr; }
    static const T& From(const Any& argument) { return *argument.Get<T>(); }
};

template <class T>
struct EventParameter<Ref<T>> {
    static bool Accepts(const Any& argument) { return !argument.HasValue() || From(argument) != nullptr; }
    static Ref<T> From(const Any& argument) { return argument.AsObject<T>(); }
};

template <>
struct EventParameter<Any> {
    static bool Accepts(const Any&) { return true; }
    // NOLINTNEXTLINE(bugprone-return-const-ref-from-parameter): the argument outlives the call it is passed to.
    static const Any& From(const Any& argument) { return argument; }
};

template <class... Args>
class TypedEventCallback final : public EventCallback {
    static_assert(sizeof...(Args) <= MAX_EVENT_ARGUMENTS);

public:
    explicit TypedEventCallback(TypedCallback<Args...> callback)
        : EventCallback({TypeId::Of<Args>()...}), m_callback(std::move(callback)) {}

    bool Equals(const EventCallback& other) const override {
        const auto* same = dynamic_cast<const TypedEventCallback*>(&other);
        return same && same->m_callback == m_callback;
    }

    bool TryCall(const std::vector<Any>& arguments) const override {
        return arguments.size() == sizeof...(Args) && Unpack(arguments, std::index_sequence_for<Args...>());
    }

private:
    template <std::size_t... Index>
    bool Unpack([[maybe_unused]] const std::vector<Any>& arguments, std::index_sequence<Index...>) const {
        if (!(EventParameter<Args>::Accepts(arguments[Index]) && ...)) return false;
        m_callback(EventParameter<Args>::From(arguments[Index])...);
        return true;
    }

    TypedCallback<Args...> m_callback;
};

}  // namespace detail

template <class... Args>
Ref<EventCallback> EventCallback::Typed(TypedCallback<Args...> callback) {
    return callback ? Make<detail::TypedEventCallback<Args...>>(std::move(callback)) : nullptr;
}
