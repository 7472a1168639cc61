#pragma once

#include <cstdint>

/// The bytes that open bundles and loaded assets hold.
std::uint64_t TotalReservedBytes();

/// Counts towards `TotalReservedBytes` for as long as it exists. Any thread may use one.
class MemoryCharge {
public:
    explicit MemoryCharge(std::uint64_t bytes = 0) { Set(bytes); }
    MemoryCharge(const MemoryCharge&) = delete;
    MemoryCharge& operator=(const MemoryCharge&) = delete;
    ~MemoryCharge() { Set(0); }

    void Set(std::uint64_t bytes);

private:
    std::uint64_t m_bytes = 0;
};
