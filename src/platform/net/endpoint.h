#pragma once

#include <string>
#include <string_view>
#include <vector>

enum class AddressFamily { IPv4, IPv6 };

/// A numeric address and a port.
struct Endpoint {
    std::string address;
    int port = 0;

    /// "127.0.0.1:80" or "[::1]:80".
    std::string ToString() const;
    bool operator==(const Endpoint& other) const = default;
};

/// The family of a numeric address. Whatever is no IPv6 address counts as IPv4.
AddressFamily FamilyOf(std::string_view address);

/// The numeric addresses of a host name or address, of both families; none when it is unknown. Blocks.
std::vector<std::string> ResolveHost(std::string_view host);

/// The host's first address of that family. Blocks; throws when it has none.
Endpoint ResolveEndpoint(std::string_view host, int port, AddressFamily family);
