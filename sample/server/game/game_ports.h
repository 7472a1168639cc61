#pragma once

namespace sample {

/// Where the game server listens, one port for each transport. 0 takes a free port.
struct GamePorts {
    int tcp = 0;
    int webSocket = 0;
    int kcp = 0;
};

}  // namespace sample
