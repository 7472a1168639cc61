/*
 * Writes fields to a stream as their raw bytes, reads them back, and mixes values into a running
 * hash. The stream holds no type marks, so a reader must ask for the same types in the same order
 * as the writer. Bytes and text are preceded by their length as an int. The object functions pick
 * a codec by type and end in the same field functions; the property functions build on them,
 * taking the type from the property.
 */
#include "framework/file_path_mgr.h"

#include <algorithm>
#include <array>
#include <bit>
#include <limits>
#include <stdexcept>

#include <fmt/format.h>

#include "framework/stored_property.h"
#include "platform/core/numbers.h"
#include "platform/math/vector.h"
#include "platform/scene/platform_object.h"
#include "platform/storage/folders.h"
#include "platform/storage/stream.h"

// Stored data is little-endian only because memory is: on a big-endian machine the same bytes
// would read as other numbers.
static_assert(std::endian::native == std::endian::little, "Fields are copied as they lie in memory");

namespace {

/// A text up to this many bytes is read through the stack.
constexpr int m_TempCount = 1024;

template <class T>
using BytesOf = std::array<std::uint8_t, sizeof(T)>;

// Reading without a stream throws, where writing without one only returns false.
Stream& Required(Stream* stream) {
    if (!stream) throw std::invalid_argument("There is no stream to read from");
    return *stream;
}

template <class T>
bool WriteRaw(Stream* stream, T value) {
    if (stream) stream->Write(std::bit_cast<BytesOf<T>>(value));
    return stream != nullptr;
}

// Bytes that the stream does not deliver stay 0xFF. An int read at the end is therefore -1, which
// the length checks of `ReadBytes` and `ReadString` take as "nothing there".
template <class T>
T ReadRaw(Stream* stream) {
    BytesOf<T> bytes;
    bytes.fill(0xFF);
    Required(stream).Read(bytes);
    return std::bit_cast<T>(bytes);
}

// Each byte, lowest first, makes the hash `hash * 33 + byte`, wrapping round. The width counts:
// from 0, the byte 1 gives 1, but the int 1 feeds 1, 0, 0, 0 and gives 35937.
template <class T>
void Feed(int& hash, T value) {
    for (const std::uint8_t byte : std::bit_cast<BytesOf<T>>(value)) {
        hash = WrappingAdd(WrappingMultiply(hash, 33), byte);
    }
}

// An empty box is written as the type's default value. Otherwise the type must match exactly; an
// int is not converted to a float, for example.
template <class T>
T Unboxed(const Any& value) {
    if (!value.HasValue()) return T();
    if (const T* boxed = value.Get<T>()) return *boxed;
    throw std::invalid_argument(fmt::format("Cannot write {} as {}", value.Type().Name(), TypeId::Of<T>().Name()));
}

// Each float component is stored as a double, so a vector takes 24 bytes.
bool WriteVector(FilePathMgr& fields, Stream* stream, const Any& value) {
    const Vector3 vector = Unboxed<Vector3>(value);
    return fields.WriteDouble(stream, vector.x) && fields.WriteDouble(stream, vector.y) &&
           fields.WriteDouble(stream, vector.z);
}

// The braces matter: they evaluate the three reads from left to right, which call parentheses
// would not guarantee.
Any ReadVector(FilePathMgr& fields, Stream* stream) {
    const auto next = [&] { return static_cast<float>(fields.ReadDouble(stream)); };
    return Vector3{next(), next(), next()};
}

/// How one type is written and read.
struct Codec {
    TypeId type;
    bool (*write)(FilePathMgr&, Stream*, const Any&);
    Any (*read)(FilePathMgr&, Stream*);
};

// The member functions are template arguments, so the lambdas capture nothing and convert to plain
// function pointers. Unsigned types go through the signed function of the same width and are cast
// back on reading: 4294967295 is stored as the four bytes of -1 and returns unchanged.
template <class T, auto Write, auto Read>
Codec Through() {
    return {TypeId::Of<T>(),
            [](FilePathMgr& fields, Stream* to, const Any& value) { return (fields.*Write)(to, Unboxed<T>(value)); },
            [](FilePathMgr& fields, Stream* from) { return Any(static_cast<T>((fields.*Read)(from))); }};
}

const Codec& CodecOf(TypeId type) {
    using F = FilePathMgr;
    static const Codec CODECS[] = {
        Through<std::int32_t, &F::WriteInt, &F::ReadInt>(),
        Through<std::uint32_t, &F::WriteInt, &F::ReadInt>(),
        Through<std::int64_t, &F::WriteLong, &F::ReadLong>(),
        Through<std::uint64_t, &F::WriteLong, &F::ReadLong>(),
        Through<std::int16_t, &F::WriteShort, &F::ReadShort>(),
        Through<std::uint16_t, &F::WriteShort, &F::ReadShort>(),
        Through<float, &F::WriteSingle, &F::ReadSingle>(),
        Through<double, &F::WriteDouble, &F::ReadDouble>(),
        Through<bool, &F::WriteBool, &F::ReadBool>(),
        Through<std::string, &F::WriteString, static_cast<std::string (F::*)(Stream*)>(&F::ReadString)>(),
        {TypeId::Of<std::uint8_t>(),
         [](F&, Stream* to, const Any& value) { return WriteRaw(to, Unboxed<std::uint8_t>(value)); },
         [](F&, Stream* from) { return Any(ReadRaw<std::uint8_t>(from)); }},
        {TypeId::Of<Vector3>(), &WriteVector, &ReadVector},
    };
    // An enumeration uses the int codec and takes four bytes, whatever its underlying type.
    const Codec* codec = std::ranges::find(CODECS, type.IsEnumeration() ? TypeId::Of<int>() : type, &Codec::type);
    if (codec == std::end(CODECS)) throw std::invalid_argument(fmt::format("not support convert: {}", type.Name()));
    return *codec;
}

}  // namespace

