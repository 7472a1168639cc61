/*
 * Runs a game connection over KCP, a reliable protocol on top of UDP. The attempt's worker
 * exchanges a hello and an answer with the server, and the connection's own thread then takes over
 * the id and address found and makes the engine. From there `process` first lets the engine send
 * what is due, through `outputKCP` and the sender, and then has the receiver feed it the waiting
 * datagrams. Sender and receiver take the address and the engine when they are made, so both must
 * come after `onAsyncConnectCB`.
 */
#include "server_client/transport/network_interface_kcp.h"

#include <chrono>
#include <system_error>
#include <utility>

#include <fmt/format.h>

#include "platform/net/kcp_engine.h"
#include "platform/net/socket.h"
#include "server_client/cipher/encryption_filter.h"
#include "server_client/dbg.h"
#include "server_client/drovik_args.h"
#include "server_client/messages/message_reader.h"

namespace Drovik {

namespace {

using namespace std::chrono_literals;

constexpr auto HANDSHAKE_TIMEOUT = 3s;
constexpr std::size_t RECEIVE_BUFFER_SIZE = 65583;

/// The server's next datagram; nothing when none comes in time.
std::optional<Bytes> AwaitAnswer(UdpSocket& socket, const Endpoint& server) {
    using Clock = std::chrono::steady_clock;
    // The deadline is set once, so datagrams from strangers use up the time and do not extend it:
    // one that comes after 1200 ms leaves 1800 ms to wait.
    const Clock::time_point deadline = Clock::now() + HANDSHAKE_TIMEOUT;
    Bytes datagram(NetworkInterfaceBase::UDP_PACKET_MAX);
    for (auto now = Clock::now(); now < deadline && socket.WaitReadable((deadline - now) / 1ms); now = Clock::now()) {
        Endpoint sender;
        const std::size_t size = socket.ReceiveFrom(datagram, sender);
        if (sender != server) continue;
        // Cut only now: until the server has answered, the buffer must keep its full size for the
        // next datagram. An empty datagram from the server is returned as well, which keeps it
        // apart from a timeout.
        datagram.resize(size);
        return datagram;
    }
    return std::nullopt;
}

constexpr const char* HELLO_ACK_MISMATCH =
    "NetworkInterfaceKCP::_asyncConnect(), failed to connect to '{}:{}'! receive hello-ack({}!={}) mismatch!";

/// Ends the attempt with `error`, and logs `logText` with the address, the port and `details`.
template <class... Details>
void RefuseAnswer(ConnectState& state, fmt::format_string<std::string&, int&, Details...> logText,
                  std::string_view error, Details&&... details) {
    Dbg::ERROR_MSG(fmt::format(logText, state.connectIP, state.connectPort, std::forward<Details>(details)...));
    state.error = error;
}

void ReadAnswer(ConnectState& state, ByteView datagram) {
    if (datagram.empty()) {
        return RefuseAnswer(
            state, "NetworkInterfaceKCP::_asyncConnect(), failed to connect to '{}:{}'! receive hello-ack error!",
            "receive hello-ack error!");
    }

    const auto answer = Make<MemoryStream>();
    answer->append(datagram, 0, static_cast<std::uint32_t>(datagram.size()));
    // The reads follow the layout of the answer, so the version has to be read to get at the id
    // behind it. Whatever is thrown here ends in the catch of `onAsyncConnect`.
    const std::string acknowledgement = answer->readString();
    answer->readString();  // The server's version.
    state.connID = answer->readUint32();

    const std::string& expected = NetworkInterfaceBase::UDP_HELLO_ACK;
    if (acknowledgement != expected) {
        RefuseAnswer(state, HELLO_ACK_MISMATCH, "hello-ack mismatch!", acknowledgement, expected);
    } else if (state.connID == 0) {
        RefuseAnswer(state, "NetworkInterfaceKCP::_asyncConnect(), failed to connect to '{}:{}'! conv is 0!",
                     "kcp conv error!");
    }
}

}  // namespace

Ref<PacketReceiverBase> NetworkInterfaceKCP::createPacketReceiver() {
    return Make<PacketReceiverKCP>(*this);
}

Ref<PacketSenderBase> NetworkInterfaceKCP::createPacketSender() {
    return Make<PacketSenderKCP>(*this);
}

Ref<Channel> NetworkInterfaceKCP::createSocket(AddressFamily family) {
    return Make<UdpSocket>(family);
}

void NetworkInterfaceKCP::onAsyncConnect(ConnectState& state) {
    try {
        auto& socket = dynamic_cast<UdpSocket&>(*state.socket);
        state.server = ResolveEndpoint(state.connectIP, state.connectPort, FamilyOf(state.connectIP));
        // The hello goes out once per attempt, so a lost hello and a lost answer both end as a
        // timeout.
        socket.SendTo(AsBytes(UDP_HELLO), state.server);
        if (const std::optional<Bytes> answer = AwaitAnswer(socket, state.server)) return ReadAnswer(state, *answer);
        Dbg::ERROR_MSG(fmt::format("NetworkInterfaceKCP::_asyncConnect(), connect to '{}:{}' timeout!'",
                                   state.connectIP, state.connectPort));
        state.error = "timeout!";
    } catch (const std::exception& error) {
        FailAttempt(state, "NetworkInterfaceKCP::_asyncConnect(), connect to '{}:{}' fault! error = '{}'",
                    error.what());
    }
}

void NetworkInterfaceKCP::onAsyncConnectCB(ConnectState& state) {
    if (!state.error.empty()) return;
    // The engine is made from `connID`, so the id must be in place before `initKCP`.
    connID = state.connID;
    remoteEndPint = state.server;
    initKCP();
    connected = true;
}

void NetworkInterfaceKCP::initKCP() {
    const KcpSettings settings = {.sendWindow = static_cast<int>(DrovikArgs::UDP_SEND_BUFFER_MAX),
                                  .receiveWindow = static_cast<int>(DrovikArgs::UDP_RECV_BUFFER_MAX)};
    kcp_ = Make<KcpEngine>(connID, settings);
    kcp_->SetOutput({this, &NetworkInterfaceKCP::outputKCP});
    nextTickKcpUpdate = 0;
}

bool NetworkInterfaceKCP::finiKCP() {
    // The receiver has its own reference and can keep the engine alive past this point. Without
    // its output, the engine can no longer call into this connection.
    if (kcp_) kcp_->SetOutput(nullptr);
    kcp_ = nullptr;
    connID = nextTickKcpUpdate = 0;
    remoteEndPint.reset();
    return true;
}

void NetworkInterfaceKCP::reset() {
    finiKCP();
    NetworkInterfaceBase::reset();
}

void NetworkInterfaceKCP::close() {
    // The engine goes first, so `valid` is already false when the base class fires
    // "onDisconnected".
    finiKCP();
    NetworkInterfaceBase::close();
}

bool NetworkInterfaceKCP::valid() const {
    return kcp_ && _socket && connected;
}

bool NetworkInterfaceKCP::send(MemoryStream& stream) {
    RequireValid();
    if (_filter) _filter->encrypt(stream);
    // Has the next `process` update the engine at once, so that the new data need not wait for the
    // scheduled time.
    nextTickKcpUpdate = 0;
    return kcp_->Send(stream.Readable());
}

void NetworkInterfaceKCP::process() {
    if (!valid()) return;
    const std::uint32_t now = KcpEngine::Clock();
    if (nextTickKcpUpdate == 0 || KcpEngine::HasReached(now, nextTickKcpUpdate)) {
        // Keeps the engine alive through `Update`, even if something that its output sets off
        // clears `kcp_`.
        const Ref<KcpEngine> engine = kcp_;
        engine->Update(now);
        nextTickKcpUpdate = engine->NextUpdate(now);
    }
    NetworkInterfaceBase::process();
}

void NetworkInterfaceKCP::outputKCP(ByteView data) {
    dynamic_cast<PacketSenderKCP&>(*OpenSender()).sendto(data);
}

PacketReceiverKCP::PacketReceiverKCP(NetworkInterfaceKCP& networkInterface)
    : PacketReceiverBase(networkInterface, Make<MessageReaderKCP>()),
      _buffer(RECEIVE_BUFFER_SIZE),
      kcp_(networkInterface.kcp()) {}

PacketReceiverKCP::~PacketReceiverKCP() {
    LogDestruction("PacketReceiverKCP::~PacketReceiverKCP(), destroyed!");
}

void PacketReceiverKCP::process() {
    const auto connection = As<NetworkInterfaceKCP>(_networkInterface.lock());
    try {
        auto& socket = dynamic_cast<UdpSocket&>(*m_socket);
        // A wait of 0 only polls, so the frame is not held up. The socket is checked anew before
        // each datagram, as a message's handler may have closed it.
        while (connection && socket.IsOpen() && socket.WaitReadable(0) && ReceiveDatagram(socket, *connection)) {
        }
    } catch (const std::exception& error) {
        Dbg::ERROR_MSG(fmt::format("PacketReceiverKCP::process: {}", error.what()));
        GiveUp();
    }
}

bool PacketReceiverKCP::ReceiveDatagram(UdpSocket& socket, NetworkInterfaceKCP& connection) {
    Endpoint sender;
    const std::size_t size = socket.ReceiveFrom(_buffer, sender);
    // Once `finiKCP` has emptied the address, this holds for any sender.
    if (sender != connection.remoteEndPint) return true;
    if (size == 0) {
        Dbg::WARNING_MSG("PacketReceiverKCP::_asyncReceive(): KCP Receive <= 0!");
        return false;
    }
    // `process` updates the engine before it receives, so the acknowledgement of this datagram
    // leaves in the next call. The 0 keeps it from waiting longer.
    connection.nextTickKcpUpdate = 0;
    if (const int result = kcp_->Input(ByteView(_buffer).first(size), KcpEngine::Clock()); result < 0) {
        Dbg::WARNING_MSG(fmt::format("PacketReceiverKCP::_asyncReceive(): KCP Input get {}!", result));
        return false;
    }
    // One datagram can complete several messages or none: with messages of 40 and 12 bytes ready,
    // `Receive` gives 40, 12 and then a negative number. `Input` has finished with the buffer by
    // then, so it can be reused.
    for (int length; (length = kcp_->Receive(_buffer)) >= 0;) {
        HandOn(_buffer, 0, length);
    }
    return true;
}

PacketSenderKCP::PacketSenderKCP(NetworkInterfaceKCP& networkInterface)
    : PacketSenderBase(networkInterface),
      socket_(As<UdpSocket>(m_socket)),
      remoteEndPint_(networkInterface.remoteEndPint.value()) {}

PacketSenderKCP::~PacketSenderKCP() {
    LogDestruction("PacketSenderKCP::~PacketSenderKCP(), destroyed!");
}

bool PacketSenderKCP::sendto(ByteView packet) {
    try {
        socket_->SendTo(packet, remoteEndPint_);
        return true;
    } catch (const std::system_error& error) {
        Dbg::ERROR_MSG(fmt::format("PacketSenderKCP::sendto(): send data error, disconnect from '{}'! error = '{}'",
                                   remoteEndPint_.ToString(), error.what()));
        GiveUp();
        return false;
    }
}

}  // namespace Drovik
