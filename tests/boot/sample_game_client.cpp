/*
 * Talks to the game server over one TCP connection for the tests. Requests go out as bundles, and
 * whatever comes back is stored in the reader as named events until a caller takes them. Sending
 * doesn't wait for an answer: Until alone reads the socket, so logging in, entering and asking for
 * answers each end in a call to it. The free functions then pick names, records and numbers out of
 * the events it returned.
 */
#include "sample_game_client.h"

#include <algorithm>
#include <chrono>
#include <ostream>
#include <stdexcept>
#include <utility>

#include <gtest/gtest.h>

#include "platform/net/socket.h"
#include "server/game/game_server.h"
#include "server_client/messages/bundle.h"
#include "server_client/messages/message_reader.h"
#include "server_client/messages/messages.h"

using sample::CallList;
using sample::CallRecord;
using sample::CallValue;

// A double with no fraction prints like an integer, so 2.0 and 2 look the same in a failure
// message though they are different alternatives of the value.
void sample::PrintTo(const CallValue& value, std::ostream* out) {
    struct Printer {
        std::ostream* out;
        void operator()(std::monostate) const { *out << "nil"; }
        void operator()(bool flag) const { *out << (flag ? "true" : "false"); }
        void operator()(std::int64_t number) const { *out << number; }
        void operator()(double number) const { *out << number; }
        void operator()(const std::string& text) const { *out << '"' << text << '"'; }
        void operator()(const CallList& list) const {
            *out << '[';
            for (std::size_t index = 0; index < list.size(); ++index) {
                *out << (index > 0 ? ", " : "");
                PrintTo(list[index], out);
            }
            *out << ']';
        }
        void operator()(const CallRecord& record) const {
            *out << '{';
            for (std::size_t index = 0; index < record.size(); ++index) {
                *out << (index > 0 ? ", " : "") << record[index].first << ": ";
                PrintTo(record[index].second, out);
            }
            *out << '}';
        }
    };
    std::visit(Printer{out}, value.value);
}

std::vector<std::string> Names(const std::vector<ServerEvent>& events) {
    std::vector<std::string> names;
    names.reserve(events.size());
    for (const ServerEvent& event : events) {
        names.push_back(event.name);
    }
    return names;
}

class GameClient::Reader : public Drovik::MessageReaderTCP {
public:
    std::vector<ServerEvent> events;

protected:
    void Dispatch(Drovik::Message& kind, Drovik::MemoryStream& body) override {
        CallList values = sample::ReadCallValues(body);
        // Other messages keep their own name. A remote call arrives under one shared name, with
        // the called method as its first value: ["echo", 5] becomes the event echo with [5].
        if (kind.name != "Client_onRemoteMethodCall") return events.push_back({kind.name, values});
        const std::string name = std::get<std::string>(values.at(0).value);
        values.erase(values.begin());
        events.push_back({name, values});
    }
};

GameClient::GameClient(const sample::GameServer& server, const std::string& account)
    : m_socket(Make<TcpSocket>(AddressFamily::IPv4)), m_reader(Make<Reader>()) {
    m_socket->Connect("127.0.0.1", server.Ports().tcp);
    // Calls are small and often sent in pairs, so they shouldn't wait in the socket to be merged.
    m_socket->SetNoDelay(true);
    Send("Baseapp_loginBaseapp", {account, "", ""});
    Until("Client_onLoginSuccessfully");
}

// Defaulted here because the header only declares Reader and TcpSocket; this is where both are
// complete.
GameClient::~GameClient() = default;
GameClient::GameClient(GameClient&&) noexcept = default;

void GameClient::Call(const std::string& name, const CallList& arguments) {
    CallList values = {name};
    values.insert(values.end(), arguments.begin(), arguments.end());
    Send("Entity_onRemoteMethodCall", values);
}

std::vector<ServerEvent> GameClient::Until(std::string_view last) {
    // One deadline for the whole wait: unrelated events that keep coming don't extend it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    Bytes buffer(4096);
    while (std::ranges::none_of(m_reader->events, [&](const ServerEvent& event) { return event.name == last; })) {
        if (std::chrono::steady_clock::now() > deadline) {
            ADD_FAILURE() << last << " never came";
            // The test goes on after this failure with whatever came so far, and the reader is
            // left empty.
            return std::exchange(m_reader->events, {});
        }
        // Nothing to read yet, so look at the deadline again rather than block in Receive.
        if (!m_socket->WaitReadable(10)) continue;
        const std::size_t size = m_socket->Receive(buffer);
        if (size == 0) throw std::runtime_error("The server hung up");
        m_reader->process(buffer, 0, static_cast<std::uint32_t>(size));
    }
    // The loop has ended, so the event is there. With [a, echo, b] and "echo", the caller gets [a,
    // echo] and b stays for the next call.
    const auto end = std::ranges::find(m_reader->events, last, &ServerEvent::name) + 1;
    std::vector<ServerEvent> events(m_reader->events.begin(), end);
    m_reader->events.erase(m_reader->events.begin(), end);
    return events;
}

std::vector<ServerEvent> GameClient::Answers(const std::string& name, const CallList& arguments) {
    Call(name, arguments);
    // The echo marks the end even when the call brings nothing, which then gives an empty list
    // instead of a timeout. Events left over from before the call come first in the result.
    Call("echo");
    std::vector<ServerEvent> events = Until("echo");
    events.pop_back();
    return events;
}

std::vector<ServerEvent> GameClient::Enter() {
    Call("reqEnterGame");
    return Until("ntfEnterGameEnd");
}

void GameClient::Send(const std::string& kind, const CallList& values) {
    const Ref<Drovik::Bundle> bundle = Drovik::Bundle::createObject();
    bundle->newMessage(Drovik::Messages::messages.at(kind));
    sample::WriteCallValues(*bundle, values);
    bundle->fini(true);
    for (const Ref<Drovik::MemoryStream>& stream : bundle->streamList) {
        m_socket->SendAll(stream->Readable());
    }
    // Only after the last stream is sent, since the streams belong to the bundle.
    bundle->reclaimObject();
}

std::int64_t IntegerOf(const CallValue& value) {
    // Throws for any other alternative; a double isn't converted.
    return std::get<std::int64_t>(value.value);
}

const ServerEvent& Find(const std::vector<ServerEvent>& events, std::string_view name) {
    const auto found = std::ranges::find(events, name, &ServerEvent::name);
    if (found == events.end()) throw std::out_of_range(std::string(name) + " is missing");
    // Refers into the given list, so with a temporary list the result must be used or copied
    // within the same expression.
    return *found;
}

std::map<std::string, CallValue> Fields(const CallValue& record) {
    const auto& fields = std::get<CallRecord>(record.value);
    return {fields.begin(), fields.end()};
}

std::map<std::string, CallValue> Role(const std::vector<ServerEvent>& entry) {
    return Fields(Find(entry, "ntfRoleInfo").arguments.at(0));
}

std::int64_t NowSeconds() {
    using namespace std::chrono;
    // The cast drops the fraction: 7.9 seconds count as 7.
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}
