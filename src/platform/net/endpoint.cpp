/*
 * Resolves host names through the system and tells address families apart by their text alone.
 * `ResolveEndpoint` filters what `ResolveHost` returns and keeps the resolver's order, so the
 * first match wins.
 */
#include "platform/net/endpoint.h"

#include <stdexcept>

#include <fmt/format.h>
#include <netdb.h>

#include "platform/core/scope_exit.h"
#include "platform/net/native_address.h"

std::string Endpoint::ToString() const {
    // The brackets keep the colons of the address apart from the one before the port.
    return FamilyOf(address) == AddressFamily::IPv6 ? fmt::format("[{}]:{}", address, port)
                                                    : fmt::format("{}:{}", address, port);
}

AddressFamily FamilyOf(std::string_view address) {
    return address.find(':') == address.npos ? AddressFamily::IPv4 : AddressFamily::IPv6;
}

std::vector<std::string> ResolveHost(std::string_view host) {
    addrinfo wanted = {};
    wanted.ai_socktype = SOCK_STREAM;  // One entry per address, not one per protocol.
    addrinfo* answer = nullptr;
    // The family is left unspecified, so both kinds come back. The copy supplies the terminating
    // null that a view may lack. On failure there is no list to free.
    if (getaddrinfo(std::string(host).c_str(), nullptr, &wanted, &answer) != 0) return {};
    const ScopeExit release([&] { freeaddrinfo(answer); });

    std::vector<std::string> addresses;
    for (const addrinfo* entry = answer; entry; entry = entry->ai_next) {
        addresses.push_back(detail::ToEndpoint(*entry->ai_addr).address);
    }
    return addresses;
}

Endpoint ResolveEndpoint(std::string_view host, int port, AddressFamily family) {
    for (const std::string& address : ResolveHost(host)) {
        if (FamilyOf(address) == family) return {address, port};
    }
    throw std::runtime_error(fmt::format("No address is known for \"{}\"", host));
}
