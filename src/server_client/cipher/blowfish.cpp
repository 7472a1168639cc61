/*
 * Implements a 64-bit block cipher whose tables are computed in the constructor and only read
 * afterwards. Each constructor stores the key bytes and calls `init`, which mixes them into a copy
 * of the pi tables and then lets the cipher overwrite that copy with its own output. Buffers go
 * through `TransformChain` block by block, and the text overloads add UTF-16 and Base64 conversion
 * around it.
 */
#include "server_client/cipher/blowfish.h"

#include <algorithm>
#include <span>
#include <stdexcept>

#include <fmt/format.h>

#include "platform/core/crypto.h"
#include "platform/net/little_endian.h"
#include "platform/text/unicode.h"
#include "server_client/cipher/pi.h"
#include "server_client/dbg.h"

namespace Drovik {

namespace {

using detail::BlowfishTables;

/// The left word in the high half.
using Block = std::uint64_t;

enum class Direction { Encrypt, Decrypt };

/// Calls `visit` with the P-array and then with each S-box.
void ForEachTable(BlowfishTables& tables, auto visit) {
    // The order matters to both callers, which fill P first and then the S-boxes: 18 + 4 * 256 =
    // 1042 words in all.
    visit(std::span<std::uint32_t>(tables.p));
    for (auto& box : tables.s) {
        visit(std::span<std::uint32_t>(box));
    }
}

/// The tables that every key schedule starts from: the digits of pi, worked out at the first call.
const BlowfishTables& InitialTables() {
    static const BlowfishTables INITIAL = [] {
        BlowfishTables tables;
        const std::vector<std::uint32_t> digits = detail::FractionOfPi(sizeof tables / sizeof(std::uint32_t));
        auto next = digits.begin();
        ForEachTable(tables, [&](auto table) { next = std::ranges::copy_n(next, table.size(), table.begin()).in; });
        return tables;
    }();
    return INITIAL;
}

inline std::uint32_t Mix(const BlowfishTables& tables, std::uint32_t word) {
    const auto& s = tables.s;
    // Each byte indexes its own box: 0x01020304 reads s[0][1], s[1][2], s[2][3] and s[3][4]. The
    // sums wrap modulo 2^32.
    return ((s[0][word >> 24] + s[1][word >> 16 & 0xFF]) ^ s[2][word >> 8 & 0xFF]) + s[3][word & 0xFF];
}

/// Decrypting is encrypting with the P-array reversed.
template <Direction direction>
Block Transform(const BlowfishTables& tables, Block block) {
    const auto p = [&](int round) {
        // When decrypting, round 0 reads p[17] and round 17 reads p[0].
        return tables.p[direction == Direction::Encrypt ? round : Blowfish::N + 1 - round];
    };
    std::uint32_t left = static_cast<std::uint32_t>(block >> 32) ^ p(0);
    std::uint32_t right = static_cast<std::uint32_t>(block);
#pragma GCC unroll 8
    for (int round = 1; round < Blowfish::N; round += 2) {
        right = right ^ p(round) ^ Mix(tables, left);
        left = left ^ p(round + 1) ^ Mix(tables, right);
    }
    return Block{right ^ p(Blowfish::N + 1)} << 32 | left;
}

template <Direction direction>
void TransformWords(const BlowfishTables& tables, std::uint32_t& left, std::uint32_t& right) {
    const Block block = Transform<direction>(tables, Block{left} << 32 | right);
    left = static_cast<std::uint32_t>(block >> 32);
    right = static_cast<std::uint32_t>(block);
}

template <Direction direction>
void TransformChain(const BlowfishTables& tables, Bytes& data, int start, int length) {
    // Subtracting `start` from the size, instead of adding it to `length`, cannot overflow once
    // both are known to be non-negative. A length of zero passes and changes nothing.
    if (start < 0 || length < 0 || length % Blowfish::KEYBYTES != 0 || length > std::ssize(data) - start) {
        throw std::invalid_argument("Invalid Length");
    }
    Block previousPlain = 0;
    for (std::uint8_t *bytes = data.data() + start, *end = bytes + length; bytes != end; bytes += sizeof(Block)) {
        // Blocks are read big-endian: bytes 01 02 ... 08 become 0x0102030405060708, with
        // 0x01020304 as the left word.
        const Block input = __builtin_bswap64(LoadLittleEndian<Block>(bytes));
        const Block output = direction == Direction::Encrypt ? Transform<direction>(tables, input ^ previousPlain)
                                                             : Transform<direction>(tables, input) ^ previousPlain;
        // The next block needs this one's plaintext, which is the input when encrypting and the
        // output when decrypting.
        previousPlain = direction == Direction::Encrypt ? input : output;
        StoreLittleEndian(bytes, __builtin_bswap64(output));
    }
}

Bytes Utf16Bytes(std::string_view text) {
    Bytes bytes;
    for (const char16_t unit : ToUtf16(text)) {
        bytes.insert(bytes.end(), {static_cast<std::uint8_t>(unit), static_cast<std::uint8_t>(unit >> 8)});
    }
    return bytes;
}

}  // namespace

Blowfish::Blowfish(ByteView key) : _key(key.begin(), key.end()) {
    init();
}

Blowfish::Blowfish(std::string_view key) : _key(Utf16Bytes(key)) {
    init();
}

// A negative size becomes an empty key, which `init` rejects like any other bad length.
Blowfish::Blowfish(int keySize) : _key(SecureRandomBytes(std::max(keySize, 0))) {
    init();
}

void Blowfish::init() {
    _isGood = _key.size() >= MIN_KEY_SIZE && _key.size() <= MAX_KEY_SIZE;
    if (!_isGood) {
        Dbg::ERROR_MSG(fmt::format("Blowfish::init: invalid length {}", _key.size()));
        return;
    }
    m_tables = InitialTables();
    for (std::size_t byte = 0; byte < sizeof m_tables.p; ++byte) {
        // The key repeats over the 72 bytes of P, high byte first: with a 16-byte key, byte 17 is
        // `_key[1]` and goes into p[4] shifted left by 16.
        m_tables.p[byte / 4] ^= std::uint32_t{_key[byte % _key.size()]} << (24 - byte % 4 * 8);
    }
    std::uint32_t left = 0, right = 0;
    ForEachTable(m_tables, [&](auto table) {
        for (std::size_t word = 0; word < table.size(); word += 2) {
            // The two words start at zero and run on through all the tables, 521 encryptions in
            // all. Each one already uses the words replaced before it, so the passes cannot be
            // reordered or run in parallel.
            TransformWords<Direction::Encrypt>(m_tables, left, right);
            table[word] = left;
            table[word + 1] = right;
        }
    });
}

void Blowfish::encipher(std::uint32_t& left, std::uint32_t& right) const {
    RequireGood();
    TransformWords<Direction::Encrypt>(m_tables, left, right);
}

void Blowfish::decipher(std::uint32_t& left, std::uint32_t& right) const {
    RequireGood();
    TransformWords<Direction::Decrypt>(m_tables, left, right);
}

void Blowfish::encipher(Bytes& data, int length) const {
    RequireGood();
    TransformChain<Direction::Encrypt>(m_tables, data, 0, length);
}

void Blowfish::decipher(Bytes& data, int start, int length) const {
    RequireGood();
    TransformChain<Direction::Decrypt>(m_tables, data, start, length);
}

std::string Blowfish::encipher(std::string_view text) const {
    // Four UTF-16 units fill a block, so a text whose unit count is not a multiple of four throws
    // "Invalid Length".
    Bytes bytes = Utf16Bytes(text);
    encipher(bytes, static_cast<int>(bytes.size()));
    return ToBase64(bytes);
}

std::string Blowfish::decipher(std::string_view base64) const {
    std::optional<Bytes> bytes = FromBase64(base64);
    if (!bytes) throw std::invalid_argument("Blowfish::decipher: the text is not Base64");
    decipher(*bytes, 0, static_cast<int>(bytes->size()));
    return DecodeText(AsText(*bytes), TextEncoding::Utf16);
}

void Blowfish::RequireGood() const {
    if (!_isGood) throw std::logic_error("Blowfish: the cipher has no valid key");
}

}  // namespace Drovik
