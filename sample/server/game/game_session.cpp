/*
 * Turns one client's received bytes into messages and answers them, whatever the transport. Bytes
 * pass through `Hand`, and through the filter once a login has brought a key, to the reader, which
 * gives the messages it finds to `Handle`; logins, heartbeats and calls are answered from there
 * through `Send`. Calls count only after a successful login. The receiving side works on one
 * thread without a lock, while the sending filter and the account name are shared with other
 * threads under `m_sendMutex`.
 */
#include "server/game/game_session.h"

#include <chrono>
#include <stdexcept>

#include <fmt/format.h>

#include "platform/core/log_sink.h"
#include "server_client/cipher/blowfish_filter.h"
#include "server_client/messages/bundle.h"
#include "server_client/messages/message.h"
#include "server_client/messages/message_reader.h"
#include "server_client/messages/messages.h"

namespace sample {

namespace {

// Kinds that the server reads.
constexpr std::string_view LOGIN = "Baseapp_loginBaseapp";
constexpr std::string_view HEARTBEAT = "Baseapp_onClientActiveTick";
constexpr std::string_view CALL = "Entity_onRemoteMethodCall";
// Kinds that it sends.
constexpr std::string_view LOGGED_IN = "Client_onLoginSuccessfully";
constexpr std::string_view LOGIN_REFUSED = "Client_onLoginBaseappFailed";
constexpr std::string_view HEARTBEAT_ANSWER = "Client_onAppActiveTickCB";
constexpr std::string_view EVENT = "Client_onRemoteMethodCall";

// Null both for an index past the end and for a value that is not text, so that callers need a
// single test.
const std::string* TextOf(const CallList& values, std::size_t index) {
    return index < values.size() ? std::get_if<std::string>(&values[index].value) : nullptr;
}

std::int64_t SecondsSinceEpoch() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

/// Reads the kinds that a client sends to the game server.
class GameSession::Reader : public Drovik::MessageReaderTCP {
public:
    explicit Reader(GameSession& session) : m_session(session) {}

protected:
    Ref<Drovik::Message> FindMessage(std::uint16_t id) const override {
        const auto found = m_session.m_kinds.received.find(id);
        return found == m_session.m_kinds.received.end() ? nullptr : found->second;
    }

