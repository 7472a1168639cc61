/*
 * Keeps one set of frame times that `Advance` moves forward and the getters only read. Real time
 * is held apart from it in two atomics, so that other threads can read it while a frame begins. It
 * grows by the deltas until `FollowWallClock` records an origin, and from then on by the wall
 * clock's distance from that origin.
 */
#include "platform/frame/frame_clock.h"

#include <atomic>
#include <chrono>
#include <cmath>

#include "platform/core/numbers.h"
#include "platform/core/process_state.h"

namespace {

struct FrameTimes {
    float delta = 0;
    float unscaledDelta = 0;
    float scale = 1;
    double time = 0;
    double unscaledTime = 0;
    int frameCount = 0;
};

FrameTimes times;
std::atomic<double> drivenRealTime = 0;
std::atomic<double> wallClockOrigin = 0;  ///< The wall clock's reading when it took over; 0 until then.

const ResetHook resetClock(ResetStage::Platform, [] {
    times = {};
    drivenRealTime = 0;
    wallClockOrigin = 0;
});

double WallClock() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// NaN gives 0 as well, since `isfinite` rejects it; in the sums it would stay for good.
float PositiveOrZero(float value) {
    return std::isfinite(value) && value > 0 ? value : 0;
}

}  // namespace

float FrameClock::Delta() {
    return times.delta;
}

float FrameClock::UnscaledDelta() {
    return times.unscaledDelta;
}

double FrameClock::ExactTime() {
    return times.time;
}

float FrameClock::UnscaledTime() {
    return static_cast<float>(times.unscaledTime);
}

double FrameClock::ExactRealTime() {
    // Both parts add up, so the switch makes no jump: with 2 s driven and an origin of 100, a
    // reading of 103 gives 5.
    const double origin = wallClockOrigin;
    return drivenRealTime + (origin == 0 ? 0 : WallClock() - origin);
}

int FrameClock::FrameCount() {
    return times.frameCount;
}

float FrameClock::TimeScale() {
    return times.scale;
}

void FrameClock::SetTimeScale(float scale) {
    times.scale = PositiveOrZero(scale);
}

void FrameClock::Advance(float unscaledDelta) {
    times.unscaledDelta = PositiveOrZero(unscaledDelta);
    times.delta = times.unscaledDelta * times.scale;
    times.time += times.delta;
    times.unscaledTime += times.unscaledDelta;
    times.frameCount = WrappingAdd(times.frameCount, 1);
    // Once the wall clock has taken over, adding the delta too would count the frame twice.
    if (wallClockOrigin == 0) PassRealTime(times.unscaledDelta);
}

void FrameClock::PassRealTime(double seconds) {
    drivenRealTime += seconds;
}

void FrameClock::FollowWallClock() {
    if (wallClockOrigin == 0) wallClockOrigin = WallClock();
}
