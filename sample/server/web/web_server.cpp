/*
 * Accepts connections on loopback and answers HTTP requests on them, one thread to a connection.
 * The acceptor thread hands each socket to Converse, where a Conversation loops: it reads a
 * request, calls the shared handler and sends the reply, until the connection has to end. Leaving
 * early is done by exception, which Converse catches before it closes the socket. Closing sockets
 * is also how the server stops its threads, so the order of steps in the destructor matters.
 */
#include "server/web/web_server.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <utility>

#include <fmt/format.h>

#include "platform/core/log_sink.h"
#include "platform/net/socket.h"
#include "platform/storage/disk_stream.h"
#include "platform/text/number_text.h"
#include "platform/text/strings.h"

namespace sample {

namespace {

constexpr std::string_view LOOPBACK = "127.0.0.1";
constexpr std::string_view LINE_END = "\r\n";
constexpr std::string_view HEAD_END = "\r\n\r\n";
constexpr std::size_t MAX_REQUEST_SIZE = std::size_t{16} * 1024 * 1024;
constexpr std::size_t RECEIVE_PIECE_SIZE = std::size_t{16} * 1024;
constexpr std::int64_t SEND_PIECE_SIZE = std::int64_t{256} * 1024;
constexpr std::chrono::milliseconds PAUSE_AFTER_FAILED_ACCEPT(10);

std::string_view ReasonFor(int status) {
    switch (status) {
        case 200: return "OK";
        case 204: return "No Content";
        case 206: return "Partial Content";
        case 404: return "Not Found";
        case 405: return "Method Not Allowed";
        case 416: return "Range Not Satisfiable";
        case 500: return "Internal Server Error";
        default: return "Other";
    }
}

// Takes the head without the blank line that ends it. What it throws for a malformed first line
// ends the connection without a reply.
WebRequest ParseHead(std::string_view head) {
    const std::vector<std::string> lines = Split(head, LINE_END);
    const std::vector<std::string> words = Split(lines.front(), ' ');
    if (words.size() != 3) throw std::runtime_error("Malformed request");

    WebRequest request;
    request.method = words[0];
    request.path = words[1].substr(0, words[1].find('?'));
    // Without a "?" the path is the whole word, and substr from one past its end would throw. For
    // "/a?b=1" the path is "/a" and the query "b=1"; for "/a?" the query is empty.
    if (request.path != words[1]) request.query = words[1].substr(request.path.size() + 1);
    request.version = words[2];
    for (const std::string& line : std::span(lines).subspan(1)) {
        const std::size_t colon = line.find(':');
        // Names are stored in small letters, as WebRequest::Header expects them. A repeated header
        // keeps its last value, and a line without a colon is skipped.
        if (colon != line.npos) request.headers[ToLower(line.substr(0, colon))] = Trim(line.substr(colon + 1));
    }
    return request;
}

/// Answers the requests of one connection in turn. Whatever ends the connection early throws.
class Conversation {
public:
    Conversation(TcpSocket& socket, const WebServer::Handler& handler) : m_socket(socket), m_handler(handler) {}

    void Run() {
        m_socket.SetNoDelay(true);
        // Requests are answered strictly one after the other, so the replies keep their order even
        // when a client sends several requests at once.
        while (Answer(ReadRequest())) {
        }
    }

private:
    WebRequest ReadRequest() {
        // Looks before it receives, because the next request may already be in m_input, left over
        // from the last read.
        while (!ContainsText(m_input, HEAD_END)) {
            ReceiveMore();
        }
        const std::size_t headSize = m_input.find(HEAD_END);
        WebRequest request = ParseHead(std::string_view(m_input).substr(0, headSize));
        m_input.erase(0, headSize + HEAD_END.size());

        // A missing or unreadable length counts as no body.
        const std::size_t bodySize = TryParseNumber<std::uint32_t>(request.Header("content-length")).value_or(0);
        while (m_input.size() < bodySize) {
            ReceiveMore();
        }
        request.body = m_input.substr(0, bodySize);
        // Takes away just this request's bytes. What follows them is the start of the next request
        // and has to stay.
        m_input.erase(0, bodySize);
        return request;
    }

    void ReceiveMore() {
        std::array<std::uint8_t, RECEIVE_PIECE_SIZE> piece;
        const std::size_t count = m_socket.Receive(piece);
        // A count of 0 means that the client has closed its side. The size is tested before the
        // new piece is added, so the buffer can pass MAX_REQUEST_SIZE by at most one piece.
        if (count == 0 || m_input.size() > MAX_REQUEST_SIZE) throw std::runtime_error("No further request");
        m_input += AsText(ByteView(piece).first(count));
    }

