/*
 * Turns messages into numbered segments and back, resending what the peer does not acknowledge.
 * `Send` only queues pieces; `Update` moves them into the send window, transmits what is due and
 * packs it with owed acknowledgements into datagrams. `Input` takes the peer's datagrams apart,
 * releases what they acknowledge and stores data by sequence until `Receive` joins it into
 * messages. Nothing leaves between updates, so `Update` has to be called regularly, with times
 * from the same clock as `Input`.
 */
#include "platform/net/kcp_engine.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <utility>

#include "platform/net/little_endian.h"

namespace {

enum class Command : std::uint8_t { Data = 81, Acknowledge = 82, AskWindow = 83, TellWindow = 84 };

// The sum of the field sizes in `Header`: 4 + 1 + 1 + 2 + 4 + 4 + 4 + 4.
constexpr std::size_t HEADER_SIZE = 24;
constexpr int ASSUMED_PEER_WINDOW = 128;
constexpr int LARGEST_WINDOW = 0xFFFF;
constexpr std::size_t MOST_SEGMENTS_SENT = ASSUMED_PEER_WINDOW - 1;  // A peer may hold a whole message in its window.
constexpr int MOST_SEGMENTS_RECEIVED = 256;                          // What the fragment byte can count.
constexpr int MOST_FAST_RESENDS = 5;
constexpr std::uint32_t FIRST_TIMEOUT = 200;
constexpr std::uint32_t LONGEST_TIMEOUT = 60'000;
constexpr std::uint32_t PROBE_INTERVAL = 1000;

}  // namespace

/// What precedes each segment on the wire.
struct KcpEngine::Header {
    std::uint32_t conversation = 0;
    Command command = Command::Data;
    std::uint8_t fragmentsAfter = 0;
    std::uint16_t window = 0;  ///< Segments that the sender still has room for.
    std::uint32_t timestamp = 0;
    std::uint32_t sequence = 0;
    std::uint32_t nextExpected = 0;  ///< The sender has everything before this.
    std::uint32_t length = 0;

    // Visits the fields in wire order, and their types give their widths. Reading and writing both
    // go through here, so changing the order or a type changes the format for both.
    void ForEachField(auto visit) {
        [&](auto&... fields) { (visit(fields), ...); }(conversation, command, fragmentsAfter, window, timestamp,
                                                       sequence, nextExpected, length);
    }

    void ReadFrom(const std::uint8_t* bytes) {
        ForEachField([&]<class Field>(Field& field) {
            field = LoadLittleEndian<Field>(bytes);
            bytes += sizeof field;
        });
    }

    void WriteTo(std::uint8_t* bytes) {
        ForEachField([&](auto field) {
            StoreLittleEndian(bytes, field);
            bytes += sizeof field;
        });
    }
};

KcpEngine::KcpEngine(std::uint32_t conversation, const KcpSettings& settings)
    : m_conversation(conversation), m_settings(settings), m_peerWindow(ASSUMED_PEER_WINDOW), m_timeout(FIRST_TIMEOUT) {
    // The comparison is made by value because the MTU is signed; an ordinary one would turn a
    // negative MTU into a huge unsigned number and let it pass.
    if (std::cmp_less_equal(settings.mtu, HEADER_SIZE)) throw std::invalid_argument("The MTU leaves no room for data");
    m_settings.sendWindow = std::clamp(settings.sendWindow, 1, LARGEST_WINDOW);
    m_settings.receiveWindow = std::clamp(settings.receiveWindow, 1, LARGEST_WINDOW);
}

std::uint32_t KcpEngine::Clock() {
    const auto sinceStart = std::chrono::steady_clock::now().time_since_epoch();
    // Keeping the low 32 bits makes the clock wrap after about 49.7 days, which `HasReached`
    // allows for.
    return static_cast<std::uint32_t>(sinceStart / std::chrono::milliseconds(1));
}

bool KcpEngine::HasReached(std::uint32_t value, std::uint32_t mark) {
    // The signed difference works across the wrap: 5 against 0xFFFFFFFE gives 7, so 5 counts as
    // later. This holds while the two are less than 2^31 apart.
    return static_cast<std::int32_t>(value - mark) >= 0;
}

bool KcpEngine::Send(ByteView message) {
    const std::size_t segmentSize = m_settings.mtu - HEADER_SIZE;
    // Rounds up, with one segment even for an empty message. At an MTU of 1400 a segment holds
    // 1376 bytes, so 3000 bytes make three segments of 1376, 1376 and 248 bytes, whose
    // `fragmentsAfter` are 2, 1 and 0.
    std::size_t segments = std::max<std::size_t>(1, (message.size() + segmentSize - 1) / segmentSize);
    if (segments > MOST_SEGMENTS_SENT) return false;
    while (segments-- > 0) {
        const ByteView piece = message.first(std::min(message.size(), segmentSize));
        m_unsent.push_back({Bytes(piece.begin(), piece.end()), static_cast<std::uint8_t>(segments)});
        message = message.subspan(piece.size());
    }
    return true;
}

