#pragma once

#include "server_client/cipher/blowfish.h"
#include "server_client/cipher/encryption_filter.h"
#include "server_client/messages/memory_stream.h"

namespace Drovik {

/// The game server's packet filter; docs/protocol.md shows the packet. It hides the bytes but does not vouch for
/// them. A header that cannot be right makes `recv` throw "Invalid Length".
class BlowfishFilter : public EncryptionFilter {
public:
    static constexpr int BLOCK_SIZE = 8;
    static constexpr int MIN_PACKET_SIZE = 11;

    /// With a fresh random key, which the module tells the server.
    BlowfishFilter();
    /// With the key that the other end made.
    explicit BlowfishFilter(ByteView key);

    Bytes key() const { return _blowfish->key(); }

    /// An empty stream stays empty, since there is no empty packet.
    void encrypt(MemoryStream& stream) override;
    void decrypt(MemoryStream& stream) override;
    void decrypt(Bytes& buffer, int start, int length) override;
    bool send(PacketSenderBase& sender, MemoryStream& stream) override;
    bool recv(MessageReaderBase& reader, Bytes& buffer, std::uint32_t start, std::uint32_t length) override;
    void DiscardReceived() override { m_discardPending = true; }

private:
    bool ReadCollectedPackets(MessageReaderBase& reader);
    void ReadHeader(ByteView header);
    /// Decrypts the packet whose header was read last, and hands it on.
    void Unwrap(MessageReaderBase& reader, Bytes& buffer, std::uint32_t start);
    void MoveUnreadToFront();

    Ref<Blowfish> _blowfish;
    Ref<MemoryStream> _packet = Make<MemoryStream>();        ///< Collects received bytes.
    Ref<MemoryStream> _enctyptStrem = Make<MemoryStream>();  ///< Where an outgoing packet is put together.
    std::uint8_t _padSize = 0;
    std::uint16_t _packLen = 0;  ///< Encrypted bytes of the packet being received; 0 before its header.
    bool m_discardPending = false;
};

}  // namespace Drovik
