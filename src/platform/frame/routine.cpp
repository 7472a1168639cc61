/*
 * Drives coroutines across frames. `Routine::Start` puts a `RoutineState` on the `running` list
 * and runs it to its first wait; after that `AdvanceAll` offers it a turn in the Routines and
 * EndOfFrame phases. On a turn the state asks whether the wait is over, resumes the body, and
 * reads the next wait, which `await_transform` has left in the promise. Errors pass through the
 * promise's `m_error`, both into the body and out of it. A routine first run by `Step` or by
 * another's await never joins the list.
 */
#include "platform/frame/routine.h"

#include <algorithm>
#include <vector>

#include "platform/core/process_state.h"
#include "platform/core/scope_exit.h"
#include "platform/frame/frame_clock.h"
#include "platform/frame/frame_loop.h"

namespace detail {

/// Owns a coroutine and decides when it goes on. Its frame is freed as soon as it is done and no longer executing.
class RoutineState {
public:
    /// Who offers the routine a turn.
    enum class Turn { Frame, EndOfFrame, Forced };

    explicit RoutineState(std::coroutine_handle<RoutinePromise> body) : m_body(body) {}
    RoutineState(const RoutineState&) = delete;
    RoutineState& operator=(const RoutineState&) = delete;
    ~RoutineState() { Stop(); }

    bool HasStarted() const { return m_started; }
    bool IsDone() const { return m_done; }
    bool HasFailed() const { return m_failed; }
    void SetHost(Ref<Object> host) { m_host = std::move(host); }

    /// Runs for as long as the waits are over. Throws what the body throws. The caller keeps this alive.
    void Advance(Turn turn) {
        // A body that steps its own routine gets here while executing, and resuming a coroutine
        // that is not suspended is undefined.
        if (m_done || m_executing) return;
        m_executing = true;
        // Runs on a throw as well, and does the release that `Stop` has to put off while the body
        // executes.
        const ScopeExit leave([this] {
            m_executing = false;
            if (m_done) Release();
        });
        bool goOn = !std::exchange(m_started, true) || Ask([&] { return IsWaitOver(turn); });
        while (goOn && !m_done) {
            Resume();
            // A wait that is over at once, such as a condition already true, lets the body go on
            // within the same turn.
            goOn = !m_done && Ask([&] { return BeginWait(); });
        }
    }

    void Stop() {
        m_done = true;
        if (const Ref<RoutineState> inner = m_inner) inner->Stop();
        // An executing coroutine must not be destroyed, so a routine that stops itself is released
        // when `Advance` leaves.
        if (!m_executing) Release();
    }

private:
    void Resume() {
        m_inner = nullptr;
        m_body.resume();
        if (!m_body.done()) return;
        m_done = true;
        // Noted first, because `ThrowPendingError` empties `m_error`.
        m_failed = m_body.promise().m_error != nullptr;
        m_body.promise().ThrowPendingError();
    }

    /// An error of the wait ends it, and is thrown where the body awaits.
    template <class Question>
    bool Ask(Question isOver) {
        try {
            return isOver();
        } catch (...) {
            // A stopped body will not be resumed, so the error goes to whoever runs the routine.
            if (m_done) throw;
            m_body.promise().m_error = std::current_exception();
            return true;
        }
    }

    /// True when there is nothing to wait for.
    bool BeginWait() {
        const Wait& wait = m_body.promise().m_wait;
        m_waitFrame = FrameClock::FrameCount();
        // `Seconds(0.5)` begun at time 2 is due at 2.5, and ends in the first later frame whose
        // time has reached that.
        m_due = Now(wait) + wait.seconds;
        if (wait.kind == Wait::Kind::Condition) return wait.condition();
        // An empty handle counts as done, so the kinds that carry no routine leave here with
        // false. Only a wait for an unfinished routine gets further.
        if (wait.routine.IsDone()) return wait.kind == Wait::Kind::OtherRoutine;
        if (wait.routine.m_state->HasStarted()) return false;
        m_inner = wait.routine.m_state;
        return IsWaitOver(Turn::Forced);
    }

    bool IsWaitOver(Turn turn) {
        const Wait& wait = m_body.promise().m_wait;
        if (m_inner) {
            // The awaited routine gets the same turn and judges its own wait by it, so a `Step` of
            // the outer one steps the inner.
            m_inner->Advance(turn);
            return m_inner->IsDone();
        }
        if (turn == Turn::Forced) return true;
        if (wait.kind == Wait::Kind::OtherRoutine) return wait.routine.IsDone();
        if (turn == Turn::EndOfFrame) return wait.kind == Wait::Kind::EndOfFrame;
        // The frame check makes even `Seconds(0)` wait a frame. `NextFrame` has 0 seconds, so it
        // is over as soon as this check passes.
        if (wait.kind == Wait::Kind::EndOfFrame || m_waitFrame == FrameClock::FrameCount()) return false;
        return wait.kind == Wait::Kind::Condition ? wait.condition() : Now(wait) >= m_due;
    }

