/*
 * Runs a client connection against a local echo server, frame by frame, and collects its events,
 * errors and verdicts. A test starts a server for a port, makes a connection of the same
 * transport, connects, and then sends letters and compares what returns. The waiting methods all
 * go through `RunUntil`, which repeats `Frame`; without frames neither the connection nor the
 * event bus moves.
 */
#include "connection_fixture.h"

#include "fake_listener.h"
#include "platform/core/process_state.h"
#include "platform/net/blocking_work.h"
#include "server_client/event.h"
#include "server_client/transport/network_interface_kcp.h"
#include "server_client/transport/network_interface_tcp.h"
#include "server_client/transport/network_interface_wtcp.h"
#include "support/eventually.h"
#include "support/paths.h"

using namespace Drovik;

namespace {

void Echo(TcpSocket& client) {
    Bytes buffer(4096);
    while (const std::size_t size = client.Receive(buffer)) {
        const ByteView received = ByteView(buffer).first(size);
        // The reply goes out before the check, so the client still gets its last message back
        // before the hang-up. A read of 0 bytes, when the client has closed, ends the loop as
        // well.
        client.SendAll(received);
        if (AsText(received).ends_with(HANG_UP)) return;
    }
}

}  // namespace

ConnectionFixture::ConnectionFixture() {
    const auto listener = Make<FakeListener>();
    listener->Define(
        "state", [this](auto& args) { events.push_back(*args.at(0).template Get<bool>() ? "connected" : "failed"); });
    listener->Define("closed", [this](auto&) { events.push_back("onDisconnected"); });
    listener->Define("lost", [this](auto& args) {
        EXPECT_TRUE(args.at(0).template AsObject<NetworkInterfaceBase>());
        events.push_back("_closeNetwork");
    });
    Event::registerOut("onConnectionState", listener.get(), "state");
    Event::registerOut("onDisconnected", listener.get(), "closed");
    Event::registerIn("_closeNetwork", listener.get(), "lost");
}

ConnectionFixture::~ConnectionFixture() {
    ResetProcessState();  // With the connection as it is, and while the log is still captured.
}

int ConnectionFixture::StartEchoServer(Transport transport) {
    if (transport == Transport::WebSocket) {
        // Debian's packages belong to its own Python, which need not be the first on the path.
        peer.emplace(
            std::vector<std::string>{"/usr/bin/python3", SourcePath("tests/server_client/programs/websocket_peer.py")});
    } else if (transport == Transport::Kcp) {
        // The peer receives the handshake texts as arguments, so both ends use the same constants.
        peer.emplace(std::vector<std::string>{BuildPath("bin/kcp_peer"), NetworkInterfaceBase::UDP_HELLO,
                                              NetworkInterfaceBase::UDP_HELLO_ACK});
    }
    // A child server prints its port as its first line, and the read waits for it.
    if (peer) return std::stoi(peer->ReadLine());

    const Ref<TcpSocket> listener = Listen();
    // The job's copy of `listener` keeps the socket open after this method returns. Each accepted
    // client gets a job of its own, so one that stays connected does not hold up the next.
    BlockingWork::Run([listener] {
        while (true) {
            BlockingWork::Run([client = listener->Accept()] { Echo(*client); });
        }
    });
    return listener->LocalEndpoint().port;
}

Ref<TcpSocket> ConnectionFixture::Listen(const char* address) {
    const auto listener = Make<TcpSocket>(FamilyOf(address));
    // Port 0 lets the system choose a free port, which the caller reads from `LocalEndpoint`.
    listener->Listen({address, 0});
    return listener;
}

void ConnectionFixture::NewConnection(Transport transport, int port) {
    switch (transport) {
        case Transport::Tcp: connection = Make<NetworkInterfaceTCP>(); break;
        case Transport::WebSocket: connection = Make<NetworkInterfaceWTCP>(LOOPBACK, port); break;
        case Transport::Kcp: connection = Make<NetworkInterfaceKCP>(); break;
    }
}

void ConnectionFixture::BeginConnect(int port, const char* host) {
    const auto callback = [this, port](const std::string&, int reportedPort, bool success, const Any& userData) {
        EXPECT_EQ(reportedPort, port);
        EXPECT_EQ(*userData.Get<std::string>(), "mine");
        // The verdict must still be empty here, so a callback that comes twice for one attempt
        // fails the test. `AwaitAttempt` empties it again for the next attempt.
        EXPECT_FALSE(std::exchange(m_verdict, success).has_value());
    };
    connection->connectTo(host, port, callback, "mine");
}

bool ConnectionFixture::AwaitAttempt() {
    EXPECT_TRUE(RunUntil([&] { return m_verdict.has_value(); }));
    return std::exchange(m_verdict, std::nullopt).value_or(false);
}

bool ConnectionFixture::Connect(int port, const char* host) {
    BeginConnect(port, host);
    return AwaitAttempt();
}

void ConnectionFixture::ExpectEcho(const std::vector<Letter>& letters) {
    Send(letters);
    // A lost connection ends the wait early, since the missing letters would not come. The
    // comparison below then fails and prints the logged failures.
    EXPECT_TRUE(RunUntil([&] { return inbox.letters.size() >= letters.size() || Fired("_closeNetwork") > 0; }));
    EXPECT_TRUE(inbox.Take() == letters) << testing::PrintToString(log.Failures());
}

void ConnectionFixture::Frame() {
    // An exception is noted rather than passed on, so the events of this frame are still delivered
    // and the test can look at both.
    try {
        if (connection) connection->process();
    } catch (const std::exception& error) {
        thrown.push_back(error.what());
    }
    Event::processInEvents();
    Event::processOutEvents();
}

bool ConnectionFixture::RunUntil(const std::function<bool()>& done) {
    return Eventually([&] {
        Frame();
        return done();
    });
}
