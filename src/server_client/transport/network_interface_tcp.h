#pragma once

#include "server_client/transport/network_interface_base.h"
#include "server_client/transport/ring_receiver.h"
#include "server_client/transport/ring_sender.h"

namespace Drovik {

/// A connection over TCP.
class NetworkInterfaceTCP : public NetworkInterfaceBase {
protected:
    Ref<PacketReceiverBase> createPacketReceiver() override;
    Ref<PacketSenderBase> createPacketSender() override;
    Ref<Channel> createSocket(AddressFamily family) override;
    void onAsyncConnect(ConnectState& state) override;
};

/// Fills its ring on a worker that lasts as long as the socket.
class PacketReceiverTCP : public RingReceiver {
public:
    explicit PacketReceiverTCP(NetworkInterfaceTCP& networkInterface) : RingReceiver(networkInterface) {}

    void process() override { EmptyRing(); }

protected:
    void _asyncReceive() override;
};

/// Empties its ring on a worker that lasts as long as there are bytes in it.
class PacketSenderTCP : public RingSender {
public:
    explicit PacketSenderTCP(NetworkInterfaceTCP& networkInterface) : RingSender(networkInterface) {}

    bool send(MemoryStream& stream) override { return Queue(stream); }

protected:
    void _asyncSend() override;
};

}  // namespace Drovik
