#pragma once

#include "platform/math/vector.h"

/// Where a touch is, in screen points.
struct Touch {
    Vector2 position;
    Vector2 start;     ///< Where it went down.
    Vector2 movement;  ///< Since the last event.
};

// A touch belongs to the topmost graphic that takes it. Each kind of event goes to the nearest object, from that one
// up, with running components that have its interface, and to all of those.

class IPressReceiver {
public:
    virtual ~IPressReceiver() = default;

    virtual void OnPress(const Touch& touch) = 0;
    /// Also when the touch is cancelled, or becomes a drag of another object.
    virtual void OnRelease(const Touch& touch) = 0;
};

class ITapReceiver {
public:
    virtual ~ITapReceiver() = default;

    /// The touch ended over the object that it began on, and nothing was dragged.
    virtual void OnTap(const Touch& touch) = 0;
};

class IDragReceiver {
public:
    virtual ~IDragReceiver() = default;

    /// The touch has moved `Pointer::DRAG_DISTANCE` from its start. `OnDragMove` follows at once.
    virtual void OnDragStart(const Touch& touch) = 0;
    virtual void OnDragMove(const Touch& touch) = 0;
    virtual void OnDragStop(const Touch& touch) = 0;
};