int KcpEngine::Input(ByteView datagram, std::uint32_t now) {
    if (datagram.size() < HEADER_SIZE) return OTHER_CONVERSATION;
    // A datagram may hold several segments. Those before a malformed one have already taken effect
    // when an error is returned, and a tail shorter than a header is ignored.
    while (datagram.size() >= HEADER_SIZE) {
        Header header;
        header.ReadFrom(datagram.data());
        datagram = datagram.subspan(HEADER_SIZE);
        if (header.conversation != m_conversation) return OTHER_CONVERSATION;
        if (header.length > datagram.size()) return CUT_SHORT;

        switch (header.command) {
            case Command::Data: TakeData(header, datagram.first(header.length)); break;
            case Command::Acknowledge: TakeAcknowledgement(header, now); break;
            case Command::AskWindow: m_owesWindowSize = true; break;
            case Command::TellWindow: break;
            default: return UNKNOWN_COMMAND;
        }
        m_peerWindow = header.window;
        // Every known command also carries the peer's window and its cumulative acknowledgement,
        // so even a lost Acknowledge is made good by later traffic.
        ReleaseSentBefore(header.nextExpected);
        datagram = datagram.subspan(header.length);
    }
    return ACCEPTED;
}

void KcpEngine::TakeData(const Header& header, ByteView payload) {
    // Data beyond the window is dropped without an acknowledgement, so the peer will send it
    // again. With 10 expected and a window of 128, sequences up to 137 are taken.
    if (HasReached(header.sequence, m_nextExpected + m_settings.receiveWindow)) return;
    // Repeats are acknowledged too, before they are discarded: the peer may be resending because
    // the first acknowledgement was lost.
    m_owedAcknowledgements.push_back({header.sequence, header.timestamp});
    if (!HasReached(header.sequence, m_nextExpected)) return;
    m_early.try_emplace(header.sequence, Segment{Bytes(payload.begin(), payload.end()), header.fragmentsAfter});
    PromoteEarlySegments();
}

void KcpEngine::PromoteEarlySegments() {
    // `m_received` never outgrows the receive window. Segments that are next in order but find no
    // room stay in `m_early` until `Receive` makes some.
    while (std::ssize(m_received) < m_settings.receiveWindow) {
        auto next = m_early.extract(m_nextExpected);
        if (!next) return;
        m_received.push_back(std::move(next.mapped()));
        ++m_nextExpected;
    }
}

void KcpEngine::TakeAcknowledgement(const Header& header, std::uint32_t now) {
    // The timestamp is the one that this end put on the acknowledged copy, so resent segments give
    // true samples too. One from the future would wrap to an enormous round trip and is not
    // measured.
    if (HasReached(now, header.timestamp)) MeasureRoundTrip(now - header.timestamp);
    // An already released sequence wraps to a huge index, so the single bound check below rejects
    // both old and unsent ones: 8 with `m_firstSent` at 10 gives 4294967294.
    const std::uint32_t index = header.sequence - m_firstSent;
    if (index >= m_sent.size() || std::exchange(m_sent[index].acknowledged, true)) return;
    for (std::uint32_t earlier = 0; earlier < index; ++earlier) {
        // Only segments last sent no later than the acknowledged copy were overtaken; one resent
        // since then must not be counted as lost again.
        if (HasReached(header.timestamp, m_sent[earlier].sentAt)) ++m_sent[earlier].timesOvertaken;
    }
}

void KcpEngine::ReleaseSentBefore(std::uint32_t sequence) {
    // Acknowledged segments behind a missing one stay, because a segment's sequence is derived
    // from its position in `m_sent`.
    while (!m_sent.empty() && (m_sent.front().acknowledged || !HasReached(m_firstSent, sequence))) {
        m_sent.pop_front();
        ++m_firstSent;
    }
}

/// The estimator of RFC 6298.
void KcpEngine::MeasureRoundTrip(std::uint32_t milliseconds) {
    const int sample = std::min(milliseconds, LONGEST_TIMEOUT);
    // The spread must be updated first, as it needs the old average. A first sample of 100 gives a
    // spread of 50 and a timeout of 100 + 200 = 300; a second of 60 gives spread 47, average 95
    // and timeout 283.
    m_roundTripSpread = m_roundTrip ? (3 * m_roundTripSpread + std::abs(sample - *m_roundTrip)) / 4 : sample / 2;
    m_roundTrip = m_roundTrip ? (7 * *m_roundTrip + sample) / 8 : sample;
    const int timeout = *m_roundTrip + std::max(m_settings.interval, 4 * m_roundTripSpread);
    m_timeout = std::min<std::uint32_t>(std::max(timeout, m_settings.minimumTimeout), LONGEST_TIMEOUT);
}

