/*
 * Checks the binary format that FilePathMgr writes and reads, its byte hash and its write path.
 * Values go through one in-memory stream whose position is shared by writing and reading, so the
 * tests move back to the start in between. Besides the round trip they pin what happens on cut-off
 * data, lengths that are too large, null streams and types that are not supported.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "framework/file_path_mgr.h"
#include "framework/stored_property.h"
#include "platform/math/vector.h"
#include "platform/storage/stream.h"
#include "support/game_folders.h"

namespace {

enum class Mood : std::uint8_t { Calm, Angry = 7 };

struct Creature : Object {
    void SetMood(Mood value) { mood = value; }
    void SetHome(Vector3 value) { home = value; }

    Mood mood = Mood::Calm;
    Vector3 home;
};

class BinaryFields : public testing::Test {
protected:
    FilePathMgr& fields = FilePathMgr::Instance();
    BufferStream stream;
};

}  // namespace

TEST_F(BinaryFields, AreLittleEndianAndReadBack) {
    fields.WriteInt(&stream, -2);
    fields.WriteShort(&stream, 0x102);
    fields.WriteLong(&stream, (std::int64_t{1} << 32) + 2);
    fields.WriteBool(&stream, true);
    fields.WriteSingle(&stream, 1);
    fields.WriteString(&stream, "é");
    fields.WriteBytes(&stream, {});
    // Strings and blocks start with a four-byte length counted in bytes, so "é" has length 2. An
    // empty block is just the length 0, and it reads back as no value rather than as an empty one.
    EXPECT_EQ(stream.Content(), (Bytes{0xFE, 0xFF, 0xFF, 0xFF, 2, 1, 2, 0, 0,    0,    1, 0, 0, 0, 1,
                                       0,    0,    0x80, 0x3F, 2, 0, 0, 0, 0xC3, 0xA9, 0, 0, 0, 0}));
    const std::string longText(2000, 'x');
    fields.WriteString(&stream, longText);
    fields.WriteDouble(&stream, 0.1);

    stream.MoveTo(0);
    EXPECT_EQ(fields.ReadInt(&stream), -2);
    EXPECT_EQ(fields.ReadShort(&stream), 0x102);
    EXPECT_EQ(fields.ReadLong(&stream), (std::int64_t{1} << 32) + 2);
    EXPECT_TRUE(fields.ReadBool(&stream));
    EXPECT_EQ(fields.ReadSingle(&stream), 1);
    EXPECT_EQ(fields.ReadString(&stream), "é");
    EXPECT_EQ(fields.ReadBytes(&stream), std::nullopt);
    EXPECT_EQ(fields.ReadString(&stream), longText);
    EXPECT_EQ(fields.ReadDouble(&stream), 0.1);
}

TEST_F(BinaryFields, MissingBytesHaveAllBitsSet) {
    BufferStream cutShort(Bytes{0x01, 0x00});
    // The two bytes present fill the low half, and the missing ones count as 0xFF. By the same
    // rule a long is -1, a double is NaN, and a string gets the length -1 and comes out empty.
    EXPECT_EQ(fields.ReadInt(&cutShort), static_cast<int>(0xFFFF0001));
    EXPECT_EQ(fields.ReadLong(&cutShort), -1);
    EXPECT_TRUE(fields.ReadBool(&cutShort));
    EXPECT_TRUE(std::isnan(fields.ReadDouble(&cutShort)));
    EXPECT_EQ(fields.ReadString(&cutShort), "");

    // A null stream is reported in three ways: false from this write, 0 from ReadSingle and an
    // exception from ReadInt.
    EXPECT_FALSE(fields.WriteString(nullptr, "x"));
    EXPECT_EQ(fields.ReadSingle(nullptr), 0);
    EXPECT_THROW(fields.ReadInt(nullptr), std::invalid_argument);
}

TEST_F(BinaryFields, ALengthThatLiesCostsOnlyWhatArrives) {
    // Both lengths exceed the four bytes that follow. The reader returns what is there, and the
    // capacity check shows that it does not reserve the claimed size beforehand.
    for (const int claimed : {10, INT_MAX}) {
        BufferStream file;
        fields.WriteInt(&file, claimed);
        file.Write(AsBytes("abcd"));
        file.MoveTo(0);
        EXPECT_EQ(fields.ReadString(&file), "abcd");
        file.MoveTo(0);
        const std::optional<Bytes> block = fields.ReadBytes(&file);
        ASSERT_EQ(block, ToBytes("abcd"));
        EXPECT_LT(block->capacity(), 1'000'000u);
    }
}

TEST_F(BinaryFields, GoByTheirDeclaredType) {
    const StoredProperty mood = StoredProperty::Of(&Creature::SetMood), home = StoredProperty::Of(&Creature::SetHome);
    fields.WriteObject(&stream, UINT32_MAX, TypeId::Of<std::uint32_t>());
    fields.WriteObject(&stream, Any(), TypeId::Of<std::string>());
    // The number 7 is accepted for the enum and takes four bytes, although Mood itself is one byte
    // wide.
    fields.WriteProperty(&stream, &mood, 7);
    fields.WriteProperty(&stream, &home, Vector3{1, 2, 3});
    EXPECT_FALSE(fields.WriteObject(&stream, 1, TypeId()));
    EXPECT_THROW(fields.WriteObject(&stream, "text", TypeId::Of<int>()), std::invalid_argument);
    EXPECT_THAT([&] { fields.WriteObject(&stream, Any(), TypeId::Of<Vector2>()); },
                testing::ThrowsMessage<std::invalid_argument>("not support convert: Vector2"));
    // The refused writes leave no bytes behind. The null string takes four, for its length of 0.
    EXPECT_EQ(stream.Size(), 4 + 4 + 4 + 24);

    stream.MoveTo(0);
    Creature creature;
    EXPECT_EQ(*fields.ReadObject(&stream, TypeId::Of<std::uint32_t>()).Get<std::uint32_t>(), UINT32_MAX);
    EXPECT_EQ(*fields.ReadObject(&stream, TypeId::Of<std::string>()).Get<std::string>(), "");
    // Without an object to set, nothing is consumed, so the next call still finds the mood.
    EXPECT_FALSE(fields.ReadProperty(&stream, &mood, nullptr));
    EXPECT_TRUE(fields.ReadProperty(&stream, &mood, &creature) && fields.ReadProperty(&stream, &home, &creature));
    EXPECT_EQ(creature.mood, Mood::Angry);
    EXPECT_EQ(creature.home, (Vector3{1, 2, 3}));
}

TEST(ByteHash, FeedsTheLowByteFirstAndWraps) {
    const auto hashOf = [](auto value) {
        int hash = FilePathMgr::InitHashValue();
        FilePathMgr::HashCode(hash, value);
        return hash;
    };
    // Each byte is added after multiplying by 33: the low byte 1 first, then three zero bytes. The
    // product 6381476838 does not fit 32 bits and wraps to 2086509542.
    EXPECT_EQ(hashOf(1), static_cast<int>((5381u * 33 + 1) * 33 * 33 * 33));
    EXPECT_EQ(hashOf(std::int16_t{-2}), (5381 * 33 + 0xFE) * 33 + 0xFF);
    // A character feeds its low byte alone; for U+0100 that is 0. A null object below leaves the
    // start value untouched.
    EXPECT_EQ(hashOf(u'Ā'), hashOf(std::uint8_t{0}));
    EXPECT_EQ(hashOf(static_cast<const Object*>(nullptr)), 5381);
}

TEST(WritePath, IsFixedByItsFirstUse) {
    const GameFolders first;
    // The result is not needed; the call settles the path while `first` is in force, so `second`
    // can no longer change it.
    FilePathMgr::Instance().WritePath();
    const GameFolders second;
    EXPECT_EQ(FilePathMgr::Instance().WritePath(), first.persistent.Path().string());
}
