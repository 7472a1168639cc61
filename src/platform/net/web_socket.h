#pragma once

#include <string>
#include <string_view>

#include "platform/core/bytes.h"
#include "platform/core/delegate.h"
#include "platform/net/channel.h"

class TcpSocket;

enum class WebSocketState { New, Connecting, Open, Closing, Closed };

/// One end of a WebSocket connection. No call blocks, and the callbacks come on pool threads. Once opened it keeps
/// itself alive until either end closes it. Fragments are joined and pings answered.
class WebSocket : public Channel {
public:
    using MessageHandler = Delegate<void(ByteView message, bool isBinary)>;

    /// A client for "ws://host:port".
    static Ref<WebSocket> ForUrl(std::string_view url);
    /// The server's end of a connection that has just been accepted. Let go of `accepted` without closing it.
    static Ref<WebSocket> ForAccepted(TcpSocket& accepted);

    virtual WebSocketState State() const = 0;
    bool IsOpen() const override { return State() == WebSocketState::Open; }

    /// Starts the opening handshake, which ends in `onOpen` or `onError`. Throws when it is not `New`.
    virtual void Open() = 0;

    /// Call once, when open. Nothing is read before it, nor while `handler` runs, so a slow handler slows the peer.
    virtual void StartReceiving(MessageHandler handler) = 0;

    /// Queues one binary message; `Close` still lets it leave. Throws when the connection is not open.
    virtual void Send(Bytes message) = 0;

    // Set these before `Open`.
    Delegate<void(WebSocket& sender)> onOpen;
    /// At most once: the connection never opened, or it ended in another way than by our own `Close`.
    Delegate<void(WebSocket& sender, const std::string& reason)> onError;
};
