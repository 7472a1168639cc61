#pragma once

#include <sys/socket.h>

#include "platform/net/endpoint.h"

namespace detail {

/// An endpoint in the form that the system's socket calls take and fill.
struct NativeAddress {
    NativeAddress() = default;
    /// Throws when the address is not numeric or the port is out of range.
    explicit NativeAddress(const Endpoint& endpoint);

    sockaddr* Get() { return reinterpret_cast<sockaddr*>(&storage); }

    sockaddr_storage storage = {};
    socklen_t size = sizeof storage;
};

Endpoint ToEndpoint(const sockaddr& address);

}  // namespace detail
