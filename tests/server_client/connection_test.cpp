/*
 * Puts connections over three transports through the same checks, and tests how a server address
 * is picked. Before each transport test the fixture starts an echo server and makes an unconnected
 * connection. A test then starts an attempt, runs frames until it ends, and sends letters that
 * come back through the inbox. The order of names in events shows what was announced.
 */
#include <filesystem>

#include "connection_fixture.h"
#include "platform/net/blocking_work.h"
#include "server_client/cipher/blowfish_filter.h"
#include "server_client/drovik_args.h"
#include "server_client/transport/server_address.h"
#include "support/eventually.h"

using namespace Drovik;
using testing::ElementsAre;

namespace {

const std::vector<Letter> GREETING = {{VARIABLE_KIND, "hello"}};

// Listing /proc/self/fd opens a descriptor that the listing itself includes. Counts taken before
// and after both hold it, so they can be compared.
int CountEntries(const char* folder) {
    return std::ranges::distance(std::filesystem::directory_iterator(folder));
}

// The index is a position in testing::Values below, so both lists must keep the same order.
std::string NameOf(const testing::TestParamInfo<Transport>& transport) {
    return std::array{"Tcp", "WebSocket", "Kcp"}[transport.index];
}

/// What holds for every transport, each against its echo server.
class ConnectionThreads : public ConnectionFixture, public testing::WithParamInterface<Transport> {
protected:
    void SetUp() override {
        port = StartEchoServer(GetParam());
        NewConnection(GetParam(), port);
    }

