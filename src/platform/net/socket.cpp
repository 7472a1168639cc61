/*
 * Gives non-blocking system sockets blocking calls that another thread can cancel. A transfer or
 * accept holds a reference to the `SocketHandle`, tries the system call and, if that would block,
 * waits in `poll` for both the socket and the `closing` eventfd. `Close` takes the handle away
 * from the socket and signals the eventfd, so waiting calls throw ECANCELED and new ones fail in
 * `Handle`. The descriptors are closed when the last reference goes.
 */
#include "platform/net/socket.h"

#include <cerrno>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include "platform/net/blocking_work.h"
#include "platform/net/native_address.h"

using detail::NativeAddress;

/// The descriptors of a socket. Every call in progress holds them, so that none is closed and reused under it.
struct detail::SocketHandle {
    ~SocketHandle() {
        close(socket);
        if (closing >= 0) close(closing);
    }

    int socket = -1;
    int closing = -1;  ///< Becomes readable at `Close`: a shutdown alone wakes no connect and no datagram wait.
};

namespace {

// Non-blocking mode moves all waiting into `poll`, where `Close` can end it.
constexpr int DESCRIPTOR_FLAGS = SOCK_NONBLOCK | SOCK_CLOEXEC;

[[noreturn]] void Fail(int error) {
    throw std::system_error(error, std::generic_category());
}

template <class Result>
Result Checked(Result result) {
    if (result < 0) Fail(errno);
    return result;
}

/// Repeats a non-blocking system call, with `wait` in between, until it succeeds or really fails.
template <class Call, class Wait>
auto Blocking(Call call, Wait wait) {
    while (true) {
        const auto result = call();
        // Tries again even after a wait, because another thread may have taken the data or
        // connection in between. EINTR means that a signal came first, not that the call failed.
        if (result >= 0 || (errno != EAGAIN && errno != EINTR)) return result;
        wait();
    }
}

int OpenDescriptor(AddressFamily family, int type) {
    return Checked(socket(family == AddressFamily::IPv6 ? AF_INET6 : AF_INET, type | DESCRIPTOR_FLAGS, 0));
}

void SetOption(const detail::SocketHandle& handle, int level, int option, int value) {
    Checked(setsockopt(handle.socket, level, option, &value, sizeof value));
}

}  // namespace

Socket::Socket(int descriptor) : m_handle(std::make_shared<detail::SocketHandle>()) {
    // The handle owns the descriptor before the eventfd is created, so if that throws, the
    // handle's destructor still closes the socket.
    m_handle->socket = descriptor;
    m_handle->closing = Checked(eventfd(0, EFD_CLOEXEC));
}

void Socket::Close() {
    const std::scoped_lock lock(m_mutex);
    // Emptying the member under the lock makes a second `Close` do nothing.
    if (const auto handle = std::exchange(m_handle, nullptr)) {
        // Nothing reads the eventfd, so it stays readable and wakes every waiter that holds the
        // handle, including one that reaches `poll` only later.
        eventfd_write(handle->closing, 1);
        shutdown(handle->socket, SHUT_RDWR);
    }
}

bool Socket::IsClosed() const {
    const std::scoped_lock lock(m_mutex);
    return !m_handle;
}

Ref<detail::SocketHandle> Socket::Handle() const {
    const std::scoped_lock lock(m_mutex);
    if (!m_handle) Fail(ECANCELED);
    return m_handle;
}

void Socket::Bind(const Endpoint& local) {
    NativeAddress address(local);
    Checked(bind(Handle()->socket, address.Get(), address.size));
}

Endpoint Socket::LocalEndpoint() const {
    NativeAddress address;
    Checked(getsockname(Handle()->socket, address.Get(), &address.size));
    return detail::ToEndpoint(*address.Get());
}

void Socket::SetBufferSizes(int receiveBytes, int sendBytes) {
    SetOption(*Handle(), SOL_SOCKET, SO_RCVBUF, receiveBytes);
    SetOption(*Handle(), SOL_SOCKET, SO_SNDBUF, sendBytes);
}

bool Socket::WaitReadable(int milliseconds) {
    return Wait(POLLIN, milliseconds);
}

void Socket::WaitWritable() {
    Wait(POLLOUT, NO_TIMEOUT);
}

int Socket::DuplicateDescriptor() const {
    // Both descriptors refer to the same socket, so the shutdown in `Close` would end the
    // connection for the duplicate too.
    return Checked(fcntl(Handle()->socket, F_DUPFD_CLOEXEC, 0));
}

