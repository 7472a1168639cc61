#pragma once

#include "platform/core/object.h"

/// Something that carries bytes to a peer: a socket or a WebSocket.
class Channel : public Object {
public:
    /// Whether it can carry bytes now.
    virtual bool IsOpen() const = 0;

    /// Ends it for good, without waiting. Any thread may call it, any number of times.
    virtual void Close() = 0;
};
