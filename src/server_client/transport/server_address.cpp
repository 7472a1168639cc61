/*
 * Picks the address to connect to: a host text that holds a dotted address skips the lookup, other
 * names are resolved with IPv6 preferred.
 */
#include "server_client/transport/server_address.h"

#include <algorithm>

#include "platform/net/endpoint.h"
#include "platform/text/strings.h"

namespace Drovik {

namespace {

bool IsDigit(char character) {
    return character >= '0' && character <= '9';
}

// The length is checked before `std::stoi`, which therefore can't overflow.
bool IsOctet(const std::string& text) {
    return !text.empty() && text.size() <= 3 && std::ranges::all_of(text, IsDigit) && std::stoi(text) <= 255;
}

/// Anything may stand before and behind the address, so one digit is enough of its first and last parts.
bool ContainsDottedAddress(std::string_view text) {
    const std::vector<std::string> parts = Split(text, '.');
    // Slides over four neighbouring parts: "x1", "2", "3", "4y" fit. Writing `i + 3` on the left
    // keeps the unsigned sum right for fewer than four parts.
    for (std::size_t i = 0; i + 3 < parts.size(); ++i) {
        const std::string &first = parts[i], &last = parts[i + 3];
        const bool endsFit = !first.empty() && IsDigit(first.back()) && !last.empty() && IsDigit(last.front());
        if (endsFit && IsOctet(parts[i + 1]) && IsOctet(parts[i + 2])) return true;
    }
    return false;
}

}  // namespace

std::string ChooseServerAddress(std::string_view host, std::vector<std::string> (*resolve)(std::string_view)) {
    if (ContainsDottedAddress(host)) return std::string(host);
    const std::vector<std::string> addresses = resolve(host);
    if (addresses.empty()) return std::string(host);
    // Without an IPv6 address the resolver's first answer is taken, in its own order.
    const auto v6 = std::ranges::find(addresses, AddressFamily::IPv6, FamilyOf);
    return v6 != addresses.end() ? *v6 : addresses.front();
}

}  // namespace Drovik
