#pragma once

#include <cstdint>
#include <iosfwd>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/object.h"
#include "server/game/call_values.h"

class TcpSocket;

namespace sample {
class GameServer;

/// For the tests' messages: 7, "text", [1, 2] or {name: 1}.
void PrintTo(const CallValue& value, std::ostream* out);
}  // namespace sample

/// An event that the game server sent, with its arguments.
struct ServerEvent {
    std::string name;
    sample::CallList arguments;
};

std::vector<std::string> Names(const std::vector<ServerEvent>& events);

/// A client of the game server over TCP, as the module's is: it logs in, calls and collects the events that come.
class GameClient {
public:
    GameClient(const sample::GameServer& server, const std::string& account);
    ~GameClient();
    GameClient(GameClient&&) noexcept;

    void Call(const std::string& name, const sample::CallList& arguments = {});

    /// The events up to and including the next one of that name.
    std::vector<ServerEvent> Until(std::string_view last);

    /// What the server sends for the call: the answers of one client come in the order of its calls, so whatever
    /// the call brings comes before the echo behind it.
    std::vector<ServerEvent> Answers(const std::string& name, const sample::CallList& arguments = {});

    /// The events of entering the game, up to its end.
    std::vector<ServerEvent> Enter();

private:
    class Reader;

    void Send(const std::string& kind, const sample::CallList& values);

    Ref<TcpSocket> m_socket;
    Ref<Reader> m_reader;
};

std::int64_t IntegerOf(const sample::CallValue& value);
/// Throws when there is none.
const ServerEvent& Find(const std::vector<ServerEvent>& events, std::string_view name);
/// A record's fields by name.
std::map<std::string, sample::CallValue> Fields(const sample::CallValue& record);
/// The role record of an entry, by field.
std::map<std::string, sample::CallValue> Role(const std::vector<ServerEvent>& entry);

/// The wall clock, as the server's in whole seconds.
std::int64_t NowSeconds();
