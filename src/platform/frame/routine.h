#pragma once

#include <coroutine>
#include <exception>
#include <optional>
#include <type_traits>

#include "platform/core/delegate.h"

struct Wait;

namespace detail {
class RoutinePromise;
class RoutineState;
}  // namespace detail

/// Work that spreads over frames: a coroutine that awaits a `Wait` or another routine. Nothing runs until it is
/// started, usually by `SceneComponent::StartRoutine`. Copies are handles of the same routine.
///
///     Routine Door::Swing(float seconds) {
///         co_await Wait::Seconds(seconds);
///         co_await Close();
///     }
///
/// A method's routine keeps its object alive. Take parameters by value, since references and a lambda's captures are
/// gone after the first wait. An exception ends the routine and goes to the one that runs it, or to the frame loop.
///
/// g++ 12 destroys a lambda's captures twice when the lambda is written inside a `co_await` expression. Give a lambda
/// that owns anything, and likewise a braced struct, a name on the line before.
struct Routine {
    using promise_type = detail::RoutinePromise;

    Routine() = default;

    /// A routine that calls `step` and waits as it says, until it gives nothing.
    static Routine FromSteps(Delegate<std::optional<Wait>()> step);

    /// Runs up to the first wait and leaves the rest to the frame loop, which keeps `host` alive meanwhile. A routine
    /// starts once: this does nothing to one that has.
    void Start(Ref<Object> host = nullptr) const;

    /// For a caller that drives the routine itself: skips the wait and runs up to the next. False once it is done.
    bool Step() const;

    /// The routine does not run past its next wait. Safe from inside it.
    void Stop() const;

    /// Whether it has ended, failed or been stopped. True for an empty handle.
    bool IsDone() const;
    bool HasFailed() const;

    explicit operator bool() const { return m_state != nullptr; }
    bool operator==(const Routine& other) const = default;

private:
    friend class detail::RoutinePromise;
    friend class detail::RoutineState;

    Ref<detail::RoutineState> m_state;
};

/// What a routine waits for. A value, which may be kept and awaited any number of times.
struct Wait {
    enum class Kind { NextFrame, Seconds, RealSeconds, EndOfFrame, Condition, OtherRoutine };

    static Wait NextFrame() { return Wait(); }
    /// On the scaled clock; like `RealSeconds`, at least until the next frame.
    static Wait Seconds(float seconds) { return Wait(Kind::Seconds, seconds); }
    static Wait RealSeconds(float seconds) { return Wait(Kind::RealSeconds, seconds); }
    /// Until this frame has been drawn; the next one, if that has happened already.
    static Wait EndOfFrame() { return Wait(Kind::EndOfFrame); }
    /// Asks at once and then in every frame.
    static Wait Until(const Delegate<bool()>& condition);
    /// Refuses the unnamed lambda that owns its captures; see `Routine`.
    template <class Lambda>
    requires(std::is_class_v<Lambda> && !std::is_trivially_destructible_v<Lambda> &&
             !std::is_default_constructible_v<Lambda>) static Wait Until(Lambda&& condition) = delete;
    /// The same as awaiting `routine`. One that has not started runs as part of the waiting one: it is stopped with
    /// it and throws into it. One that has is only waited for, however it ends.
    static Wait For(const Routine& routine);

    explicit Wait(Kind waitKind = Kind::NextFrame, float waitSeconds = 0) : kind(waitKind), seconds(waitSeconds) {}

    Kind kind;
    float seconds;
    Delegate<bool()> condition;
    Routine routine;
};

namespace detail {

/// The compiler's side of a routine.
class RoutinePromise {
public:
    struct Suspension : std::suspend_always {
        explicit Suspension(RoutinePromise& waiting) : promise(&waiting) {}
        void await_resume() const { promise->ThrowPendingError(); }

        RoutinePromise* promise;
    };

    RoutinePromise() = default;

    template <class Self, class... Parameters>
    explicit RoutinePromise([[maybe_unused]] Self& self, Parameters&...) {
        if constexpr (std::is_convertible_v<decltype(&self), const Object*>) m_self = self.Lifetime().lock();
    }

    Routine get_return_object();
    std::suspend_always initial_suspend() const noexcept { return {}; }
    std::suspend_always final_suspend() const noexcept { return {}; }
    void return_void() const {}
    void unhandled_exception() { m_error = std::current_exception(); }
    Suspension await_transform(const Wait& wait);
    Suspension await_transform(const Routine& routine) { return await_transform(Wait::For(routine)); }

private:
    friend class RoutineState;

    void ThrowPendingError();

    Ref<void> m_self;
    Wait m_wait;
    std::exception_ptr m_error;  ///< On its way into the body from a wait, or out of it.
};

}  // namespace detail