// The folder is asked for on first use and kept from then on.
std::string FilePathMgr::WritePath() {
    if (m_WritePath.empty()) m_WritePath = Folders::Persistent();
    return m_WritePath;
}

bool FilePathMgr::WriteInt(Stream* stream, int value) {
    return WriteRaw(stream, value);
}

bool FilePathMgr::WriteShort(Stream* stream, std::int16_t value) {
    return WriteRaw(stream, value);
}

bool FilePathMgr::WriteLong(Stream* stream, std::int64_t value) {
    return WriteRaw(stream, value);
}

bool FilePathMgr::WriteBool(Stream* stream, bool value) {
    return WriteRaw(stream, value);
}

bool FilePathMgr::WriteSingle(Stream* stream, float value) {
    return WriteRaw(stream, value);
}

bool FilePathMgr::WriteDouble(Stream* stream, double value) {
    return WriteRaw(stream, value);
}

// The length comes first: "abc" becomes 3, 0, 0, 0 and then its three bytes. Empty content is just
// the length 0. The size is checked before anything is written, so a field that is too long leaves
// the stream as it was.
bool FilePathMgr::WriteBytes(Stream* stream, ByteView value) {
    if (value.size() > std::numeric_limits<int>::max()) throw std::length_error("A field holds less than 2 GiB");
    if (!stream || !WriteInt(stream, static_cast<int>(value.size()))) return false;
    stream->Write(value);
    return true;
}

bool FilePathMgr::WriteString(Stream* stream, std::string_view value) {
    return WriteBytes(stream, AsBytes(value));
}

int FilePathMgr::ReadInt(Stream* stream) {
    return ReadRaw<int>(stream);
}

std::int16_t FilePathMgr::ReadShort(Stream* stream) {
    return ReadRaw<std::int16_t>(stream);
}

std::int64_t FilePathMgr::ReadLong(Stream* stream) {
    return ReadRaw<std::int64_t>(stream);
}

// Read as a byte, because a bool may hold only 0 or 1. Any other byte counts as true, also the
// 0xFF left when the stream has ended.
bool FilePathMgr::ReadBool(Stream* stream) {
    return ReadRaw<std::uint8_t>(stream) != 0;
}

