/*
 * Runs a client connection against real sockets over TCP, WebSocket and KCP. In many TCP tests the
 * test itself accepts and plays the server, so it can stall, cut a packet short or hang up at a
 * chosen point; others start an echo server, and one answers KCP's handshake by hand. Messages are
 * collected in `inbox` and changes of the connection in `events`, and the tests run frames or wait
 * before they look at them.
 */
#include "connection_fixture.h"
#include "platform/net/blocking_work.h"
#include "server_client/cipher/blowfish_filter.h"
#include "server_client/drovik_args.h"
#include "support/eventually.h"

using namespace Drovik;
using namespace std::string_literals;
using testing::ElementsAre;

namespace {

/// The test is the server.
class TcpThreads : public ConnectionFixture {
protected:
    TcpThreads() { NewConnection(Transport::Tcp, 0); }

    // One thread can do both, because the kernel completes the connection before `Accept` is
    // called. Dropping the returned socket closes the server's end.
    Ref<TcpSocket> ConnectAndAccept() {
        EXPECT_TRUE(Connect(listener->LocalEndpoint().port));
        return listener->Accept();
    }

    Ref<TcpSocket> listener = Listen();
};

using WebSocketThreads = ConnectionFixture;
using KcpThreads = ConnectionFixture;

TEST_F(TcpThreads, RefusedAttemptFailsAndTheNextOneWorks) {
    const auto bound = Make<TcpSocket>(AddressFamily::IPv4);  // Keeps its port from others, but does not listen.
    bound->Bind({LOOPBACK, 0});
    const int port = bound->LocalEndpoint().port;
    EXPECT_FALSE(Connect(port));
    EXPECT_EQ(connection->sock(), nullptr);
    EXPECT_TRUE(log.Has("fault! error = 'Connection refused'"));
    const auto server = ConnectAndAccept();

    NewConnection(Transport::WebSocket, port);
    EXPECT_FALSE(Connect(port));
    EXPECT_THAT(events, ElementsAre("failed", "connected", "failed"));
}

TEST_F(TcpThreads, ConnectsOverIPv6) {
    if (!RunGuarded([&] { listener = Listen("::1"); })) GTEST_SKIP() << "This machine has no IPv6";
    EXPECT_TRUE(Connect(listener->LocalEndpoint().port, "::1"));
    EXPECT_EQ(listener->Accept()->RemoteEndpoint().address, "::1");
}

// Four bytes of header and 1455 of body make 1459, the most that the ring takes at once; one byte
// more is refused. Nothing of that message has left, so the connection can go on.
TEST_F(TcpThreads, RefusedMessageIsDroppedAndLaterOnesStillLeave) {
    ASSERT_TRUE(Connect(StartEchoServer(Transport::Tcp)));
    ExpectEcho({{VARIABLE_KIND, Pattern(1459 - 4)}});
    Send({{VARIABLE_KIND, Pattern(1460 - 4)}, {VARIABLE_KIND, Pattern(5840)}, {TWO_BYTE_KIND, "ok"}});
    ASSERT_TRUE(RunUntil([&] { return !inbox.letters.empty(); }));
    EXPECT_EQ(inbox.Take(), (std::vector<Letter>{{TWO_BYTE_KIND, "ok"}}));
    EXPECT_TRUE(log.Has("Please adjust 'SEND_BUFFER_MAX'! data(1460) > space(1459), wpos=0, spos=0"));
    EXPECT_THAT(events, ElementsAre("connected"));
}

// The header's four bytes leave room for 5836, so the blob of 4 + 5836 bytes moves to a stream of
// its own. The header leaves but the blob exceeds the ring, and the server would take later bytes
// for the missing body.
TEST_F(TcpThreads, MessageThatLeftOnlyInPartGivesTheConnectionUp) {
    const auto server = ConnectAndAccept();
    const auto bundle = BundleOf({{VARIABLE_KIND, ""}});
    bundle->writeBlob(Bytes(5836));
    bundle->send(connection.get());
    Frame();
    EXPECT_THAT(events, ElementsAre("connected", "_closeNetwork"));
}

TEST_F(TcpThreads, StalledServerFillsTheRingButNeverBlocksOrGarblesASend) {
    listener->SetBufferSizes(4096, 4096);
    const auto server = ConnectAndAccept();
    std::string accepted;
    for (int refusals = 0; refusals < 50;) {
        // The pattern starts where the accepted bytes end, so a refused piece is offered again.
        // Had a refused send stored a part, the received text would be shifted.
        const std::string bytes = Pattern(333, accepted.size());
        const auto stream = Make<MemoryStream>();
        stream->append(AsBytes(bytes), 0, bytes.size());
        if (connection->send(*stream)) {
            accepted += bytes;
        } else {
            ++refusals;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    Bytes received(accepted.size());
    for (std::size_t size = 0; size < received.size();) {
        size += server->Receive(std::span(received).subspan(size));
    }
    EXPECT_TRUE(AsText(received) == accepted);
}

// No frame runs until the receiver's work has ended, so 2004 bytes meet a ring that nobody reads.
// The receiver gives up after 1000 waits.
TEST_F(TcpThreads, RingThatNobodyEmptiesGivesTheConnectionUp) {
    const auto server = ConnectAndAccept();
    server->SendAll(WireBytes(*BundleOf({{VARIABLE_KIND, Pattern(2000)}})));
    ASSERT_TRUE(Eventually([] { return BlockingWork::Unfinished() == 0; }));
    Frame();
    EXPECT_EQ(log.Count("waiting for space"), 1000);
    EXPECT_TRUE(log.Has("PacketReceiverTCP::_asyncReceive(): no space!"));
    EXPECT_EQ(Fired("_closeNetwork"), 1);
}

TEST_F(TcpThreads, ReconnectForgetsTheHalfReadPacketAndTheOldSocketsLoss) {
    const auto filter = Make<BlowfishFilter>();
    const std::vector<Letter> letters = {{VARIABLE_KIND, Pattern(40)}};
    const Bytes packet = WireBytes(*BundleOf(letters), [&](MemoryStream& stream) { filter->encrypt(stream); });
    connection->setFilter(filter);
    // The temporary socket closes at the end of the statement, so the client gets half a packet
    // and then the end of the stream.
    ConnectAndAccept()->SendAll(ByteView(packet).first(20));
    ASSERT_TRUE(Eventually([] { return BlockingWork::Unfinished() == 0; }));
    connection->process();
    connection->close();

    ConnectAndAccept()->SendAll(packet);
    // The second server socket closes too, and its loss may add a later event, so only the first
    // three are compared.
    EXPECT_THAT(std::vector(events.begin(), events.begin() + 3),
                ElementsAre("connected", "onDisconnected", "connected"));
    ASSERT_TRUE(RunUntil([&] { return !inbox.letters.empty() || !thrown.empty(); }));
    EXPECT_EQ(inbox.Take(), letters);
}

TEST_F(WebSocketThreads, EitherEndClosesByTheHandshake) {
    constexpr int NORMAL_CLOSURE = 1000;
    const int port = StartEchoServer(Transport::WebSocket);
    NewConnection(Transport::WebSocket, port);
    ASSERT_TRUE(Connect(port));
    ExpectEcho({{EMPTY_KIND, ""}});  // The peer echoes only once its ping is answered.
    connection->close();
    EXPECT_EQ(std::stoi(peer->ReadLine()), NORMAL_CLOSURE);

    // The same connection object is used again; this time the peer closes first.
    ASSERT_TRUE(Connect(port));
    Send({{VARIABLE_KIND, HANG_UP}});
    ASSERT_TRUE(RunUntil([&] { return Fired("_closeNetwork") > 0; }));
    EXPECT_EQ(std::stoi(peer->ReadLine()), NORMAL_CLOSURE);
    EXPECT_FALSE(connection->valid());
}

TEST_F(KcpThreads, MessagesSurviveARelayThatLosesRepeatsAndReorders) {
    StartEchoServer(Transport::Kcp);
    // The peer's next line names the relay's port; connecting there puts the losses between client
    // and echo server.
    const int relay = std::stoi(peer->ReadLine());
    NewConnection(Transport::Kcp, relay);
    ASSERT_TRUE(Connect(relay));
    connection->setFilter(Make<BlowfishFilter>());
    std::vector<Letter> letters;
    letters.reserve(200);
    for (int i = 0; i < 200; ++i) {
        // Sizes jump about below 7000: 0 for i = 0, 6979 for i = 7, 976 for i = 8.
        letters.push_back({VARIABLE_KIND, Pattern(i * 997 % 7000, i)});
    }
    ExpectEcho(letters);
}

TEST_F(KcpThreads, HandshakeRefusesEveryWrongAnswer) {
    NetworkInterfaceBase::UDP_HELLO = "knock";
    NetworkInterfaceBase::UDP_HELLO_ACK = "enter";
    const auto server = Make<UdpSocket>(AddressFamily::IPv4), stranger = Make<UdpSocket>(AddressFamily::IPv4);
    server->Bind({LOOPBACK, 0});
    NewConnection(Transport::Kcp, 0);

    // The right answer is the word, "v1" and a four-byte number, low byte first. The rows are:
    // nothing, a wrong word, the number 0, a number cut after one byte, and a right answer from a
    // socket that was not asked. The `s` suffix keeps the zeros inside the text.
    const std::tuple<UdpSocket*, std::string, std::string> cases[] = {
        {server.get(), "", "receive hello-ack error!"},
        {server.get(), "leave\0v1\0\1\0\0\0"s, "hello-ack mismatch!"},
        {server.get(), "enter\0v1\0\0\0\0\0"s, "kcp conv error!"},
        {server.get(), "enter\0v1\0\1"s, "MemoryStream"},
        {stranger.get(), "enter\0v1\0\1\0\0\0"s, "timeout!"},
    };
    for (const auto& [answerer, answer, error] : cases) {
        // Only begun, not awaited, since this thread must answer the hello first.
        BeginConnect(server->LocalEndpoint().port);
        Bytes hello(100);
        Endpoint client;
        hello.resize(server->ReceiveFrom(hello, client));
        answerer->SendTo(AsBytes(answer), client);
        EXPECT_EQ(AsText(hello), "knock");
        EXPECT_FALSE(AwaitAttempt());
        EXPECT_TRUE(log.Has("err: " + error)) << error;
    }
}

}  // namespace
