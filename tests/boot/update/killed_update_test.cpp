#include "support/child_process.h"
#include "support/paths.h"
#include "update/update_fixture.h"

namespace {

class KilledUpdate : public UpdateFixture {
protected:
    void Restore(const FileSet& files) {
        std::filesystem::remove_all(folders.persistent.Path());
        for (const auto& [name, content] : files) {
            folders.persistent.Write(name, content);
        }
    }

    /// False when the client got to the end of the update first.
    bool KillAt(int operation) {
        m_client.WriteLine(std::to_string(operation));
        const std::string end = m_client.ReadLine();
        EXPECT_NE(end, "crashed");
        return end == "killed";
    }

private:
    ChildProcess m_client{{BuildPath("bin/doomed_update"), cdn.Url(), folders.persistent.Path()}};
};

TEST_F(KilledUpdate, NextRunEndsIdenticalWithTheCdnWhicheverFileOperationWasTheLast) {
    Install("1", {{"kept.ab", "kept"}, {"changed.ab", "old"}, {"dropped.ab", "dropped"}});
    const FileSet installed = OnDisk();
    Publish("2", {{"kept.ab", "kept"}, {"changed.ab", Noise(150'000)}, {"twin1.ab", "twin"}, {"twin2.ab", "twin"}});

    int operation = 1, halfInstalled = 0;
    for (; KillAt(operation) && !HasFailure(); ++operation) {
        SCOPED_TRACE(operation);
        const FileSet wreck = OnDisk();
        halfInstalled += wreck.at("version.txt") == installed.at("version.txt") && wreck.at("changed.ab") != "old";

        RestartClient();
        EXPECT_TRUE(Run().Ended());
        FileSet repaired = OnDisk();
        // Killed in the very last step: the journal stays, unread, until the next update.
        if (wreck.at("version.txt") == Published().at("version.txt")) repaired.erase("update.txt");
        EXPECT_TRUE(SameFiles(repaired, Published()));
        Restore(installed);
    }
    EXPECT_TRUE(SameFiles(OnDisk(), Published()));
    EXPECT_GT(halfInstalled, 0) << "none of " << operation << " kills fell between the renames and the version file";
}

}  // namespace
