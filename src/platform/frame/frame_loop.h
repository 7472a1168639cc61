#pragma once

#include "platform/core/delegate.h"
#include "platform/core/log_sink.h"

/// The stretches of a frame, in the order they run.
enum class FramePhase {
    Background,  ///< Loads and requests make progress and report.
    Input,
    Frame,  ///< Components start and get their frame call.
    Routines,
    Animation,  ///< Animators, tweens and particles.
    LateFrame,
    Contacts,     ///< Trigger volumes tell their objects what has entered and left them.
    Destruction,  ///< What was destroyed during the frame goes, before it could be drawn.
    Render,
    EndOfFrame,  ///< Routines that waited for it.
    Cleanup,     ///< What was destroyed since goes too, and stores write their changes.
};

/// Gives a service of the platform its turn in every frame. Declared once at namespace scope.
class FrameHook {
public:
    FrameHook(FramePhase phase, void (*run)());
};

/// Runs frames, on the main thread. An exception ends the one callback that threw it and is logged and counted.
class FrameLoop {
public:
    /// Advances the clock and runs every phase. Throws `std::logic_error` when called from inside a frame.
    static void RunFrame(float unscaledDelta);

    /// Calls `callback` in every frame, after the phase's hooks, until it is removed or the process state is reset.
    static void Add(FramePhase phase, Action callback);
    static void Remove(FramePhase phase, const Action& callback);

    /// Runs one callback as the loop does, for a service that calls many. False if it threw.
    template <class Function>
    static bool Guard(Function&& function) {
        const bool completed = RunGuarded(function);
        if (!completed) CountException();
        return completed;
    }

    /// How many exceptions have got as far as the loop.
    static int ExceptionCount();

private:
    static void CountException();
};
