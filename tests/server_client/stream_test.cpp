/*
 * Pins down the bytes that `MemoryStream` writes and reads, then how `Bundle` frames messages and
 * spreads them over streams. The two belong together: the room left in a stream decides whether a
 * value stays, moves to the next stream or costs the whole message.
 */
#include <gmock/gmock.h>

#include "inbox.h"
#include "support/log_capture.h"

using namespace Drovik;

namespace {

Ref<MemoryStream> StreamOf(const Bytes& bytes) {
    const auto stream = Make<MemoryStream>();
    stream->append(bytes, 0, bytes.size());
    return stream;
}

// Characters outside ASCII become 63 ('?') in a string: é gives one and 😀 two, before the closing
// 0. The blob keeps its UTF-8 bytes behind a four-byte length: 2 0 0 0 195 169.
TEST(MemoryStream, WritesLittleEndianAndReadsItBack) {
    const auto stream = Make<MemoryStream>();
    stream->writeInt16(-2);
    stream->writeUint32(0x01020304);
    stream->writeFloat(1);
    stream->writeString("aé😀");
    stream->writeBlob(AsBytes("é"));
    EXPECT_EQ(stream->toString(), "254 255 4 3 2 1 0 0 128 63 97 63 63 63 0 2 0 0 0 195 169 ");
    stream->writeEntitycall(AsBytes("ignored"));
    stream->writeVector3({1, 2, 3});
    stream->writeUint64(~0ull - 1);

    EXPECT_EQ(stream->readInt16(), -2);
    EXPECT_EQ(stream->readUint32(), 0x01020304u);
    EXPECT_EQ(stream->readFloat(), 1);
    EXPECT_EQ(stream->readString(), "a???");
    EXPECT_EQ(stream->readUnicode(), "é");
    EXPECT_EQ(stream->readEntitycall(), Bytes());
    EXPECT_EQ(stream->readVector3().z, 3);
    EXPECT_EQ(stream->readUint64(), ~0ull - 1);
    EXPECT_EQ(stream->length(), 0u);
    // Nothing is left to read, yet `readEOF` is false: here only `length` tells.
    EXPECT_FALSE(stream->readEOF());
}

TEST(MemoryStream, UnpacksSmallFloats) {
    const auto stream = StreamOf({0x90, 0x02, 0x80, 0x00, 0x8C});
    const Vector2 ground = stream->readPackXZ();
    EXPECT_EQ(ground.x, -2);
    EXPECT_EQ(ground.y, 10);
    EXPECT_EQ(stream->readPackY(), -4);
}

// Only the four bytes written after `clear` may be read: an integer of eight is too long, no 0
// ends a string, and the blob's length of 2^32 - 1 exceeds them. A refused read leaves `rpos` at
// 0.
TEST(MemoryStream, ShortBodyNeverYieldsAnEarlierMessagesBytes) {
    const auto stream = StreamOf({1, 2, 3, 4, 5, 6, 7, 0});
    stream->clear();
    stream->writeUint32(0xFFFFFFFF);
    EXPECT_THROW(stream->readUint64(), std::out_of_range);
    EXPECT_THROW(stream->readString(), std::out_of_range);
    EXPECT_THROW(stream->readBlob(), std::out_of_range);
    EXPECT_THROW(stream->readSkip(5), std::out_of_range);
    EXPECT_EQ(stream->rpos, 0);

    stream->rpos = -1;
    EXPECT_THROW(stream->readUint8(), std::out_of_range);
}

// Three bytes are free. The integer, "abc" with its 0 and the empty blob's length need four each;
// the first throws, the others only log. Appending 10 bytes lacks room for 7, and the buffer ends
// up 20 larger.
TEST(MemoryStream, OnlyAppendGrowsItAndClearShrinksIt) {
    LogCapture log;
    const auto stream = StreamOf(Bytes(MemoryStream::BUFFER_MAX - 3));
    EXPECT_THROW(stream->writeInt32(1), std::out_of_range);
    stream->writeString("abc");
    stream->writeBlob({});
    EXPECT_EQ(log.Count(": no free!"), 2);
    EXPECT_EQ(stream->space(), 3u);

    stream->append(Bytes(10), 0, 10);
    EXPECT_EQ(stream->data().size(), MemoryStream::BUFFER_MAX + 20u);
    stream->clear();
    EXPECT_EQ(stream->space(), 5840u);
}

TEST(Bundle, FramesEachKindOfMessageInAStreamOfItsOwn) {
    Messages::init();
    const auto bundle = BundleOf({{VARIABLE_KIND, ""}, {TWO_BYTE_KIND, "ab"}, {EMPTY_KIND, ""}, {VARIABLE_KIND, "c"}});
    EXPECT_EQ(WireBytes(*bundle), (Bytes{250, 1, 0, 0, 5, 2, 'a', 'b', 72, 0, 250, 1, 1, 0, 'c'}));
    EXPECT_EQ(bundle->streamList.size(), 4u);
}

// Id, length and 5833 bytes make 5837, which leaves 3 of a stream's 5840: too few for the integer.
// The length field still counts both parts, 5833 + 4 = 5837.
TEST(Bundle, ValueThatDoesNotFitMovesWholeToTheNextStream) {
    Messages::init();
    const auto bundle = BundleOf({{EMPTY_KIND, ""}, {VARIABLE_KIND, Pattern(5833)}});
    bundle->writeUint32(7);
    bundle->fini(true);
    ASSERT_EQ(bundle->streamList.size(), 3u);
    bundle->streamList[1]->readSkip(2);
    EXPECT_EQ(bundle->streamList[1]->readUint16(), 5837);
    EXPECT_EQ(bundle->streamList[2]->getbuffer(), (Bytes{7, 0, 0, 0}));
}

// The blob needs 4 + 5837 bytes, one more than a stream's 5840. The byte written after it belongs
// to the lost message and goes with it.
TEST(Bundle, MessageThatCannotBeFramedIsDroppedWhole) {
    LogCapture log;
    Messages::init();
    const auto bundle = BundleOf({{EMPTY_KIND, ""}, {VARIABLE_KIND, Pattern(65535)}, {VARIABLE_KIND, "x"}});
    bundle->writeBlob(Bytes(5837));
    bundle->writeUint8(1);
    bundle->newMessage(Messages::messages.at("Client_onAppActiveTickCB"));
    EXPECT_EQ(WireBytes(*bundle), (Bytes{72, 0, 72, 0}));
    EXPECT_EQ(log.Count("Client_onRemoteMethodCall is too long"), 2);
}

TEST(Bundle, WithoutAConnectionItsMessagesGoAndItIsReusedEmpty) {
    LogCapture log;
    Messages::init();
    const auto bundle = BundleOf({{VARIABLE_KIND, "lost"}});
    bundle->send(nullptr);
    EXPECT_TRUE(log.Has("Bundle::send: networkInterface invalid!"));
    EXPECT_EQ(BundleOf({{EMPTY_KIND, ""}}), bundle);
    EXPECT_EQ(WireBytes(*bundle), (Bytes{72, 0}));
}

}  // namespace
