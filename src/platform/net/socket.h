#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <span>

#include "platform/core/bytes.h"
#include "platform/net/channel.h"
#include "platform/net/endpoint.h"

namespace detail {
struct SocketHandle;
}

/// What TCP and UDP sockets share. Calls block, throw `std::system_error` when they fail, and may run on several
/// threads at once. `Close`, or the stop of the thread pool that they run on, makes them throw at once; the descriptor
/// is released only when the last of them has returned. No call raises SIGPIPE.
class Socket : public Channel {
public:
    static constexpr int NO_TIMEOUT = -1;

    bool IsOpen() const override { return !IsClosed(); }
    void Close() override;
    bool IsClosed() const;

    /// Port 0 takes a free port, which `LocalEndpoint` then tells.
    void Bind(const Endpoint& local);
    Endpoint LocalEndpoint() const;
    void SetBufferSizes(int receiveBytes, int sendBytes);

    /// Whether a receive or accept would return without blocking, after at most that long.
    bool WaitReadable(int milliseconds);
    void WaitWritable();

    /// A second descriptor of this socket, for a library to take over. Let go of the socket then, without `Close`.
    int DuplicateDescriptor() const;

protected:
    /// Takes over a non-blocking descriptor.
    explicit Socket(int descriptor);

    /// Throws once the socket is closed.
    Ref<detail::SocketHandle> Handle() const;

private:
    bool Wait(short events, int milliseconds);

    mutable std::mutex m_mutex;
    Ref<detail::SocketHandle> m_handle;
};

/// One end of a TCP connection, or a listener for them.
class TcpSocket : public Socket {
public:
    explicit TcpSocket(AddressFamily family);
    /// For `Accept`.
    TcpSocket(int descriptor, const Endpoint& remote);

    /// From a successful connect until an error or `Close`. The peer's orderly end does not change it.
    bool IsOpen() const override { return m_connected && !IsClosed(); }
    /// Good once the socket has been open.
    const Endpoint& RemoteEndpoint() const { return m_remote; }
    void SetNoDelay(bool noDelay);

    /// `host` is a name or an address of the socket's family.
    void Connect(std::string_view host, int port);
    void Listen(const Endpoint& local);
    Ref<TcpSocket> Accept();

    /// Returns how many bytes were taken: at least one, unless there are none.
    std::size_t Send(ByteView bytes);
    void SendAll(ByteView bytes);
    /// Returns how many bytes came; 0 when the peer has ended the connection.
    std::size_t Receive(std::span<std::uint8_t> buffer);

private:
    /// The count of a send or receive; a failure ends the connection and throws.
    std::size_t Transferred(std::ptrdiff_t result);

    AddressFamily m_family;
    Endpoint m_remote;
    std::atomic<bool> m_connected = false;
};

/// Sends and receives datagrams.
class UdpSocket : public Socket {
public:
    explicit UdpSocket(AddressFamily family);

    void SendTo(ByteView datagram, const Endpoint& receiver);
    /// Returns the next datagram's size. What does not fit into the buffer is lost.
    std::size_t ReceiveFrom(std::span<std::uint8_t> buffer, Endpoint& sender);
};
