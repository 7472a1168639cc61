/*
 * Makes the disk fail at different stages of an update and checks that the log names the file and
 * the reason, and that the installed files stay as they were. Each case runs the update under one
 * fault and lifts it again before the checks. The cases build on what earlier ones downloaded, and
 * a last run without a fault must complete the update.
 */
#include <functional>

#include "platform/core/crypto.h"
#include "support/full_disk.h"
#include "update/update_fixture.h"

namespace {

using enum AutoUpdate::AutoUpdateErrorType;
using testing::ElementsAre;
using testing::Pair;

class UpdateDurabilityThreads : public UpdateFixture {};

/// The log's lines that name the file and say why it could not be written.
int LinesNaming(const LogCapture& log, const std::string& file, const std::string& reason) {
    int count = 0;
    for (const std::string& line : log.Lines()) {
        count += line.find(file) != line.npos && line.find(reason) != line.npos;
    }
    return count;
}

}  // namespace

TEST_F(UpdateDurabilityThreads, FullOrBlockedDiskNamesTheFileAndKeepsTheInstalledVersionByteForByte) {
    const std::string big = Noise(150'000);
    Install("1", {{"kept.ab", "kept"}, {"changed.ab", "old"}});
    FileSet installed = OnDisk();
    installed.erase("update.txt");  // The download journal may record what was begun.
    Publish("2", {{"kept.ab", "kept"}, {"changed.ab", big}, {"new.ab", "new"}});

    struct Case {
        const char* name;
        std::function<void()> run;
        std::string file;
        // The system's own text for the error, such as "Is a directory" for EISDIR.
        std::string reason;
    };
    const auto blocked = [&](const std::string& name) {
        // `name` is captured by value because the returned function outlives the parameter.
        return [&, name] {
            // The inner folder keeps the outer one from being empty, so it cannot be removed or
            // replaced like a file.
            std::filesystem::create_directories(folders.persistent / name / "in the way");
            Run();
            std::filesystem::remove_all(folders.persistent / name);
        };
    };
    const Case cases[] = {
        {"an empty disk",
         [&] {
             // The limit ends with this function, so the checks afterwards see an ordinary disk.
             const FullDisk full(0);
             Run();
         },
         "update.txt", "File too large"},
        {"a disk that fills in mid-file",
         [&] {
             // Less than the big file's 150,000 bytes, so the write fails partway through.
             const FullDisk full(100'000);
             Run();
         },
         Md5Hex(big), "File too large"},
        {"a folder where a download goes", blocked(Md5Hex("new")), Md5Hex("new"), "Is a directory"},
        // Once everything has arrived, and after "changed.ab" has been swapped in.
        {"a folder where an installed file goes", blocked("new.ab"), "new.ab", "Is a directory"},
    };
    for (const Case& fault : cases) {
        log.Clear();
        fault.run();
        EXPECT_THAT(result.errors, ElementsAre(Pair(auError_FileDown, -1))) << fault.name;
        EXPECT_GT(LinesNaming(log, fault.file, fault.reason), 0) << fault.name;
        FileSet now = OnDisk();
        for (const auto& [name, content] : installed) {
            // A file that is missing reads as empty and fails here, while extra files such as
            // partial downloads are allowed. In the last case this requires the old "changed.ab"
            // to be put back.
            EXPECT_TRUE(now[name] == content) << fault.name << ": " << name;
        }
    }
    EXPECT_TRUE(Run().Ended());
    EXPECT_TRUE(SameFiles(OnDisk(), Published()));
}
