/*
 * Compares the Blowfish cipher and the packet filter with a reference built on OpenSSL's block
 * cipher, and checks which keys and packets they refuse. The reference repeats the chaining by
 * itself, so agreement covers both the cipher and the chain. The define has to come before the
 * OpenSSL header, which otherwise marks these calls as deprecated.
 */
#define OPENSSL_SUPPRESS_DEPRECATED

#include <gmock/gmock.h>
#include <openssl/blowfish.h>

#include "inbox.h"
#include "server_client/cipher/blowfish_filter.h"
#include "server_client/messages/message_reader.h"
#include "support/log_capture.h"

using namespace Drovik;
using testing::StrEq;
using testing::ThrowsMessage;

namespace {

const auto THROWS_INVALID_LENGTH = ThrowsMessage<std::exception>(StrEq("Invalid Length"));

/// Our chaining over OpenSSL's block cipher.
Bytes EncryptWithOpenSsl(const Bytes& key, const Bytes& plain) {
    BF_KEY schedule;
    BF_set_key(&schedule, key.size(), key.data());
    Bytes result = plain;
    // Each block after the first is mixed with the plain block before it, not with the enciphered
    // one as in CBC. Reading from `plain` keeps earlier changes in `result` out of the chain.
    for (std::size_t i = BF_BLOCK; i < plain.size(); ++i) {
        result[i] ^= plain[i - BF_BLOCK];
    }
    // Each call reads and writes a whole block, so the size of `plain` must be a multiple of
    // `BF_BLOCK`.
    for (std::size_t i = 0; i < plain.size(); i += BF_BLOCK) {
        BF_ecb_encrypt(&result[i], &result[i], &schedule, BF_ENCRYPT);
    }
    return result;
}

TEST(Blowfish, AgreesWithOpenSslForEveryKeyLength) {
    for (int size = Blowfish::MIN_KEY_SIZE; size <= Blowfish::MAX_KEY_SIZE; ++size) {
        const Bytes key = ToBytes(Pattern(size, std::size_t{31} * size)), plain = ToBytes(Pattern(256, size));
        const auto cipher = Make<Blowfish>(key);
        Bytes data = plain;
        cipher->encipher(data, data.size());
        ASSERT_EQ(data, EncryptWithOpenSsl(key, plain)) << size;
        cipher->decipher(data, 0, data.size());
        ASSERT_EQ(data, plain) << size;
    }
}

TEST(Blowfish, EnciphersWordsAndTexts) {
    std::uint32_t left = 0, right = 0;
    const auto zeroKey = Make<Blowfish>(Bytes(8));
    zeroKey->encipher(left, right);
    EXPECT_EQ(std::pair(left, right), std::pair(0x4EF99745u, 0x6198DD78u));  // The first published test vector.
    zeroKey->decipher(left, right);
    EXPECT_EQ(left | right, 0u);

    const auto cipher = Make<Blowfish>("键a");
    // A text key is taken as UTF-16, low byte first: U+952E gives 2E 95, and the letter a gives 61
    // 00.
    EXPECT_EQ(cipher->key(), (Bytes{0x2E, 0x95, 'a', 0}));
    EXPECT_EQ(cipher->decipher(cipher->encipher("塔防ab")), "塔防ab");
    EXPECT_THAT([&] { cipher->encipher("abc"); }, THROWS_INVALID_LENGTH);
}

TEST(BlowfishFilter, KeyOfTheWrongLengthDropsPackets) {
    LogCapture log;
    EXPECT_FALSE(Make<Blowfish>(57)->isGood());
    // 11 bytes hold the 3-byte header and one block of 8, so the size gives no cause for the drop.
    Bytes packet(11);
    EXPECT_FALSE(Make<BlowfishFilter>(Bytes(3))->recv(*Make<MessageReaderTCP>(), packet, 0, 11));
    EXPECT_TRUE(log.Has("Blowfish::init: invalid length 3"));
    EXPECT_TRUE(log.Has("BlowfishFilter::recv: Dropping packet, due to invalid filter"));
}

TEST(BlowfishFilter, PadsAndWrapsEachStreamInANewChain) {
    LogCapture log;
    const auto filter = Make<BlowfishFilter>();
    EXPECT_EQ(filter->key().size(), 16u);
    EXPECT_NE(filter->key(), Make<BlowfishFilter>()->key());

    for (const auto& [size, pad] : {std::pair(5, 3), {16, 0}, {5840, 0}, {5841, 7}}) {
        Bytes plain = ToBytes(Pattern(size));
        const auto stream = Make<MemoryStream>();
        stream->setData(plain);  // With no room for the padding.
        stream->wpos = size;
        filter->encrypt(*stream);
        // The length field counts the pad byte too: 5 bytes are padded by 3 to 8, and the field
        // says 9.
        EXPECT_EQ(stream->readUint16(), size + pad + 1);
        EXPECT_EQ(stream->readUint8(), pad);
        plain.resize(size + pad);
        EXPECT_EQ(stream->getbuffer(), EncryptWithOpenSsl(filter->key(), plain)) << size;
    }
    EXPECT_THAT(log.Lines(),
                testing::ElementsAre("BlowfishFilter::encrypt: stream.wpos(5848) > MemoryStream.BUFFER_MAX(5840)!"));
}

TEST(BlowfishFilter, ImpossibleHeadersAreRefused) {
    const auto reader = Make<MessageReaderTCP>();
    // In turn: a length of 0, a length with no data, 9 data bytes that fill no whole blocks, and a
    // padding of 9 that exceeds the 8 data bytes.
    for (Bytes chunk : {Bytes{0, 0, 0}, {1, 0, 0}, {10, 0, 0}, {9, 0, 9}}) {
        for (const int size : {11, 12, 30}) {
            chunk.resize(size);
            EXPECT_THAT([&] { Make<BlowfishFilter>()->recv(*reader, chunk, 0, size); }, THROWS_INVALID_LENGTH);
        }
    }
}

}  // namespace
