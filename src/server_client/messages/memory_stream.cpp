/*
 * Keeps two positions over one block of storage. Reads go through `Take`, which checks `Readable`
 * before it moves `rpos`; writes go through `Claim`, which checks the storage before it moves
 * `wpos` and returns the place to fill. Both positions and the storage can be set from outside, so
 * the checks are made afresh on each call. Views and pointers into the storage stop being good
 * when it is resized or replaced.
 */
#include "server_client/messages/memory_stream.h"

#include <algorithm>
#include <bit>
#include <stdexcept>

#include <fmt/format.h>

#include "platform/core/process_state.h"
#include "platform/text/unicode.h"
#include "server_client/dbg.h"

namespace Drovik {

namespace {

// The vector methods advance by `sizeof`, so padding would shift all the fields that follow.
static_assert(sizeof(Vector2) == 8 && sizeof(Vector3) == 12 && sizeof(Vector4) == 16, "Vectors are copied whole");

constexpr std::size_t BYTES_SHOWN = 200;

const ResetHook emptyPool(ResetStage::Platform, [] { MemoryStream::FreeIdle(); });

/// A packed float holds the bits of its magnitude plus 2, below the top bit of the exponent.
float Unpack(std::uint32_t bits, bool negative) {
    // With 0x100 from `UnpackHorizontal`, the shifted bits are 0x800000; joined to the bits of 2
    // (0x40000000) they make 0x40800000, which is 4, and taking off the offset leaves 2.
    constexpr float OFFSET = 2;
    const float magnitude = std::bit_cast<float>(std::bit_cast<std::uint32_t>(OFFSET) | bits) - OFFSET;
    return negative ? -magnitude : magnitude;
}

/// From a sign and 11 bits.
float UnpackHorizontal(std::uint32_t packed) {
    // Eight of the bits land in the mantissa and three in the exponent, so the largest magnitude
    // is 511 - 2 = 509.
    return Unpack((packed & 0x7FF) << 15, packed & 0x800);
}

}  // namespace

std::string MemoryStream::readString() {
    const ByteView readable = Readable();
    // Without a zero byte, `size` is all that is readable, so taking one more throws and `rpos`
    // stays. "ab" and its zero move `rpos` by 3.
    const std::size_t size = std::ranges::find(readable, 0) - readable.begin();
    return DecodeText(AsText(Take(size + 1).first(size)), TextEncoding::Ascii);
}

Bytes MemoryStream::readBlob() {
    const ByteView blob = TakeBlob();
    return {blob.begin(), blob.end()};
}

std::string MemoryStream::readUnicode() {
    return DecodeText(AsText(TakeBlob()));
}

Bytes MemoryStream::readEntitycall() {
    Take(ENTITYCALL_SIZE);
    return {};
}

Vector2 MemoryStream::readPackXZ() {
    const ByteView bytes = Take(3);
    // The second value still carries four bits of the first above its own 12; the masks in
    // `UnpackHorizontal` drop them. The bytes 10 09 00 (hexadecimal) give 0x100 and 0x900, so 2
    // and -2.
    return {UnpackHorizontal(bytes[0] << 4 | bytes[1] >> 4), UnpackHorizontal(bytes[1] << 8 | bytes[2])};
}

float MemoryStream::readPackY() {
    const std::uint32_t packed = readUint16();
    return Unpack((packed & 0x7FFF) << 12, packed & 0x8000);
}

void MemoryStream::writeString(std::string_view text) {
    const std::u16string units = ToUtf16(text);
    if (units.size() + 1 > space()) {
        Dbg::ERROR_MSG("memorystream::writeString: no free!");
        return;
    }
    const auto toAscii = [](char16_t unit) { return static_cast<std::uint8_t>(unit < 0x80 ? unit : u'?'); };
    std::ranges::transform(units, Claim(units.size()), toAscii);
    writeUint8(0);
}

void MemoryStream::writeBlob(ByteView bytes) {
    // Counts the prefix and the bytes together, so that no length is written without its blob.
    if (sizeof(std::uint32_t) + bytes.size() > space()) {
        Dbg::ERROR_MSG("memorystream::writeBlob: no free!");
        return;
    }
    writeUint32(static_cast<std::uint32_t>(bytes.size()));
    std::ranges::copy(bytes, Claim(bytes.size()));
}

void MemoryStream::writeEntitycall([[maybe_unused]] ByteView call) {
    std::fill_n(Claim(ENTITYCALL_SIZE), ENTITYCALL_SIZE, 0);
}

void MemoryStream::append(ByteView source, std::uint32_t offset, std::uint32_t size) {
    if (std::size_t{offset} + size > source.size()) throw std::out_of_range("MemoryStream: the source is too short");
    if (space() < size) {
        // Twice the size leaves room for later pieces: with 5840 bytes, `wpos` at 5800 and 100 to
        // add, the storage grows to 6040.
        const std::size_t grown = datas_.size() + 2 * std::size_t{size};
        if (!std::in_range<int>(grown)) throw std::out_of_range("MemoryStream: too long");
        datas_.resize(grown);
    }
    std::ranges::copy(source.subspan(offset, size), Claim(size));
}

std::uint32_t MemoryStream::length() const {
    return wpos > rpos ? static_cast<std::uint32_t>(wpos) - rpos : 0;
}

std::uint32_t MemoryStream::space() const {
    return wpos >= 0 && wpos < std::ssize(datas_) ? static_cast<std::uint32_t>(datas_.size() - wpos) : 0;
}

ByteView MemoryStream::Readable() const {
    if (rpos < 0 || rpos > wpos || wpos > std::ssize(datas_)) {
        throw std::out_of_range(fmt::format("MemoryStream: rpos {} and wpos {} are no range of it", rpos, wpos));
    }
    return ByteView(datas_).subspan(rpos, wpos - rpos);
}

Bytes MemoryStream::getbuffer() const {
    const ByteView readable = Readable();
    return {readable.begin(), readable.end()};
}

std::string MemoryStream::toString() const {
    std::string text;
    std::size_t count = 0;
    for (const std::uint8_t byte : Readable()) {
        // Starts over at each 200th byte, so 250 bytes show the last 51.
        if (++count % BYTES_SHOWN == 0) text.clear();
        text += fmt::format("{} ", byte);
    }
    return text;
}

// NOLINTNEXTLINE(performance-noexcept-swap): as its declaration says, a replacement may throw.
void MemoryStream::swap(MemoryStream& other) {
    std::swap(rpos, other.rpos);
    std::swap(wpos, other.wpos);
    datas_.swap(other.datas_);
}

void MemoryStream::clear() {
    rpos = wpos = 0;
    if (datas_.size() != BUFFER_MAX) datas_ = Bytes(BUFFER_MAX);
}

void MemoryStream::reclaimObject() {
    // Must come first: once in the pool, the stream can be taken by another thread.
    clear();
    ObjectPool::reclaimObject(Share(this));
}

ByteView MemoryStream::Take(std::size_t count) {
    const ByteView readable = Readable();
    if (count > readable.size()) {
        throw std::out_of_range(fmt::format("MemoryStream: {} bytes to read, {} left", count, readable.size()));
    }
    rpos += static_cast<int>(count);
    return readable.first(count);
}

std::uint8_t* MemoryStream::Claim(std::size_t count) {
    // A negative `wpos` is tested first, because the unsigned sum would wrap.
    if (wpos < 0 || wpos + count > datas_.size()) {
        throw std::out_of_range(fmt::format("MemoryStream: {} bytes to write, room for {}", count, space()));
    }
    return datas_.data() + std::exchange(wpos, wpos + static_cast<int>(count));
}

ByteView MemoryStream::TakeBlob() {
    const std::size_t size = readUint32();
    rpos -= sizeof(std::uint32_t);  // So that a blob that is cut short leaves the stream as it was.
    // Takes the length a second time along with the bytes, then cuts it off the front.
    return Take(sizeof(std::uint32_t) + size).last(size);
}

}  // namespace Drovik
