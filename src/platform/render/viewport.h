#pragma once

#include "platform/core/signal.h"
#include "platform/math/vector.h"

/// The area that the game is shown in, with or without a window. Screen points are pixels from its bottom left.
class Viewport {
public:
    static constexpr int DEFAULT_WIDTH = 540;
    static constexpr int DEFAULT_HEIGHT = 960;

    static Vector2 Size();
    /// Width over height.
    static float Aspect();

    /// For whoever owns the window. Each side is at least one pixel.
    static void Resize(int width, int height);
    static Signal<>& Resized();
};
