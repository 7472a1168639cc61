/*
 * Tests the update that fetches one archive in place of single files. Offer puts an archive and
 * its index on the CDN, and RunPatch enters the manager at the index request; from there the
 * archive is downloaded, unpacked into a staging folder and put in place, and the file list is
 * fetched only if it differs from the installed one. The later tests drive the unpacking without
 * the manager. Unpacking goes on while the test waits, so its results are polled for.
 */
#include "boot/update/files/res_install.h"
#include "boot/update/patch/un_zip_thread.h"
#include "boot/update/patch/zip_tools.h"
#include "platform/core/crypto.h"
#include "platform/storage/files.h"
#include "platform/storage/zip_archive.h"
#include "support/eventually.h"
#include "support/full_disk.h"
#include "support/game_folders.h"
#include "update/update_fixture.h"

namespace {

using enum AutoUpdate::AutoUpdateState;
using enum AutoUpdate::AutoUpdateErrorType;
using sample::WebReply;
using testing::ElementsAre;
using testing::Pair;
using Utils::UnZipThread;

std::string Zip(const FileSet& files) {
    ZipWriter writer;
    for (const auto& [name, content] : files) {
        writer.Add(name, ToBytes(content));
    }
    return std::string(AsText(writer.Finish()));
}

/// The files of a folder, without what is staged to go in.
FileSet Installed(const std::filesystem::path& folder) {
    FileSet files = FilesIn(folder);
    std::erase_if(files, [](const auto& file) { return file.first.starts_with(".install/"); });
    return files;
}

const FileSet FIRST = {{"kept.ab", "kept"}, {"changed.ab", "old"}};
const FileSet SECOND = {{"kept.ab", "kept"}, {"changed.ab", Noise(5000)}};

class PatchThreads : public UpdateFixture {
protected:
    // Installs through a complete run, so version 1's files, list and version file are on disk
    // before a test body begins.
    PatchThreads() { Install("1", FIRST); }

    /// Offers an archive from version 1 to version 2, in the index "patches".
    void Offer(const std::string& archive, std::size_t size) {
        cdn.files.Write(Md5Hex(archive), archive);
        // One index line reads "1-2=MD5;size;True". The size is a parameter of its own so that a
        // test can state one that is not the archive's, such as 0.
        cdn.files.Write("patches.txt", fmt::format("1-2={};{};True", Md5Hex(archive), size));
    }

    /// Enters the patch path as a run would that had just read the CDN's version.
    RunResult RunPatch() {
        // Start is needed for its callbacks and the CDN's address. The two loads must come before
        // the change of state, because the index request relies on the versions they read. The
        // added line "zip=patches" is what leads the client to /patches.txt.
        Start();
        Mgr().Clear();
        Mgr().LoadLocalState();
        Mgr().LoadServerResVer(cdn.files.Read("version.txt") + "\nzip=patches");
        Mgr().ChangeState(auGetZipVerReq);
        return Finish();
    }

