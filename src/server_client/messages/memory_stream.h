#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/bytes.h"
#include "platform/math/vector.h"
#include "platform/net/little_endian.h"
#include "server_client/messages/object_pool.h"

namespace Drovik {

/// The little-endian byte buffer that messages are written into and read from. The readable bytes are those from
/// `rpos` up to `wpos`. Reading past them, or writing a number past the storage, throws `std::out_of_range` and moves
/// nothing. Only `append` makes the storage grow.
class MemoryStream : public ObjectPool<MemoryStream> {
public:
    static constexpr int BUFFER_MAX = 5840;
    static constexpr int ENTITYCALL_SIZE = 16;

    std::int8_t readInt8() { return LoadLittleEndian<std::int8_t>(Take(sizeof(std::int8_t)).data()); }
    std::int16_t readInt16() { return LoadLittleEndian<std::int16_t>(Take(sizeof(std::int16_t)).data()); }
    std::int32_t readInt32() { return LoadLittleEndian<std::int32_t>(Take(sizeof(std::int32_t)).data()); }
    std::int64_t readInt64() { return LoadLittleEndian<std::int64_t>(Take(sizeof(std::int64_t)).data()); }
    std::uint8_t readUint8() { return LoadLittleEndian<std::uint8_t>(Take(sizeof(std::uint8_t)).data()); }
    std::uint16_t readUint16() { return LoadLittleEndian<std::uint16_t>(Take(sizeof(std::uint16_t)).data()); }
    std::uint32_t readUint32() { return LoadLittleEndian<std::uint32_t>(Take(sizeof(std::uint32_t)).data()); }
    std::uint64_t readUint64() { return LoadLittleEndian<std::uint64_t>(Take(sizeof(std::uint64_t)).data()); }
    float readFloat() { return LoadLittleEndian<float>(Take(sizeof(float)).data()); }
    double readDouble() { return LoadLittleEndian<double>(Take(sizeof(double)).data()); }
    Vector2 readVector2() { return LoadLittleEndian<Vector2>(Take(sizeof(Vector2)).data()); }
    Vector3 readVector3() { return LoadLittleEndian<Vector3>(Take(sizeof(Vector3)).data()); }
    Vector4 readVector4() { return LoadLittleEndian<Vector4>(Take(sizeof(Vector4)).data()); }

    /// ASCII, up to a zero byte.
    std::string readString();
    /// A 32-bit length and that many bytes.
    Bytes readBlob();
    /// A blob of UTF-8.
    std::string readUnicode();
    Bytes readPython() { return readBlob(); }
    /// Skips the field; the result is always empty.
    Bytes readEntitycall();
    /// Two 12-bit floats in three bytes.
    Vector2 readPackXZ();
    /// A 16-bit float.
    float readPackY();
    void readSkip(std::uint32_t count) { Take(count); }

    void writeInt8(std::int8_t value) { StoreLittleEndian(Claim(sizeof value), value); }
    void writeInt16(std::int16_t value) { StoreLittleEndian(Claim(sizeof value), value); }
    void writeInt32(std::int32_t value) { StoreLittleEndian(Claim(sizeof value), value); }
    void writeInt64(std::int64_t value) { StoreLittleEndian(Claim(sizeof value), value); }
    void writeUint8(std::uint8_t value) { StoreLittleEndian(Claim(sizeof value), value); }
    void writeUint16(std::uint16_t value) { StoreLittleEndian(Claim(sizeof value), value); }
    void writeUint32(std::uint32_t value) { StoreLittleEndian(Claim(sizeof value), value); }
    void writeUint64(std::uint64_t value) { StoreLittleEndian(Claim(sizeof value), value); }
    void writeFloat(float value) { StoreLittleEndian(Claim(sizeof value), value); }
    void writeDouble(double value) { StoreLittleEndian(Claim(sizeof value), value); }
    void writeVector2(Vector2 value) { StoreLittleEndian(Claim(sizeof value), value); }
    void writeVector3(Vector3 value) { StoreLittleEndian(Claim(sizeof value), value); }
    void writeVector4(Vector4 value) { StoreLittleEndian(Claim(sizeof value), value); }

    /// A character outside ASCII becomes "?". A text or blob that does not fit is logged and not written.
    void writeString(std::string_view text);
    void writeBlob(ByteView bytes);
    /// Writes zeroes, whatever it is given.
    void writeEntitycall(ByteView call);
    void append(ByteView source, std::uint32_t offset, std::uint32_t size);

    /// How many bytes can be read.
    std::uint32_t length() const;
    /// How many bytes can be written.
    std::uint32_t space() const;
    /// Tests `rpos` against `BUFFER_MAX`, not against `wpos`; modules use `length` for that.
    bool readEOF() const { return rpos >= BUFFER_MAX; }
    void done() { rpos = wpos; }

    /// The readable bytes; good until the stream changes.
    ByteView Readable() const;
    /// A copy of the readable bytes.
    Bytes getbuffer() const;
    /// The readable bytes in decimal; at most the last 200.
    std::string toString() const;

    /// The storage itself.
    Bytes& data() { return datas_; }
    void setData(Bytes storage) { datas_ = std::move(storage); }
    /// Returns the storage that it replaces.
    Bytes setBuffer(Bytes storage) { return std::exchange(datas_, std::move(storage)); }
    /// Not noexcept: the module may replace it, and a replacement may throw.
    void swap(MemoryStream& other);  // NOLINT(performance-noexcept-swap)

    /// Empties the stream and gives back storage that has grown.
    void clear();
    /// Clears the stream and returns it to the pool.
    void reclaimObject();

    int rpos = 0;
    int wpos = 0;

private:
    /// The next bytes to read, which `rpos` then passes.
    ByteView Take(std::size_t count);
    /// Where the next bytes are written, which `wpos` then passes.
    std::uint8_t* Claim(std::size_t count);
    ByteView TakeBlob();

    Bytes datas_ = Bytes(BUFFER_MAX);
};

}  // namespace Drovik
