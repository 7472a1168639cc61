#pragma once

#include <cstdint>

#include "platform/core/bytes.h"
#include "platform/core/object.h"

namespace Drovik {

class MemoryStream;
class MessageReaderBase;
class PacketSenderBase;

/// Sits between a connection's messages and its transport: it wraps outgoing streams into encrypted packets, and
/// unwraps the incoming ones for the message reader.
class EncryptionFilter : public Object {
public:
    /// Replaces the stream's readable bytes by one packet.
    virtual void encrypt(MemoryStream& stream) = 0;
    /// The encrypted part of a packet, in place.
    virtual void decrypt(MemoryStream& stream) = 0;
    virtual void decrypt(Bytes& buffer, int start, int length) = 0;

    virtual bool send(PacketSenderBase& sender, MemoryStream& stream) = 0;
    /// Takes received bytes, in any pieces, and may overwrite them. False while it waits for the rest of a packet.
    virtual bool recv(MessageReaderBase& reader, Bytes& buffer, std::uint32_t start, std::uint32_t length) = 0;

    /// Forgets what an earlier connection left half read. A handler that `recv` is running may call it.
    virtual void DiscardReceived() {}
};

}  // namespace Drovik