int KcpEngine::Receive(Bytes& buffer) {
    if (std::ssize(m_received) >= m_settings.receiveWindow) m_owesWindowSize = true;  // The peer is waiting for room.
    while (!m_received.empty()) {
        if (++m_messageSegments > MOST_SEGMENTS_RECEIVED) throw std::runtime_error("A KCP message never ends");
        const Segment segment = std::move(m_received.front());
        m_received.pop_front();
        // Taking one segment out makes room for the next, so a message can be longer than the
        // receive window. An unfinished one stays in `m_message` for the next call.
        PromoteEarlySegments();
        m_message.insert(m_message.end(), segment.payload.begin(), segment.payload.end());
        if (segment.fragmentsAfter > 0) continue;

        const int size = static_cast<int>(m_message.size());
        buffer.resize(std::max(buffer.size(), m_message.size()));
        std::ranges::copy(m_message, buffer.begin());
        m_message.clear();
        m_messageSegments = 0;
        return size;
    }
    return -1;
}

void KcpEngine::Update(std::uint32_t now) {
    // Acknowledgements go first and share datagrams with the data that follows; `FlushDatagram` at
    // the end sends the last, partly filled one.
    for (const auto [sequence, timestamp] : std::exchange(m_owedAcknowledgements, {})) {
        Emit({.command = Command::Acknowledge, .timestamp = timestamp, .sequence = sequence}, {});
    }
    if (std::exchange(m_owesWindowSize, false)) Emit({.command = Command::TellWindow}, {});
    ProbeClosedWindow(now);

    FillSendWindow();
    std::uint32_t sequence = m_firstSent;
    for (SentSegment& segment : m_sent) {
        TransmitIfDue(segment, sequence++, now);
    }
    FlushDatagram();
}

std::uint32_t KcpEngine::NextUpdate(std::uint32_t now) const {
    std::uint32_t next = now + m_settings.interval;
    for (const SentSegment& segment : m_sent) {
        const std::uint32_t due = segment.sentAt + segment.timeout;
        if (!segment.acknowledged && HasReached(next, due)) next = due;
    }
    // An overdue segment would give a time in the past, so the answer is never before `now`. At
    // 1000 with an interval of 10, a segment due at 1005 gives 1005, and one due at 995 gives
    // 1000.
    return HasReached(next, now) ? next : now;
}

/// The peer's word that it has room again may be lost, so ask until it comes.
void KcpEngine::ProbeClosedWindow(std::uint32_t now) {
    if (m_peerWindow > 0) {
        m_probeAt.reset();
    } else if (!m_probeAt || HasReached(now, *m_probeAt)) {
        // The first update that finds the window closed only starts the timer; the question goes
        // out a PROBE_INTERVAL later and is repeated at that pace.
        if (m_probeAt) Emit({.command = Command::AskWindow}, {});
        m_probeAt = now + PROBE_INTERVAL;
    }
}

void KcpEngine::FillSendWindow() {
    const std::size_t window = std::min<std::size_t>(m_settings.sendWindow, m_peerWindow);
    // Acknowledged segments still held behind a missing one count against the window as well.
    while (!m_unsent.empty() && m_sent.size() < window) {
        m_sent.push_back({std::move(m_unsent.front())});
        m_unsent.pop_front();
    }
}

void KcpEngine::TransmitIfDue(SentSegment& segment, std::uint32_t sequence, std::uint32_t now) {
    if (segment.acknowledged) return;
    if (segment.transmissions == 0) {
        segment.timeout = m_timeout;
    } else if (HasReached(now, segment.sentAt + segment.timeout)) {
        // Each timeout lengthens the next wait by half the current estimate: with `m_timeout` at
        // 300, the waits are 300, 450, 600.
        segment.timeout = std::min(segment.timeout + m_timeout / 2, LONGEST_TIMEOUT);
    } else if (segment.timesOvertaken < m_settings.fastResend || segment.transmissions > MOST_FAST_RESENDS) {
        return;
    }
    ++segment.transmissions;
    segment.timesOvertaken = 0;
    segment.sentAt = now;
    Emit({.fragmentsAfter = segment.fragmentsAfter, .timestamp = now, .sequence = sequence}, segment.payload);
}

/// Adds a segment to the datagram being filled, with the fields that every segment carries.
void KcpEngine::Emit(const Header& header, ByteView payload) {
    // A full segment with its header is exactly one MTU long, so after a flush any segment fits.
    if (std::cmp_greater(m_datagram.size() + HEADER_SIZE + payload.size(), m_settings.mtu)) FlushDatagram();

    Header whole = header;
    whole.conversation = m_conversation;
    // Cannot go below zero, since `PromoteEarlySegments` stops at the receive window.
    whole.window = static_cast<std::uint16_t>(m_settings.receiveWindow - m_received.size());
    whole.nextExpected = m_nextExpected;
    whole.length = static_cast<std::uint32_t>(payload.size());

    const std::size_t start = m_datagram.size();
    m_datagram.resize(start + HEADER_SIZE);
    whole.WriteTo(&m_datagram[start]);
    m_datagram.insert(m_datagram.end(), payload.begin(), payload.end());
}

void KcpEngine::FlushDatagram() {
    if (m_output && !m_datagram.empty()) m_output(m_datagram);
    m_datagram.clear();
}
