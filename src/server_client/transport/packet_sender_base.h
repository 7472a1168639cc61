#pragma once

#include "platform/net/channel.h"

namespace Drovik {

class MemoryStream;
class NetworkInterfaceBase;

/// The sending side of a connection, for the life of one socket.
class PacketSenderBase : public Object {
public:
    /// Takes a copy of the stream's readable bytes, or refuses all of them.
    virtual bool send(MemoryStream& stream) = 0;

protected:
    explicit PacketSenderBase(NetworkInterfaceBase& networkInterface);

    /// Runs `_asyncSend` on a pool thread.
    virtual void _startSend();
    virtual void _asyncSend() = 0;

    void GiveUp();

    Weak<NetworkInterfaceBase> _networkInterface;
    Ref<Channel> m_socket;
};

}  // namespace Drovik
