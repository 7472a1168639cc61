#include "server/game/game_server.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <utility>

#include <fmt/format.h>

#include "platform/core/log_sink.h"
#include "platform/net/kcp_engine.h"
#include "platform/net/little_endian.h"
#include "platform/net/socket.h"
#include "platform/net/web_socket.h"

namespace sample {

namespace {

constexpr std::string_view LOOPBACK = "127.0.0.1";
constexpr std::size_t RECEIVE_PIECE_SIZE = 4096;
constexpr std::size_t DATAGRAM_MAX = 65536;
constexpr int KCP_TICK_MILLISECONDS = 10;
/// A KCP client that sends nothing for this long is forgotten: its heartbeat comes far more often.
constexpr std::uint32_t KCP_SILENCE_LIMIT_MILLISECONDS = 60'000;
constexpr std::chrono::milliseconds PAUSE_AFTER_FAILED_ACCEPT(10);

/// A client that leaves or talks nonsense is dropped; the log says why, for whoever writes a client.
void LogDrop(const std::exception& error) {
    LogSink::Warning(fmt::format("The game server drops a client: {}", error.what()));
}

template <class Socket>
Ref<Socket> ListenOn(int port) {
    const auto socket = Make<Socket>(AddressFamily::IPv4);
    if constexpr (std::is_same_v<Socket, TcpSocket>) {
        socket->Listen({std::string(LOOPBACK), port});
    } else {
        socket->Bind({std::string(LOOPBACK), port});
    }
    return socket;
}

/// Accepts connections until the listener is closed.
void AcceptUntilClosed(TcpSocket& listener, const std::function<void(Ref<TcpSocket>)>& take) {
    while (!listener.IsClosed()) {
        try {
            take(listener.Accept());
        } catch (const std::exception& error) {
            if (listener.IsClosed()) return;
            LogSink::Exception(error);
            std::this_thread::sleep_for(PAUSE_AFTER_FAILED_ACCEPT);
        }
    }
}

class TcpSession : public GameSession {
public:
    TcpSession(const GameAnswers& answers, const MessageKinds& kinds, Ref<TcpSocket> socket)
        : GameSession(answers, kinds), m_socket(std::move(socket)) {}

    void Run() {
        try {
            m_socket->SetNoDelay(true);
            Bytes buffer(RECEIVE_PIECE_SIZE);
            while (const std::size_t size = m_socket->Receive(buffer)) {
                Receive(buffer, 0, static_cast<std::uint32_t>(size));
            }
        } catch (const std::exception& error) {
            if (!m_socket->IsClosed()) LogDrop(error);
        }
        m_socket->Close();
    }

    void Drop() override { m_socket->Close(); }
    bool IsOpen() const override { return !m_socket->IsClosed(); }

private:
    void Transmit(ByteView bytes) override { m_socket->SendAll(bytes); }

    Ref<TcpSocket> m_socket;
};

class WebSocketSession : public GameSession {
public:
    WebSocketSession(const GameAnswers& answers, const MessageKinds& kinds, TcpSocket& accepted)
        : GameSession(answers, kinds), m_socket(WebSocket::ForAccepted(accepted)) {}

    /// The socket's callbacks do not keep the session alive: the server holds it while it is open.
    void Open() {
        m_socket->onOpen = {
            this, [this](WebSocket& socket) {
                socket.StartReceiving({this, [this](ByteView message, bool isBinary) { Take(message, isBinary); }});
            }};
        m_socket->onError = {this, [this](WebSocket&, const std::string&) { m_ended = true; }};
        m_socket->Open();
    }

    void Drop() override { m_socket->Close(); }
    bool IsOpen() const override { return !m_ended && m_socket->State() != WebSocketState::Closed; }

private:
    void Take(ByteView message, bool isBinary) {
        if (!isBinary) return;
        try {
            m_buffer.assign(message.begin(), message.end());
            Receive(m_buffer, 0, static_cast<std::uint32_t>(m_buffer.size()));
        } catch (const std::exception& error) {
            LogDrop(error);
            m_socket->Close();
        }
    }

    void Transmit(ByteView bytes) override { m_socket->Send(Bytes(bytes.begin(), bytes.end())); }

    Ref<WebSocket> m_socket;
    Bytes m_buffer;  ///< The message being read.
    std::atomic<bool> m_ended = false;
};

}  // namespace

/// A KCP conversation. Only the server's KCP thread touches the engine; what is sent from elsewhere waits for it.
class KcpSession : public GameSession {
public:
    KcpSession(const GameAnswers& answers, const MessageKinds& kinds, std::uint32_t conversation, UdpSocket& socket,
               Endpoint client)
        : GameSession(answers, kinds),
          m_engine(Make<KcpEngine>(conversation, KcpSettings{})),
          m_socket(socket),
          m_client(std::move(client)) {
        m_engine->SetOutput([this](ByteView datagram) { m_socket.SendTo(datagram, m_client); });
    }

    ~KcpSession() override { m_engine->SetOutput(nullptr); }

    /// One datagram from the client, and the messages that it completes.
    void Input(ByteView datagram, std::uint32_t now) {
        if (m_engine->Input(datagram, now) < 0) return;
        m_nextUpdate = m_lastHeard = now;
        for (int size; (size = m_engine->Receive(m_message)) >= 0;) {
            Receive(m_message, 0, static_cast<std::uint32_t>(size));
        }
    }

    void Update(std::uint32_t now) {
        {
            const std::scoped_lock lock(m_outboxMutex);
            for (const Bytes& message : m_outbox) {
                m_engine->Send(message);
            }
            if (!m_outbox.empty()) m_nextUpdate = now;
            m_outbox.clear();
        }
        if (!KcpEngine::HasReached(now, m_nextUpdate)) return;
        m_engine->Update(now);
        m_nextUpdate = m_engine->NextUpdate(now);
    }

