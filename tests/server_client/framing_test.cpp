/*
 * Tests how a stream of bytes is cut into messages, and the table of kinds that this depends on.
 * Letters are turned into wire bytes, fed to the reader in pieces, plain or through the filter,
 * and compared with what the inbox collected. One reader serves a whole test, so bytes left over
 * from one step would spoil the next.
 */
#include <random>

#include <gmock/gmock.h>

#include "inbox.h"
#include "platform/reflection/registry.h"
#include "server_client/cipher/blowfish_filter.h"
#include "server_client/messages/message_reader.h"

using namespace Drovik;

namespace {

class Framing : public testing::Test {
protected:
    void Read(const Bytes& bytes) { reader->process(bytes, 0, bytes.size()); }

    Inbox inbox;
    Ref<MessageReaderTCP> reader = Make<MessageReaderTCP>();
};

TEST_F(Framing, TableHoldsEveryKindUnderItsIdAndName) {
    Messages::clientMessages.erase(VARIABLE_KIND);
    // Clearing also restores the full table, including the kind just erased: 87 + 9 + 14 = 110.
    Messages::clear();
    EXPECT_EQ(Messages::messages.size(), 110u);
    EXPECT_EQ(Messages::clientMessages.size(), 87u);
    EXPECT_EQ(Messages::loginappMessages.size(), 9u);
    EXPECT_EQ(Messages::baseappMessages.size(), 14u);

    // Bytes that each argument code takes on the wire. A fixed length must be the sum over its
    // codes, so codes 8 and 5 make 4 + 8 = 12.
    const std::map<int, int> widths = {{6, 1}, {3, 2}, {7, 2}, {8, 4}, {13, 4}, {5, 8}};
    for (const auto& [name, kind] : Messages::messages) {
        EXPECT_EQ(kind->DynamicType().Name(), "Message_" + name);
        EXPECT_TRUE(reflection::FindClass(kind->DynamicType())->FindSlot("__Hotfix_handleMessage")) << name;
        if (kind->IsVariableLength()) continue;
        int length = 0;
        for (const int code : kind->argtypes) {
            length += widths.at(code);
        }
        EXPECT_EQ(kind->msglen, length) << name;
    }
}

TEST_F(Framing, AnySplitGivesTheSameMessagesWithAndWithoutTheFilter) {
    const std::vector<Letter> letters = {{VARIABLE_KIND, ""},     {EMPTY_KIND, ""},
                                         {TWO_BYTE_KIND, "ab"},   {VARIABLE_KIND, Pattern(12'000)},
                                         {VARIABLE_KIND, "four"}, {VARIABLE_KIND, Pattern(300)},
                                         {EMPTY_KIND, ""}};
    const auto filter = Make<BlowfishFilter>();
    // A second filter with the same key encrypts, so the two ends share no state but the key.
    const auto serversFilter = Make<BlowfishFilter>(filter->key());
    const Bytes plain = WireBytes(*BundleOf(letters));
    const Bytes packets = WireBytes(*BundleOf(letters), [&](MemoryStream& stream) { serversFilter->encrypt(stream); });

    std::mt19937 random(1);
    for (const std::uint32_t longest : {1, 2, 3, 5, 11, 12, 30, 100, 1460, 6000, 1'000'000}) {
        // Each round decrypts a fresh copy, so nothing done to the buffer reaches the next one.
        Bytes encrypted = packets;
        for (std::uint32_t at = 0, size; at < plain.size(); at += size) {
            // Pieces are 1 to `longest` bytes, cut off at the end of the data. A `longest` of 1
            // splits every id and length field.
            size = std::min<std::size_t>(1 + random() % longest, plain.size() - at);
            reader->process(plain, at, size);
        }
        EXPECT_TRUE(inbox.Take() == letters) << longest;
        for (std::uint32_t at = 0, size; at < encrypted.size(); at += size) {
            size = std::min<std::size_t>(1 + random() % longest, encrypted.size() - at);
            filter->recv(*reader, encrypted, at, size);
        }
        EXPECT_TRUE(inbox.Take() == letters) << longest;
    }
}

TEST_F(Framing, ExtendedLengthMayBeHugeOrZero) {
    const std::string body = Pattern(70'000);
    // Low bytes come first: 250, 1 is 506, the variable kind. A length of 255, 255 says that four
    // more bytes hold the real one, here 0x00011170 = 70,000.
    Read({250, 1, 255, 255, 0x70, 0x11, 1, 0});
    Read(ToBytes(body));
    Read({250, 1, 255, 255, 0, 0, 0, 0, 72, 0});
    EXPECT_TRUE((inbox.Take() == std::vector<Letter>{{VARIABLE_KIND, body}, {VARIABLE_KIND, ""}, {EMPTY_KIND, ""}}));
}

TEST_F(Framing, UnknownIdAndHandlersErrorAreThrownOnce) {
    // The first message is delivered before id 1 fails. The next read must start at a new id, with
    // nothing left of the failed one.
    EXPECT_THROW(Read({72, 0, 1, 0}), std::out_of_range);
    inbox.onLetter = [] { throw std::runtime_error("oops"); };
    EXPECT_THROW(Read({5, 2, 'a', 'b'}), std::runtime_error);
    inbox.onLetter = nullptr;
    Read({72, 0});
    EXPECT_EQ(inbox.Take(), (std::vector<Letter>{{EMPTY_KIND, ""}, {TWO_BYTE_KIND, "ab"}, {EMPTY_KIND, ""}}));
}

}  // namespace
