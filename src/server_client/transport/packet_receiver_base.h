#pragma once

#include <cstdint>

#include "platform/core/bytes.h"
#include "platform/net/channel.h"

namespace Drovik {

class MessageReaderBase;
class NetworkInterfaceBase;

/// The receiving side of a connection, for the life of one socket.
class PacketReceiverBase : public Object {
public:
    /// Hands what has come to the connection's filter and the message reader, on the calling thread.
    virtual void process() = 0;
    /// Runs `_asyncReceive` on a pool thread.
    virtual void startRecv();

protected:
    PacketReceiverBase(NetworkInterfaceBase& networkInterface, const Ref<MessageReaderBase>& messageReader);

    virtual void _asyncReceive() = 0;

    /// An error gives the connection up and is thrown on. The framing is lost then, so whatever else comes over this
    /// socket is dropped, as it is once a handler has closed it.
    void HandOn(Bytes& buffer, std::uint32_t start, std::uint32_t count);
    void GiveUp();

    Ref<MessageReaderBase> _messageReader;
    Weak<NetworkInterfaceBase> _networkInterface;
    Ref<Channel> m_socket;

private:
    bool m_framingLost = false;
};

}  // namespace Drovik
