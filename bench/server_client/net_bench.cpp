/*
 * Measures the network layer without a network: the cipher against OpenSSL's, and the time and
 * heap allocations of building a message and reading it back. The messages go from a pooled Bundle
 * straight into a MessageReaderTCP, which ends in the shared message handler. The define must
 * precede OpenSSL's header, to silence its warnings about the old Blowfish calls.
 */
#define OPENSSL_SUPPRESS_DEPRECATED

#include <stdexcept>

#include <openssl/blowfish.h>

#include "server_client/cipher/blowfish.h"
#include "server_client/messages/bundle.h"
#include "server_client/messages/message_reader.h"
#include "server_client/messages/messages.h"
#include "support/allocations.h"
#include "support/figure.h"

using namespace Drovik;

namespace {

constexpr int MESSAGES = 1000;

double Nanoseconds(auto work) {
    return NanosecondsPerIteration([&](benchmark::State& state) {
        for (auto _ : state) {
            work();
            // Makes the compiler treat memory as read here, so it cannot drop the writes of
            // `work`.
            benchmark::ClobberMemory();
        }
    });
}

/// Our time to encrypt and decrypt a full stream, over OpenSSL's for as many blocks without any chaining.
double CipherRatio() {
    Bytes data(MemoryStream::BUFFER_MAX, 1);
    const auto cipher = Make<Blowfish>(Blowfish::DEFAULT_KEY_SIZE);
    const double ours = Nanoseconds([&] {
        cipher->encipher(data, MemoryStream::BUFFER_MAX);
        cipher->decipher(data, 0, MemoryStream::BUFFER_MAX);
    });

    BF_KEY schedule;
    // Uses the key of our cipher, so both sides work with the same one.
    BF_set_key(&schedule, Blowfish::DEFAULT_KEY_SIZE, cipher->key().data());
    return ours / Nanoseconds([&] {
               for (const int direction : {BF_ENCRYPT, BF_DECRYPT}) {
                   // Each call handles one block of 8 bytes in place, so the buffer must be a
                   // whole number of blocks.
                   for (std::size_t i = 0; i < data.size(); i += BF_BLOCK) {
                       BF_ecb_encrypt(&data[i], &data[i], &schedule, direction);
                   }
               }
           });
}

/// Builds small messages from the pools and reads each back, as far as its handler.
class RoundTrips {
public:
    RoundTrips() {
        Messages::init();
        m_kind = Messages::messages.at("Client_onRemoteMethodCall");
        // The handler is shared and holds `this`, so messages may be processed only while this
        // object lives.
        Message::messageHandler = [this](std::uint16_t, MemoryStream& body) { m_received += body.readInt32(); };
    }

    void Run() {
        m_received = 0;
        for (int i = 0; i < MESSAGES; ++i) {
            const Ref<Bundle> bundle = Bundle::createObject();
            bundle->newMessage(m_kind);
            // Every message carries a 1 and the handler adds them up, so 1000 messages must give
            // 1000.
            bundle->writeInt32(1);
            bundle->writeUint64(i);
            bundle->fini(true);
            const ByteView frame = bundle->streamList.front()->Readable();
            m_reader->process(frame, 0, frame.size());
            // Only after the reader is done, since `frame` is a view into the bundle's stream.
            bundle->reclaimObject();
        }
        if (m_received != MESSAGES) throw std::runtime_error("Messages were lost");
    }

private:
    Ref<Message> m_kind;
    Ref<MessageReaderTCP> m_reader = Make<MessageReaderTCP>();
    int m_received = 0;
};

double FramingTime() {
    RoundTrips trips;
    return Nanoseconds([&] { trips.Run(); }) / MESSAGES;
}

double FramingAllocations() {
    RoundTrips trips;
    // An untimed first run lets the pools fill, so that the count shows the steady state.
    trips.Run();
    const std::uint64_t before = AllocationCount();
    trips.Run();
    return static_cast<double>(AllocationCount() - before) / MESSAGES;
}

const Figure cipher("net.cipher", "x", &CipherRatio);
const Figure framing("net.framing", "ns/message", &FramingTime);
const Figure framingAllocations("net.framing_allocations", "allocations/message", &FramingAllocations);

}  // namespace
