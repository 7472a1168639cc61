/*
 * Checks that a save which the disk refuses raises an error naming the file and the reason, and
 * leaves the earlier content in place. One test does this for Preferences::Commit and the other
 * for ReplaceFile, each over a table of obstacles: too little room, or a file or folder where the
 * other kind is needed.
 */
#include <cstdint>
#include <filesystem>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/process_state.h"
#include "platform/storage/files.h"
#include "platform/storage/preferences.h"
#include "support/full_disk.h"
#include "support/temp_folder.h"

using testing::AllOf;
using testing::HasSubstr;
using testing::ThrowsMessage;

TEST(PreferencesDurability, ARefusedCommitNamesTheFileAndTheReasonAndLeavesItByteForByte) {
    // The tests run as root, whom permissions do not stop, so a folder in the way stands for a read-only disk.
    struct Case {
        const char* name;
        std::size_t room;
        const char* inTheWay;
        const char* reason;
    };
    // "File too large" is the system's message for passing a file size limit, EFBIG. Half of
    // SIZE_MAX is room enough that just the obstacle can cause the failure.
    const Case cases[] = {
        {"a full disk", 0, nullptr, "File too large"},
        {"a folder where the journal goes", SIZE_MAX / 2, "prefs.db-journal/in the way", "Is a directory"},
    };
    for (const Case& refused : cases) {
        const TempFolder folder;
        const std::filesystem::path file = folder / "prefs.db";
        Preferences::Open(file);
        Preferences::SetText("progress", std::string(10'000, 's'));
        Preferences::Commit();
        const std::string saved = folder.Read("prefs.db");

        // Put in place after the first commit, which needs the journal's name to be free. The
        // inner folder keeps the outer one from being empty.
        if (refused.inTheWay) std::filesystem::create_directories(folder / refused.inTheWay);
        Preferences::SetText("progress", std::string(50'000, 'n'));
        {
            const FullDisk full(refused.room);
            EXPECT_THAT(&Preferences::Commit,
                        ThrowsMessage<std::runtime_error>(AllOf(HasSubstr(file.string()), HasSubstr(refused.reason))))
                << refused.name;
        }
        EXPECT_TRUE(folder.Read("prefs.db") == saved) << refused.name;
        // Follows the comparison because a reset also saves pending changes, which would alter the
        // file once the limit is lifted.
        ResetProcessState();
    }
}

TEST(FilesDurability, ARefusedReplacementNamesTheFileAndReasonAndKeepsTheOldOne) {
    const TempFolder folder;
    const std::filesystem::path save = folder.Write("saves/slot", "earlier");
    folder.Write("blocked", "a file where a folder should be");
    struct Case {
        const char* name;
        std::filesystem::path path;
        std::size_t room;
        const char* reason;
    };
    // The new text has 16 bytes, so room for 3 stops the write partway.
    const Case cases[] = {
        {"a full disk", save, 3, "File too large"},
        {"a file in the path", folder / "blocked/slot", SIZE_MAX / 2, "Not a directory"},
        {"a folder in the file's place", folder / "saves", SIZE_MAX / 2, "Is a directory"},
    };
    for (const Case& refused : cases) {
        const FullDisk full(refused.room);
        EXPECT_THAT(
            [&] { ReplaceFile(refused.path, "later and longer"); },
            ThrowsMessage<std::system_error>(AllOf(HasSubstr(refused.path.string()), HasSubstr(refused.reason))))
            << refused.name;
    }
    EXPECT_EQ(folder.Read("saves/slot"), "earlier");
    // One entry, the slot itself: no half-written file may stay beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder / "saves"), {}), 1);
}
