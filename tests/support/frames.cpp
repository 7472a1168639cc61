/*
 * Drives FrameLoop in equal steps, for a count of frames, a length of time or until a condition
 * holds.
 */
#include "support/frames.h"

#include <cmath>

#include "platform/frame/frame_loop.h"

void RunFrames(int count, float delta) {
    for (int frame = 0; frame < count; ++frame) {
        FrameLoop::RunFrame(delta);
    }
}

void RunSeconds(float seconds, float delta) {
    // Rounded up: 0.02 seconds in frames of 1/64 is 1.28, so two run.
    RunFrames(static_cast<int>(std::ceil(seconds / delta)), delta);
}

bool RunFramesUntil(const std::function<bool()>& condition, int maxFrames, float delta) {
    for (int frame = 0; frame < maxFrames; ++frame) {
        if (condition()) return true;
        FrameLoop::RunFrame(delta);
    }
    return condition();
}
