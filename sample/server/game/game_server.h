#pragma once

#include <list>
#include <map>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/core/object.h"
#include "platform/net/endpoint.h"
#include "server/game/game_answers.h"
#include "server/game/game_ports.h"
#include "server/game/game_session.h"

class TcpSocket;
class UdpSocket;

namespace sample {

class KcpSession;

/// The sample's game server, on loopback: the same messages over TCP, WebSocket and KCP, each with or without the
/// filter, as the client's login asks. docs/protocol.md describes what it speaks. It serves from its construction
/// until it is freed, on threads of its own and, for WebSocket, the pool's.
class GameServer {
public:
    /// The KCP handshake, which must be the client's: "Orvix KCP hello." and "Orvix KCP ready." in hexadecimal.
    static constexpr std::string_view KCP_HELLO = "4f72766978204b43502068656c6c6f2e";
    static constexpr std::string_view KCP_HELLO_ACK = "4f72766978204b43502072656164792e";
    static constexpr std::string_view KCP_VERSION = "1";

    /// Throws when it cannot listen.
    explicit GameServer(GameAnswers answers = {}, GamePorts ports = {});
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;
    ~GameServer();

    const GamePorts& Ports() const { return m_ports; }
    /// The clients whose connections are open.
    std::vector<Ref<GameSession>> Clients();
    /// Ends every connection abruptly. A KCP client notices only by its heartbeat.
    void DropClients();

private:
    struct TcpClient {
        Ref<GameSession> session;
        std::jthread thread;
    };

    void AcceptTcp();
    void AcceptWebSockets();
    void RunKcp();
    void AnswerKcp(Bytes& datagram, const Endpoint& sender);
    void Enter(const Ref<GameSession>& session);

    const GameAnswers m_answers;
    const MessageKinds m_kinds = MessageKinds::Take();
    GamePorts m_ports;

    Ref<TcpSocket> m_tcpListener;
    Ref<TcpSocket> m_webSocketListener;
    Ref<UdpSocket> m_udp;

    std::mutex m_mutex;  ///< Guards `m_clients`.
    std::vector<Ref<GameSession>> m_clients;

    std::list<TcpClient> m_tcpClients;                    ///< The TCP acceptor's, until it has ended.
    std::map<std::string, Ref<KcpSession>> m_kcpClients;  ///< The KCP thread's, by the client's endpoint.
    std::uint32_t m_lastConversation = 0;

    std::jthread m_tcpAcceptor;
    std::jthread m_webSocketAcceptor;
    std::jthread m_kcpThread;
};

}  // namespace sample