    int port = 0;
};

INSTANTIATE_TEST_SUITE_P(Each, ConnectionThreads, testing::Values(Transport::Tcp, Transport::WebSocket, Transport::Kcp),
                         &NameOf);

TEST_P(ConnectionThreads, MessagesFarLongerThanTheRingArriveWholeWithAndWithoutTheFilter) {
    DrovikArgs::TCP_SEND_BUFFER_MAX = 100'000;
    ASSERT_TRUE(Connect(port));
    const std::vector<Letter> letters = {
        {EMPTY_KIND, ""}, {VARIABLE_KIND, Pattern(20'000)}, {TWO_BYTE_KIND, "ab"}, {VARIABLE_KIND, Pattern(1459)}};
    ExpectEcho(letters);
    connection->setFilter(Make<BlowfishFilter>());
    ExpectEcho(letters);
    EXPECT_THAT(log.Failures(), testing::IsEmpty());
}

// Closing a connection that never opened announces nothing, and neither does reset, so
// onDisconnected appears once, between the two connects.
TEST_P(ConnectionThreads, OnlyAnOpenConnectionSendsAndOnlyCloseIsAnnounced) {
    connection->close();
    EXPECT_THROW(connection->send(*Make<MemoryStream>()), std::invalid_argument);
    ASSERT_TRUE(Connect(port));
    EXPECT_THROW(BeginConnect(port), std::logic_error);
    connection->close();
    EXPECT_FALSE(connection->connected || connection->valid());

    ASSERT_TRUE(Connect(port));
    connection->reset();
    Frame();
    EXPECT_THAT(events, ElementsAre("connected", "onDisconnected", "connected"));
}

TEST_P(ConnectionThreads, CloseDuringAnAttemptEndsItAsAFailure) {
    BeginConnect(port);
    connection->close();
    EXPECT_FALSE(AwaitAttempt());
    EXPECT_FALSE(connection->valid());
}

// The attempt on the silent listener is dropped by reset and must leave no event, so just two
// successes are expected, one for each connection.
TEST_P(ConnectionThreads, AttemptHearsOnlyOfItsOwnEnd) {
    const auto silent = Listen();  // Answers no handshake.
    BeginConnect(silent->LocalEndpoint().port);
    connection->reset();
    BeginConnect(port);

    int others = 0;
    // Keeps the first connection alive once the member is replaced, while its attempt is still
    // running.
    const auto first = connection;
    NewConnection(GetParam(), port);
    connection->connectTo(LOOPBACK, port, [&](auto&, int, bool success, auto&) { others += success; }, {});
    EXPECT_TRUE(AwaitAttempt());
    ASSERT_TRUE(RunUntil([&] { return others > 0; }));
    EXPECT_THAT(events, ElementsAre("connected", "connected"));
    EXPECT_TRUE(first->connected);
}

TEST_P(ConnectionThreads, HandlerMayReconnectOrDropTheConnection) {
    ASSERT_TRUE(Connect(port));
    connection->setFilter(Make<BlowfishFilter>());
    // Runs inside the dispatch of a message: processing again, closing and reconnecting must all
    // work before that dispatch returns.
    inbox.onLetter = [&] {
        connection->process();
        connection->close();
        BeginConnect(port);
    };
    ExpectEcho(GREETING);
    ASSERT_TRUE(AwaitAttempt());

    const Weak<NetworkInterfaceBase> dropped = connection;
    // Drops the test's reference in the middle of a dispatch; the weak one then shows that nothing
    // else holds the object for good.
    inbox.onLetter = [&] { connection = nullptr; };
    ExpectEcho(GREETING);
    EXPECT_TRUE(Eventually([&] { return dropped.expired(); }));
}

TEST_P(ConnectionThreads, UnknownIdGivesTheConnectionUpAndNothingComesTwice) {
    ASSERT_TRUE(Connect(port));
    Send({{EMPTY_KIND, ""}, {TWO_BYTE_KIND, "ab"}, {EMPTY_KIND, ""}});
    // Makes the second of the three letters unknown on arrival. The first is delivered; the third
    // is not, although its kind is still in the table.
    Messages::clientMessages.erase(TWO_BYTE_KIND);
    ASSERT_TRUE(RunUntil([&] { return Fired("_closeNetwork") > 0; }));
    Frame();
    EXPECT_EQ(inbox.letters.size(), 1u);
    EXPECT_THAT(events, ElementsAre("connected", "_closeNetwork"));
    EXPECT_EQ(thrown.size(), GetParam() == Transport::Kcp ? 0u : 1u);
    EXPECT_EQ(log.Has("PacketReceiverKCP::process: "), GetParam() == Transport::Kcp);
}

TEST_P(ConnectionThreads, TwoHundredReconnectsLeakNoThreadOrDescriptor) {
    const std::size_t routines = BlockingWork::Unfinished();
    const int descriptors = CountEntries("/proc/self/fd"), threads = CountEntries("/proc/self/task");
    for (int round = 0; round < 200 && !HasFailure(); ++round) {
        ASSERT_TRUE(Connect(port));
        ExpectEcho(GREETING);
        // In rounds 0, 3, 6 and so on the server hangs up first, and its last letter must still be
        // readable after the close was announced.
        if (round % 3 == 0 && GetParam() != Transport::Kcp) {
            Send({{VARIABLE_KIND, HANG_UP}});
            ASSERT_TRUE(RunUntil([&] { return Fired("_closeNetwork") > 0; }));
            connection->process();
            EXPECT_EQ(inbox.Take().size(), 1u) << "The server's last words are lost";
        }
        round % 2 == 0 ? connection->close() : NewConnection(GetParam(), port);
        // Waiting for the count to return to its start keeps one round's work out of the next and
        // out of the final counts.
        ASSERT_TRUE(RunUntil([&] { return BlockingWork::Unfinished() == routines; }));
        events.clear();
    }
    EXPECT_EQ(CountEntries("/proc/self/fd"), descriptors);
    EXPECT_LE(CountEntries("/proc/self/task"), threads + 10) << "The pool keeps only what one round needs";
}

TEST(ServerAddress, NamesAreResolvedAndIPv6IsPreferred) {
    const auto resolve = [](std::string_view host) -> std::vector<std::string> {
        if (host == "unknown") return {};
        if (host == "old") return {"192.0.2.1", "192.0.2.2"};
        return {"192.0.2.1", "2001:db8::1", "2001:db8::2"};
    };
    for (const auto& [host, chosen] : {std::pair("both", "2001:db8::1"),
                                       {"old", "192.0.2.1"},
                                       {"unknown", "unknown"},
                                       {"10.0.0.1", "10.0.0.1"},
                                       {"a10.0.0.1.example", "a10.0.0.1.example"},
                                       {"10.256.0.1", "2001:db8::1"}}) {
        EXPECT_EQ(ChooseServerAddress(host, resolve), chosen);
    }
}

}  // namespace
