#pragma once

#include <chrono>

/// Spaces frames out to 60 a second and says how long each is.
class FramePacer {
public:
    static constexpr float FRAME_SECONDS = 1.0f / 60;
    /// After a stall the game slows down and does not leap.
    static constexpr float MAX_FRAME_SECONDS = 1.0f / 3;

    /// Sleeps until the next frame is due. Gives the time since the last one, in seconds.
    float WaitForFrame();
    /// Gives the usual length at once.
    float SkipToFrame();

private:
    using Clock = std::chrono::steady_clock;

    Clock::time_point m_last = Clock::now();
    Clock::time_point m_due = m_last;
};
