/*
 * Carries the byte stream over a WebSocket, whose callbacks do the work of the connect and receive
 * workers. `TryConnect` records the attempt and opens the socket; `OnOpen` or `OnError` then takes
 * the attempt out of the shared field and reports its end. An error that finds no attempt of its
 * socket counts as a loss of the connection.
 */
#include "server_client/transport/network_interface_wtcp.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "platform/net/web_socket.h"
#include "server_client/dbg.h"

namespace Drovik {

Ref<PacketReceiverBase> NetworkInterfaceWTCP::createPacketReceiver() {
    return Make<PacketReceiverWTCP>(*this);
}

Ref<PacketSenderBase> NetworkInterfaceWTCP::createPacketSender() {
    return Make<PacketSenderWTCP>(*this);
}

Ref<Channel> NetworkInterfaceWTCP::createSocket([[maybe_unused]] AddressFamily family) {
    const Ref<WebSocket> socket = WebSocket::ForUrl(fmt::format("{}{}:{}", s_protocol, m_ip, m_port));
    socket->onOpen = {this, &NetworkInterfaceWTCP::OnOpen};
    socket->onError = {this, &NetworkInterfaceWTCP::OnError};
    return socket;
}

void NetworkInterfaceWTCP::TryConnect(const Ref<ConnectState>& state) {
    Dbg::DEBUG_MSG(fmt::format("{}{}:{}", s_protocol, state->connectIP, state->connectPort));
    {
        // Recorded before `Open`, as a callback can come at once on another thread. The lock is
        // released by then, because `TakeAttemptOf` needs it.
        const std::scoped_lock lock(m_attemptMutex);
        m_tmpState = state;
    }
    try {
        dynamic_cast<WebSocket&>(*state->socket).Open();
    } catch (const std::exception& error) {
        // Takes the attempt back, so that a late callback of this socket finds none to end.
        TakeAttemptOf(*state->socket);
        FailAttempt(*state, TCP_CONNECT_FAULT, error.what());
        _asyncConnectCB(state);
    }
}

void NetworkInterfaceWTCP::OnOpen(WebSocket& sender) {
    if (const Ref<ConnectState> state = TakeAttemptOf(sender)) _asyncConnectCB(state);
}

void NetworkInterfaceWTCP::OnError(WebSocket& sender, const std::string& reason) {
    Dbg::DEBUG_MSG(fmt::format("{}->{}", "WebSocket error", reason));
    if (const Ref<ConnectState> state = TakeAttemptOf(sender)) {
        state->error = reason;
        _asyncConnectCB(state);
    } else {
        GiveUp(&sender);
    }
}

Ref<ConnectState> NetworkInterfaceWTCP::TakeAttemptOf(const Channel& socket) {
    const std::scoped_lock lock(m_attemptMutex);
    // If attempt B has replaced A, a callback of A's socket gets null here and B stays in place.
    return m_tmpState && m_tmpState->socket.get() == &socket ? std::exchange(m_tmpState, nullptr) : nullptr;
}

void PacketReceiverWTCP::startRecv() {
    if (CheckSocketIsOpen()) dynamic_cast<WebSocket&>(*m_socket).StartReceiving({this, &PacketReceiverWTCP::OnMessage});
}

void PacketReceiverWTCP::OnMessage(ByteView message, bool isBinary) {
    while (isBinary && !message.empty() && !m_overflowed) {
        // With 600 bytes free, a message of 1000 goes in as 600 and then 400. A count of 0 means
        // that no room came: the rest is dropped, and so are all later messages.
        const std::size_t count = std::min<std::size_t>(WaitForSpace(), message.size());
        std::ranges::copy(message.first(count), _buffer.begin() + _wpos);
        _wpos += static_cast<int>(count);
        message = message.subspan(count);
        m_overflowed = count == 0;
    }
}

void PacketSenderWTCP::_startSend() {
    if (!CheckSocketIsOpen()) return;
    const auto sendAsOneMessage = [&socket = dynamic_cast<WebSocket&>(*m_socket)](ByteView bytes) {
        // Copied out of the ring and passed on whole, so the full size is returned as sent.
        socket.Send({bytes.begin(), bytes.end()});
        return bytes.size();
    };
    try {
        while (SendNext(sendAsOneMessage)) {
        }
    } catch (const std::exception& error) {
        Dbg::ERROR_MSG(fmt::format(
            "PacketSenderTCP::_asyncSend(): send data error, disconnect from webSocket! error = '{}'", error.what()));
        GiveUp();
    }
}

}  // namespace Drovik
