#pragma once

#include <atomic>

#include "server_client/transport/packet_receiver_base.h"

namespace Drovik {

/// What the TCP and WebSocket receivers share: a ring that one other thread fills and `process` empties, without a
/// lock. A writer that has wrapped stays one byte behind the reader, so equal positions mean an empty ring.
class RingReceiver : public PacketReceiverBase {
public:
    ~RingReceiver() override;

protected:
    explicit RingReceiver(NetworkInterfaceBase& networkInterface);

    /// Warns when it is not.
    bool CheckSocketIsOpen() const;

    /// For the writer: how many bytes it may put at `_wpos`. 0 when the socket was closed meanwhile, or when the ring
    /// stayed full for about five seconds, which gives the connection up.
    int WaitForSpace();
    /// For the reader.
    void EmptyRing();

    Bytes _buffer;
    std::atomic<int> _wpos = 0;
    std::atomic<int> _rpos = 0;

private:
    int _free();
};

}  // namespace Drovik
