/*
 * Runs two KCP engines against each other without sockets or real time. Each End collects the
 * datagrams its engine sends, and Carry passes them to the other side, so a test decides what is
 * lost, doubled or reordered and what the clock says. The random generator has a fixed seed.
 * Clocks start shortly before the 32-bit wrap, so that comparisons of times are tested across it.
 */
#include <random>

#include <gmock/gmock.h>

#include "platform/net/kcp_engine.h"

namespace {

constexpr std::uint32_t CONVERSATION = 7;

/// One end of a conversation, on a made-up clock, with the datagrams that it has sent.
struct End {
    explicit End(const KcpSettings& settings = {}) : engine(Make<KcpEngine>(CONVERSATION, settings)) {
        // The callback keeps `this`, so an End must stay where it was built.
        engine->SetOutput([this](ByteView datagram) { sent.emplace_back(datagram.begin(), datagram.end()); });
    }

    void ReceiveAll() {
        Bytes buffer;
        // Only a negative size means that no whole message is waiting. Zero is an empty message,
        // such as the first one of the loss test.
        for (int size; (size = engine->Receive(buffer)) >= 0;) {
            received.emplace_back(buffer.begin(), buffer.begin() + size);
        }
    }

    Ref<KcpEngine> engine;
    std::vector<Bytes> sent, received;
};

/// Updates `from` and carries its datagrams over, shuffled, `lossPercent` of them lost and as many doubled.
void Carry(End& from, End& to, std::uint32_t now, unsigned lossPercent, std::mt19937& random) {
    from.engine->Update(now);
    std::ranges::shuffle(from.sent, random);
    for (const Bytes& datagram : std::exchange(from.sent, {})) {
        EXPECT_LE(datagram.size(), 1400u);
        // The first draw decides about the datagram itself, the second about an extra copy. At 0
        // percent exactly one copy arrives.
        const int copies = (random() % 100 >= lossPercent) + (random() % 100 < lossPercent);
        for (int copy = 0; copy < copies; ++copy) {
            EXPECT_EQ(to.engine->Input(datagram, now), KcpEngine::ACCEPTED);
        }
    }
}

TEST(KcpEngine, DeliversInOrderThroughLossASlowReaderAndTheClocksWrap) {
    std::mt19937 random(1);
    End sender, reader({.receiveWindow = 8});
    std::vector<Bytes> messages;
    for (int i = 0; i < 100; ++i) {
        // Lengths run from 0 to just under 20,000, so many messages need several datagrams: number
        // 20 has 19,940 bytes, number 21 has 937.
        messages.emplace_back(i * 997 % 20'000, static_cast<std::uint8_t>(i));
        ASSERT_TRUE(sender.engine->Send(messages.back()));
    }
    // 256 before the wrap, which the steps of 10 pass at the 26th.
    std::uint32_t now = 0xFFFF'FF00;
    for (int step = 0; step < 100'000 && reader.received.size() < messages.size(); ++step, now += 10) {
        Carry(sender, reader, now, 30, random);
        Carry(reader, sender, now, 30, random);
        // Reading only each 20th step lets the window of 8 fill up, so the sender has to hold back
        // and later learn that there is room again.
        if (step % 20 == 19) reader.ReceiveAll();
    }
    EXPECT_TRUE(reader.received == messages);
}

TEST(KcpEngine, ResendsWhenDueAndFallsSilentOnceAcknowledged) {
    std::mt19937 random(1);
    End sender, reader;
    sender.engine->Send(Bytes{1});
    std::uint32_t now = 0xFFFF'FFF0;
    const std::uint32_t start = now;
    // Jumps from one due time to the next until the unanswered datagram has gone out a second
    // time. The unsigned difference below stays right although the clock wraps after 16.
    for (; sender.engine->Update(now), sender.sent.size() < 2; now = sender.engine->NextUpdate(now)) {
    }
    EXPECT_EQ(now - start, 200u);

    Carry(sender, reader, now, 0, random);
    Carry(reader, sender, now, 0, random);
    sender.engine->Update(now + 100'000);
    EXPECT_THAT(sender.sent, testing::IsEmpty());
}

TEST(KcpEngine, RefusesWhatCannotBeRight) {
    End sender, reader;
    // Of 1400 bytes the header takes 24 and leaves 1376, so this message would need 128 fragments.
    EXPECT_FALSE(sender.engine->Send(Bytes(std::size_t{128} * 1376)));
    sender.engine->Send(Bytes{1, 2});
    sender.engine->Update(0);
    const Bytes good = sender.sent.at(0);
    // Changes one header byte: 0 is the conversation's lowest, 4 the command, and 23 the highest
    // of the length, which then exceeds the data.
    const auto inputWith = [&](std::size_t index, std::uint8_t value) {
        Bytes datagram = good;
        datagram[index] = value;
        return reader.engine->Input(datagram, 0);
    };
    EXPECT_LT(reader.engine->Input(ByteView(good).first(23), 0), 0);
    EXPECT_EQ(inputWith(0, 8), KcpEngine::OTHER_CONVERSATION);
    EXPECT_EQ(inputWith(4, 99), KcpEngine::UNKNOWN_COMMAND);
    EXPECT_EQ(inputWith(23, 0xFF), KcpEngine::CUT_SHORT);
    reader.ReceiveAll();
    EXPECT_THAT(reader.received, testing::IsEmpty());

    auto feedEndlessMessage = [&, datagram = good]() mutable {
        // Byte 5 counts the fragments still to follow. As it stays 1, no fragment ends the
        // message, and the engine must give up instead of storing them forever.
        datagram[5] = 1;
        for (int sequence = 0; sequence < 1000; ++sequence) {
            // The sequence number is little-endian: 300 becomes 0x2C, 0x01.
            datagram[12] = sequence & 0xFF;
            datagram[13] = sequence >> 8;
            reader.engine->Input(datagram, 0);
            reader.ReceiveAll();
        }
    };
    EXPECT_THROW(feedEndlessMessage(), std::runtime_error);
}

}  // namespace
