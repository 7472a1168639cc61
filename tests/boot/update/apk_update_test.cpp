/*
 * Drives the package update's state machine against a local web server and checks where it comes
 * to rest. Shop supplies the addresses, the local version and the save folder, and WatchedMonitor
 * turns the final state or error into one outcome. Run clears the last outcome, starts the
 * monitor, enters the first state and runs frames until a new outcome appears. The state left in
 * the save folder carries over from one Run to the next within a test, which is how resuming is
 * tested.
 */
#include "boot/update/apk/apk_native.h"
#include "boot/update/apk/apk_update_monitor.h"
#include "platform/core/crypto.h"
#include "platform/host/desktop_host.h"
#include "platform/scene/scene_object.h"
#include "platform/text/strings.h"
#include "update/update_fixture.h"

namespace {

using namespace QvLib::ApkUpdate;
using enum ApkUpdateState;
using enum ApkUpdateError;
using testing::Contains;
using testing::ElementsAre;
using testing::Key;

struct Shop : Object, IApkUpdateMonitor {
    std::string Get_Https_CurApkVer() override { return web.Url("/version"); }
    std::string Get_Https_ApkDiffs() override { return diffsUrl; }
    std::string Get_Http_DiffZipUrl() override { return web.Url(); }
    int GetLocalVersionCode() override { return version; }
    std::string GetNewApkSavePath() override { return saved.Path(); }
    std::string GetDiffZipSavePath() override { return saved.Path(); }

    TestWeb web;
    TempFolder saved;
    // Needs `web` to be declared above it, because its first value comes from that server.
    std::string diffsUrl = web.Url("/diffs");
    int version = 7;
};

/// Notes where the machine comes to rest: at a state that does not exist, or at an error.
struct WatchedMonitor : ApkUpdateMonitor {
    bool ChangeState(ApkUpdateState state) override {
        const bool changed = ApkUpdateMonitor::ChangeState(state);
        // A refused change means the machine has got as far as it can here, so the refused state
        // is the outcome.
        if (!changed) outcome = state;
        return changed;
    }
    void OnError(ApkUpdateState, ApkUpdateError error) override { outcome = error; }

    std::variant<std::monostate, ApkUpdateState, ApkUpdateError> outcome;
};

using Outcome = decltype(WatchedMonitor::outcome);

class ApkUpdateThreads : public testing::Test {
protected:
    ApkUpdateThreads() {
        web.files.Write("version", R"({"VersionCode": 9, "ObbMd5": null})");
        web.files.Write("zip.zip", archive);
        Describe("zip", apkMd5);
    }

    void Describe(const std::string& zipName, const std::string& apkName) {
        // The key "7-9" joins the shop's version to the server's, and 9000 is the archive's size.
        // Doubled braces are fmt's way to write one brace.
        web.files.Write("diffs", fmt::format(R"({{"7-9": {{"DiffName": "7 to 9", "DiffZipMd5": "{}",
            "DiffZipSize": 9000, "NewApkMd5": "{}"}}}})",
                                             zipName, apkName));
    }

    Outcome Run() {
        // Forgets earlier requests, so that TakePaths after a run lists only what that run asked
        // for.
        web.TakeRequests();
        monitor->outcome = {};
        EXPECT_TRUE(monitor->Start(shop));
        monitor->ChangeState(CheckApkVersion);
        // The empty outcome set above means "still running". An outcome left from an earlier run
        // would end this wait at once.
        EXPECT_TRUE(TickUntil([&] { return monitor->outcome != Outcome(); }));
        return monitor->outcome;
    }

    LogCapture log;
    const Ref<Shop> shop = Make<Shop>();
    // These references need `shop` to be declared first, since members are initialised in the
    // order of their declaration.
    TestWeb& web = shop->web;
    const TempFolder& saved = shop->saved;
    const std::string archive = Noise(9000);
    const std::string apkMd5 = Md5Hex("package");
    const Ref<WatchedMonitor> monitor = SceneObject::Create("Monitor")->AddComponent<WatchedMonitor>();
};