bool Socket::Wait(short events, int milliseconds) {
    // Registered before the handle is fetched: if the stop was already requested, the callback
    // runs right here, and `Handle` then throws instead of waiting. Its destructor waits for a
    // callback running on another thread, so `this` outlives it.
    const std::stop_callback closeAtStop(BlockingWork::StopToken(), [this] { Close(); });
    const auto handle = Handle();
    pollfd watched[] = {{handle->socket, events, 0}, {handle->closing, POLLIN, 0}};
    Checked(Blocking([&] { return poll(watched, std::size(watched), milliseconds); }, [] {}));
    // Checked first, so that closing wins even when the socket is ready as well.
    if (watched[1].revents != 0) Fail(ECANCELED);
    // `poll` also reports errors and hang-ups unasked. They count as ready, and the system call
    // that follows then finds out what happened.
    return watched[0].revents != 0;
}

TcpSocket::TcpSocket(AddressFamily family) : Socket(OpenDescriptor(family, SOCK_STREAM)), m_family(family) {}

TcpSocket::TcpSocket(int descriptor, const Endpoint& remote)
    : Socket(descriptor), m_family(FamilyOf(remote.address)), m_remote(remote), m_connected(true) {}

void TcpSocket::SetNoDelay(bool noDelay) {
    SetOption(*Handle(), IPPROTO_TCP, TCP_NODELAY, noDelay);
}

void TcpSocket::Connect(std::string_view host, int port) {
    const Endpoint remote = ResolveEndpoint(host, port, m_family);
    NativeAddress address(remote);
    const auto handle = Handle();
    // A non-blocking connect usually reports EINPROGRESS and goes on in the background. The socket
    // turns writable when the attempt ends either way, so SO_ERROR has to tell success from
    // failure.
    if (connect(handle->socket, address.Get(), address.size) < 0 && errno != EINPROGRESS) Fail(errno);
    WaitWritable();

    int error = 0;
    socklen_t size = sizeof error;
    Checked(getsockopt(handle->socket, SOL_SOCKET, SO_ERROR, &error, &size));
    if (error != 0) Fail(error);
    // Set before `m_connected`, so that a thread that sees the socket open also finds the remote
    // endpoint.
    m_remote = remote;
    m_connected = true;
}

void TcpSocket::Listen(const Endpoint& local) {
    // Has to precede the bind, which could otherwise fail while old connections on that port
    // linger in TIME_WAIT.
    SetOption(*Handle(), SOL_SOCKET, SO_REUSEADDR, true);
    Bind(local);
    Checked(listen(Handle()->socket, SOMAXCONN));
}

Ref<TcpSocket> TcpSocket::Accept() {
    const auto handle = Handle();
    NativeAddress remote;
    const int descriptor =
        Checked(Blocking([&] { return accept4(handle->socket, remote.Get(), &remote.size, DESCRIPTOR_FLAGS); },
                         [&] { WaitReadable(NO_TIMEOUT); }));
    return Make<TcpSocket>(descriptor, detail::ToEndpoint(*remote.Get()));
}

std::size_t TcpSocket::Send(ByteView bytes) {
    const auto handle = Handle();
    return Transferred(Blocking([&] { return send(handle->socket, bytes.data(), bytes.size(), MSG_NOSIGNAL); },
                                [&] { WaitWritable(); }));
}

void TcpSocket::SendAll(ByteView bytes) {
    while (!bytes.empty()) {
        // `Send` may take only part of the bytes, so the rest is offered again until none is left.
        bytes = bytes.subspan(Send(bytes));
    }
}

std::size_t TcpSocket::Receive(std::span<std::uint8_t> buffer) {
    const auto handle = Handle();
    return Transferred(Blocking([&] { return recv(handle->socket, buffer.data(), buffer.size(), 0); },
                                [&] { WaitReadable(NO_TIMEOUT); }));
}

std::size_t TcpSocket::Transferred(std::ptrdiff_t result) {
    // Clears the flag before `Checked` throws. A result of 0, the peer's orderly end, leaves it
    // set; a cancelled wait throws before reaching this, but `IsOpen` is then false through
    // `IsClosed`.
    if (result < 0) m_connected = false;
    return Checked(result);
}

UdpSocket::UdpSocket(AddressFamily family) : Socket(OpenDescriptor(family, SOCK_DGRAM)) {}

void UdpSocket::SendTo(ByteView datagram, const Endpoint& receiver) {
    const auto handle = Handle();
    NativeAddress to(receiver);
    Checked(Blocking(
        [&] { return sendto(handle->socket, datagram.data(), datagram.size(), MSG_NOSIGNAL, to.Get(), to.size); },
        [&] { WaitWritable(); }));
}

std::size_t UdpSocket::ReceiveFrom(std::span<std::uint8_t> buffer, Endpoint& sender) {
    const auto handle = Handle();
    NativeAddress from;
    const std::size_t size = Checked(
        Blocking([&] { return recvfrom(handle->socket, buffer.data(), buffer.size(), 0, from.Get(), &from.size); },
                 [&] { WaitReadable(NO_TIMEOUT); }));
    // `sender` is written only after a datagram has come; a failed call leaves it as it was.
    sender = detail::ToEndpoint(*from.Get());
    return size;
}
