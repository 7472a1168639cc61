#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/bytes.h"
#include "platform/core/object.h"

namespace Drovik {

namespace detail {

/// A key schedule: the P-array and the four S-boxes.
struct BlowfishTables {
    std::array<std::uint32_t, 18> p = {};
    std::array<std::array<std::uint32_t, 256>, 4> s = {};
};

}  // namespace detail

/// The Blowfish block cipher, with the game server's chaining: before it is encrypted, each block is XORed with the
/// *plaintext* of the one before it. Every call starts a new chain. The key never changes, so any thread may use it.
class Blowfish : public Object {
public:
    static constexpr int N = 16;        ///< Rounds.
    static constexpr int KEYBYTES = 8;  ///< Bytes of a block.
    static constexpr int MIN_KEY_SIZE = 4;
    static constexpr int MAX_KEY_SIZE = 56;
    static constexpr int DEFAULT_KEY_SIZE = 16;

    /// A key of the wrong length is logged and gives a cipher that is not good, which throws when it is used.
    explicit Blowfish(ByteView key);
    /// The key is the text in UTF-16, low bytes first.
    explicit Blowfish(std::string_view key);
    /// A random key of that many bytes.
    explicit Blowfish(int keySize);

    bool isGood() const { return _isGood; }
    Bytes key() const { return _key; }

    /// One block.
    void encipher(std::uint32_t& left, std::uint32_t& right) const;
    void decipher(std::uint32_t& left, std::uint32_t& right) const;

    /// In place. Throws "Invalid Length" unless the range is whole blocks inside `data`.
    void encipher(Bytes& data, int length) const;
    void decipher(Bytes& data, int start, int length) const;

    /// Between a text, whose UTF-16 must be whole blocks, and its encryption in Base64.
    std::string encipher(std::string_view text) const;
    std::string decipher(std::string_view base64) const;

private:
    void init();
    void RequireGood() const;

    Bytes _key;
    bool _isGood = false;
    detail::BlowfishTables m_tables;
};

}  // namespace Drovik
