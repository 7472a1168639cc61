#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/bytes.h"

/// An MD5 digest that is fed piece by piece. It names content and finds damage; it does not stop a forger.
class Md5 {
public:
    Md5();
    ~Md5();

    void Add(ByteView bytes);
    /// The digest of all that was added so far, as 32 lower-case hexadecimal digits.
    std::string Hex() const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

std::string Md5Hex(ByteView bytes);
std::string Md5Hex(std::string_view text);
/// Reads the file in pieces. Throws, naming it, when it cannot be read.
std::string Md5HexOfFile(const std::filesystem::path& path);

/// The standard alphabet, padded, on one line.
std::string ToBase64(ByteView bytes);
/// Nothing when the text is not Base64. White space is ignored.
std::optional<Bytes> FromBase64(std::string_view text);

/// Bytes that nobody can predict, for keys. Not affected by the game's random seed.
Bytes SecureRandomBytes(std::size_t count);
