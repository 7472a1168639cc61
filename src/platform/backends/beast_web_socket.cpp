// The only source that includes Boost.Beast, which is slow to compile.

#ifdef __SANITIZE_THREAD__
#define BOOST_ASIO_DISABLE_FENCED_BLOCK  // The thread sanitizer refuses fences; the queue's mutex orders handlers.
#endif

#include <atomic>
#include <charconv>
#include <chrono>
#include <deque>
#include <stdexcept>
#include <utility>

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket/stream.hpp>

#include "platform/core/log_sink.h"
#include "platform/net/blocking_work.h"
#include "platform/net/socket.h"
#include "platform/net/web_socket.h"

namespace {

namespace asio = boost::asio;
namespace websocket = boost::beast::websocket;
using asio::ip::tcp;
using boost::system::error_code;

constexpr std::chrono::seconds OPEN_TIMEOUT(30);
// Covers the sending of what is still queued as well as the closing handshake.
constexpr std::chrono::seconds CLOSE_TIMEOUT(5);
constexpr bool WITH_COMPRESSION = false;

/// The host, perhaps a name, and the port of "ws://host:port".
Endpoint ParseUrl(std::string_view url) {
    constexpr std::string_view SCHEME = "ws://";
    const std::size_t colon = url.rfind(':');
    std::uint16_t port = 0;
    if (url.starts_with(SCHEME) && colon >= SCHEME.size()) {
        const auto [end, error] = std::from_chars(url.data() + colon + 1, url.data() + url.size(), port);
        std::string_view host = url.substr(SCHEME.size(), colon - SCHEME.size());
        if (host.starts_with('[') && host.ends_with(']')) host = host.substr(1, host.size() - 2);
        // The number must reach to the end of the text, so a path after the port is refused, as is
        // a port above 65535.
        if (error == std::errc() && end == url.data() + url.size()) return {std::string(host), port};
    }
    throw std::invalid_argument(std::string(url) + " is no WebSocket address");
}

/// Runs one connection's event loop on a pool thread. The public calls post to that loop, and all private ones run in
/// it. Its routine holds the object, so the handlers need not.
class BeastWebSocket : public WebSocket {
public:
    explicit BeastWebSocket(std::string_view url) : m_url(url) {}

    explicit BeastWebSocket(TcpSocket& accepted) {
        const bool isV6 = FamilyOf(accepted.RemoteEndpoint().address) == AddressFamily::IPv6;
        m_stream.next_layer().assign(isV6 ? tcp::v6() : tcp::v4(), accepted.DuplicateDescriptor());
    }

    WebSocketState State() const override { return m_state; }

    void Open() override {
        if (!Advance(WebSocketState::New, WebSocketState::Connecting)) {
            throw std::logic_error("A WebSocket opens only once");
        }
        BlockingWork::Run([self = Share(this)] { self->RunLoop(); });
    }

    void StartReceiving(MessageHandler handler) override {
        // The handler is set within the loop, where `Deliver` is started too, so it needs no lock.
        // Call this once the socket is open, since `ReadNext` does nothing in another state.
        asio::post(m_loop, [this, handler = std::move(handler)] {
            m_onMessage = handler;
            ReadNext();
        });
    }

    void Send(Bytes message) override {
        if (!IsOpen()) throw std::runtime_error("The WebSocket is not open");
        asio::post(m_loop, [this, message = std::move(message)]() mutable {
            m_outgoing.push_back(std::move(message));
            WriteNext();
        });
    }

    void Close() override {
        // Each step is an atomic exchange from one expected state, so a change made meanwhile by
        // the loop lets the next one be tried. A socket that was never opened has no loop to end
        // and just becomes closed, without a callback.
        if (Advance(WebSocketState::New, WebSocketState::Closed)) return;
        if (Advance(WebSocketState::Connecting, WebSocketState::Closing)) {
            asio::post(m_loop, [this] { End("Closed before it opened"); });
        } else if (Advance(WebSocketState::Open, WebSocketState::Closing)) {
            asio::post(m_loop, [this] { BeginClosing(); });
        }
    }

private:
    /// One type for all handlers, so that Beast's operations are compiled once.
    struct Continuation {
        template <class... Ignored>
        void operator()(error_code error, const Ignored&...) const {
            // An error in any operation ends the connection with its message as the reason.
            error ? self->End(error.message()) : (self->*next)();
        }

        BeastWebSocket* self;
        void (BeastWebSocket::*next)();
    };

    Continuation Then(void (BeastWebSocket::*next)()) { return {this, next}; }

    bool Advance(WebSocketState from, WebSocketState to) { return m_state.compare_exchange_strong(from, to); }

