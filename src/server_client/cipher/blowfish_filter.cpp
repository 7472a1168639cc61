/*
 * Turns a stream's plaintext into a length-prefixed, padded and encrypted packet, and turns
 * received bytes back into messages. Outgoing data passes `encrypt` and then the sender. Incoming
 * data takes one of two ways in `recv`: a chunk that is exactly one packet is decrypted where it
 * lies, and anything else is collected in `_packet` until `ReadCollectedPackets` finds whole
 * packets. `_packLen` carries the parse state between calls, and `Unwrap` resets it.
 */
#include "server_client/cipher/blowfish_filter.h"

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>

#include "platform/core/log_sink.h"
#include "server_client/dbg.h"
#include "server_client/messages/message_reader.h"
#include "server_client/transport/packet_sender_base.h"

namespace Drovik {

namespace {

constexpr std::uint32_t LENGTH_FIELD_SIZE = sizeof(std::uint16_t);
constexpr std::uint32_t PAD_FIELD_SIZE = sizeof(std::uint8_t);  // The length counts it too.
constexpr std::uint32_t HEADER_SIZE = LENGTH_FIELD_SIZE + PAD_FIELD_SIZE;

[[noreturn]] void ThrowInvalidLength() {
    throw std::invalid_argument("Invalid Length");
}

bool IsExactlyOnePacket(ByteView chunk) {
    return chunk.size() >= BlowfishFilter::MIN_PACKET_SIZE &&
           LENGTH_FIELD_SIZE + LoadLittleEndian<std::uint16_t>(chunk.data()) == chunk.size();
}

}  // namespace

BlowfishFilter::BlowfishFilter() : _blowfish(Make<Blowfish>(Blowfish::DEFAULT_KEY_SIZE)) {}

BlowfishFilter::BlowfishFilter(ByteView key) : _blowfish(Make<Blowfish>(key)) {}

void BlowfishFilter::encrypt(MemoryStream& stream) {
    const std::size_t plainSize = stream.Readable().size();
    if (plainSize == 0) return;
    // For 13 plain bytes the pad is 3, the padded size 16 and the length field 17, which makes 19
    // bytes with the header. The outer remainder turns a pad of 8 into 0.
    const int padSize = (BLOCK_SIZE - plainSize % BLOCK_SIZE) % BLOCK_SIZE;
    const std::size_t paddedSize = plainSize + padSize;
    if (!std::in_range<std::uint16_t>(paddedSize + PAD_FIELD_SIZE)) ThrowInvalidLength();
    if (paddedSize > MemoryStream::BUFFER_MAX) {
        LogSink::Error(fmt::format("BlowfishFilter::encrypt: stream.wpos({}) > MemoryStream.BUFFER_MAX({})!",
                                   paddedSize, MemoryStream::BUFFER_MAX));
    }

    Bytes& storage = stream.data();
    // The cipher works from index 0, so the part already read is dropped first. The resize then
    // restores the old size, or makes room for the pad when that needs more.
    storage.erase(storage.begin(), storage.begin() + stream.rpos);
    storage.resize(std::max(storage.size() + stream.rpos, paddedSize));
    _blowfish->encipher(storage, static_cast<int>(paddedSize));

    _enctyptStrem->writeUint16(static_cast<std::uint16_t>(paddedSize + PAD_FIELD_SIZE));
    _enctyptStrem->writeUint8(static_cast<std::uint8_t>(padSize));
    _enctyptStrem->append(storage, 0, static_cast<std::uint32_t>(paddedSize));
    stream.swap(*_enctyptStrem);
    _enctyptStrem->clear();
}

void BlowfishFilter::decrypt(MemoryStream& stream) {
    decrypt(stream.data(), stream.rpos, static_cast<int>(stream.length()));
}

void BlowfishFilter::decrypt(Bytes& buffer, int start, int length) {
    _blowfish->decipher(buffer, start, length);
}

bool BlowfishFilter::send(PacketSenderBase& sender, MemoryStream& stream) {
    if (!_blowfish->isGood()) {
        Dbg::ERROR_MSG("BlowfishFilter::send: Dropping packet, due to invalid filter");
        return false;
    }
    // The stream holds the encrypted packet from here on, so sending it again would encrypt it
    // twice.
    encrypt(stream);
    return sender.send(stream);
}

bool BlowfishFilter::recv(MessageReaderBase& reader, Bytes& buffer, std::uint32_t start, std::uint32_t length) {
    if (!_blowfish->isGood()) {
        Dbg::ERROR_MSG("BlowfishFilter::recv: Dropping packet, due to invalid filter");
        return false;
    }
    if (std::size_t{start} + length > buffer.size()) ThrowInvalidLength();
    // A discard is carried out only here, because the handler that asked for it may still be
    // reading a message that lies in `_packet`.
    if (std::exchange(m_discardPending, false)) {
        _packet->clear();
        _packLen = 0;
    }

    const ByteView chunk = ByteView(buffer).subspan(start, length);
    // Bytes left from earlier calls must be used up first, or this chunk would overtake them.
    if (_packLen == 0 && _packet->length() == 0 && IsExactlyOnePacket(chunk)) {
        ReadHeader(chunk);
        Unwrap(reader, buffer, start + HEADER_SIZE);
        return true;
    }
    _packet->append(buffer, start, length);
    const bool nothingLeft = ReadCollectedPackets(reader);
    MoveUnreadToFront();
    return nothingLeft;
}

bool BlowfishFilter::ReadCollectedPackets(MessageReaderBase& reader) {
    // A handler that calls `DiscardReceived` during `Unwrap` ends the loop, and the next `recv`
    // clears what is left.
    while (_packet->length() > 0 && !m_discardPending) {
        if (_packLen == 0) {
            if (_packet->length() < MIN_PACKET_SIZE) return false;
            ReadHeader(_packet->Readable());
            _packet->readSkip(HEADER_SIZE);
        }
        // `_packLen` stays set and the header is already consumed, so the next call resumes with
        // the body.
        if (_packet->length() < _packLen) return false;
        const int start = _packet->rpos;
        _packet->readSkip(_packLen);
        Unwrap(reader, _packet->data(), start);
    }
    return true;
}

void BlowfishFilter::ReadHeader(ByteView header) {
    const int encryptedSize = LoadLittleEndian<std::uint16_t>(header.data()) - static_cast<int>(PAD_FIELD_SIZE);
    const std::uint8_t padSize = header[LENGTH_FIELD_SIZE];
    // A pad above the encrypted size would make the message length in `Unwrap` negative. Nothing
    // is stored until the check has passed.
    if (encryptedSize < BLOCK_SIZE || encryptedSize % BLOCK_SIZE != 0 || padSize > encryptedSize) ThrowInvalidLength();
    _packLen = static_cast<std::uint16_t>(encryptedSize);
    _padSize = padSize;
}

void BlowfishFilter::Unwrap(MessageReaderBase& reader, Bytes& buffer, std::uint32_t start) {
    // Cleared before the handler runs, so that the bytes after this packet are taken as a header
    // even if the handler throws.
    const int encryptedSize = std::exchange(_packLen, 0);
    decrypt(buffer, static_cast<int>(start), encryptedSize);
    reader.process(buffer, start, encryptedSize - std::exchange(_padSize, 0));
}

/// Without this, chunks that never end where a packet does would make the stream grow for ever.
void BlowfishFilter::MoveUnreadToFront() {
    const ByteView unread = _packet->Readable();
    if (unread.empty()) return _packet->clear();
    std::memmove(_packet->data().data(), unread.data(), unread.size());
    _packet->rpos = 0;
    _packet->wpos = static_cast<int>(unread.size());
}

}  // namespace Drovik
