#pragma once

#include <cstdint>
#include <functional>

namespace OrvixLogic {

/// The key under which the module files a mail.
struct MailKey {
    MailKey() = default;
    MailKey(std::uint8_t first, std::uint64_t second) : k1(first), k2(second) {}

    bool operator==(const MailKey& other) const = default;

    std::uint8_t k1 = 0;
    std::uint64_t k2 = 0;
};

}  // namespace OrvixLogic

template <>
struct std::hash<OrvixLogic::MailKey> {
    std::size_t operator()(const OrvixLogic::MailKey& key) const {
        return std::hash<std::uint64_t>()(key.k2 ^ (std::uint64_t{key.k1} << 56));
    }
};