    void Dispatch(Drovik::Message& descriptor, Drovik::MemoryStream& body) override {
        m_session.Handle(descriptor, body);
    }

private:
    GameSession& m_session;
};

MessageKinds MessageKinds::Take() {
    // Tables that are already filled are copied as they stand, not filled again.
    if (Drovik::Messages::messages.empty()) Drovik::Messages::init();
    MessageKinds kinds;
    for (const auto& [name, kind] : Drovik::Messages::messages) {
        kinds.byName[name] = kind;
    }
    for (const auto& [id, kind] : Drovik::Messages::baseappMessages) {
        kinds.received[id] = kind;
    }
    return kinds;
}

// The answers and kinds are kept as references, so their owner must outlive the session. The
// reader refers back to the session that holds it.
GameSession::GameSession(const GameAnswers& answers, const MessageKinds& kinds)
    : m_answers(answers), m_kinds(kinds), m_reader(Make<Reader>(*this)) {}

GameSession::~GameSession() = default;

void GameSession::Fire(std::string_view event, const CallList& arguments) {
    Send(EVENT, [&](Drovik::Bundle& bundle) {
        // The event's name goes out as a list of its own, ahead of the list of arguments. Incoming
        // calls differ: there the name is the first value of the one list.
        WriteCallValues(bundle, {std::string(event)});
        WriteCallValues(bundle, arguments);
    });
}

void GameSession::Send(std::string_view kind, const std::function<void(Drovik::Bundle&)>& writeBody) {
    const auto found = m_kinds.byName.find(kind);
    // An unknown kind throws before a bundle is taken, so nothing is sent.
    if (found == m_kinds.byName.end()) throw std::invalid_argument(fmt::format("No message kind {}", kind));
    const Ref<Drovik::Bundle> bundle = Drovik::Bundle::createObject();
    bundle->newMessage(found->second);
    if (writeBody) writeBody(*bundle);
    bundle->fini(true);

    // One lock spans encrypting and transmitting, so that messages reach the wire in the order in
    // which they were encrypted. The body was written before it, without the lock. The mutex is
    // not recursive: a `Transmit` that called `Send`, `Account` or `Encrypted` on this session
    // would deadlock.
    const std::scoped_lock lock(m_sendMutex);
    for (const Ref<Drovik::MemoryStream>& stream : bundle->streamList) {
        if (m_sendFilter) m_sendFilter->encrypt(*stream);
        Transmit(stream->Readable());
    }
    bundle->reclaimObject();
}

std::string GameSession::Account() const {
    const std::scoped_lock lock(m_sendMutex);
    return m_account;
}

bool GameSession::Encrypted() const {
    const std::scoped_lock lock(m_sendMutex);
    return m_sendFilter != nullptr;
}

void GameSession::Receive(Bytes& buffer, std::uint32_t start, std::uint32_t length) {
    // A login may turn the filter on, for the bytes right behind it.
    for (; length > 0 && !m_loggedIn; ++start, --length) {
        // Byte by byte, because the byte that completes a login may set `m_filter`, and the next
        // one must already go through it. If a successful login fills the first 60 of 100 bytes,
        // 60 go singly and the other 40 in one piece below.
        Hand(buffer, start, 1);
    }
    if (length > 0) Hand(buffer, start, length);
}

void GameSession::Hand(Bytes& buffer, std::uint32_t start, std::uint32_t length) {
    if (m_filter) {
        m_filter->recv(*m_reader, buffer, start, length);
    } else {
        m_reader->process(buffer, start, length);
    }
}

void GameSession::Handle(const Drovik::Message& kind, Drovik::MemoryStream& body) {
    if (kind.name == LOGIN) return LogIn(body);
    if (kind.name == HEARTBEAT) {
        // Heartbeats are answered before the login too, unlike calls, which then end in the
        // warning below.
        ++m_heartbeats;
        return Send(HEARTBEAT_ANSWER);
    }
    if (kind.name == CALL && m_loggedIn) return Call(body);
    LogSink::Warning(fmt::format("The game server ignores {}", kind.name));
}

void GameSession::LogIn(Drovik::MemoryStream& body) {
    // A refused login leaves `m_loggedIn` false, so the client may try again on the same
    // connection.
    if (m_loggedIn) throw std::runtime_error("A second login");
    const CallList values = ReadCallValues(body);
    const std::string* account = TextOf(values, 0);
    const std::string* key = TextOf(values, 2);
    if (!account || !TextOf(values, 1) || !key)
        throw std::invalid_argument("A login without an account, password and key");

    // From here on both ends encrypt, whatever the verdict.
    if (!key->empty()) {
        // One filter object serves both directions: the receiving thread uses it through
        // `m_filter` without a lock, the senders through `m_sendFilter` under the lock. It is set
        // before the verdict, so a refusal goes out encrypted as well.
        m_filter = Make<Drovik::BlowfishFilter>(AsBytes(*key));
        const std::scoped_lock lock(m_sendMutex);
        m_sendFilter = m_filter;
    }
    // The sample takes any name and password.
    if (account->empty()) {
        return Send(LOGIN_REFUSED, [](Drovik::Bundle& bundle) { bundle.writeUint16(BAD_NAME_OR_PASSWORD); });
    }
    m_loggedIn = true;
    {
        // The lock must end with this block, since `Send` below takes the same mutex.
        const std::scoped_lock lock(m_sendMutex);
        m_account = *account;
    }
    Send(LOGGED_IN, [&](Drovik::Bundle& bundle) { WriteCallValues(bundle, {*account, SecondsSinceEpoch()}); });
}

void GameSession::Call(Drovik::MemoryStream& body) {
    CallList values = ReadCallValues(body);
    const std::string* name = TextOf(values, 0);
    if (!name) throw std::invalid_argument("A call without a name");
    // A copy, because `name` points into the element that the next line erases. From
    // {"reqUseSkill", 3, 10} the answer "reqUseSkill" gets {3, 10}.
    const std::string call = *name;
    values.erase(values.begin());
    if (const GameAnswers::Answer* answer = m_answers.Find(call)) return (*answer)(*this, values);
    if (m_answers.GetFallback()) return m_answers.GetFallback()(*this, call, values);
    LogSink::Warning(fmt::format("The game server has no answer to {}", call));
}

}  // namespace sample
