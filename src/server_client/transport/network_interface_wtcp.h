#pragma once

#include <mutex>

#include "server_client/transport/network_interface_base.h"
#include "server_client/transport/ring_receiver.h"
#include "server_client/transport/ring_sender.h"

class WebSocket;

namespace Drovik {

/// A connection that carries the byte stream in binary WebSocket messages, cut anywhere. It goes to the address that
/// it was made with; the one given to `connectTo` only names the attempt.
class NetworkInterfaceWTCP : public NetworkInterfaceBase {
public:
    static constexpr std::string_view s_protocol = "ws://";

    NetworkInterfaceWTCP(std::string_view ip, int port) : m_ip(ip), m_port(port) {}

protected:
    Ref<PacketReceiverBase> createPacketReceiver() override;
    Ref<PacketSenderBase> createPacketSender() override;
    Ref<Channel> createSocket(AddressFamily family) override;
    void onAsyncConnect([[maybe_unused]] ConnectState& state) override {}
    void TryConnect(const Ref<ConnectState>& state) override;

private:
    // These come on the WebSocket's thread.
    void OnOpen(WebSocket& sender);
    void OnError(WebSocket& sender, const std::string& reason);

    /// Null unless `socket` is that of the attempt in progress.
    Ref<ConnectState> TakeAttemptOf(const Channel& socket);

    std::string m_ip;
    int m_port;
    Ref<ConnectState> m_tmpState;  ///< The attempt in progress, under `m_attemptMutex`.
    std::mutex m_attemptMutex;
};

/// Fills its ring from the WebSocket's callback, which waits for room as the TCP worker does.
class PacketReceiverWTCP : public RingReceiver {
public:
    explicit PacketReceiverWTCP(NetworkInterfaceWTCP& networkInterface) : RingReceiver(networkInterface) {}

    void process() override { EmptyRing(); }
    void startRecv() override;

protected:
    void _asyncReceive() override {}

private:
    void OnMessage(ByteView message, bool isBinary);

    bool m_overflowed = false;  ///< Bytes were dropped, so nothing after them may be delivered.
};

/// Empties its ring at once, into the WebSocket's own queue.
class PacketSenderWTCP : public RingSender {
public:
    explicit PacketSenderWTCP(NetworkInterfaceWTCP& networkInterface) : RingSender(networkInterface) {}

    bool send(MemoryStream& stream) override { return Queue(stream); }

protected:
    void _startSend() override;
    void _asyncSend() override {}
};

}  // namespace Drovik