    static double Now(const Wait& wait) {
        return wait.kind == Wait::Kind::RealSeconds ? FrameClock::ExactRealTime() : FrameClock::ExactTime();
    }

    /// The host goes last, since the body's locals may still use it.
    void Release() {
        const Ref<Object> host = std::move(m_host);
        m_inner = nullptr;
        // Cleared before the destruction, so that a `Stop` from a local's destructor finds nothing
        // left to destroy.
        if (m_body) std::exchange(m_body, nullptr).destroy();
    }

    std::coroutine_handle<RoutinePromise> m_body;
    Ref<Object> m_host;
    Ref<RoutineState> m_inner;  ///< The awaited routine, when it runs as part of this one.
    double m_due = 0;
    int m_waitFrame = 0;
    bool m_started = false;
    bool m_executing = false;
    bool m_done = false;
    bool m_failed = false;
};

Routine RoutinePromise::get_return_object() {
    Routine routine;
    routine.m_state = std::make_shared<RoutineState>(std::coroutine_handle<RoutinePromise>::from_promise(*this));
    return routine;
}

RoutinePromise::Suspension RoutinePromise::await_transform(const Wait& wait) {
    m_wait = wait;
    return Suspension(*this);
}

void RoutinePromise::ThrowPendingError() {
    if (m_error) std::rethrow_exception(std::exchange(m_error, nullptr));
}

}  // namespace detail

namespace {

using detail::RoutineState;

std::vector<Ref<RoutineState>> running;

/// Those that start meanwhile have had their turn.
void AdvanceAll(RoutineState::Turn turn) {
    const std::size_t count = running.size();
    for (std::size_t i = 0; i < std::min(count, running.size()); ++i) {
        // Holds the state through its turn, as `Advance` requires, even if the list changes or is
        // emptied meanwhile.
        const Ref<RoutineState> routine = running[i];
        FrameLoop::Guard([&] { routine->Advance(turn); });
    }
    std::erase_if(running, [](const Ref<RoutineState>& routine) { return routine->IsDone(); });
}

void StopAll() {
    // The list is taken out first, since ending a routine runs destructors that may start others;
    // those land in the new list.
    for (const Ref<RoutineState>& routine : std::exchange(running, {})) {
        routine->Stop();
    }
}

const FrameHook frameTurn(FramePhase::Routines, [] { AdvanceAll(RoutineState::Turn::Frame); });
const FrameHook endOfFrameTurn(FramePhase::EndOfFrame, [] { AdvanceAll(RoutineState::Turn::EndOfFrame); });
const ResetHook stopWithScenes(ResetStage::Scenes, &StopAll);
const ResetHook stopLatecomers(ResetStage::Platform, &StopAll);

}  // namespace

Routine Routine::FromSteps(Delegate<std::optional<Wait>()> step) {
    for (std::optional<Wait> wait = step(); wait; wait = step()) {
        co_await *wait;
    }
}

void Routine::Start(Ref<Object> host) const {
    // `IsDone` is true for an empty handle, so it has to be asked before `m_state` is used.
    if (IsDone() || m_state->HasStarted()) return;
    // The body may destroy this handle while it runs, so a local one keeps the state.
    const Ref<RoutineState> state = m_state;
    state->SetHost(std::move(host));
    running.push_back(state);
    FrameLoop::Guard([&] { state->Advance(RoutineState::Turn::Forced); });
}

bool Routine::Step() const {
    const Ref<RoutineState> state = m_state;
    if (!state) return false;
    // Unguarded, so what the body throws reaches the caller.
    state->Advance(RoutineState::Turn::Forced);
    return !state->IsDone();
}

void Routine::Stop() const {
    if (const Ref<RoutineState> state = m_state) state->Stop();
}

bool Routine::IsDone() const {
    return !m_state || m_state->IsDone();
}

bool Routine::HasFailed() const {
    return m_state && m_state->HasFailed();
}

Wait Wait::Until(const Delegate<bool()>& condition) {
    Wait wait(Kind::Condition);
    wait.condition = condition;
    return wait;
}

Wait Wait::For(const Routine& routine) {
    Wait wait(Kind::OtherRoutine);
    wait.routine = routine;
    return wait;
}
