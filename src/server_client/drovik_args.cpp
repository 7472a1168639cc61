#include "server_client/drovik_args.h"

#include <algorithm>

#include "platform/core/process_state.h"

namespace Drovik {

namespace {

constexpr std::uint32_t DEFAULT_RING_BYTES = 1460;
constexpr std::uint32_t SMALLEST_RING = 2;       // One byte stays free.
constexpr std::uint32_t LARGEST_RING = 1 << 29;  // Twice this is a socket's buffer size, an int.
constexpr std::uint32_t DEFAULT_WINDOW_SEGMENTS = 128;

const ResetHook resetSizes(ResetStage::Game, [] {
    DrovikArgs::TCP_SEND_BUFFER_MAX = DrovikArgs::TCP_RECV_BUFFER_MAX = DEFAULT_RING_BYTES;
    DrovikArgs::UDP_SEND_BUFFER_MAX = DrovikArgs::UDP_RECV_BUFFER_MAX = DEFAULT_WINDOW_SEGMENTS;
});

}  // namespace

std::uint32_t DrovikArgs::TCP_SEND_BUFFER_MAX = DEFAULT_RING_BYTES;
std::uint32_t DrovikArgs::UDP_SEND_BUFFER_MAX = DEFAULT_WINDOW_SEGMENTS;
std::uint32_t DrovikArgs::TCP_RECV_BUFFER_MAX = DEFAULT_RING_BYTES;
std::uint32_t DrovikArgs::UDP_RECV_BUFFER_MAX = DEFAULT_WINDOW_SEGMENTS;

int RingSize(std::uint32_t setting) {
    return static_cast<int>(std::clamp(setting, SMALLEST_RING, LARGEST_RING));
}

}  // namespace Drovik
