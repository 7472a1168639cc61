#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/core/bytes.h"
#include "platform/core/delegate.h"

/// How a conversation is tuned. The two ends need not agree.
struct KcpSettings {
    int mtu = 1400;           ///< The longest datagram, in bytes.
    int sendWindow = 128;     ///< Segments that may be unacknowledged at a time.
    int receiveWindow = 128;  ///< Segments that may wait to be received.
    int interval = 10;        ///< The most milliseconds between updates.
    int fastResend = 2;       ///< A segment is sent again once later ones were acknowledged this often.
    int minimumTimeout = 10;  ///< The fewest milliseconds before a segment is sent again unasked.
};

/// One end of a KCP conversation: whole messages, reliably and in order, over datagrams that may be lost, repeated or
/// reordered. It always runs in no-delay mode and without congestion control. It owns no socket and reads no clock:
/// times are the caller's milliseconds, which may wrap at 32 bits. One thread at a time.
class KcpEngine : public Object {
public:
    using Output = Delegate<void(ByteView datagram)>;

    // What `Input` answers.
    static constexpr int ACCEPTED = 0;
    static constexpr int OTHER_CONVERSATION = -1;
    static constexpr int CUT_SHORT = -2;
    static constexpr int UNKNOWN_COMMAND = -3;

    KcpEngine(std::uint32_t conversation, const KcpSettings& settings);

    /// A millisecond clock to drive it with.
    static std::uint32_t Clock();
    /// Whether a wrapping time or sequence number has reached `mark`.
    static bool HasReached(std::uint32_t value, std::uint32_t mark);

    /// Where datagrams go. It is called from `Update` only; without one they are dropped.
    void SetOutput(Output output) { m_output = std::move(output); }

    /// Queues a message for the next `Update`. False when it needs more segments than a peer must take.
    bool Send(ByteView message);
    /// Takes a datagram from the peer. Negative when it is malformed or not of this conversation.
    int Input(ByteView datagram, std::uint32_t now);
    /// Puts the next whole message at the start of `buffer`, which grows if need be, and returns its size; -1 when
    /// there is none yet. Throws when the peer's message never ends.
    int Receive(Bytes& buffer);

    /// Sends what is due: acknowledgements, new segments and those that seem lost.
    void Update(std::uint32_t now);
    /// When to call `Update` again if nothing is sent or put in meanwhile.
    std::uint32_t NextUpdate(std::uint32_t now) const;

private:
    struct Header;

    struct Segment {
        Bytes payload;
        std::uint8_t fragmentsAfter = 0;  ///< How many more segments its message has.
    };

    struct SentSegment : Segment {
        bool acknowledged = false;
        int transmissions = 0;
        int timesOvertaken = 0;
        std::uint32_t sentAt = 0;
        std::uint32_t timeout = 0;
    };

    struct Acknowledgement {
        std::uint32_t sequence;
        std::uint32_t timestamp;
    };

    void TakeData(const Header& header, ByteView payload);
    void TakeAcknowledgement(const Header& header, std::uint32_t now);
    void ReleaseSentBefore(std::uint32_t sequence);
    void MeasureRoundTrip(std::uint32_t milliseconds);
    void PromoteEarlySegments();

    void ProbeClosedWindow(std::uint32_t now);
    void FillSendWindow();
    void TransmitIfDue(SentSegment& segment, std::uint32_t sequence, std::uint32_t now);
    void Emit(const Header& header, ByteView payload);
    void FlushDatagram();

    std::uint32_t m_conversation;
    KcpSettings m_settings;
    Output m_output;
    Bytes m_datagram;  ///< Being filled for `m_output`.

    std::deque<Segment> m_unsent;
    std::deque<SentSegment> m_sent;  ///< Consecutive, from `m_firstSent` on.
    std::uint32_t m_firstSent = 0;
    std::uint32_t m_peerWindow;
    std::optional<std::uint32_t> m_probeAt;  ///< When to ask a peer without room again.

    std::unordered_map<std::uint32_t, Segment> m_early;  ///< By sequence; an earlier segment is still missing.
    std::deque<Segment> m_received;
    std::uint32_t m_nextExpected = 0;
    Bytes m_message;  ///< The part of the next message that has come so far.
    int m_messageSegments = 0;
    std::vector<Acknowledgement> m_owedAcknowledgements;
    bool m_owesWindowSize = false;

    std::optional<int> m_roundTrip;  ///< Smoothed, in milliseconds.
    int m_roundTripSpread = 0;
    std::uint32_t m_timeout;
};
