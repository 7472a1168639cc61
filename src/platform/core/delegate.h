#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <functional>
#include <type_traits>
#include <utility>

#include "platform/core/object.h"

namespace detail {

/// The half of a delegate that does not depend on its signature: whom it calls, and what makes two of them equal.
class DelegateTarget {
public:
    /// The id of the object that the delegate is bound to; 0 when it is bound to none.
    ObjectId TargetId() const { return m_targetId; }

protected:
    DelegateTarget() = default;

    bool SameTarget(const DelegateTarget& other) const {
        return m_targetId == other.m_targetId && m_receiver == other.m_receiver && m_function == other.m_function;
    }

    void BindTo(const Object* target) {
        m_lifetime = LockOrThrow(target);
        m_targetId = target->InstanceId();
    }

    template <class Function>
    void StoreFunction(Function function) {
        static_assert(sizeof function <= sizeof m_function);
        std::memcpy(m_function.data(), static_cast<const void*>(&function), sizeof function);
    }

    template <class Function>
    Function StoredFunction() const {
        Function function;
        std::memcpy(static_cast<void*>(&function), m_function.data(), sizeof function);
        return function;
    }

    Weak<void> m_lifetime;
    ObjectId m_targetId = 0;
    Ref<void> m_closure;
    void* m_receiver = nullptr;                                ///< The method's object, or the closure.
    std::array<std::byte, 2 * sizeof(void*)> m_function = {};  ///< A pointer to a function or to a method.
};

}  // namespace detail

template <class Signature>
class Delegate;

/// A callback that can be compared, so that a handler is removed by naming it again: `{this, &Tower::OnHit}`.
///
/// A delegate does not keep its object alive, so it makes no cycles. It holds the object for the length of a call,
/// and once the object has been freed a call does nothing and gives the result type's default. To keep an object
/// alive until a callback has run, capture `Share(this)` in a lambda. A delegate may be replaced while it runs.
template <class Result, class... Args>
class Delegate<Result(Args...)> : public detail::DelegateTarget {
    template <class F>
    static constexpr bool IS_CLOSURE =
        std::is_class_v<F> && !std::is_same_v<F, Delegate> && std::is_invocable_r_v<Result, F&, Args...>;

public:
    Delegate() = default;
    Delegate(std::nullptr_t) {}

    /// A method of an object. Allocates nothing. Equal to every delegate of the same object and method.
    template <class T, class Class, class Method>
    requires std::is_function_v<Method> && std::is_invocable_r_v<Result, Method Class::*, T*, Args...> Delegate(
        T* object, Method Class::*method)
        : m_invoke(&InvokeMethod<Class, Method>) {
        BindTo(ObjectOf(object));
        m_receiver = const_cast<Class*>(static_cast<const Class*>(object));
        StoreFunction(method);
    }

    /// A free or static function. Equal to every delegate of the same function.
    template <class Function>
    requires std::is_function_v<Function> && std::is_invocable_r_v<Result, Function*, Args...> Delegate(
        Function* function) {
        if (!function) return;
        m_invoke = &InvokeFunction<Function>;
        StoreFunction(function);
    }

    /// A lambda. Equal only to copies of this delegate.
    template <class F>
    requires IS_CLOSURE<F> Delegate(F closure) : Delegate(FromShared(std::make_shared<F>(std::move(closure)))) {}

    /// A lambda that runs only while `owner` exists, so that it may capture it as a plain pointer.
    template <class T, class F>
    requires IS_CLOSURE<F> Delegate(T* owner, F closure) : Delegate(std::move(closure)) { BindTo(ObjectOf(owner)); }

    /// A shared function object. Equal to every delegate made from the same one.
    template <class F>
    static Delegate FromShared(Ref<F> closure) {
        Delegate delegate;
        delegate.m_invoke = &InvokeClosure<F>;
        delegate.m_receiver = closure.get();
        delegate.m_closure = std::move(closure);
        return delegate;
    }

    /// A shared state of any type, which `Call` is given first. Equal to every delegate made from the same state.
    template <Result (*Call)(void*, Args&&...)>
    static Delegate FromErased(Ref<void> state) {
        Delegate delegate;
        delegate.m_invoke = [](const Delegate& self, Args&&... args) -> Result {
            const Ref<void> kept = self.m_closure;
            return Call(kept.get(), std::forward<Args>(args)...);
        };
        delegate.m_receiver = state.get();
        delegate.m_closure = std::move(state);
        return delegate;
    }

    /// Whether a callback is set, also one whose object has been freed.
    explicit operator bool() const { return m_invoke != nullptr; }

    /// Throws `std::bad_function_call` when no callback is set.
    Result operator()(Args... args) const {
        if (!m_invoke) throw std::bad_function_call();
        const Ref<void> target = m_lifetime.lock();
        if (m_targetId != 0 && !target) return NoResult();
        return m_invoke(*this, std::forward<Args>(args)...);
    }

    bool operator==(const Delegate& other) const { return !m_invoke == !other.m_invoke && SameTarget(other); }

private:
    static Result NoResult() {
        if constexpr (std::is_void_v<Result> || std::is_default_constructible_v<Result>) {
            return Result();
        } else {
            throw std::bad_function_call();
        }
    }

    template <class Class, class Method>
    static Result InvokeMethod(const Delegate& self, Args&&... args) {
        const auto method = self.StoredFunction<Method Class::*>();
        return static_cast<Result>((static_cast<Class*>(self.m_receiver)->*method)(std::forward<Args>(args)...));
    }

    template <class Function>
    static Result InvokeFunction(const Delegate& self, Args&&... args) {
        return static_cast<Result>(self.StoredFunction<Function*>()(std::forward<Args>(args)...));
    }

    template <class F>
    static Result InvokeClosure(const Delegate& self, Args&&... args) {
        const Ref<void> closure = self.m_closure;
        return static_cast<Result>((*static_cast<F*>(closure.get()))(std::forward<Args>(args)...));
    }

    Result (*m_invoke)(const Delegate&, Args&&...) = nullptr;
};

using Action = Delegate<void()>;
