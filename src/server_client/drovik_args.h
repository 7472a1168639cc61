#pragma once

#include <cstdint>
#include <string>

#include "platform/core/object.h"

namespace Drovik {

enum class CLIENT_TYPE {
    CLIENT_TYPE_MOBILE = 1,
    CLIENT_TYPE_WIN,
    CLIENT_TYPE_LINUX,
    CLIENT_TYPE_MAC,
    CLIENT_TYPE_BROWSER,
    CLIENT_TYPE_BOTS,
    CLIENT_TYPE_MINI,
};

enum class NETWORK_ENCRYPT_TYPE { ENCRYPT_TYPE_NONE, ENCRYPT_TYPE_BLOWFISH };

/// The connection settings. The transports read the static sizes when they connect; the rest is the module's.
class DrovikArgs : public Object {
public:
    int getTCPRecvBufferSize() const { return static_cast<int>(TCP_RECV_BUFFER_MAX); }
    int getTCPSendBufferSize() const { return static_cast<int>(TCP_SEND_BUFFER_MAX); }
    int getUDPRecvBufferSize() const { return static_cast<int>(UDP_RECV_BUFFER_MAX); }
    int getUDPSendBufferSize() const { return static_cast<int>(UDP_SEND_BUFFER_MAX); }

    std::string ip = "127.0.0.1";
    int port = 20013;
    CLIENT_TYPE clientType = CLIENT_TYPE::CLIENT_TYPE_MINI;
    NETWORK_ENCRYPT_TYPE networkEncryptType = NETWORK_ENCRYPT_TYPE::ENCRYPT_TYPE_NONE;
    int syncPlayerMS = 100;
    bool useAliasEntityID = true;
    bool isOnInitCallPropertysSetMethods = true;

    static std::uint32_t TCP_SEND_BUFFER_MAX;  ///< Bytes of the send ring, which takes streams of one byte less.
    static std::uint32_t UDP_SEND_BUFFER_MAX;  ///< Segments of KCP's send window.
    static std::uint32_t TCP_RECV_BUFFER_MAX;  ///< Bytes of the receive ring: the most that one `process` reads.
    static std::uint32_t UDP_RECV_BUFFER_MAX;  ///< Segments of KCP's receive window.

    bool isMultiThreads = false;
    int threadUpdateHZ = 30;
    bool forceDisableUDP = false;
    int serverHeartbeatTick = 15;  ///< Seconds.
};

/// The bytes of a ring for that setting: the nearest size that a ring can have.
int RingSize(std::uint32_t setting);

}  // namespace Drovik
