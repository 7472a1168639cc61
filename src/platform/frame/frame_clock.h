#pragma once

/// The game's clocks, in seconds. They move only when a frame begins, so the same deltas give the same game.
class FrameClock {
public:
    /// The length of this frame, times the time scale.
    static float Delta();
    static float UnscaledDelta();

    /// The sum of the deltas, this frame's included.
    static float Time() { return static_cast<float>(ExactTime()); }
    static double ExactTime();
    static float UnscaledTime();

    /// Time since the start, whatever the time scale. Any thread may read it.
    static float RealTime() { return static_cast<float>(ExactRealTime()); }
    static double ExactRealTime();

    /// 0 before the first frame, 1 during it.
    static int FrameCount();

    static float TimeScale();
    /// Takes effect with the next frame; never below 0.
    static void SetTimeScale(float scale);

    /// Begins a frame; the frame loop calls this. A negative or infinite length counts as 0.
    static void Advance(float unscaledDelta);

    /// Moves real time alone, as happens while the application is suspended.
    static void PassRealTime(double seconds);

    /// From now on real time follows the machine's clock, within frames too, and no longer the deltas.
    static void FollowWallClock();
};
