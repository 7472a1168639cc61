#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/core/bytes.h"
#include "platform/core/object.h"
#include "server/game/game_answers.h"

namespace Drovik {
class BlowfishFilter;
class Bundle;
class MemoryStream;
class Message;
}  // namespace Drovik

namespace sample {

/// The server's own copy of the message kinds, which the client's tables may meanwhile be filled anew.
struct MessageKinds {
    std::map<std::string, Ref<Drovik::Message>, std::less<>> byName;
    std::map<std::uint16_t, Ref<Drovik::Message>> received;  ///< What a client sends to the game server.

    /// Copies the client's tables, which it fills first if they are empty.
    static MessageKinds Take();
};

/// One client of the game server, over any transport. It reads the client's messages, logs it in, answers its
/// heartbeat and its calls, and sends it events. Received bytes come on one thread at a time; `Fire` may come from
/// any thread.
class GameSession : public Object {
public:
    /// Error codes of a refused login, from the client's error table.
    static constexpr std::uint16_t BAD_NAME_OR_PASSWORD = 4;

    /// Sends the client the named event, as `Client_onRemoteMethodCall`.
    void Fire(std::string_view event, const CallList& arguments);
    /// Sends one message of the kind, whose body `writeBody` writes.
    void Send(std::string_view kind, const std::function<void(Drovik::Bundle&)>& writeBody = {});

    /// Ends the connection at once, as a server that fails would.
    virtual void Drop() = 0;
    virtual bool IsOpen() const = 0;

    /// Empty until the client has logged in.
    std::string Account() const;
    /// Whether the client's login asked for the filter.
    bool Encrypted() const;
    /// How many heartbeats have been answered.
    int Heartbeats() const { return m_heartbeats; }

protected:
    GameSession(const GameAnswers& answers, const MessageKinds& kinds);
    ~GameSession() override;

    /// Takes the next received bytes, which it may overwrite. An error in them throws: drop the client then.
    void Receive(Bytes& buffer, std::uint32_t start, std::uint32_t length);
    /// Puts bytes on the wire, whole and in order. Calls come one at a time.
    virtual void Transmit(ByteView bytes) = 0;

private:
    class Reader;

    void Hand(Bytes& buffer, std::uint32_t start, std::uint32_t length);
    void Handle(const Drovik::Message& kind, Drovik::MemoryStream& body);
    void LogIn(Drovik::MemoryStream& body);
    void Call(Drovik::MemoryStream& body);

    const GameAnswers& m_answers;
    const MessageKinds& m_kinds;
    Ref<Reader> m_reader;
    Ref<Drovik::BlowfishFilter> m_filter;  ///< Set by the login, on the receiving thread.
    bool m_loggedIn = false;
    std::atomic<int> m_heartbeats = 0;

    mutable std::mutex m_sendMutex;  ///< Orders the sends, and guards the filter's sending side and the account.
    Ref<Drovik::BlowfishFilter> m_sendFilter;
    std::string m_account;
};

}  // namespace sample
