/*
 * Leads a client connection from the connect attempt to its close. `connectTo` makes a socket and
 * hands the attempt to `BlockingWork`; the result comes back as an in event to
 * `_onConnectionState`, which either starts a receiver or resets, and then tells the listeners and
 * the callback. After that `send` and `process` move the data, and `GiveUp` turns a lost socket
 * into one event. Instance ids of the attempt and the socket sort out reports that come too late.
 */
#include "server_client/transport/network_interface_base.h"

#include <stdexcept>
#include <utility>

#include <fmt/format.h>

#include "platform/core/process_state.h"
#include "platform/core/scope_exit.h"
#include "platform/net/blocking_work.h"
#include "platform/net/socket.h"
#include "platform/net/web_socket.h"
#include "server_client/cipher/encryption_filter.h"
#include "server_client/dbg.h"
#include "server_client/event.h"
#include "server_client/event_types.h"
#include "server_client/transport/packet_receiver_base.h"
#include "server_client/transport/packet_sender_base.h"
#include "server_client/transport/server_address.h"

namespace Drovik {

namespace {

constexpr std::string_view ATTEMPT_ENDED = "_onConnectionState";  // The in event, and the method that handles it.
// Fired by `GiveUp`, and withdrawn by `ForgetLastConnection` when a new attempt begins.
constexpr std::string_view CONNECTION_LOST = "_closeNetwork";

// "Orvix KCP hello." and "Orvix KCP ready." in hexadecimal: the texts of the sample's server.
constexpr const char* DEFAULT_HELLO = "4f72766978204b43502068656c6c6f2e";
constexpr const char* DEFAULT_HELLO_ACK = "4f72766978204b43502072656164792e";

// Both texts can be overwritten, so the defaults are put back on a reset.
const ResetHook resetHandshake(ResetStage::Game, [] {
    NetworkInterfaceBase::UDP_HELLO = DEFAULT_HELLO;
    NetworkInterfaceBase::UDP_HELLO_ACK = DEFAULT_HELLO_ACK;
});

void LogReset(const Channel* socket) {
    const auto* tcp = dynamic_cast<const TcpSocket*>(socket);
    // Covers a null socket and other kinds of channel too, since the cast then gives null.
    if (!tcp || !tcp->IsOpen()) return;
    LogDestruction(
        fmt::format("NetworkInterfaceBase::reset(), close socket from '{}'", tcp->RemoteEndpoint().ToString()));
}

}  // namespace

std::string NetworkInterfaceBase::UDP_HELLO = DEFAULT_HELLO;
std::string NetworkInterfaceBase::UDP_HELLO_ACK = DEFAULT_HELLO_ACK;

NetworkInterfaceBase::~NetworkInterfaceBase() {
    // Not through `reset`, which the module may have replaced.
    LogDestruction("NetworkInterfaceBase::~NetworkInterfaceBase(), destructed!");
    LogReset(_socket.get());
    if (_socket) _socket->Close();
}

void NetworkInterfaceBase::connectTo(std::string_view ip, int port, const ConnectCallback& callback,
                                     const Any& userData) {
    if (valid()) throw std::logic_error("Have already connected!");
    ForgetLastConnection();

    const auto state = Make<ConnectState>();
    // The address comes before the socket, whose family depends on it.
    state->connectIP = ChooseServerAddress(ip, &ResolveHost);
    state->connectPort = port;
    state->connectCB = callback;
    state->userData = userData;
    state->socket = _socket = createSocket(FamilyOf(state->connectIP));
    state->networkInterface = Share(this);
    // Marks this attempt as the current one; `_onConnectionState` ignores the end of any other.
    m_attempt = state->InstanceId();
    m_watchedSocket = _socket->InstanceId();

    Dbg::DEBUG_MSG(fmt::format("connect to {}:{} ...", state->connectIP, port));
    Event::registerIn(ATTEMPT_ENDED, this, ATTEMPT_ENDED);
    TryConnect(state);
}

void NetworkInterfaceBase::ForgetLastConnection() {
    CloseSocket();
    _packetReceiver = nullptr;
    _packetSender = nullptr;
    // The filter itself stays, unlike in `reset`; only what it received over the old connection
    // goes.
    if (_filter) _filter->DiscardReceived();
    // A loss of the old connection that is still queued would otherwise hit the new one.
    Event::WithdrawIn(CONNECTION_LOST, this);
}

void NetworkInterfaceBase::TryConnect(const Ref<ConnectState>& state) {
    BlockingWork::Run([this, state] { _asyncConnect(*state); }, [this, state] { _asyncConnectCB(state); });
}

void NetworkInterfaceBase::_asyncConnect(ConnectState& state) {
    Dbg::DEBUG_MSG(fmt::format("NetworkInterfaceBase::_asyncConnect(), will connect to '{}:{}' ...", state.connectIP,
                               state.connectPort));
    onAsyncConnect(state);
}

void NetworkInterfaceBase::_asyncConnectCB(const Ref<ConnectState>& state) {
    Dbg::DEBUG_MSG(fmt::format("NetworkInterfaceBase::_asyncConnectCB(), connect to '{}:{}' finish. error = '{}'",
                               state->connectIP, state->connectPort, state->error));
    // Goes through the event queue instead of calling `_onConnectionState` directly.
    Event::fireIn(ATTEMPT_ENDED, {state});
}

void NetworkInterfaceBase::connectCB(const Ref<ConnectState>& state, std::string_view error) {
    if (!state) throw std::invalid_argument("NetworkInterfaceBase::connectCB: no state");
    if (As<WebSocket>(state->socket)) state->socket->Close();
    state->error = error;
    // The same event as from `_asyncConnectCB`. If both are fired for one attempt, the first to be
    // handled counts.
    Event::fireIn(ATTEMPT_ENDED, {state});
}

void NetworkInterfaceBase::FailAttempt(ConnectState& state, std::string_view logText, std::string_view error) {
    // The text is a parameter, so its format can be checked only at run time. Its placeholders get
    // the address, the port and the error, in this order.
    Dbg::ERROR_MSG(fmt::format(fmt::runtime(logText), state.connectIP, state.connectPort, error));
    state.error = error;
}

void NetworkInterfaceBase::_onConnectionState(ConnectState& state) {
    if (state.InstanceId() != m_attempt) return;
    // A second report of the same attempt now fails the test above.
    m_attempt = 0;
    Event::deregisterIn(this);
    // Skipped when the socket was closed or replaced during the attempt.
    if (state.socket == _socket) onAsyncConnectCB(state);

    // An empty error is not enough: after a `close` during the attempt there is no socket, and the
    // attempt counts as failed.
    const bool success = state.error.empty() && valid();
    if (success) {
        Dbg::DEBUG_MSG(fmt::format("NetworkInterfaceBase::_onConnectionState(), connect to {}:{} is success!",
                                   state.connectIP, state.connectPort));
        _packetReceiver = createPacketReceiver();
        _packetReceiver->startRecv();
        // Set before the listeners are told, because `process` does nothing without it.
        connected = true;
    } else {
        reset();
        Dbg::ERROR_MSG(fmt::format("NetworkInterfaceBase::_onConnectionState(), connect error! ip: {}:{}, err: {}",
                                   state.connectIP, state.connectPort, state.error));
    }
    Event::fireAll(EventOutTypes::onConnectionState, {success});
    if (state.connectCB) state.connectCB(state.connectIP, state.connectPort, success, state.userData);
}

void NetworkInterfaceBase::reset() {
    _packetReceiver = nullptr;
    _packetSender = nullptr;
    _filter = nullptr;
    // Must precede `CloseSocket`, as the remote address is logged only for an open socket.
    LogReset(_socket.get());
    CloseSocket();
}

void NetworkInterfaceBase::close() {
    // Read before `CloseSocket` clears the pointer. A second `close` finds no socket and fires
    // nothing. Unlike `reset`, this leaves the receiver, sender and filter in place.
    const bool hadSocket = _socket != nullptr;
    CloseSocket();
    if (hadSocket) Event::fireAll(EventOutTypes::onDisconnected);
}

void NetworkInterfaceBase::CloseSocket() {
    connected = false;
    // From here on `GiveUp` finds no match, so a deliberate close is not reported as a loss.
    m_watchedSocket = 0;
    // The member is null before `Close` runs, so code that `Close` may call sees no socket.
    if (const Ref<Channel> socket = std::exchange(_socket, nullptr)) socket->Close();
}

bool NetworkInterfaceBase::valid() const {
    return _socket && _socket->IsOpen();
}

bool NetworkInterfaceBase::send(MemoryStream& stream) {
    const Ref<PacketSenderBase> sender = OpenSender();
    // Local references keep the filter and the sender alive if `reset` is called during the send.
    const Ref<EncryptionFilter> filter = _filter;
    return filter ? filter->send(*sender, stream) : sender->send(stream);
}

void NetworkInterfaceBase::process() {
    const Ref<PacketReceiverBase> receiver = _packetReceiver;
    // `m_processing` turns away a nested call, such as one from a message handler.
    if (!receiver || !connected || m_processing) return;
    m_processing = true;
    // Clears the flag on an exception too, and holds the interface until that is done.
    const ScopeExit done([self = Share(this)] { self->m_processing = false; });
    receiver->process();
}

void NetworkInterfaceBase::GiveUp(const Channel* socket) {
    if (!socket) return;
    ObjectId expected = socket->InstanceId();
    // The exchange succeeds once for the watched socket, so two reports give one event, and a
    // report about an earlier socket gives none.
    if (m_watchedSocket.compare_exchange_strong(expected, 0)) Event::fireIn(CONNECTION_LOST, {Share(this)});
}

Ref<PacketSenderBase> NetworkInterfaceBase::OpenSender() {
    RequireValid();
    // Made at the first send; a new connection drops it, so each gets its own.
    if (!_packetSender) _packetSender = createPacketSender();
    return _packetSender;
}

void NetworkInterfaceBase::RequireValid() const {
    if (!valid()) throw std::invalid_argument("invalid socket!");
}

}  // namespace Drovik