    void Drop() override { m_dropped = true; }
    bool IsOpen() const override { return !m_dropped; }
    bool HasFallenSilent(std::uint32_t now) const { return now - m_lastHeard > KCP_SILENCE_LIMIT_MILLISECONDS; }

private:
    void Transmit(ByteView bytes) override {
        const std::scoped_lock lock(m_outboxMutex);
        m_outbox.emplace_back(bytes.begin(), bytes.end());
    }

    Ref<KcpEngine> m_engine;
    UdpSocket& m_socket;
    Endpoint m_client;
    std::uint32_t m_nextUpdate = 0;
    std::uint32_t m_lastHeard = KcpEngine::Clock();
    Bytes m_message;
    std::mutex m_outboxMutex;
    std::vector<Bytes> m_outbox;
    std::atomic<bool> m_dropped = false;
};

GameServer::GameServer(GameAnswers answers, GamePorts ports)
    : m_answers(std::move(answers)),
      m_tcpListener(ListenOn<TcpSocket>(ports.tcp)),
      m_webSocketListener(ListenOn<TcpSocket>(ports.webSocket)),
      m_udp(ListenOn<UdpSocket>(ports.kcp)) {
    m_ports = {.tcp = m_tcpListener->LocalEndpoint().port,
               .webSocket = m_webSocketListener->LocalEndpoint().port,
               .kcp = m_udp->LocalEndpoint().port};
    m_tcpAcceptor = std::jthread([this] { AcceptTcp(); });
    m_webSocketAcceptor = std::jthread([this] { AcceptWebSockets(); });
    m_kcpThread = std::jthread([this] { RunKcp(); });
}

GameServer::~GameServer() {
    m_tcpListener->Close();
    m_webSocketListener->Close();
    m_udp->Close();
    m_tcpAcceptor.join();
    m_webSocketAcceptor.join();
    m_kcpThread.join();
    DropClients();
    m_tcpClients.clear();  // Joins their threads.
}

std::vector<Ref<GameSession>> GameServer::Clients() {
    const std::scoped_lock lock(m_mutex);
    std::erase_if(m_clients, [](const Ref<GameSession>& session) { return !session->IsOpen(); });
    return m_clients;
}

void GameServer::DropClients() {
    for (const Ref<GameSession>& session : Clients()) {
        session->Drop();
    }
}

void GameServer::Enter(const Ref<GameSession>& session) {
    const std::scoped_lock lock(m_mutex);
    std::erase_if(m_clients, [](const Ref<GameSession>& other) { return !other->IsOpen(); });
    m_clients.push_back(session);
}

void GameServer::AcceptTcp() {
    AcceptUntilClosed(*m_tcpListener, [this](Ref<TcpSocket> socket) {
        m_tcpClients.remove_if([](const TcpClient& client) { return !client.session->IsOpen(); });
        const auto session = Make<TcpSession>(m_answers, m_kinds, std::move(socket));
        Enter(session);
        m_tcpClients.push_back({session, std::jthread([session] { session->Run(); })});
    });
}

void GameServer::AcceptWebSockets() {
    AcceptUntilClosed(*m_webSocketListener, [this](const Ref<TcpSocket>& socket) {
        const auto session = Make<WebSocketSession>(m_answers, m_kinds, *socket);
        Enter(session);
        session->Open();
    });
}

void GameServer::RunKcp() {
    Bytes datagram(DATAGRAM_MAX);
    while (!m_udp->IsClosed()) {
        try {
            if (m_udp->WaitReadable(KCP_TICK_MILLISECONDS)) {
                Endpoint sender;
                datagram.resize(DATAGRAM_MAX);
                datagram.resize(m_udp->ReceiveFrom(datagram, sender));
                AnswerKcp(datagram, sender);
            }
            const std::uint32_t now = KcpEngine::Clock();
            for (const auto& [endpoint, session] : m_kcpClients) {
                if (session->HasFallenSilent(now)) session->Drop();
            }
            std::erase_if(m_kcpClients, [](const auto& client) { return !client.second->IsOpen(); });
            for (const auto& [endpoint, session] : m_kcpClients) {
                session->Update(now);
            }
        } catch (const std::exception& error) {
            if (m_udp->IsClosed()) return;
            LogSink::Exception(error);
        }
    }
}

void GameServer::AnswerKcp(Bytes& datagram, const Endpoint& sender) {
    const std::string client = sender.ToString();
    if (AsText(datagram) == KCP_HELLO) {
        const std::uint32_t conversation = ++m_lastConversation == 0 ? ++m_lastConversation : m_lastConversation;
        const auto session = Make<KcpSession>(m_answers, m_kinds, conversation, *m_udp, sender);
        m_kcpClients[client] = session;
        Enter(session);

        Bytes answer;
        for (const std::string_view text : {KCP_HELLO_ACK, KCP_VERSION}) {
            answer.insert(answer.end(), text.begin(), text.end());
            answer.push_back(0);
        }
        answer.resize(answer.size() + sizeof conversation);
        StoreLittleEndian(answer.data() + answer.size() - sizeof conversation, conversation);
        m_udp->SendTo(answer, sender);
        return;
    }
    const auto found = m_kcpClients.find(client);
    if (found == m_kcpClients.end()) return;
    try {
        found->second->Input(datagram, KcpEngine::Clock());
    } catch (const std::exception& error) {
        LogDrop(error);
        found->second->Drop();
    }
}

}  // namespace sample
