#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Drovik {

/// The address to connect to for `host`. A text with a dotted IPv4 address anywhere in it stays as it is, and so does
/// one for which `resolve` knows no address. Otherwise it is the first IPv6 address, or else the first IPv4 one.
std::string ChooseServerAddress(std::string_view host, std::vector<std::string> (*resolve)(std::string_view));

}  // namespace Drovik
