#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "framework/singleton_static.h"
#include "platform/core/bytes.h"
#include "platform/text/unicode.h"

class Any;
class Stream;
struct StoredProperty;

/// The writable root, the fields that the game's own binary files are made of, and the byte hash of resource keys.
///
/// Fields are little-endian, with no padding or tags; a text or block is an int of its length, then its bytes. Reading
/// past the end is no error: a missing byte has all its bits set, and a text or block is what arrived, so callers
/// find a truncated file by their own counts. The fields and the hash share no state, so any thread may use them.
class FilePathMgr : public SingletonStatic<FilePathMgr> {
public:
    /// The persistent data folder, without a trailing "/". Fixed by the first call, which the main thread makes.
    std::string WritePath();

    // Each is false, and writes nothing, without a stream.
    bool WriteInt(Stream* stream, int value);
    bool WriteShort(Stream* stream, std::int16_t value);
    bool WriteLong(Stream* stream, std::int64_t value);
    bool WriteBool(Stream* stream, bool value);
    bool WriteSingle(Stream* stream, float value);
    bool WriteDouble(Stream* stream, double value);
    bool WriteBytes(Stream* stream, ByteView value);
    bool WriteString(Stream* stream, std::string_view value);

    // Without a stream `ReadSingle` and `ReadDouble` give 0, and the others throw `std::invalid_argument`.
    int ReadInt(Stream* stream);
    std::int16_t ReadShort(Stream* stream);
    std::int64_t ReadLong(Stream* stream);
    bool ReadBool(Stream* stream);
    float ReadSingle(Stream* stream);
    double ReadDouble(Stream* stream);
    /// Nothing when the length is below 1.
    std::optional<Bytes> ReadBytes(Stream* stream);
    std::string ReadString(Stream* stream);
    /// A text with no length before it.
    std::string ReadString(Stream* stream, int byteCount, TextEncoding encoding = TextEncoding::Utf8);

    /// One field by its declared type: a byte, a 16-, 32- or 64-bit integer, `float`, `double`, `bool`, text, a
    /// `Vector3` (as three doubles) or an enumeration, whose value is boxed as an `int`. No value is written as the
    /// type's zero. Throws `std::invalid_argument` for any other type, and for a value that is not of the type.
    bool WriteObject(Stream* stream, const Any& value, TypeId type);
    Any ReadObject(Stream* stream, TypeId type);
    bool WriteProperty(Stream* stream, const StoredProperty* prop, const Any& value);
    bool ReadProperty(Stream* stream, const StoredProperty* prop, Object* parent);

    // A key's hash starts as `InitHashValue` and is fed each of its fields.
    static int InitHashValue() { return _cHash; }
    static void HashCode(int& hash, std::uint8_t value);
    static void HashCode(int& hash, bool value);
    static void HashCode(int& hash, std::int16_t value);
    static void HashCode(int& hash, std::uint16_t value);
    /// The low byte only.
    static void HashCode(int& hash, char16_t value);
    static void HashCode(int& hash, int value);
    static void HashCode(int& hash, std::uint32_t value);
    static void HashCode(int& hash, std::string_view value);
    /// Nothing for no type.
    static void HashCode(int& hash, TypeId value);
    /// The object's id; nothing for no object or a destroyed one.
    static void HashCode(int& hash, const Object* value);

private:
    static constexpr int _cHash = 5381;

    std::string m_WritePath;
};
