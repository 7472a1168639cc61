/*
 * Holds the viewport size that the whole process shares and signals its changes.
 */
#include "platform/render/viewport.h"

#include <algorithm>

#include "platform/core/process_state.h"

namespace {

struct ViewportState {
    Vector2 size = {Viewport::DEFAULT_WIDTH, Viewport::DEFAULT_HEIGHT};
    Signal<> resized;
};

constinit ViewportState state;

const ResetHook resetViewport(ResetStage::Platform, [] { state = {}; });

}  // namespace

Vector2 Viewport::Size() {
    return state.size;
}

float Viewport::Aspect() {
    return state.size.x / state.size.y;
}

void Viewport::Resize(int width, int height) {
    // A side of at least 1 also keeps Aspect from dividing by zero.
    const Vector2 size{static_cast<float>(std::max(width, 1)), static_cast<float>(std::max(height, 1))};
    // The new size is stored before the signal, so listeners already read it; an unchanged size
    // raises nothing.
    if (std::exchange(state.size, size) != size) state.resized.Raise();
}

Signal<>& Viewport::Resized() {
    return state.resized;
}
