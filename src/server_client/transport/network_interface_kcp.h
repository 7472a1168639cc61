#pragma once

#include <cstdint>
#include <optional>

#include "server_client/transport/network_interface_base.h"
#include "server_client/transport/packet_receiver_base.h"
#include "server_client/transport/packet_sender_base.h"

class KcpEngine;
class UdpSocket;

namespace Drovik {

/// A connection over KCP on UDP. Only the handshake has a worker: datagrams are sent, sent again and received when
/// `process` is called, and not in between. Datagrams from anyone but the server are ignored.
class NetworkInterfaceKCP : public NetworkInterfaceBase {
public:
    void reset() override;
    void close() override;
    bool valid() const override;
    bool send(MemoryStream& stream) override;
    /// An error in reading or handling a message is logged, not thrown.
    void process() override;

    Ref<KcpEngine> kcp() const { return kcp_; }

    std::uint32_t connID = 0;             ///< The conversation's id.
    std::uint32_t nextTickKcpUpdate = 0;  ///< On the engine's clock; 0 is "at once".
    std::optional<Endpoint> remoteEndPint;

protected:
    Ref<PacketReceiverBase> createPacketReceiver() override;
    Ref<PacketSenderBase> createPacketSender() override;
    Ref<Channel> createSocket(AddressFamily family) override;
    void onAsyncConnect(ConnectState& state) override;
    void onAsyncConnectCB(ConnectState& state) override;

private:
    void initKCP();
    bool finiKCP();
    void outputKCP(ByteView data);

    Ref<KcpEngine> kcp_;
};

/// Pulls the datagrams that are waiting through the engine.
class PacketReceiverKCP : public PacketReceiverBase {
public:
    explicit PacketReceiverKCP(NetworkInterfaceKCP& networkInterface);
    ~PacketReceiverKCP() override;

    void process() override;
    void startRecv() override {}

protected:
    void _asyncReceive() override {}

private:
    /// False when the rest is left for the next call.
    bool ReceiveDatagram(UdpSocket& socket, NetworkInterfaceKCP& connection);

    Bytes _buffer;  ///< A datagram, and then each message that it completes.
    Ref<KcpEngine> kcp_;
};

/// Sends the engine's datagrams. Streams do not come here: the connection gives them to the engine.
class PacketSenderKCP : public PacketSenderBase {
public:
    explicit PacketSenderKCP(NetworkInterfaceKCP& networkInterface);
    ~PacketSenderKCP() override;

    bool send([[maybe_unused]] MemoryStream& stream) override { return true; }
    /// A failure gives the connection up.
    bool sendto(ByteView packet);

protected:
    void _asyncSend() override {}

private:
    Ref<UdpSocket> socket_;
    Endpoint remoteEndPint_;
};

}  // namespace Drovik
