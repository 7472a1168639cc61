/*
 * Keeps one process-wide total, to which each charge adds only its change.
 */
#include "platform/assets/reserved_memory.h"

#include <atomic>
#include <utility>

namespace {

std::atomic<std::uint64_t> s_total = 0;

}  // namespace

std::uint64_t TotalReservedBytes() {
    return s_total;
}

void MemoryCharge::Set(std::uint64_t bytes) {
    // Unsigned wrap-around makes shrinking work: going from 10 to 4 adds -6 modulo 2^64, which
    // takes 6 off the total.
    s_total += bytes - std::exchange(m_bytes, bytes);
}
