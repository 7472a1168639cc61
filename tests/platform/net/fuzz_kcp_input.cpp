// What a KCP peer sends: datagrams of any content, between the engine's own sends, updates and receives.

#include <stdexcept>

#include "platform/net/kcp_engine.h"
#include "support/fuzz_entry.h"

// Each step's first byte chooses it: a datagram of the 16-bit length that follows, a message to send, an update, or
// time passing. The conversation is 1.
ORVIX_FUZZ_TARGET(platform, kcp_input) {
    const auto engine = Make<KcpEngine>(1, KcpSettings{.mtu = 200, .sendWindow = 16, .receiveWindow = 16});
    engine->SetOutput([](ByteView datagram) { FUZZ_EXPECT(datagram.size() <= 200); });
    FuzzCursor cursor(input);
    std::uint32_t now = 0xFFFF'F000;  // Soon wraps.
    std::size_t receivedBytes = 0;
    std::size_t messageBytes = 0;
    Bytes buffer;
    try {
        while (!cursor.Empty()) {
            const std::uint8_t step = cursor.Byte();
            switch (step % 4) {
                case 0: {
                    const std::size_t low = cursor.Byte();
                    const std::size_t length = low | cursor.Byte() << 8;
                    const FuzzInput datagram = cursor.Take(length);
                    receivedBytes += datagram.size();
                    engine->Input(datagram, now);
                    for (int size; (size = engine->Receive(buffer)) >= 0;) {
                        messageBytes += static_cast<std::size_t>(size);
                    }
                    FUZZ_EXPECT(messageBytes <= receivedBytes);
                    break;
                }
                case 1: engine->Send(Bytes(std::size_t{step} * 7, step)); break;
                case 2: engine->Update(now); break;
                default: now += step * 40u; break;
            }
            FUZZ_EXPECT(KcpEngine::HasReached(engine->NextUpdate(now), now));
        }
        // A message without end, after which the connection closes: an outcome the fuzzing expects.
        // NOLINTNEXTLINE(bugprone-empty-catch)
    } catch (const std::runtime_error&) {
    }
}
