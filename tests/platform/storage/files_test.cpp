/*
 * Checks the basic storage helpers: replacing and reading files, keeping outside names within a
 * folder, streams over files and buffers, the persistent folder, and hashes and Base64. File tests
 * work in a TempFolder of their own, and the two kinds of stream go through the same steps so that
 * any difference between them shows.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/crypto.h"
#include "platform/core/process_state.h"
#include "platform/storage/disk_stream.h"
#include "platform/storage/files.h"
#include "platform/storage/folders.h"
#include "support/full_disk.h"
#include "support/temp_folder.h"

using testing::HasSubstr;
using testing::ThrowsMessage;

TEST(Files, FailedReplacementKeepsTheOldContentAndLeavesNothingBehind) {
    const TempFolder folder;
    const std::filesystem::path file = folder / "new/version.txt";
    // The folder "new" does not exist yet, so ReplaceFile has to make it.
    ReplaceFile(file, "old");
    EXPECT_THAT(
        [&] {
            // Room for 4 of the 11 bytes. The limit ends with the lambda, so the later replacement
            // can succeed.
            const FullDisk full(4);
            ReplaceFile(file, "much longer");
        },
        ThrowsMessage<std::system_error>(HasSubstr("version.txt")));
    EXPECT_EQ(ReadTextFile(file), "old");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder / "new"), {}), 1);

    ReplaceFile(file, "");
    EXPECT_EQ(ReadTextFile(file), "");
    EXPECT_THAT([&] { ReadFile(folder / "missing"); }, ThrowsMessage<std::system_error>(HasSubstr("missing")));
    EXPECT_THROW(ReadFile(folder / "new"), std::system_error);
}

TEST(Files, OutsideNamesCannotLeaveTheirFolder) {
    EXPECT_EQ(PathInside("/data", "a/../b/c.txt"), "/data/b/c.txt");
    // Names that mean the folder itself are refused like those that leave it. In "a/../../x" the
    // first step up cancels a and the second goes outside.
    for (const char* name : {"", ".", "..", "../x", "a/../../x", "/etc/x"}) {
        EXPECT_FALSE(PathInside("/data", name)) << name;
    }
}

TEST(Streams, FileAndBufferOverwriteExtendAndEndAlike) {
    const TempFolder folder;
    DiskStream file(folder.Write("part", "abcd"), DiskStream::Mode::Update);
    BufferStream buffer(ToBytes("abcd"));
    for (Stream* stream : std::initializer_list<Stream*>{&file, &buffer}) {
        stream->MoveTo(2);
        // Three bytes from offset 2 replace "cd" and add one more, which gives "abXYZ".
        stream->Write(AsBytes("XYZ"));
        EXPECT_EQ(stream->Size(), 5);
        EXPECT_EQ(stream->Position(), 5);
    }
    file.Close();
    EXPECT_THROW(file.Write(AsBytes("late")), std::system_error);

    DiskStream reopened(folder / "part");
    for (Stream* stream : std::initializer_list<Stream*>{&reopened, &buffer}) {
        stream->MoveTo(0);
        EXPECT_EQ(stream->NextByte(), 'a');
        // The huge count must be cut to the four bytes left after 'a', not used as the size of a
        // buffer.
        EXPECT_EQ(stream->ReadUpTo(std::size_t{1} << 60), ToBytes("bXYZ"));
        EXPECT_EQ(stream->NextByte(), -1);
    }
}

TEST(Folders, PersistentFolderIsMadeWhenSetAndForgottenAtReset) {
    const TempFolder folder;
    Folders::SetPersistent(folder / "a/b/");
    EXPECT_EQ(Folders::Persistent().string(), (folder / "a/b").string());
    EXPECT_TRUE(std::filesystem::is_directory(folder / "a/b"));
    ResetProcessState();
    EXPECT_THROW(Folders::Persistent(), std::logic_error);
}

TEST(Crypto, MatchesThePublishedVectors) {
    EXPECT_EQ(Md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    const TempFolder folder;
    EXPECT_EQ(Md5HexOfFile(folder.Write("big", std::string(1'000'000, 'a'))), "7707d6ae4e027c70eea2a935c2296f21");
    // The lengths cover each form of padding: one byte over gives two signs, two bytes give one,
    // and six bytes give none.
    for (const auto& [plain, coded] : {std::pair{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foobar", "Zm9vYmFy"}}) {
        EXPECT_EQ(ToBase64(AsBytes(plain)), coded);
        EXPECT_EQ(FromBase64(coded), ToBytes(plain));
    }
    // In turn: no padding, a lone character with just 6 bits, a character after the padding, and
    // one outside the alphabet.
    for (const char* text : {"Zg", "Z===", "Zg=a", "Z!=="}) {
        EXPECT_FALSE(FromBase64(text)) << text;
    }
    EXPECT_NE(SecureRandomBytes(16), SecureRandomBytes(16));
}