// Without a stream this gives 0, as `ReadDouble` does; the integer reads throw.
float FilePathMgr::ReadSingle(Stream* stream) {
    return stream ? ReadRaw<float>(stream) : 0;
}

double FilePathMgr::ReadDouble(Stream* stream) {
    return stream ? ReadRaw<double>(stream) : 0;
}

// A length of 0 gives no value, so an empty array that was written does not come back as an empty
// array.
std::optional<Bytes> FilePathMgr::ReadBytes(Stream* stream) {
    const int length = ReadInt(stream);
    if (length < 1) return std::nullopt;
    return Required(stream).ReadUpTo(length);
}

std::string FilePathMgr::ReadString(Stream* stream) {
    return ReadString(stream, ReadInt(stream));
}

// The count is in bytes, not characters, and below 1 the stream is not touched. Up to 1024 bytes
// go through the stack buffer, while 1025 take the route through `ReadUpTo`.
std::string FilePathMgr::ReadString(Stream* stream, int byteCount, TextEncoding encoding) {
    if (byteCount < 1) return "";
    if (byteCount > m_TempCount) return DecodeText(AsText(Required(stream).ReadUpTo(byteCount)), encoding);
    std::array<std::uint8_t, m_TempCount> scratch;
    const std::size_t arrived = Required(stream).Read(std::span(scratch).first(byteCount));
    // The buffer is not initialized, so only the bytes that arrived may be decoded.
    return DecodeText(AsText({scratch.data(), arrived}), encoding);
}

// False for a missing stream or type, but a type without a codec throws.
bool FilePathMgr::WriteObject(Stream* stream, const Any& value, TypeId type) {
    return stream && type && CodecOf(type).write(*this, stream, value);
}

// A null type gives an empty result and consumes nothing, so the next read starts at the same
// place.
Any FilePathMgr::ReadObject(Stream* stream, TypeId type) {
    return type ? CodecOf(type).read(*this, stream) : Any();
}

bool FilePathMgr::WriteProperty(Stream* stream, const StoredProperty* prop, const Any& value) {
    return prop && WriteObject(stream, value, prop->type);
}

// The stream is tested here, before `ReadObject` could throw for want of one. On false the parent
// is unchanged.
bool FilePathMgr::ReadProperty(Stream* stream, const StoredProperty* prop, Object* parent) {
    if (!stream || !prop || !parent) return false;
    prop->set(*parent, ReadObject(stream, prop->type));
    return true;
}

void FilePathMgr::HashCode(int& hash, std::uint8_t value) {
    Feed(hash, value);
}

void FilePathMgr::HashCode(int& hash, bool value) {
    Feed(hash, value);
}

void FilePathMgr::HashCode(int& hash, std::int16_t value) {
    Feed(hash, value);
}

void FilePathMgr::HashCode(int& hash, std::uint16_t value) {
    Feed(hash, value);
}

// Only the low byte enters the hash: 0x0141 counts the same as 0x0041.
void FilePathMgr::HashCode(int& hash, char16_t value) {
    Feed(hash, static_cast<std::uint8_t>(value));
}

void FilePathMgr::HashCode(int& hash, int value) {
    Feed(hash, value);
}

void FilePathMgr::HashCode(int& hash, std::uint32_t value) {
    Feed(hash, value);
}

// `std::hash` promises equal results only within one run of the program, so such a hash is for
// comparing in memory, not for storing.
void FilePathMgr::HashCode(int& hash, std::string_view value) {
    Feed(hash, static_cast<int>(std::hash<std::string_view>()(value)));
}

// A null type leaves the hash as it is.
void FilePathMgr::HashCode(int& hash, TypeId value) {
    if (value) Feed(hash, static_cast<int>(value.Hash()));
}

// Identity counts, not content: two equal objects give different hashes if their ids differ. A
// destroyed platform object is treated like null and leaves the hash unchanged.
void FilePathMgr::HashCode(int& hash, const Object* value) {
    const auto* destroyable = dynamic_cast<const PlatformObject*>(value);
    if (!value || (destroyable && destroyable->IsDestroyed())) return;
    Feed(hash, static_cast<int>(value->InstanceId()));
}
