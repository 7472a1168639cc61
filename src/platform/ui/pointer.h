#pragma once

#include "platform/core/object.h"
#include "platform/math/vector.h"

class UiGraphic;

/// The player's finger. The window, a test or an autoplay reports what it does, in screen points; the receivers of
/// `touch.h` hear of it, in order, in the next frame's input phase.
class Pointer {
public:
    /// In pixels.
    static constexpr float DRAG_DISTANCE = 10;

    static void Press(Vector2 point);
    static void Move(Vector2 point);
    static void Release(Vector2 point);
    /// Ends the touch, if there is one, without a tap.
    static void Cancel();
    static void Tap(Vector2 point);

    /// As of the events delivered so far.
    static bool IsDown();
    static Vector2 Position();

    /// The topmost graphic that would take a touch there; null when none would.
    static Ref<UiGraphic> GraphicAt(Vector2 point);
};
