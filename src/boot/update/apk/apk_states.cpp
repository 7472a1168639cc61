/*
 * Carries a package update from the version check to a downloaded difference archive, one state
 * per step. Entering a state starts its work, and the result, at once or when a request ends,
 * either changes the monitor's state or is passed to its OnError. The usual path is
 * CheckApkVersion, CheckApkDiff, CheckLocalNewApk, CheckLocalNewZip and then CombiningNewApk. The
 * order matters: the version document supplies the server's version code, with which the later
 * states look up their entry in the difference document.
 */
#include "boot/update/apk/apk_states.h"

#include <utility>

#include <fmt/format.h>

#include "boot/http/http_helper.h"
#include "boot/http/response_kinds.h"
#include "platform/core/log_sink.h"
#include "platform/storage/files.h"
#include "platform/text/strings.h"

namespace QvLib::ApkUpdate {

using namespace QvHttpClient;
using enum ApkUpdateError;

namespace {

constexpr int TEXT_BUFFER_SIZE = 1024;
constexpr int FILE_BUFFER_SIZE = 4096;

}  // namespace

void ApkUpdateBaseState::Exit([[maybe_unused]] ApkUpdateMonitor& target) {
    Clear();
}

void ApkUpdateBaseState::Clear() {
    // The member is emptied before the client is disposed of, so an end reported during Dispose no
    // longer matches m_Http and is ignored by the handler in Request.
    if (const Ref<HttpClient> http = std::exchange(m_Http, nullptr)) http->Dispose();
}

void ApkUpdateBaseState::Request(const std::string& url, const Ref<HttpClientResponse>& response, std::int64_t startPos,
                                 const Delegate<void(bool isDone)>& onEnd) {
    Clear();
    // The handler holds its own copy of onEnd, since the caller's reference need not outlive this
    // call while the reply comes later.
    const HttpHelper::EndHandler forgetAndEnd(this, [this, onEnd](HttpClient& client, HttpListenerStatus status) {
        // An end counts only if it comes from the client that is current now; one that was cleared
        // or replaced by a newer request is ignored.
        if (m_Http.get() != &client) return;
        // Forgotten before onEnd is called, because onEnd may change the state: the Exit this
        // brings finds no finished client to dispose of, and a request begun there is not wiped
        // out afterwards.
        m_Http = nullptr;
        onEnd(status == HttpListenerStatus::hsDone);
    });
    if (!RunGuarded([&] { m_Http = HttpHelper::OpenUrl(url, response, startPos, forgetAndEnd); })) onEnd(false);
}

void ApkUpdateBaseState::RequestText(const std::string& url, const Delegate<void(const std::string& text)>& onText) {
    const Ref<HttpClientStrResponse> response = Make<HttpClientStrResponse>(TEXT_BUFFER_SIZE);
    // The handler shares the response, which keeps the received text alive until the end is
    // reported. A body that arrives complete but empty looks the same to onText as a failure.
    Request(HttpHelper::AddTimeStamp(url), response, 0,
            [response, onText](bool isDone) { onText(isDone ? response->Txt() : ""); });
}

void Apk_CheckVersionState::Enter(ApkUpdateMonitor& target) {
    const std::string url = target.CurApkVerUrl();
    if (url.empty()) return target.OnError(Id(), Get_Server_Version_Url_Error);
    RequestText(url, {&target, [this, &target](const std::string& text) { CheckVersion(target, text); }});
}

void Apk_CheckVersionState::CheckVersion(ApkUpdateMonitor& target, const std::string& document) {
    if (!target.Jsons().LoadCurrApkVersionJson(document)) return target.OnError(Id(), Get_Server_Version_Error);
    const int local = target.LocalVersionCode();
    // Without this check a code of -1 would count as older than the server's and begin an update
    // with no known starting version.
    if (local < 0) return target.OnError(Id(), Get_Local_VersionCode_Error);
    const int server = target.ServerVersionCode();
    ApkUpdateMonitor::Log("local version code {0}, the server's {1}", {std::to_string(local), std::to_string(server)});
    // Only a strictly older package is updated: 12 against the server's 15 goes to CheckApkDiff,
    // while 15 or 16 against 15 goes to CheckObbMd5.
    target.ChangeState(local < server ? ApkUpdateState::CheckApkDiff : ApkUpdateState::CheckObbMd5);
}

void Apk_CheckApkDiff::Enter(ApkUpdateMonitor& target) {
    const std::string url = target.ApkDiffsUrl();
    if (url.empty()) return target.OnError(Id(), Get_Server_ApkDiff_Url_Error);
    const auto onText = [this, &target](const std::string& text) {
        if (!CheckDiff(target, text)) target.OnError(Id(), Get_Server_ApkDiff_Error);
    };
    RequestText(url, {&target, onText});
}

// Takes the entry for the step from the installed version to the server's. A step that the
// document lacks gives empty MD5 texts, which end in false and so in the error of Enter.
bool Apk_CheckApkDiff::CheckDiff(ApkUpdateMonitor& target, const std::string& document) {
    if (!target.Jsons().LoadApkDiffJson(document)) return false;
    const std::string apkMd5 = target.GetNewApkDiffMd5();
    if (apkMd5.empty()) return false;
    // Reached only with a name to keep: ClearApk with an empty one would delete every saved
    // package.
    target.ClearApk(apkMd5);
    const std::string zipMd5 = target.GetNewZipDiffMd5();
    if (zipMd5.empty()) return false;
    target.ClearZip(zipMd5);
    target.ChangeState(ApkUpdateState::CheckLocalNewApk);
    return true;
}

void Apk_CheckLocalNewApk::Enter(ApkUpdateMonitor& target) {
    const std::string folder = target.NewApkSavePath();
    if (folder.empty()) return target.OnError(Id(), Get_Local_ApkSavePath_Error);
    const std::string apkMd5 = target.GetNewApkDiffMd5();
    target.ClearApk(apkMd5);

    const std::string package = fmt::format("{}/{}.apk", folder, apkMd5);
    ApkUpdateState next = ApkUpdateState::CheckLocalNewZip;
    // Looking for the file and hashing it can throw; that is reported as an error, and the state
    // is not changed.
    try {
        if (FileExists(package)) {
            const bool isSound = EqualIgnoringCase(ApkUpdateMonitor::GetFileMd5(package), apkMd5);
            next = isSound ? ApkUpdateState::InstallNewApk : ApkUpdateState::CombiningNewApk;
        }
    } catch (const std::exception& error) {
        ApkUpdateMonitor::Error("{0}", {error.what()});
        return target.OnError(Id(), FILE_APK_ERROR);
    }
    // Kept outside the try block, so that an exception from entering the next state is not taken
    // for a fault of the package file.
    target.ChangeState(next);
}

void Apk_CheckLocalNewZip::Enter(ApkUpdateMonitor& target) {
    const std::string folder = target.DiffZipSavePath();
    if (folder.empty()) return target.OnError(Id(), Get_Local_DiffZipSavePath_Error);
    const DiffApkInfo info = target.GetDiffApkInfo().value_or(DiffApkInfo());
    target.ClearZip(info.DiffZipMd5);
    if (info.DiffZipMd5.empty()) return target.OnError(Id(), Get_Server_NoApkDiffInfo);

    const std::string zipFile = fmt::format("{}/{}.zip", folder, info.DiffZipMd5);
    const std::string sideFile = fmt::format("{}/{}.json", folder, info.DiffZipMd5);
    // The side record tells which archive the saved bytes belong to, which a partly downloaded
    // file cannot show by its own hash.
    const std::optional<localDiffZipInfo> side = localDiffZipInfo::LoadFromFile(sideFile);
    // Three cases follow. Without the archive or a matching record the download starts at 0. With
    // a match the size decides: 100 bytes saved of 250 continue at 100, and 250 of 250 need no
    // request.
    if (!FileExists(zipFile) || !side || !EqualIgnoringCase(side->Md5, info.DiffZipMd5)) {
        // The empty name matches no file, so every saved archive goes, along with its side record.
        target.ClearZip("");
        Download(target, info, zipFile, sideFile, 0);
    } else if (const std::int64_t size = ApkUpdateMonitor::GetFileSize(zipFile); size < info.DiffZipSize) {
        Download(target, info, zipFile, sideFile, size);
    } else {
        target.ChangeState(ApkUpdateState::CombiningNewApk);
    }
}

void Apk_CheckLocalNewZip::Download(ApkUpdateMonitor& target, const DiffApkInfo& info, const std::string& zipFile,
                                    const std::string& sideFile, std::int64_t start) {
    // Written before the request, so that an interrupted download can be recognised when this
    // state is entered again. A continued download already has its record.
    if (start == 0) localDiffZipInfo{info.DiffName, info.DiffZipMd5}.SaveToFile(sideFile);
    const std::string base = target.DiffZipUrl();
    if (base.empty()) return target.OnError(Id(), Get_Server_DiffZip_Url_Error);

    // The same start goes to the file stream and to the request below; they must agree, or the
    // received bytes would land at the wrong place in the archive.
    const Ref<HttpClientFileStream> response = Make<HttpClientFileStream>(zipFile, start, FILE_BUFFER_SIZE);
    const auto onEnd = [this, &target, response](bool isDone) {
        if (isDone) {
            target.ChangeState(ApkUpdateState::CombiningNewApk);
            return;
        }
        // With this status the server refuses the range asked for, so the saved part cannot be
        // continued; once it is deleted, the next entry begins at 0. Other failures delete nothing
        // here, which lets a saved part be continued.
        if (response->ErrorStatus() == HttpHead::RANGE_NOT_SATISFIABLE) target.ClearZip("");
        target.OnError(Id(), Get_Server_DiffZip_Down_Error);
    };
    Request(fmt::format("{}/{}.zip", base, info.DiffZipMd5), response, start, {&target, onEnd});
}

}  // namespace QvLib::ApkUpdate
