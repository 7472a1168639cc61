#pragma once

#include <atomic>
#include <string>
#include <string_view>

#include "platform/core/any.h"
#include "platform/core/delegate.h"
#include "platform/net/channel.h"
#include "platform/net/endpoint.h"

namespace Drovik {

class EncryptionFilter;
class MemoryStream;
class NetworkInterfaceBase;
class PacketReceiverBase;
class PacketSenderBase;

using ConnectCallback = Delegate<void(const std::string& ip, int port, bool success, const Any& userData)>;

/// One attempt to connect. Its worker has it to itself until the attempt's event is fired.
class ConnectState : public Object {
public:
    std::string connectIP;
    int connectPort = 0;
    ConnectCallback connectCB;
    Any userData;
    Ref<Channel> socket;
    Ref<NetworkInterfaceBase> networkInterface;
    std::string error;  ///< Empty unless the attempt failed.

    // What a KCP handshake found.
    Endpoint server;
    std::uint32_t connID = 0;
};

/// A connection to the game server, over the transport of a derived class. Its user calls `connectTo`, and then
/// `process` and the event bus's drains in every frame. It can connect again once it has been closed or reset.
///
/// It belongs to that one thread. Workers touch only their own socket, ring and attempt, and report through the in
/// events "_onConnectionState" and "_closeNetwork". An attempt or a queued event keeps the connection alive; otherwise
/// dropping it closes it.
class NetworkInterfaceBase : public Object {
public:
    static constexpr int TCP_PACKET_MAX = 1460;
    static constexpr int UDP_PACKET_MAX = 1472;

    /// The texts of the KCP handshake, which must be the server's. Set them before connecting.
    static std::string UDP_HELLO;
    static std::string UDP_HELLO_ACK;

    ~NetworkInterfaceBase() override;

    /// Starts an attempt, in place of any in progress, which then ends unreported. A host name is resolved first,
    /// which blocks. The outcome comes with a drain of the in events: "onConnectionState", then `callback`, if set.
    /// Throws when the connection is `valid`.
    void connectTo(std::string_view ip, int port, const ConnectCallback& callback, const Any& userData);

    virtual Ref<Channel> sock() const { return _socket; }
    /// Closes silently, and forgets the filter too.
    virtual void reset();
    /// Closes and fires "onDisconnected", if there is a socket. The filter stays.
    virtual void close();

    virtual Ref<PacketReceiverBase> packetReceiver() const { return _packetReceiver; }
    virtual Ref<PacketSenderBase> PacketSender() const { return _packetSender; }
    virtual bool valid() const;

    /// Copies the stream's readable bytes out, encrypting them in place if there is a filter. False when they were
    /// refused. Throws when the connection is not `valid`.
    virtual bool send(MemoryStream& stream);
    /// Dispatches the messages that have come, also those that came just before the peer hung up. Their handlers may
    /// close or drop the connection. An error in reading or handling one gives the connection up.
    virtual void process();

    void setFilter(const Ref<EncryptionFilter>& filter) { _filter = filter; }
    Ref<EncryptionFilter> fileter() const { return _filter; }

    /// Fires "_closeNetwork" for `socket`: once, and only while it is this connection's. Any thread may call it.
    void GiveUp(const Channel* socket);

    /// Ends an attempt whose socket the caller has connected by itself, or failed to with `error`.
    static void connectCB(const Ref<ConnectState>& state, std::string_view error);

    bool connected = false;  ///< From an attempt's success until `close` or `reset`.

protected:
    virtual Ref<PacketReceiverBase> createPacketReceiver() = 0;
    virtual Ref<PacketSenderBase> createPacketSender() = 0;
    virtual Ref<Channel> createSocket(AddressFamily family) = 0;
    /// On the attempt's worker: connects its socket, or sets its error.
    virtual void onAsyncConnect(ConnectState& state) = 0;
    virtual void TryConnect(const Ref<ConnectState>& state);
    /// On the connection's own thread, before the attempt is judged: takes over what the worker found.
    virtual void onAsyncConnectCB([[maybe_unused]] ConnectState& state) {}

    /// Announces the end of an attempt. Any thread may call it.
    void _asyncConnectCB(const Ref<ConnectState>& state);
    /// What TCP and WebSocket log when an attempt fails: the address, the port and the error.
    static constexpr std::string_view TCP_CONNECT_FAULT =
        "NetworkInterfaceTCP::_asyncConnect(), connect to '{}:{}' fault! error = '{}'";

    /// Logs why an attempt failed, with a text that takes the address, the port and the error, and stores it.
    static void FailAttempt(ConnectState& state, std::string_view logText, std::string_view error);

    /// Made at first use. Throws when the connection is not `valid`.
    Ref<PacketSenderBase> OpenSender();
    void RequireValid() const;

    Ref<Channel> _socket;
    Ref<PacketReceiverBase> _packetReceiver;
    Ref<PacketSenderBase> _packetSender;
    Ref<EncryptionFilter> _filter;

private:
    void _asyncConnect(ConnectState& state);
    void _onConnectionState(ConnectState& state);
    void ForgetLastConnection();
    void CloseSocket();

    ObjectId m_attempt = 0;                     ///< The `ConnectState` whose end is awaited.
    std::atomic<ObjectId> m_watchedSocket = 0;  ///< The socket whose loss is still to be reported.
    bool m_processing = false;
};

}  // namespace Drovik