    const std::string archive = Zip({{"changed.ab", Noise(5000)}});
};

TEST_F(PatchThreads, ArchiveIsResumedAndUnpackedBeforeTheListIsCompared) {
    Publish("2", SECOND);
    Offer(archive, archive.size());
    folders.persistent.Write(Md5Hex(archive), archive.substr(0, 100));
    // The record has to agree with the 100 bytes on disk and say that they are not all; the
    // request below then starts at byte 100.
    Mgr().LocalUpdateFile().AddOrSet({Md5Hex(archive), 100, false});
    Mgr().LocalUpdateFile().SaveToLastFile();

    EXPECT_THAT(RunPatch().states, ElementsAre(auGetZipVerReq, auGetResZipReq, auUnZipRes, auGetResListReq,
                                               auUpdateFileProcess, auFinished, auEnd));
    EXPECT_THAT(cdn.TakePaths(), testing::Contains("/" + Md5Hex(archive) + " bytes=100-"));
    EXPECT_TRUE(SameFiles(OnDisk(), Published()));
}

TEST_F(PatchThreads, FinishingWithoutAServerListKeepsTheResourcesAndTheirList) {
    Publish("2", FIRST);
    const std::string extra = Zip({{"extra", "unpacked"}});
    Offer(extra, extra.size());
    folders.persistent.Write(Md5Hex(extra), extra);
    // The archive is on disk and recorded as done, so it is not downloaded: the index is the one
    // path requested. Version 2 has the files of version 1, hence the same list MD5, and no list
    // is requested either.
    Mgr().LocalUpdateFile().AddOrSet({Md5Hex(extra), std::ssize(extra), true});
    Mgr().LocalUpdateFile().SaveToLastFile();

    EXPECT_THAT(RunPatch().states, ElementsAre(auGetZipVerReq, auGetResZipReq, auUnZipRes, auFinished, auEnd));
    EXPECT_THAT(cdn.TakePaths(), ElementsAre("/patches.txt"));
    EXPECT_THAT(OnDisk(), testing::IsSupersetOf(Published()));
    EXPECT_EQ(folders.persistent.Read("extra"), "unpacked");
}

TEST_F(PatchThreads, WithoutAnArchiveTheRunGoesOnFileByFile) {
    Publish("2", FIRST);
    // No archive is offered and the list is the installed one, so the run goes from the index
    // request straight to its end.
    EXPECT_THAT(RunPatch().states, ElementsAre(auGetZipVerReq, auEnd));

    Publish("2", SECOND);
    // A size of 0 in the index makes the run pass over the archive: the state after the index
    // request is already the list request.
    Offer(archive, 0);
    EXPECT_EQ(RunPatch().states.at(1), auGetResListReq);

    // The run before went on to version 2, so version 1 has to be installed again before there is
    // anything to patch.
    Install("1", FIRST);
    Publish("2", SECOND);
    Offer(archive, archive.size());
    Spoil(archive, [](WebReply& reply) { reply = WebReply::Text("", 404); });
    // A 404 for the archive is no end to the run. States 0 and 1 are the index and the archive
    // request, and state 2 is the fall back to the list.
    EXPECT_EQ(RunPatch().states.at(2), auGetResListReq);
    EXPECT_TRUE(SameFiles(OnDisk(), Published()));
}

TEST_F(PatchThreads, EachFailureIsRaisedOnce) {
    Publish("2", SECOND);
    cdn.Answer(WebReply::Text("", 204));
    EXPECT_THAT(RunPatch().errors, ElementsAre(Pair(auError_ResZipVerReq, 204)));

    Offer(archive, archive.size());
    Spoil(archive, [](WebReply& reply) { reply = WebReply::Text("damaged"); });
    EXPECT_THAT(RunPatch().errors, ElementsAre(Pair(auError_ResZipReq, -1)));
    // Seven wrong bytes do not match the MD5 in the index. The record stays but holds nothing
    // beyond the name, so the next run downloads the archive from its start.
    EXPECT_THAT(JournalOnDisk(), ElementsAre(AutoUpdateCfgItem{Md5Hex(archive)}));

    // The text is 10 bytes long and is offered under its own MD5, so the download passes both
    // checks and the failure comes from the unpacking.
    Offer("no archive", 10);
    EXPECT_THAT(RunPatch().errors, ElementsAre(Pair(auError_UnZipError, 0)));
    EXPECT_EQ(folders.persistent.Read("changed.ab"), "old");
}

TEST_F(PatchThreads, FailurePartWayThroughAnArchiveKeepsTheInstalledFilesByteForByte) {
    Publish("2", FIRST);  // The same list: the archive's files go in with the version file alone.
    const std::string big = Noise(150'000);
    const std::string patch = Zip({{"changed.ab", Noise(5000)}, {"sub/new.ab", big}});
    Offer(patch, patch.size());
    folders.persistent.Write(Md5Hex(patch), patch);
    // With the archive recorded as done, the runs below skip the download and meet their fault
    // while unpacking or installing.
    Mgr().LocalUpdateFile().AddOrSet({Md5Hex(patch), std::ssize(patch), true});
    Mgr().LocalUpdateFile().SaveToLastFile();
    FileSet installed = OnDisk();
    installed.erase("update.txt");

    // Makes a run with a folder where a file should go. The folder has a child because an empty
    // one could be replaced more easily. The path is captured by value, since the parameter is
    // gone by the time the returned function is called.
    const auto blocked = [&](const std::filesystem::path& path) {
        return [&, path] {
            std::filesystem::create_directories(folders.persistent / path / "in the way");
            RunPatch();
            std::filesystem::remove_all(folders.persistent / path);
        };
    };
    const struct {
        const char* name;
        std::function<void()> run;
        std::pair<AutoUpdate::AutoUpdateErrorType, int> error;
        std::string reason;
    } cases[] = {
        {"a disk that fills in mid-archive",
         [&] {
             // The limit lies between the two entries, 5000 and 150000 bytes, so one fits and the
             // other breaks off. The object has to outlive the run, as the limit ends with it.
             const FullDisk full(100'000);
             RunPatch();
         },
         {auError_UnZipError, 0},
         "File too large"},
        {"a file where the staging folder goes",
         [&] {
             folders.persistent.Write(".install", "in the way");
             RunPatch();
             std::filesystem::remove(folders.persistent / ".install");
         },
         {auError_UnZipError, 0},
         ".install"},
        // Once the archive is staged, and after "changed.ab" has been swapped in.
        {"a folder where an unpacked file goes", blocked("sub/new.ab"), {auError_FileDown, -1}, "Is a directory"},
    };
    for (const auto& fault : cases) {
        SCOPED_TRACE(fault.name);
        // Without this, a reason logged by the case before could satisfy the search below.
        log.Clear();
        fault.run();
        EXPECT_THAT(result.errors, ElementsAre(fault.error));
        EXPECT_TRUE(std::ranges::any_of(log.Lines(),
                                        [&](const std::string& line) { return line.find(fault.reason) != line.npos; }));
        FileSet now = OnDisk();
        now.erase("update.txt");
        // This also guards the next case, which starts from the same folder and is compared with
        // the same snapshot.
        EXPECT_TRUE(SameFiles(now, installed));
    }
    // Once the obstacles are gone the same archive goes in, so the failed runs left nothing that
    // blocks a later one.
    EXPECT_TRUE(RunPatch().Ended());
    EXPECT_EQ(folders.persistent.Read("sub/new.ab"), big);
    EXPECT_EQ(folders.persistent.Read("version.txt"), cdn.files.Read("version.txt"));
}

TEST_F(PatchThreads, UnpackingStopsWhenItIsReset) {
    constexpr std::size_t SIZE = std::size_t{64} * 1024 * 1024;  // Half a minute's work.
    const FileSet before = FilesIn(folders.persistent.Path());
    ZipTools::UnCompress(folders.temporary.Write("big.zip", Zip({{"big", std::string(SIZE, 0)}})));
    // Waits for some progress, so that the reset falls in the middle of the work and not before
    // it.
    ASSERT_TRUE(Eventually([] { return ZipTools::UnCompressProcess() > 0; }));
    ZipTools::ResetUnCompress();
    // Checked without polling: the work has to be stopped and its staging removed by the time the
    // reset returns.
    EXPECT_EQ(ZipTools::UnStatus(), ZipTools::UnCompressStatus::unCompNone);
    // What was staged goes with the reset, and nothing was written in the folder itself.
    EXPECT_TRUE(SameFiles(FilesIn(folders.persistent.Path()), before));
    EXPECT_FALSE(std::filesystem::exists(folders.persistent / ".install"));
}

// The entries mix names that climb out by "..", one with a backslash, an absolute path and a bare
// folder with names that belong inside. "..dots" is among the latter, since only a whole ".."
// component leads upwards.
TEST(UnZipThreads, WritesOnlyInsideItsFolderAndReportsOnce) {
    const LogCapture log;
    const TempFolder root;
    const FileSet inside = {{"a/b/c.txt", Noise(5000)}, {"..dots", "fine"}, {"empty", ""}};
    FileSet entries = inside;
    const std::string absolute = root / "absolute";
    for (const char* name : {"../out2/x", "a/../../x", "..\\x", absolute.c_str(), "folder/"}) {
        entries[name] = "";
    }
    std::vector<bool> ends;
    const auto unzip = [&](const std::string& file) {
        return Make<UnZipThread>(file, root / "out", true, [&](bool isOk) { ends.push_back(isOk); });
    };

    unzip(root / "missing.zip");
    // A missing archive is reported before the call returns, with no tick in between; the other
    // two reports need ticks.
    EXPECT_THAT(ends, ElementsAre(false));
    const Ref<UnZipThread> thread = unzip(root.Write("good.zip", Zip(entries)));
    ASSERT_TRUE(TickUntil([&] { return ends.size() == 2; }));
    unzip(root.Write("bad.zip", "no archive"));
    ASSERT_TRUE(TickUntil([&] { return ends.size() == 3; }));

    // Passing over the entries that lead outside leaves the report true. ZipTools is stricter: an
    // archive with such an entry ends there in unCompError.
    EXPECT_THAT(ends, ElementsAre(false, true, false));
    EXPECT_FLOAT_EQ(thread->Process(), 1);
    EXPECT_TRUE(SameFiles(FilesIn(root / "out"), inside));
    // The whole root holds just the three files of "out". So nothing was written beside it, and
    // both archives were deleted after use.
    EXPECT_EQ(FilesIn(root.Path()).size(), inside.size());
    EXPECT_TRUE(is_directory(root / "out/folder"));
}

TEST(ZipToolsThreads, FinishesOnlyWhenEveryEntryWasWritten) {
    using enum ZipTools::UnCompressStatus;
    const GameFolders folders;
    const struct {
        const char* name;
        std::string archive;
        ZipTools::UnCompressStatus status;
    } cases[] = {
        {"whole", Zip({{"a.ab", "a"}, {"sub/b.ab", "b"}}), unCompFinished},
        {"an entry outside", Zip({{"a.ab", "a"}, {"../outside", "evil"}}), unCompError},
        {"nothing in it", Zip({{"empty.ab", ""}}), unCompError},
        {"no archive", "no archive", unCompError},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // Taken anew for each case, because the first case commits its files into the folder.
        const FileSet before = Installed(folders.persistent.Path());
        ZipTools::UnCompress(folders.temporary.Write("patch.zip", each.archive));
        ASSERT_TRUE(Eventually([] { return ZipTools::UnStatus() != unComping; }));
        // An archive whose only entry is empty counts as an error, just like one that cannot be
        // read.
        EXPECT_EQ(ZipTools::UnStatus(), each.status);
        // Staged, and in only once the update commits.
        const std::unique_ptr<ResInstall> unpacked = ZipTools::TakeUnpacked();
        EXPECT_EQ(unpacked != nullptr, each.status == unCompFinished);
        EXPECT_TRUE(SameFiles(Installed(folders.persistent.Path()), before));
        if (unpacked) unpacked->Commit();
        // Clears the status, so that the wait in the next case does not end on the result of this
        // one.
        ZipTools::ResetUnCompress();
    }
    EXPECT_EQ(folders.persistent.Read("a.ab") + folders.persistent.Read("sub/b.ab"), "ab");
    EXPECT_FALSE(FileExists(folders.persistent.Path().parent_path() / "outside"));
}

TEST(ZipTools, ArchiveHoldsWhatDiffersUnderEachKey) {
    ResListFile before, after;
    before.Load("same=a\ncase=b\ngone=c");
    after.Load("same=a\ncase=B\nnew=d");
    // Contents are compared with case, so "b" against "B" goes into the archive. The key "gone"
    // adds nothing, as the later list has no content for it. Without an earlier list everything is
    // taken.
    EXPECT_THAT(ZipTools::CompareDiffList(&before, &after).value(), ElementsAre("B", "d"));
    EXPECT_THAT(ZipTools::CompareDiffList(nullptr, &after).value(), ElementsAre("a", "B", "d"));
    EXPECT_TRUE(ZipTools::BuildVersionZip("out", "1", "2", &before, &after, "list"));
    // Two equal lists leave nothing to pack, and that is reported as false.
    EXPECT_FALSE(ZipTools::BuildVersionZip("out", "1", "2", &after, &after, "list"));
}

}  // namespace