TEST_F(ApkUpdateThreads, ArchiveIsDownloadedResumedOrKeptByWhatIsSaved) {
    // The first three are leftovers that the run deletes. A record with no archive beside it and
    // an archive in a subfolder stay.
    for (const char* name : {"old.apk", "old.zip", "old.json", "lone.json", "sub/deep.zip"}) {
        saved.Write(name, "");
    }
    EXPECT_EQ(Run(), Outcome(CombiningNewApk));
    EXPECT_THAT(FilesIn(saved.Path()),
                ElementsAre(Key("lone.json"), Key("sub/deep.zip"), Key("zip.json"), Key("zip.zip")));
    EXPECT_EQ(saved.Read("zip.json"), R"({"Name":"7 to 9","Md5":"zip"})");

    // The archive is whole and its record matches, so only the version and the diffs are asked
    // for.
    EXPECT_EQ(Run(), Outcome(CombiningNewApk));
    EXPECT_THAT(web.TakePaths(), ElementsAre("/version", "/diffs"));

    // With 500 of 9000 bytes there and the record still matching, the download goes on from byte
    // 500.
    saved.Write("zip.zip", archive.substr(0, 500));
    Run();
    EXPECT_THAT(web.TakePaths(), Contains("/zip.zip bytes=500-"));
    EXPECT_EQ(saved.Read("zip.zip"), archive);

    saved.Write("zip.zip", "of another update");
    // The record names another archive, so the saved bytes are not built upon. The path expected
    // below has no range, which means a download from the start.
    saved.Write("zip.json", R"({"Md5": "other"})");
    Run();
    EXPECT_THAT(web.TakePaths(), Contains("/zip.zip"));
    EXPECT_EQ(saved.Read("zip.zip"), archive);
}

TEST_F(ApkUpdateThreads, SavedPackageIsInstalledOnlyWhenItsDigestMatches) {
    saved.Write(apkMd5 + ".apk", "package");
    EXPECT_EQ(Run(), Outcome(InstallNewApk));
    // The name still carries the right digest but the content does not, so the package is passed
    // over and the archive is used instead.
    saved.Write(apkMd5 + ".apk", "damaged");
    EXPECT_EQ(Run(), Outcome(CombiningNewApk));

    monitor->ClearApk(ToUpper(apkMd5));
    EXPECT_EQ(FilesIn(saved.Path()).size(), 1u);
    // The local version now equals the server's 9, so no package is needed and the machine goes on
    // to the next check.
    shop->version = 9;
    EXPECT_EQ(Run(), Outcome(CheckObbMd5));
}

TEST_F(ApkUpdateThreads, EachFailureHasItsError) {
    Describe("missing", apkMd5);
    EXPECT_EQ(Run(), Outcome(Get_Server_DiffZip_Down_Error));
    // Both names become parts of file paths, so one that climbs out of the folder is refused as
    // bad diff information.
    Describe("../zip", apkMd5);
    EXPECT_EQ(Run(), Outcome(Get_Server_ApkDiff_Error));
    Describe("zip", "../apk");
    EXPECT_EQ(Run(), Outcome(Get_Server_ApkDiff_Error));
    // The failed run left no diff information behind, so entering this state directly reports that
    // at once, without a frame.
    monitor->ChangeState(CheckLocalNewZip);
    EXPECT_EQ(monitor->outcome, Outcome(Get_Server_NoApkDiffInfo));
    shop->version = -1;
    EXPECT_EQ(Run(), Outcome(Get_Local_VersionCode_Error));
    // The local version is still -1 here, yet the server's error is reported: the server's answer
    // is judged first. The last document holds a valid JSON number that is far too large for an
    // int.
    for (const char* document : {"<html>", "[]", R"({"VersionCode": "nine"})", R"({"VersionCode": 1e30})"}) {
        web.files.Write("version", document);
        EXPECT_EQ(Run(), Outcome(Get_Server_Version_Error)) << document;
    }
}

TEST_F(ApkUpdateThreads, StartDropsTheRunningRequestAndNeedsBothUrls) {
    monitor->Start(shop);
    monitor->ChangeState(CheckApkVersion);
    shop->diffsUrl = "";
    // Start fails for want of the second address, but it has already dropped the request begun
    // above. The outcome must stay empty once that request is gone.
    EXPECT_FALSE(monitor->Start(shop));
    ASSERT_TRUE(TickUntil([] { return QvHttpClient::HttpHelper::RunCount() == 0; }));
    EXPECT_EQ(monitor->outcome, Outcome());
    EXPECT_FALSE(monitor->Start(nullptr));
}

TEST(ApkUpdate, MonitorLivesWithItsObjectAndTheVersionComesFromTheHost) {
    const LogCapture log;
    const Ref<ApkUpdateMonitor> first = ApkUpdateMonitor::GetInstance();
    EXPECT_EQ(ApkUpdateMonitor::Instance(), first);
    first->Owner().DestroyNow();
    // `first` still holds the destroyed monitor, so the new one cannot reuse its address and the
    // comparison means something.
    EXPECT_NE(ApkUpdateMonitor::Instance(), first);

    struct Phone : DesktopHost {
        std::string CallStatic(std::string_view method) override {
            return method == "GetCurrentVersionCode" ? "41" : "/card";
        }
    };
    // Without a host that answers, the version is -1, the value that the update reports as a local
    // version error.
    EXPECT_EQ(ApkNative::GetCurrentVersionCode(), -1);
    Host::SetCurrent(Make<Phone>());
    EXPECT_EQ(ApkNative::GetCurrentVersionCode(), 41);
    EXPECT_EQ(ApkNative::GetSDCardPath(), "/card");
}

}  // namespace
