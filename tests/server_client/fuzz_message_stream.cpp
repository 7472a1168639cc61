// What a game server sends: packets of the filter or plain frames, cut into messages, whose bodies the module then
// reads field by field.

#include <stdexcept>

#include "server_client/cipher/blowfish_filter.h"
#include "server_client/messages/memory_stream.h"
#include "server_client/messages/message.h"
#include "server_client/messages/message_reader.h"
#include "server_client/messages/messages.h"
#include "support/fuzz_entry.h"

using namespace Drovik;

namespace {

/// Reads a body as a module would, each field's kind taken from the body itself, until a read runs out.
void ReadFields(MemoryStream& body) {
    try {
        while (body.length() > 0) {
            switch (body.readUint8() % 8) {
                case 0: body.readString(); break;
                case 1: body.readBlob(); break;
                case 2: body.readUnicode(); break;
                case 3: body.readPackXZ(); break;
                case 4: body.readPackY(); break;
                case 5: body.readEntitycall(); break;
                case 6: body.readVector3(); break;
                default: body.readSkip(body.readUint8()); break;
            }
        }
        // A module's read past the body fails the same way: an outcome the fuzzing expects.
        // NOLINTNEXTLINE(bugprone-empty-catch)
    } catch (const std::out_of_range&) {
    }
}

}  // namespace

// The first byte chooses plain frames or packets (its low bit) and the size of the pieces in which the rest arrives.
ORVIX_FUZZ_TARGET(server_client, message_stream) {
    if (input.empty()) return;
    if (Messages::clientMessages.empty()) Messages::init();
    Message::messageHandler = [](std::uint16_t, MemoryStream& body) { ReadFields(body); };

    const bool filtered = input[0] & 1;
    const std::size_t piece = 1 + input[0] / 2;
    Bytes bytes(input.begin() + 1, input.end());
    const auto reader = Make<MessageReaderTCP>();
    // Its key takes long to set up: each input begins by forgetting what the last left half read.
    static const Ref<BlowfishFilter> filter = Make<BlowfishFilter>(Bytes(16, 0x5a));
    filter->DiscardReceived();
    // As the connection does, the first error ends what this socket delivers.
    try {
        for (std::size_t at = 0; at < bytes.size(); at += piece) {
            const auto size = static_cast<std::uint32_t>(std::min(piece, bytes.size() - at));
            if (filtered) {
                filter->recv(*reader, bytes, static_cast<std::uint32_t>(at), size);
            } else {
                reader->process(bytes, static_cast<std::uint32_t>(at), size);
            }
        }
        // An unknown message id, or a packet header that cannot be right: outcomes the fuzzing expects.
        // NOLINTBEGIN(bugprone-empty-catch)
    } catch (const std::out_of_range&) {
    } catch (const std::invalid_argument&) {
    }
    // NOLINTEND(bugprone-empty-catch)
    Message::messageHandler = nullptr;
}
