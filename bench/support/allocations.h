#pragma once

#include <cstdint>

/// How often the calling thread has used `operator new` so far.
std::uint64_t AllocationCount();
