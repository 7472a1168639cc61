/*
 * Runs the resource update against a local web server and compares the files on disk with the
 * published ones. A download is kept under its content's digest, with a journal of the bytes read,
 * until it can be swapped in under its own name. Tests commonly install version 1, publish version
 * 2, disturb the server, the disk or the journal, and run again. After a failure the old version
 * must still be in place, and a later undisturbed run must complete the update from whatever was
 * left.
 */
#include "boot/client_version.h"
#include "boot/http/response_kinds.h"
#include "platform/core/crypto.h"
#include "platform/storage/files.h"
#include "platform/storage/preferences.h"
#include "platform/text/strings.h"
#include "support/full_disk.h"
#include "update/update_fixture.h"

namespace {

using enum AutoUpdate::AutoUpdateState;
using enum AutoUpdate::AutoUpdateErrorType;
using sample::WebReply;
using testing::Contains;
using testing::ElementsAre;
using testing::EndsWith;
using testing::IsEmpty;
using testing::Pair;
using Item = AutoUpdateCfgItem;

const std::string BIG = Noise(200'000);
// Between them the two sets hold a file that stays, one that changes, one that goes and one that
// is new.
const FileSet FIRST = {{"kept.ab", "kept"}, {"changed.ab", "old"}, {"dropped.ab", "dropped"}};
const FileSet SECOND = {{"kept.ab", "kept"}, {"changed.ab", BIG}, {"new.ab", "new"}};

class AutoUpdateThreads : public UpdateFixture {
protected:
    /// Leaves the second version's big file downloaded up to `bytes`.
    void InterruptAt(int bytes) {
        Install("1", FIRST);
        Publish("2", SECOND);
        Spoil(BIG, [bytes](WebReply& reply) { reply.cutAfter = bytes; });
        ASSERT_THAT(Run().errors, ElementsAre(Pair(auError_FileDown, -1)));
        // The server is sound again and its record empty, so the next run can resume and its
        // requests can be checked alone.
        cdn.SetFault(nullptr);
        cdn.TakeRequests();
    }

    void ExpectRunToCompleteTheUpdate(int slots = 1) {
        EXPECT_TRUE(Run(slots).Ended());
        EXPECT_TRUE(SameFiles(OnDisk(), Published()));
    }

    const std::string bigPath = "/2/" + Md5Hex(BIG);
};

TEST_F(AutoUpdateThreads, FreshInstallFetchesEverythingAndTheNextStartNothing) {
    Publish("1", {{"big.ab", BIG}, {"empty.ab", ""}, {"twin1.ab", "twin"}, {"twin2.ab", "twin"}});
    EXPECT_THAT(Run().states,
                ElementsAre(auPrepare, auCheckVersionReq, auGetResListReq, auUpdateFileProcess, auFinished, auEnd));
    EXPECT_TRUE(SameFiles(OnDisk(), Published()));
    // Files with equal content count and download once: 200,000 for the big one, 0 for the empty
    // one and 4 for both twins. That also makes five requests: the version, the list and three
    // contents.
    EXPECT_DOUBLE_EQ(Mgr().TotalDownM() * 1024 * 1024, 200'004);
    EXPECT_EQ(Mgr().CurDownM(), Mgr().TotalDownM());
    EXPECT_EQ(Mgr().DownProcess(), 1);
    const std::vector<sample::WebRequest> requests = cdn.TakeRequests();
    EXPECT_EQ(requests.size(), 5u);
    EXPECT_THAT(requests.at(0).query, testing::MatchesRegex("time=[0-9]{18}"));

    RestartClient();
    EXPECT_THAT(Run().states, ElementsAre(auPrepare, auCheckVersionReq, auEnd));
    EXPECT_THAT(cdn.TakePaths(), ElementsAre("/version.txt"));
}

TEST_F(AutoUpdateThreads, OnlyChangesAreFetchedAndARollBackWorks) {
    Install("1", FIRST);
    Publish("2", SECOND);
    // A slot count of 0 must still get the update through.
    ExpectRunToCompleteTheUpdate(0);
    // "kept.ab" has the same digest in both lists, so it is not requested.
    EXPECT_THAT(cdn.TakePaths(), ElementsAre("/version.txt", EndsWith(".txt"), bigPath, "/2/" + Md5Hex("new")));

    // The version only has to differ from the installed one, not to be higher, so going back is an
    // ordinary update.
    Publish("1", FIRST);
    ExpectRunToCompleteTheUpdate(3);
}

TEST_F(AutoUpdateThreads, NewerClientStartsFromItsPackageAndDeletesOnlyWhatTheUpdateMade) {
    InterruptAt(1000);
    const FileSet own = {{"preferences.db", "the save"}, {"Log/today.log", "lines"}};
    for (const auto& [name, content] : own) {
        folders.persistent.Write(name, content);
    }
    // Unlike the player's own files above, this one is left out of `expected`: the clean-up must
    // delete it.
    folders.persistent.Write("AssetBundles.xml", "index");
    FileSet expected = own;
    for (const char* name : {"version.txt", "fileList.txt"}) {
        // The package carries the published version and list, and the same text is noted as what
        // must end up in the persistent folder.
        folders.package.Write(name, expected[name] = Published().at(name));
    }

    // An empty version text ends a run without an update, so any change on disk would have to come
    // from the comparison of client versions.
    cdn.Answer(WebReply::Text(""));
    const FileSet before = OnDisk();
    // The stored number is above this client's, so the client is not newer and nothing may be
    // deleted.
    Preferences::SetInt("LocalCurVersion", CLIENT_VERSION + 1);
    Run();
    EXPECT_TRUE(SameFiles(OnDisk(), before));

    cdn.SetFault(nullptr);
    // Now the client is newer: the update's files go, and the version and list are taken from the
    // package. They match the server's, so no list is requested.
    Preferences::SetInt("LocalCurVersion", CLIENT_VERSION - 1);
    EXPECT_THAT(Run().states, ElementsAre(auPrepare, auCheckVersionReq, auEnd));
    EXPECT_TRUE(SameFiles(OnDisk(), expected));
    EXPECT_EQ(Preferences::GetInt("LocalCurVersion"), CLIENT_VERSION);
}

TEST_F(AutoUpdateThreads, BadVersionOrListChangesNothing) {
    Install("1", FIRST);
    const FileSet installed = OnDisk();
    const std::string page = "<html><body>Service unavailable</body></html>";
    const std::string entry = "new.ab=" + Md5Hex("new") + ";3;True\r\n";
    const struct {
        const char* name;
        std::function<void()> publish;
        // Empty when the run is to end quietly. An empty text or a web page counts as "no update",
        // while a missing file, a wrong digest or a name that leaves the folder is an error.
        std::optional<ErrorType> error;
    } cases[] = {
        {"no version", [&] { std::filesystem::remove(cdn.files / "version.txt"); }, auError_NoGetVersion},
        {"empty version", [&] { cdn.files.Write("version.txt", ""); }, {}},
        {"page for a version", [&] { cdn.files.Write("version.txt", page); }, {}},
        {"no list", [&] { cdn.files.Write("version.txt", "res=9\nfileList=none"); }, auError_NoGetFileList},
        {"empty list", [&] { PublishList("2", ""); }, {}},
        {"page for a list", [&] { PublishList("2", page, Md5Hex(entry)); }, {}},
        {"damaged list", [&] { PublishList("2", entry, Md5Hex(entry + entry)); }, auError_NoGetFileList},
        {"key outside", [&] { PublishList("2", entry + "../x=abc;1;True"); }, auError_NoGetFileList},
        {"content outside", [&] { PublishList("2", "x=../abc;1;True"); }, auError_NoGetFileList},
    };
    // The cases share one installation, which works because none of them may change it.
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        each.publish();
        Run();
        EXPECT_EQ(result.Ended(), !each.error);
        if (each.error) {
            EXPECT_THAT(result.errors, ElementsAre(Pair(*each.error, -1)));
        }
        EXPECT_TRUE(SameFiles(OnDisk(), installed));
    }
    Start(1, "no address");
    EXPECT_THAT(Finish().errors, ElementsAre(Pair(auError_NoGetVersion, -1)));
}

TEST_F(AutoUpdateThreads, ListLineWithoutContentIsSkippedAndTheRestInstalled) {
    Install("1", FIRST);
    Publish("2", SECOND);
    // Taken before the list is replaced, so it holds the list without the two blank entries. The
    // saved list must equal that one, not the served text.
    FileSet expected = Published();
    PublishList("2", "blank.ab=;5;True\r\n" + ListOf(SECOND) + "spaces.ab= \t;7;True\r\n");
    expected["version.txt"] = Published().at("version.txt");
    EXPECT_TRUE(Run().Ended());
    EXPECT_TRUE(SameFiles(OnDisk(), expected));
}

TEST_F(AutoUpdateThreads, LocalEntriesThatLeadElsewhereDeleteNothing) {
    const TempFolder elsewhere;
    const std::filesystem::path victim = elsewhere.Write("victim", "precious");
    const std::string relative = victim.lexically_relative(folders.persistent.Path());
    std::filesystem::create_directory(folders.persistent / "folder");
    // Tries a relative path as a key and as a content name, then an absolute path as a key. The
    // fourth line has a plain name, but a directory bears it.
    folders.persistent.Write("fileList.txt", fmt::format("{0}=a\nb={0}\n{1}=c\nfolder=d", relative, victim.string()));

    Install("1", FIRST);
    EXPECT_EQ(elsewhere.Read("victim"), "precious");
    EXPECT_TRUE(is_directory(folders.persistent / "folder"));
    EXPECT_EQ(log.Count("does not name plain files"), 3);
}

TEST_F(AutoUpdateThreads, CutDownloadGoesOnWhereItStopped) {
    InterruptAt(70'000);
    EXPECT_THAT(JournalOnDisk(), ElementsAre(Item{Md5Hex(BIG), 70'000, false}, Item{Md5Hex("new"), 0, false}));
    EXPECT_TRUE(log.Has(fmt::format("[downloadFileErr]{} download: 70000 isOk: False", Md5Hex(BIG))));
    // 70,000 of 200,003 bytes have arrived, which is just under 0.35.
    EXPECT_NEAR(Mgr().DownProcess(), 0.35, 0.001);
    EXPECT_EQ(folders.persistent.Read("changed.ab"), "old");

    // Drops what the manager holds in memory, so the resume point has to come from the journal and
    // the file.
    RestartClient();
    ExpectRunToCompleteTheUpdate();
    EXPECT_THAT(cdn.TakePaths(), Contains(bigPath + " bytes=70000-"));
}

TEST_F(AutoUpdateThreads, DiskIsTrustedOverTheJournal) {
    const std::string md5 = Md5Hex(BIG);
    const struct {
        const char* name;
        Item record;
        std::optional<std::string> file;
        // Also the number of requests expected for the big file, since true converts to 1 and
        // false to 0 in Times.
        bool isFetched;
    } cases[] = {
        {"done and there", {md5, 200'000, true}, BIG, false},
        {"whole but unchecked", {md5, 200'000, false}, BIG, false},
        {"done but missing", {md5, 200'000, true}, std::nullopt, true},
        {"shorter", {md5, 5000, false}, BIG.substr(0, 4000), true},
        {"negative", {md5, -5, false}, "x", true},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        Install("1", FIRST);
        Publish("2", SECOND);
        // The file and the journal are written separately so that they can disagree. In "shorter"
        // the journal claims 5000 bytes where the disk has 4000.
        if (each.file) folders.persistent.Write(md5, *each.file);
        Mgr().LocalUpdateFile().AddOrSet(each.record);
        Mgr().LocalUpdateFile().SaveToLastFile();

        ExpectRunToCompleteTheUpdate();
        EXPECT_THAT(cdn.TakePaths(), Contains(testing::StartsWith(bigPath)).Times(each.isFetched));
    }
}

struct ServerFault {
    const char* name;
    void (*spoil)(WebReply& reply);
    // For example, 1500 means that 500 new bytes were added to the 1000, and 0 that the download
    // was thrown away and must start over.
    std::optional<std::int64_t> keptBytes;  ///< Of the 1000 that were there; nothing when the run gets through.
};

class FaultyServerThreads : public AutoUpdateThreads, public testing::WithParamInterface<ServerFault> {};

TEST_P(FaultyServerThreads, NeverGetsAWrongByteInstalled) {
    InterruptAt(1000);
    const std::string oldVersion = folders.persistent.Read("version.txt");
    Spoil(BIG, GetParam().spoil);
    Run(2);
    // Tests whether a number is present, not whether it is zero, so a fault that keeps 0 bytes is
    // still expected to fail.
    if (const std::optional<std::int64_t> kept = GetParam().keptBytes) {
        EXPECT_THAT(result.errors, ElementsAre(Pair(auError_FileDown, -1)));
        EXPECT_EQ(JournalOnDisk().at(0), (Item{Md5Hex(BIG), *kept, false}));
        // A missing file counts as 0 bytes, so deleting the download and emptying it are equally
        // good.
        EXPECT_EQ(FileSize(folders.persistent / Md5Hex(BIG)).value_or(0), *kept);
        EXPECT_EQ(folders.persistent.Read("changed.ab"), "old");
        EXPECT_EQ(folders.persistent.Read("version.txt"), oldVersion);
    } else {
        EXPECT_TRUE(result.Ended());
    }

    cdn.SetFault(nullptr);
    ExpectRunToCompleteTheUpdate();
    EXPECT_THAT(FilesIn(folders.package.Path()), IsEmpty());
    EXPECT_THAT(FilesIn(folders.temporary.Path()), IsEmpty());
}

// The request asks for bytes from 1000 on. A whole body sent instead replaces the saved part, so a
// cut after 500 leaves 500. "CorruptsBytes" sends the bytes from 999 on: the length is right, but
// the digest is not. An error page with status 404 leaves the 1000 bytes alone, while one with
// status 200 costs them.
const ServerFault FAULTS[] = {
    {"CutsTheBody", [](WebReply& reply) { reply.cutAfter = 500; }, 1500},
    {"CutsABodyWithoutLength", [](WebReply& reply) { reply.cutAfter = 500, reply.announcesLength = false; }, 0},
    {"GivesNoLength", [](WebReply& reply) { reply.announcesLength = false; }, std::nullopt},
    {"IgnoresTheRange", [](WebReply& reply) { reply = WebReply::Text(BIG); }, std::nullopt},
    {"IgnoresTheRangeAndCuts", [](WebReply& reply) { (reply = WebReply::Text(BIG)).cutAfter = 500; }, 500},
    {"RefusesTheRange", [](WebReply& reply) { reply = WebReply::Text("", 416); }, 0},
    {"SendsAnotherRange", [](WebReply& reply) { reply.headers["Content-Range"] = "bytes 0-198999/200000"; }, 0},
    {"CorruptsBytes", [](WebReply& reply) { --reply.file->offset; }, 0},
    {"HasLostTheFile", [](WebReply& reply) { reply = WebReply::Text("<html>404</html>", 404); }, 1000},
    {"CallsAnErrorPageOk", [](WebReply& reply) { reply = WebReply::Text("<html>Log in first</html>"); }, 0},
};

// The name becomes part of the test's name, so it must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Server, FaultyServerThreads, testing::ValuesIn(FAULTS),
                         [](const auto& fault) { return fault.param.name; });

TEST_F(AutoUpdateThreads, NamesThatAreNoDigestsGoUncheckedAndCapitalsAreAccepted) {
    cdn.files.Write("1/name", "anything");
    cdn.files.Write("1/" + ToUpper(Md5Hex("loud")), "loud");
    // Neither "name" nor "list" has the form of an MD5 digest, so the content is not compared with
    // them. The digest in capitals is compared without regard to case.
    PublishList("1", "a.ab=name;1;True\r\nb.ab=" + ToUpper(Md5Hex("loud")) + ";4;True\r\n", "list");
    EXPECT_TRUE(Run().Ended());
    EXPECT_EQ(folders.persistent.Read("a.ab") + folders.persistent.Read("b.ab"), "anythingloud");
}

TEST_F(AutoUpdateThreads, FileErrorIsRaisedAndKeepsTheOldVersion) {
    Install("1", FIRST);
    const std::string oldVersion = folders.persistent.Read("version.txt");
    Publish("2", SECOND);
    // No room fails at the first write, and 100,000 bytes run out halfway through the big file.
    for (const std::size_t room : {0, 100'000}) {
        const FullDisk disk(room);
        EXPECT_THAT(Run().errors, ElementsAre(Pair(auError_FileDown, -1)));
    }
    // Makes a folder called "new.ab" with a file in it, so the download succeeds but cannot be put
    // in its place.
    folders.persistent.Write("new.ab/in the way", "");
    EXPECT_THAT(Run().errors, ElementsAre(Pair(auError_FileDown, -1)));
    EXPECT_TRUE(log.Has("new.ab"));
    EXPECT_EQ(folders.persistent.Read("version.txt"), oldVersion);

    std::filesystem::remove_all(folders.persistent / "new.ab");
    ExpectRunToCompleteTheUpdate();
}

TEST_F(AutoUpdateThreads, RunStartedFromItsOwnErrorHandlerOrInMidDownloadCompletes) {
    Publish("2", SECOND);
    // The connection stays open after 60,000 bytes, so the run hangs in mid-download without an
    // error.
    Spoil(BIG, [](WebReply& reply) { reply.cutAfter = 60'000, reply.stallsAtCut = true; });
    Start(2);
    const auto isJournalled = [&] { return std::ranges::count(JournalOnDisk(), 60'000, &Item::readBytes) == 1; };
    // Waits until the journal on disk shows the partial download, so that the next Start surely
    // interrupts a running one.
    ASSERT_TRUE(TickUntil(isJournalled, [] { Mgr().Update(); }));

    Spoil(BIG, [](WebReply& reply) {
        // Cuts only while more than 60,000 bytes are left. From 60,000 on disk the next two
        // requests, for 140,000 and 80,000, are cut and bring it to 120,000 and 180,000. The last
        // 20,000 pass, hence two restarts.
        if (reply.file->length > 60'000) reply.cutAfter = 60'000;
    });
    Start(2);
    int restarts = 0;
    Mgr().OnError = [&](ErrorType, int) {
        ++restarts;
        // Starts a new run from inside the failing run's callback, so the manager must not go on
        // with the old run's state after the call.
        Mgr().StartAutoUpdate(cdn.Url(), 5, 65536);
    };
    EXPECT_TRUE(Finish().Ended());
    EXPECT_EQ(restarts, 2);
    EXPECT_TRUE(SameFiles(OnDisk(), Published()));
    EXPECT_EQ(QvHttpClient::HttpHelper::RunCount(), 0);
}

TEST_F(AutoUpdateThreads, RestartLeavesAloneWhoeverNowHasItsPooledClient) {
    EXPECT_THAT(Run().errors, ElementsAre(Pair(auError_NoGetVersion, -1)));
    cdn.files.Write("other", "text");
    const auto response = Make<QvHttpClient::HttpClientStrResponse>(16);
    // The failed run has given its client back, so this request may be handed the same one. The
    // next run must not cancel it through a reference it still holds.
    QvHttpClient::HttpHelper::OpenUrl(cdn.Url("/other"), response, nullptr);
    Run();
    EXPECT_EQ(response->Txt(), "text");
}

}  // namespace
