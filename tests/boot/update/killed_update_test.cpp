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

/// The files of the two versions, under their own names: what the game reads.
FileSet GameFiles(const FileSet& onDisk, const FileSet& older, const FileSet& newer) {
    FileSet game;
    for (const auto& [name, content] : onDisk) {
        if (older.contains(name) || newer.contains(name)) game[name] = content;
    }
    return game;
}

TEST_F(KilledUpdate, NextStartHasOneVersionWholeAndThenEndsIdenticalWithTheCdnWhicheverFileOperationWasTheLast) {
    Install("1", {{"kept.ab", "kept"}, {"changed.ab", "old"}, {"dropped.ab", "dropped"}});
    const FileSet installed = OnDisk();
    Publish("2", {{"kept.ab", "kept"}, {"changed.ab", Noise(150'000)}, {"twin1.ab", "twin"}, {"twin2.ab", "twin"}});

    int operation = 1, midInstall = 0;
    for (; KillAt(operation) && !HasFailure(); ++operation) {
        SCOPED_TRACE(operation);
        midInstall += OnDisk().contains(".install/journal");

        // A start without the CDN: the version it loads is the old one or the new one, and not a mix.
        RestartClient();
        Start(1, "no address");
        EXPECT_FALSE(Finish().Ended());
        const FileSet loaded = GameFiles(OnDisk(), installed, Published());
        EXPECT_TRUE(loaded == installed || loaded == Published())
            << SameFiles(loaded, installed).message() << SameFiles(loaded, Published()).message();

        EXPECT_TRUE(Run().Ended());
        EXPECT_TRUE(SameFiles(OnDisk(), Published()));
        Restore(installed);
    }
    EXPECT_TRUE(SameFiles(OnDisk(), Published()));
    EXPECT_GT(midInstall, 0) << "none of " << operation << " kills fell while the files were swapped";
}

}  // namespace
