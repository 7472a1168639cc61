/*
 * Moves bytes between a TCP socket and two rings. Connecting and reading block, so they run on
 * workers: one fills the receive ring until the socket ends, and another empties the send ring
 * while it holds bytes. They share the socket with the connection's thread, so a closed socket
 * tells them that this side hung up, and they stop without a report.
 */
#include "server_client/transport/network_interface_tcp.h"

#include <system_error>

#include <fmt/format.h>

#include "platform/net/socket.h"
#include "server_client/dbg.h"
#include "server_client/drovik_args.h"

namespace Drovik {

Ref<PacketReceiverBase> NetworkInterfaceTCP::createPacketReceiver() {
    return Make<PacketReceiverTCP>(*this);
}

Ref<PacketSenderBase> NetworkInterfaceTCP::createPacketSender() {
    return Make<PacketSenderTCP>(*this);
}

Ref<Channel> NetworkInterfaceTCP::createSocket(AddressFamily family) {
    const auto socket = Make<TcpSocket>(family);
    socket->SetBufferSizes(2 * RingSize(DrovikArgs::TCP_RECV_BUFFER_MAX),
                           2 * RingSize(DrovikArgs::TCP_SEND_BUFFER_MAX));
    // Turns off Nagle's algorithm, so that small messages are not held back to be joined with
    // later ones.
    socket->SetNoDelay(true);
    return socket;
}

void NetworkInterfaceTCP::onAsyncConnect(ConnectState& state) {
    try {
        dynamic_cast<TcpSocket&>(*state.socket).Connect(state.connectIP, state.connectPort);
    } catch (const std::exception& error) {
        FailAttempt(state, TCP_CONNECT_FAULT, error.what());
    }
}

void PacketReceiverTCP::_asyncReceive() {
    if (!CheckSocketIsOpen()) return;
    auto& socket = dynamic_cast<TcpSocket&>(*m_socket);
    // Read beforehand, so that the log can still name the peer when the connection is gone.
    const std::string remote = socket.RemoteEndpoint().ToString();
    try {
        while (true) {
            const int space = WaitForSpace();
            // Must come before `Receive`: a read into an empty span would return 0 and look like
            // the peer's hang-up.
            if (space == 0) return;
            const std::size_t received = socket.Receive(std::span(_buffer).subspan(_wpos, space));
            if (received == 0) break;
            _wpos += static_cast<int>(received);
        }
        // Closed from this side, so the end is expected and `GiveUp` is not called.
        if (socket.IsClosed()) return;
        Dbg::WARNING_MSG(
            fmt::format("PacketReceiverTCP::_asyncReceive(): receive 0 bytes, disconnect from '{}'!", remote));
    } catch (const std::system_error& error) {
        if (socket.IsClosed()) return;
        Dbg::ERROR_MSG(
            fmt::format("PacketReceiverTCP::_asyncReceive(): receive error, disconnect from '{}'! error = '{}'", remote,
                        error.what()));
    }
    GiveUp();
}

void PacketSenderTCP::_asyncSend() {
    if (!CheckSocketIsOpen()) return;
    auto& socket = dynamic_cast<TcpSocket&>(*m_socket);
    try {
        // `Send` may take only part of the bytes, so its count is what `SendNext` gets back.
        do {
            socket.WaitWritable();  // Outside the lock: a stalled peer must not hold up the frame that calls `send`.
        } while (SendNext([&](ByteView bytes) { return socket.Send(bytes); }));
    } catch (const std::system_error& error) {
        if (socket.IsClosed()) return;
        Dbg::ERROR_MSG(fmt::format("PacketSenderTCP::_asyncSend(): send data error, disconnect from '{}'! error = '{}'",
                                   socket.RemoteEndpoint().ToString(), error.what()));
        GiveUp();
    }
}

}  // namespace Drovik
