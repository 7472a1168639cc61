#pragma once

#include <optional>

#include <gmock/gmock.h>

#include "inbox.h"
#include "platform/net/socket.h"
#include "server_client/transport/network_interface_base.h"
#include "support/child_process.h"
#include "support/log_capture.h"

enum class Transport { Tcp, WebSocket, Kcp };

constexpr const char* LOOPBACK = "127.0.0.1";
/// An echo server over TCP or WebSocket hangs up after a message that ends so.
constexpr const char* HANG_UP = "hang up";

/// Plays the module's part: it drives a connection frame by frame and notes what the event bus says about it.
class ConnectionFixture : public testing::Test {
protected:
    ConnectionFixture();
    ~ConnectionFixture() override;

    /// Starts an echo server and returns its port. Those for WebSocket and KCP are `peer`.
    int StartEchoServer(Transport transport);
    /// A listener whose connections the test accepts by itself.
    static Ref<TcpSocket> Listen(const char* address = LOOPBACK);

    void NewConnection(Transport transport, int port);
    void BeginConnect(int port, const char* host = LOOPBACK);
    /// Runs frames until the attempt's callback has come, and returns its verdict.
    bool AwaitAttempt();
    bool Connect(int port, const char* host = LOOPBACK);

    void Send(const std::vector<Letter>& letters) { BundleOf(letters)->send(connection.get()); }
    /// Sends the letters and expects exactly them back.
    void ExpectEcho(const std::vector<Letter>& letters);

    void Frame();
    [[nodiscard]] bool RunUntil(const std::function<bool()>& done);
    int Fired(std::string_view event) const { return std::ranges::count(events, event); }

    LogCapture log;
    Inbox inbox;
    std::optional<ChildProcess> peer;
    Ref<Drovik::NetworkInterfaceBase> connection;
    std::vector<std::string> events;  ///< "connected", "failed", "onDisconnected" and "_closeNetwork".
    std::vector<std::string> thrown;  ///< What `process` has thrown.

private:
    std::optional<bool> m_verdict;
};
