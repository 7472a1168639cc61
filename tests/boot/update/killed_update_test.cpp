#include <fmt/format.h>

#include "platform/core/crypto.h"
#include "platform/storage/zip_archive.h"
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
    /// The runs that follow take the patch path when the CDN's version names a patch index.
    void TakePatchPath() { m_client.WriteLine("patch"); }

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

TEST_F(KilledUpdate, KilledUnpackingOrInstallingAnArchiveTheNextStartHasOneVersionWholeAndThenThePatchedOne) {
    Install("1", {{"kept.ab", "kept"}, {"changed.ab", "old"}});
    const FileSet installed = OnDisk();
    // The same list under a new version: the archive goes in with the version file alone.
    Publish("2", {{"kept.ab", "kept"}, {"changed.ab", "old"}});
    ZipWriter writer;
    writer.Add("changed.ab", ToBytes(Noise(5000)));
    writer.Add("sub/new.ab", ToBytes("new"));
    const std::string archive(AsText(writer.Finish()));
    cdn.files.Write(Md5Hex(archive), archive);
    cdn.files.Write("patches.txt", fmt::format("1-2={};{};True", Md5Hex(archive), archive.size()));
    cdn.files.Write("version.txt", cdn.files.Read("version.txt") + "\r\nzip=patches");
    TakePatchPath();

    // What the game reads, without the download journal and the archive.
    const auto game = [&](const FileSet& onDisk) {
        FileSet files = onDisk;
        std::erase_if(files, [&](const auto& file) {
            return file.first == "update.txt" || file.first == Md5Hex(archive) || file.first.starts_with(".install/");
        });
        return files;
    };
    ASSERT_FALSE(KillAt(0));
    const FileSet patched = game(OnDisk());
    ASSERT_EQ(patched.at("sub/new.ab"), "new");
    Restore(installed);

    int operation = 1, midUnpack = 0, midInstall = 0;
    for (; KillAt(operation) && !HasFailure(); ++operation) {
        SCOPED_TRACE(operation);
        const FileSet wreck = OnDisk();
        midUnpack += wreck.contains(".install/new/changed.ab") && !wreck.contains(".install/journal");
        midInstall += wreck.contains(".install/journal");

        RestartClient();
        Start(1, "no address");
        EXPECT_FALSE(Finish().Ended());
        const FileSet loaded = game(OnDisk());
        EXPECT_TRUE(loaded == game(installed) || loaded == patched)
            << SameFiles(loaded, installed).message() << SameFiles(loaded, patched).message();
        EXPECT_FALSE(std::filesystem::exists(folders.persistent / ".install"));

        EXPECT_FALSE(KillAt(0));
        EXPECT_TRUE(SameFiles(game(OnDisk()), patched));
        Restore(installed);
    }
    EXPECT_GT(midUnpack, 0) << "none of " << operation << " kills fell while the archive was unpacked";
    EXPECT_GT(midInstall, 0) << "none of " << operation << " kills fell while the files were swapped";
}

}  // namespace
