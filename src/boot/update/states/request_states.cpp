/*
 * Fetches a text over HTTP and turns the reply into the next step of the update run. Fetch starts
 * the request, its end comes back through OnHttpEnd, and Decide hands a finished reply to the
 * OnText of the state at hand. The version state either ends the run or moves on to the list
 * state, which builds its address from the server version held by the manager and so depends on
 * the version having been loaded first. The list state leaves a journal and a download total
 * behind for the state that follows it.
 */
#include "boot/update/states/request_states.h"

#include <unordered_set>

#include <fmt/format.h>

#include "boot/http/response_kinds.h"
#include "boot/update/files/update_folder.h"
#include "platform/core/crypto.h"
#include "platform/core/log_sink.h"
#include "platform/storage/files.h"
#include "platform/text/date_time.h"
#include "platform/text/strings.h"
#include "platform/text/unicode.h"

namespace AutoUpdate {

using namespace QvHttpClient;

namespace {

/// A content that several keys share is fetched, and counted, once.
double MegabytesOf(const std::vector<ResListFile::ResDiffInfo>& diff) {
    std::unordered_set<std::string> counted;
    double total = 0;
    for (const ResListFile::ResDiffInfo& info : diff) {
        // The insert fails for a digest seen before. Two keys that share one content of 3 MB
        // therefore add 3 to the total, not 6.
        if (counted.insert(info.fileContentMd5).second) total += Megabytes(info.fileSize);
    }
    return total;
}

bool ListMatchesMd5(std::string_view text, const std::string& md5) {
    if (!IsMd5Digest(md5) || EqualIgnoringCase(Md5Hex(text), md5)) return true;
    LogSink::Error(fmt::format("The resource list {} does not have that MD5", md5));
    return false;
}

}  // namespace

void AutoUpdateTextState::Fetch(const std::string& url) {
    AutoUpdateMgr& mgr = AutoUpdateMgr::Instance();
    const AutoUpdateMgr::EndHandler onEnd(this, &AutoUpdateTextState::OnHttpEnd);
    // An exception while the request is being made is raised under the same error type as a
    // request that fails later.
    mgr.Attempt(m_ErrorType, [&] { mgr.CreateHttpTxt(url, onEnd, nullptr); });
}

void AutoUpdateTextState::OnHttpEnd(HttpClient& client, HttpListenerStatus status) {
    if (status == HttpListenerStatus::hsError) AutoUpdateMgr::Instance().Error(m_ErrorType, HTTP_FAILED);
    // A status other than error or done is ignored here.
    if (status == HttpListenerStatus::hsDone) Decide(As<HttpClientStrResponse>(client.Listener().get()));
}

void AutoUpdateTextState::OnReadEvent(HttpClientResponse& response, [[maybe_unused]] std::int64_t totalRead) {
    if (response.Status() == HttpListenerStatus::hsDone) Decide(As<HttpClientStrResponse>(&response));
}

void AutoUpdateTextState::OnError([[maybe_unused]] HttpClientResponse& response, int status) {
    AutoUpdateMgr::Instance().Error(m_ErrorType, status);
}

void AutoUpdateTextState::Decide(const HttpClientStrResponse* response) {
    // By now the text has arrived, so trouble in handling it is not reported under the state's own
    // fetch error. A null response, as from a reply of another class, decides nothing.
    if (response) AutoUpdateMgr::Instance().Attempt(AutoUpdateErrorType::auError_FileDown, [&] { OnText(*response); });
}

void AutoUpdateCheckVersionState::Enter(AutoUpdateMgr& target) {
    const std::string url = fmt::format("{}/{}", target.ResServerAddr(), AutoUpdateMgr::_cVersionTxt);
    // Over plain HTTP the current ticks make the address differ from one request to the next, so a
    // cache on the way does not answer with an old version text.
    Fetch(IsHttpsUrl(url) ? url : fmt::format("{}?time={}", url, WallClock::Utc().Ticks()));
}

void AutoUpdateCheckVersionState::ToGetZipVerReq() {
    AutoUpdateMgr::Instance().ChangeState(AutoUpdateState::auGetZipVerReq);
}

void AutoUpdateCheckVersionState::OnText(const HttpClientStrResponse& response) {
    DoVersionTxt(response.Txt());
}

void AutoUpdateCheckVersionState::DoVersionTxt(const std::string& text) {
    AutoUpdateMgr& mgr = AutoUpdateMgr::Instance();
    // A reply of nothing but white space ends the run before the manager's server version is
    // touched.
    if (TrimmedView(text).empty()) return mgr.EndAutoUpdate();
    mgr.LoadServerResVer(text);
    // An equal version is not enough to stop: while files are recorded as faulty, the run goes on
    // to the list so that they can be fetched again.
    const bool isCurrent = mgr.IsVersionNoUpdate() && mgr.GetErrorFileInfos().empty();
    if (mgr.CurrServeResrVersion.empty() || isCurrent) return mgr.EndAutoUpdate();
    mgr.ChangeState(AutoUpdateState::auGetResListReq);
}

void AutoUpdateFileListState::Enter(AutoUpdateMgr& target) {
    if (target.CurrServeResrVersion.empty()) return target.EndAutoUpdate();
    // Both progress figures start from zero before the request; the total is known once the list
    // has been compared.
    target.SetTotalDownM(0);
    target.SetCurDownM(0);
    Fetch(fmt::format("{}/{}/{}.txt", target.ResServerAddr(), target.CurrServeResrVersion,
                      target.ServerFileListContentMd5));
}

void AutoUpdateFileListState::OnText(const HttpClientStrResponse& response) {
    DoFileListTxt(AsText(response.Body()));
}

void AutoUpdateFileListState::DoFileListTxt(std::string_view text) {
    AutoUpdateMgr& mgr = AutoUpdateMgr::Instance();
    ResListFile list;
    // The byte order mark is dropped for parsing alone. The MD5 below is taken over the text as it
    // was received, mark included.
    const bool namesAreSound = list.Load(WithoutByteOrderMark(text));
    // This test stands before the MD5 check, so a list without entries ends the run quietly
    // instead of being raised as a mismatch.
    if (namesAreSound && list.GetIter().empty()) return mgr.EndAutoUpdate();
    if (!namesAreSound || !ListMatchesMd5(text, mgr.ServerFileListContentMd5)) {
        return mgr.Error(AutoUpdateErrorType::auError_NoGetFileList, HTTP_FAILED);
    }
    mgr.ServerResListFile().Load(list);
    PlanDownloads(mgr);
}

void AutoUpdateFileListState::PlanDownloads(AutoUpdateMgr& mgr) {
    const ResListFile& server = mgr.ServerResListFile();
    // Without a local list on disk there is nothing to compare with, and every entry of the
    // server's list counts as different.
    const std::vector<ResListFile::ResDiffInfo> diff = FileExists(PersistentFile(AutoUpdateMgr::_cFileListTxt))
                                                           ? mgr.LocalResListFile().GetDiffInfos(&server).value()
                                                           : server.AllToDiffInfos();
    // The journal has to be written before the state changes, because the download state takes its
    // work from it.
    mgr.UpdateToUpdateTxt(diff);
    mgr.SetTotalDownM(MegabytesOf(diff));
    mgr.ChangeState(AutoUpdateState::auUpdateFileProcess);
}

}  // namespace AutoUpdate
