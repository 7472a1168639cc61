/*
 * Checks that archives made by ZipWriter are read back by ZipReader, whole or in pieces, and that
 * the caller's size limit holds even when an entry states a false size.
 */
#include <gmock/gmock.h>

#include "platform/storage/zip_archive.h"
#include "support/temp_folder.h"

namespace {

const std::string LONG_TEXT(5000, 'x');

Bytes TwoFiles() {
    ZipWriter writer;
    writer.Add("folder/长.txt", ToBytes(LONG_TEXT));
    writer.Add("empty", {});
    return writer.Finish();
}

TEST(ZipArchive, FileIsReadBackWholeOrInPieces) {
    const TempFolder folder;
    const ZipReader reader(folder.Write("a.zip", AsText(TwoFiles())));
    ASSERT_EQ(reader.Entries().size(), 2u);
    EXPECT_EQ(reader.Entries()[0].name, "folder/长.txt");
    EXPECT_LT(reader.Entries()[0].compressedSize, reader.Entries()[0].size);
    EXPECT_EQ(AsText(reader.Read(0, 5000)), LONG_TEXT);
    EXPECT_TRUE(reader.Read(1, 0).empty());

    std::vector<std::size_t> sizes;
    reader.Stream(0, 2048, [&](ByteView piece) {
        sizes.push_back(piece.size());
        // Returning false ends the stream: 5000 bytes would come as 2048, 2048 and 904, but the
        // last piece is never asked for.
        return sizes.size() < 2;
    });
    EXPECT_THAT(sizes, testing::ElementsAre(2048, 2048));
    EXPECT_THROW(ZipReader(folder / "missing.zip"), std::runtime_error);
}

TEST(ZipArchive, EntryCannotGrowPastTheLimitByUnderstatingItsSize) {
    EXPECT_THROW(ZipReader(TwoFiles()).Read(0, 4999), std::runtime_error);

    constexpr std::size_t SIZE_IN_DIRECTORY_ENTRY = 24;
    Bytes archive = TwoFiles();
    // 5000 is 0x1388, stored low byte first. Clearing the second byte leaves 0x88, or 136, while
    // the data still unpacks to 5000.
    archive[AsText(archive).find("PK\1\2") + SIZE_IN_DIRECTORY_ENTRY + 1] = 0;
    const ZipReader reader(archive);
    ASSERT_LT(reader.Entries()[0].size, 256u);
    EXPECT_THROW(reader.Read(0, 256), std::runtime_error);
}

}  // namespace
