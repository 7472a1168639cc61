/*
 * Computes MD5 digests, converts to and from Base64 and draws random bytes through OpenSSL. The
 * digest is fed piece by piece, and the helpers for bytes, text and files are built on that. A
 * library failure becomes an exception through Check, while malformed Base64 is an ordinary
 * answer, an empty optional.
 */
#include <algorithm>
#include <array>
#include <stdexcept>

#include <fmt/format.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include "platform/core/crypto.h"
#include "platform/storage/disk_stream.h"

namespace {

void Check(bool succeeded, const char* job) {
    if (!succeeded) throw std::runtime_error(fmt::format("The cryptography library failed at {}", job));
}

}  // namespace

struct Md5::State {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context{EVP_MD_CTX_new(), &EVP_MD_CTX_free};
};

Md5::Md5() : m_state(std::make_unique<State>()) {
    Check(m_state->context && EVP_DigestInit_ex(m_state->context.get(), EVP_md5(), nullptr), "MD5");
}

Md5::~Md5() = default;

void Md5::Add(ByteView bytes) {
    Check(EVP_DigestUpdate(m_state->context.get(), bytes.data(), bytes.size()), "MD5");
}

std::string Md5::Hex() const {
    // Finishing ends a context, so a copy is finished here and more bytes can still be added to
    // this digest afterwards.
    const State copy;
    std::array<std::uint8_t, 16> digest = {};
    Check(copy.context && EVP_MD_CTX_copy_ex(copy.context.get(), m_state->context.get()) &&
              EVP_DigestFinal_ex(copy.context.get(), digest.data(), nullptr),
          "MD5");
    return fmt::format("{:02x}", fmt::join(digest, ""));
}

std::string Md5Hex(ByteView bytes) {
    Md5 digest;
    digest.Add(bytes);
    return digest.Hex();
}

std::string Md5Hex(std::string_view text) {
    return Md5Hex(AsBytes(text));
}

std::string Md5HexOfFile(const std::filesystem::path& path) {
    DiskStream file(path);
    Md5 digest;
    Bytes piece(std::size_t{64} * 1024);
    while (const std::size_t count = file.Read(piece)) {
        digest.Add({piece.data(), count});
    }
    return digest.Hex();
}

std::string ToBase64(ByteView bytes) {
    // Each started group of three bytes takes four characters, and EVP_EncodeBlock adds a null: 4
    // bytes need 8 + 1, and the resize drops the null.
    Bytes text((bytes.size() + 2) / 3 * 4 + 1);
    text.resize(EVP_EncodeBlock(text.data(), bytes.data(), static_cast<int>(bytes.size())));
    return std::string(AsText(text));
}

std::optional<Bytes> FromBase64(std::string_view text) {
    Bytes digits = ToBytes(text);
    std::erase_if(digits, [](std::uint8_t c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
    if (digits.empty()) return Bytes();
    // Everything from the first '=' on, or nothing without one; "Q=Q=" gives "=Q=" and is refused.
    const std::string_view padding = AsText(digits).substr(std::min(AsText(digits).find('='), digits.size()));
    if (digits.size() % 4 != 0 || (!padding.empty() && padding != "=" && padding != "==")) return std::nullopt;

    Bytes bytes(digits.size() / 4 * 3);
    const int decoded = EVP_DecodeBlock(bytes.data(), digits.data(), static_cast<int>(digits.size()));
    if (decoded != std::ssize(bytes)) return std::nullopt;
    // The decoder counts padding as zero bytes: "QQ==" decodes to 3 bytes, of which 1 is kept.
    bytes.resize(bytes.size() - padding.size());
    return bytes;
}

Bytes SecureRandomBytes(std::size_t count) {
    Bytes bytes(count);
    // A failure can be -1, which would pass as true without the comparison.
    Check(count == 0 || RAND_bytes_ex(nullptr, bytes.data(), count, 0) == 1, "drawing random bytes");
    return bytes;
}