    /// False when the connection has to end.
    bool Answer(const WebRequest& request) {
        // Stands as the reply if the handler throws, since the assignment below then never
        // happens.
        WebReply reply = WebReply::Text("The server has failed.\n", 500);
        RunGuarded([&] { reply = m_handler(request); });
        if (reply.isWithheld) StaySilent();

        const std::int64_t length = reply.file ? reply.file->length : std::ssize(reply.body);
        // Without an announced length only the end of the connection tells the client where the
        // body ends, so such a connection cannot be kept. A client of another HTTP version, or one
        // that asks for "close", gets the same treatment.
        const bool staysOpen = reply.announcesLength && request.version == "HTTP/1.1" &&
                               !EqualIgnoringCase(request.Header("connection"), "close");
        // The full length is announced even when cutAfter shortens the body, which is how the
        // client can tell that it was cut.
        if (reply.announcesLength) reply.headers["Content-Length"] = std::to_string(length);
        if (!staysOpen) reply.headers["Connection"] = "close";
        SendHead(reply);
        // HEAD gets the same headers as GET, the length included, but no body.
        if (request.method != "HEAD") SendBody(reply, std::min(length, reply.cutAfter.value_or(length)));
        if (reply.stallsAtCut) StaySilent();
        return staysOpen && !reply.cutAfter;
    }

    void SendHead(const WebReply& reply) {
        std::string head = fmt::format("HTTP/1.1 {} {}{}", reply.status, ReasonFor(reply.status), LINE_END);
        for (const auto& [name, value] : reply.headers) {
            head += fmt::format("{}: {}{}", name, value, LINE_END);
        }
        // The added line end makes the blank line that closes the head.
        m_socket.SendAll(AsBytes(head += LINE_END));
    }

    void SendBody(const WebReply& reply, std::int64_t count) {
        if (!reply.file) return m_socket.SendAll(AsBytes(reply.body).first(count));
        DiskStream file(reply.file->file);
        file.MoveTo(reply.file->offset);
        Bytes piece;
        // Sends in pieces so that a large file is never whole in memory: 600 KiB go out as 256,
        // 256 and 88, and the last step takes left below 0.
        for (std::int64_t left = count; left > 0; left -= SEND_PIECE_SIZE) {
            piece.resize(std::min(left, SEND_PIECE_SIZE));
            // The length has already been announced, so a short file can only be reported by
            // breaking off the connection.
            if (file.Read(piece) < piece.size()) throw std::runtime_error("The file has shrunk");
            m_socket.SendAll(piece);
        }
    }

    // Goes on reading without answering. ReceiveMore throws once the client leaves or has sent too
    // much, and that is the way out.
    [[noreturn]] void StaySilent() {
        while (true) {
            ReceiveMore();
        }
    }

    TcpSocket& m_socket;
    const WebServer::Handler& m_handler;
    std::string m_input;
};

void Converse(TcpSocket& socket, const WebServer::Handler& handler) {
    try {
        Conversation(socket, handler).Run();
    } catch (const std::exception&) {  // NOLINT(bugprone-empty-catch): as the comment says
        // A client that leaves, or talks nonsense, is no news.
    }
    // Runs however the conversation ended. It tells the client that no more will come and marks
    // the connection for removal in AcceptConnections.
    socket.Close();
}

}  // namespace

WebServer::WebServer(Handler handler, int port)
    : m_handler(std::move(handler)), m_listener(Make<TcpSocket>(AddressFamily::IPv4)) {
    m_listener->Listen({std::string(LOOPBACK), port});
    m_port = m_listener->LocalEndpoint().port;
    // Started last, because the thread uses the listener and the members set before it.
    m_acceptor = std::jthread([this] { AcceptConnections(); });
}

WebServer::~WebServer() {
    // Closing the listener makes the acceptor's loop end. Only after the join may this thread
    // touch m_connections, which has no lock. Closing each socket then ends its conversation, and
    // the connections' jthreads are joined as the list is destroyed, while m_handler still exists.
    m_listener->Close();
    m_acceptor.join();
    for (const Connection& connection : m_connections) {
        connection.socket->Close();
    }
}

std::string WebServer::Url(std::string_view path) const {
    return fmt::format("http://{}:{}{}", LOOPBACK, m_port, path);
}

void WebServer::AcceptConnections() {
    while (!m_listener->IsClosed()) {
        try {
            const Ref<TcpSocket> socket = m_listener->Accept();
            ++m_accepted;
            // Erasing a connection joins its thread. That is brief, since closing the socket is
            // the last thing that Converse does. Ended connections stay in the list until the next
            // one is accepted.
            m_connections.remove_if([](const Connection& connection) { return connection.socket->IsClosed(); });
            m_connections.push_back({socket, std::jthread([this, socket] { Converse(*socket, m_handler); })});
        } catch (const std::exception& error) {
            // The destructor closes the listener, so an error after that is the normal end and is
            // not logged.
            if (m_listener->IsClosed()) return;
            LogSink::Exception(error);
            // Keeps the loop from spinning and flooding the log while an error lasts.
            std::this_thread::sleep_for(PAUSE_AFTER_FAILED_ACCEPT);
        }
    }
}

}  // namespace sample