    void RunLoop() {
        try {
            // If the stop was requested before this line, the callback runs at once, `run` returns
            // without doing anything, and the reason stays "Stopped".
            const std::stop_callback endAtStop(BlockingWork::StopToken(), [this] { m_loop.stop(); });
            // Keeps `run` from returning while no operation is pending, as when a message is with
            // its handler and nothing is being sent.
            const auto stayRunning = asio::make_work_guard(m_loop);
            EndAfter(OPEN_TIMEOUT);
            // A socket that is open already was accepted from a client, so this side answers the
            // handshake; otherwise it connects and begins one.
            m_stream.next_layer().is_open() ? m_stream.async_accept(Then(&BeastWebSocket::Opened)) : Connect();
            m_loop.run();
        } catch (const std::exception& error) {
            m_endReason = error.what();
        }
        error_code ignored;
        (void)m_stream.next_layer().close(ignored);
        // Sets the final state and learns the previous one in a single step, so that a `Close`
        // from another thread cannot fall in between.
        const bool closedByUs = m_state.exchange(WebSocketState::Closed) == WebSocketState::Closing;
        // Silent only when the socket had opened and was then closed from this side. A `Close`
        // during connecting is reported, and so is an end that came from the peer.
        if (onError && !(m_hasOpened && closedByUs)) onError(*this, m_endReason);
    }

    void Connect() {
        // Parsing and resolving happen on the pool thread. What they throw is caught in `RunLoop`
        // and becomes the reason for the end.
        const Endpoint server = ParseUrl(m_url);
        m_hostField = server.ToString();
        std::vector<tcp::endpoint> candidates;
        for (const std::string& address : ResolveHost(server.address)) {
            candidates.emplace_back(asio::ip::make_address(address), server.port);
        }
        asio::async_connect(m_stream.next_layer(), candidates, Then(&BeastWebSocket::Connected));
    }

    void Connected() { m_stream.async_handshake(m_hostField, "/", Then(&BeastWebSocket::Opened)); }

    void Opened() {
        m_deadline.cancel();
        m_stream.next_layer().set_option(tcp::no_delay(true));
        m_stream.binary(true);
        // Fails when `Close` has already moved the state to closing. Then `onOpen` is not called,
        // and the `End` that `Close` posted stops the loop.
        m_hasOpened = Advance(WebSocketState::Connecting, WebSocketState::Open);
        if (m_hasOpened && onOpen) RunGuarded([this] { onOpen(*this); });
    }

    void ReadNext() {
        if (!IsOpen()) return;
        m_incoming.clear();
        m_stream.async_read(m_incoming, Then(&BeastWebSocket::Deliver));
    }

    /// The handler may block, so it gets another thread while this one goes on sending.
    void Deliver() {
        // The view points into `m_incoming`, which `ReadNext` clears. So the next read is started
        // from the second function given to `Run` and not from here, and messages reach the
        // handler one at a time.
        const ByteView message(static_cast<const std::uint8_t*>(m_incoming.data().data()), m_incoming.size());
        BlockingWork::Run([this, message, isBinary = m_stream.got_binary()] { m_onMessage(message, isBinary); },
                          [this, self = Share(this)] { asio::post(m_loop, [this] { ReadNext(); }); });
    }

    void WriteNext() {
        // Beast allows one write at a time, and closing counts as one. With two messages queued
        // and then `Close`, the first is written, `Written` starts the second, and the close frame
        // follows once the queue is empty.
        if (m_writing || (m_outgoing.empty() && !m_closeWanted)) return;
        m_writing = true;
        if (m_outgoing.empty()) {
            // `m_writing` stays true from here on, so nothing can be written after the close
            // frame.
            m_stream.async_close(websocket::close_code::normal, Then(&BeastWebSocket::Closed));
        } else {
            m_stream.async_write(asio::buffer(m_outgoing.front()), Then(&BeastWebSocket::Written));
        }
    }

    void Written() {
        // The message is removed only now, because the write used its bytes in place. Adding
        // others to the back of a deque does not move it.
        m_outgoing.pop_front();
        m_writing = false;
        WriteNext();
    }

    void BeginClosing() {
        m_closeWanted = true;
        EndAfter(CLOSE_TIMEOUT);
        WriteNext();
    }

    void Closed() { End("Closed"); }

    void EndAfter(std::chrono::seconds timeout) {
        // Setting a new time cancels a wait that is still pending; its handler then gets an error
        // and does nothing.
        m_deadline.expires_after(timeout);
        m_deadline.async_wait([this](error_code cancelled) {
            if (!cancelled) End("Timed out");
        });
    }

    void End(std::string reason) {
        m_endReason = std::move(reason);
        m_loop.stop();
    }

    std::string m_url;
    std::string m_hostField;
    std::string m_endReason = "Stopped";
    // Atomic, since callers read and change it on their own threads while the loop does so on its
    // own. The plain members below belong to the loop.
    std::atomic<WebSocketState> m_state = WebSocketState::New;
    bool m_hasOpened = false;
    bool m_writing = false;
    bool m_closeWanted = false;
    MessageHandler m_onMessage;
    boost::beast::flat_buffer m_incoming;
    std::deque<Bytes> m_outgoing;

    // Declared before the timer and the stream, which are built on it and must be destroyed before
    // it.
    asio::io_context m_loop;
    asio::steady_timer m_deadline{m_loop};
    websocket::stream<tcp::socket, WITH_COMPRESSION> m_stream{m_loop};
};

}  // namespace

// The address is not looked at yet: a bad one shows after `Open`, through `onError`.
Ref<WebSocket> WebSocket::ForUrl(std::string_view url) {
    return Make<BeastWebSocket>(url);
}

Ref<WebSocket> WebSocket::ForAccepted(TcpSocket& accepted) {
    return Make<BeastWebSocket>(accepted);
}
