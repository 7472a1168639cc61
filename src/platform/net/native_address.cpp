/*
 * Converts endpoints to the system's socket address structures and back. The constructor picks the
 * IPv4 or IPv6 layout from the address text and sets `size` to match, as system calls expect;
 * `ToEndpoint` reads the layout from the family field and takes whatever is not IPv6 as IPv4.
 */
#include "platform/net/native_address.h"

#include <cstdint>
#include <stdexcept>
#include <utility>

#include <arpa/inet.h>
#include <netinet/in.h>

namespace detail {

NativeAddress::NativeAddress(const Endpoint& endpoint) {
    const std::uint16_t port = htons(static_cast<std::uint16_t>(endpoint.port));
    void* address = nullptr;
    if (FamilyOf(endpoint.address) == AddressFamily::IPv6) {
        auto& v6 = reinterpret_cast<sockaddr_in6&>(storage);
        v6.sin6_family = AF_INET6;
        v6.sin6_port = port;
        address = &v6.sin6_addr;
        size = sizeof v6;
    } else {
        auto& v4 = reinterpret_cast<sockaddr_in&>(storage);
        v4.sin_family = AF_INET;
        v4.sin_port = port;
        address = &v4.sin_addr;
        size = sizeof v4;
    }
    // The port is checked in its original width, because the cast above would turn 65536 into 0.
    // `inet_pton` gives 1 only for a numeric address of the chosen family, so host names throw
    // here.
    if (!std::in_range<std::uint16_t>(endpoint.port) ||
        inet_pton(Get()->sa_family, endpoint.address.c_str(), address) != 1) {
        throw std::invalid_argument(endpoint.ToString() + " is no address and port");
    }
}

Endpoint ToEndpoint(const sockaddr& address) {
    char text[INET6_ADDRSTRLEN] = {};
    if (address.sa_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
        inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
        return {text, ntohs(v6.sin6_port)};
    }
    const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
    inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
    return {text, ntohs(v4.sin_port)};
}

}  // namespace detail
