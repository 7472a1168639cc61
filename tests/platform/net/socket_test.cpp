/*
 * Exercises blocking socket calls on real loopback connections, with routines on background
 * threads. The tests show that closing a socket or resetting the process state ends calls that
 * would otherwise wait forever, and that errors arrive as exceptions or log lines. Routines and
 * callbacks refer to locals of the test, so it must wait for them or reset the state before it
 * returns.
 */
#include <future>
#include <latch>

#include <gmock/gmock.h>

#include "platform/core/process_state.h"
#include "platform/net/blocking_work.h"
#include "platform/net/socket.h"
#include "platform/net/web_socket.h"
#include "support/eventually.h"
#include "support/log_capture.h"

namespace {

class SocketThreads : public testing::Test {
protected:
    // Port 0 lets the system pick a free one; tests ask LocalEndpoint for it.
    SocketThreads() { listener->Listen({"127.0.0.1", 0}); }

    Ref<TcpSocket> listener = Make<TcpSocket>(AddressFamily::IPv4);
};

TEST(ThreadPoolThreads, RoutinesNeverWaitForEachOtherAndCompleteAfterAnError) {
    constexpr int ROUTINES = 40;
    LogCapture log;
    std::latch allRunning(ROUTINES);
    std::atomic<int> completed = 0;
    for (int i = 0; i < ROUTINES; ++i) {
        const auto routine = [&] {
            // No routine passes until all 40 have arrived, so a pool with fewer threads would hang
            // here.
            allRunning.arrive_and_wait();
            throw std::runtime_error("oops");
        };
        BlockingWork::Run(routine, [&] { ++completed; });
    }
    ResetProcessState();
    EXPECT_EQ(completed, ROUTINES);
    EXPECT_EQ(log.Count("oops"), ROUTINES);
}

TEST_F(SocketThreads, CloseAndResetEndBlockedCalls) {
    LogCapture log;
    const auto datagrams = Make<UdpSocket>(AddressFamily::IPv4);
    BlockingWork::Run([&] { datagrams->WaitReadable(Socket::NO_TIMEOUT); });
    BlockingWork::Run([&] { listener->Accept(); });
    datagrams->Close();
    // The one left is the Accept, which only the reset below ends.
    EXPECT_TRUE(Eventually([] { return BlockingWork::Unfinished() == 1; }));
    ResetProcessState();
    EXPECT_EQ(log.Count("Operation canceled"), 2);
}

TEST_F(SocketThreads, SendingToAPeerThatHasGoneThrowsWithoutASignal) {
    const auto client = Make<TcpSocket>(AddressFamily::IPv4);
    client->Connect("localhost", listener->LocalEndpoint().port);
    listener->Accept()->Close();
    // The first sends may still succeed, as the system buffers them before it learns that the peer
    // is gone. A SIGPIPE would end the whole test process.
    EXPECT_THROW(while (true) client->Send(Bytes(100)), std::system_error);
    EXPECT_THROW(client->Send(Bytes(100)), std::system_error);
    EXPECT_FALSE(client->IsOpen());
}

TEST_F(SocketThreads, WebSocketServerMaySpeakFirstAndCloseAtOnce) {
    std::vector<std::string> heard;
    std::promise<void> ended;
    const auto client = WebSocket::ForUrl("ws://" + listener->LocalEndpoint().ToString());
    client->onOpen = [&](WebSocket& self) {
        // Receiving starts within onOpen, so messages that the server sends at once are not
        // missed.
        self.StartReceiving([&](ByteView message, bool) { heard.emplace_back(AsText(message)); });
    };
    client->onError = [&](WebSocket&, const std::string&) { ended.set_value(); };
    client->Open();

    const auto server = WebSocket::ForAccepted(*listener->Accept());
    server->onOpen = [](WebSocket& self) {
        self.Send(ToBytes("one"));
        self.Send(ToBytes("two"));
        self.Close();
    };
    server->Open();
    // The promise also orders the threads: what was written to `heard` before it was set can be
    // read here without a lock.
    ended.get_future().wait();
    EXPECT_THAT(heard, testing::ElementsAre("one", "two"));
    EXPECT_THROW(client->Send({}), std::runtime_error);
    ResetProcessState();
}

}  // namespace
