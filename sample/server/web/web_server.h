#pragma once

#include <atomic>
#include <functional>
#include <list>
#include <string>
#include <thread>

#include "platform/core/object.h"
#include "server/web/web_message.h"

class TcpSocket;

namespace sample {

/// A small HTTP/1.1 server on loopback, with a thread for each connection. It serves from its construction until it is
/// freed, whatever happens to the rest of the process's state.
class WebServer {
public:
    /// Runs on the connections' threads, several at once. An exception is answered with 500.
    using Handler = std::function<WebReply(const WebRequest&)>;

    /// Port 0 takes a free one. Throws when it cannot listen.
    explicit WebServer(Handler handler, int port = 0);
    WebServer(const WebServer&) = delete;
    WebServer& operator=(const WebServer&) = delete;
    ~WebServer();

    int Port() const { return m_port; }
    /// "http://127.0.0.1:PORT" and the path.
    std::string Url(std::string_view path = "") const;
    int ConnectionsAccepted() const { return m_accepted; }

private:
    struct Connection {
        Ref<TcpSocket> socket;
        std::jthread thread;
    };

    void AcceptConnections();

    Handler m_handler;
    Ref<TcpSocket> m_listener;
    int m_port = 0;
    std::atomic<int> m_accepted = 0;
    std::list<Connection> m_connections;  ///< The accepting thread's, until that has ended.
    std::jthread m_acceptor;
};

}  // namespace sample
