/*
 * Turns up to 64 return addresses of the calling thread into text.
 */
#include "platform/core/stack_trace.h"

#include <array>
#include <cstdlib>
#include <memory>

#include <execinfo.h>

std::string CurrentStackTrace() {
    std::array<void*, 64> frames = {};
    const int count = backtrace(frames.data(), static_cast<int>(frames.size()));
    const std::unique_ptr<char*[], void (*)(void*)> names(backtrace_symbols(frames.data(), count), &std::free);
    std::string trace;
    // Starts at 1 to leave out this function's own frame. Without names the trace is empty.
    for (int frame = 1; names && frame < count; ++frame) {
        trace.append(trace.empty() ? "  at " : "\n  at ").append(names[frame]);
    }
    return trace;
}
