/*
 * Takes an update through a patch archive in three states: look it up in the index, download it,
 * unpack it. CurrUpdateZipFileMd5 carries the archive's name from one state to the next, and the
 * journal keeps the bytes received, so that a later entry resumes there. Without a usable archive
 * the first two states leave this path through GoOnWithoutArchive. After unpacking, the staged
 * files are handed to the manager, and the next state depends on whether the file list still has
 * to be fetched.
 */
#include "boot/update/patch/patch_states.h"

#include <fmt/format.h>

#include "boot/http/response_kinds.h"
#include "boot/update/files/res_install.h"
#include "boot/update/files/update_folder.h"
#include "boot/update/patch/zip_tools.h"
#include "framework/timers/timer_mgr.h"
#include "platform/core/log_sink.h"
#include "platform/storage/files.h"

namespace AutoUpdate {

using namespace QvHttpClient;
using enum AutoUpdateErrorType;
using enum AutoUpdateState;

namespace {

bool MeansNoArchive(int status) {
    // A negative status counts like "not found"; any other, such as 500, goes on to the caller's
    // error handling.
    return status == HttpHead::NOT_FOUND || status < 0;
}

void GoOnWithoutArchive() {
    AutoUpdateMgr& mgr = AutoUpdateMgr::Instance();
    mgr.ChangeState(mgr.IsFileListNoUpdate() ? auEnd : auGetResListReq);
}

}  // namespace

void AutoUpdateGetZipVerReqState::Enter(AutoUpdateMgr& target) {
    // Cleared before anything can fail, so that the name from an earlier run does not linger. The
    // unpacking state ends the run when it finds the name empty.
    target.CurrUpdateZipFileMd5.clear();
    if (target.ServerZipVerMd5.empty()) return GoOnWithoutArchive();
    const std::string url = fmt::format("{}/{}.txt", target.ResServerAddr(), target.ServerZipVerMd5);
    const AutoUpdateMgr::ReadEvent onRead(this, &AutoUpdateGetZipVerReqState::OnReadEvent);
    const AutoUpdateMgr::ErrorEvent onError(this, &AutoUpdateGetZipVerReqState::OnError);
    target.Attempt(auError_ResZipVerReq, [&] { target.CreateHttpTxt(url, onRead, onError); });
}

void AutoUpdateGetZipVerReqState::OnError(HttpClientResponse& response, int status) {
    if (MeansNoArchive(status)) return GoOnWithoutArchive();
    AutoUpdateTextState::OnError(response, status);
}

void AutoUpdateGetZipVerReqState::OnText(const HttpClientStrResponse& response) {
    AutoUpdateMgr& mgr = AutoUpdateMgr::Instance();
    ResListFile index;
    index.Load(response.Txt());
    std::vector<ResListFile::ResDiffInfo> archive;
    const std::string key = ZipTools::GetZipFileName(mgr.LocalResVersion, mgr.CurrServeResrVersion);
    // The lookup has to succeed before front() is read. An entry whose size is zero or less counts
    // as no archive.
    if (!index.FileToDiffInfo(key, archive) || archive.front().fileSize <= 0) return GoOnWithoutArchive();

    mgr.UpdateToUpdateTxt(archive);
    mgr.SetTotalDownM(Megabytes(archive.front().fileSize));
    mgr.CurrUpdateZipFileMd5 = archive.front().fileContentMd5;
    mgr.ChangeState(auGetResZipReq);
}

void AutoUpdateResZipReqState::Enter(AutoUpdateMgr& target) {
    m_ZipFileName = target.CurrUpdateZipFileMd5;
    target.Attempt(auError_ResZipReq, [&] { Download(target); });
}

void AutoUpdateResZipReqState::Download(AutoUpdateMgr& mgr) {
    AutoUpdateCfgFile& journal = mgr.LocalUpdateFile();
    // Runs before the lookup, so that the item read below already reflects any restart.
    journal.RestartLostFiles();
    AutoUpdateCfgItem item;
    // An archive new to the journal is entered and saved before the request, because
    // RecordProgress gives the archive up when it finds no entry. One that is done goes straight
    // to unpacking, and a partial one is requested from its recorded byte.
    if (!journal.FindItem(m_ZipFileName, item)) {
        journal.AddOrSet({m_ZipFileName});
        journal.SaveToLastFile();
    } else if (item.isDone) {
        return mgr.ChangeState(auUnZipRes);
    } else if (journal.RemoveDowningZipFiles(m_ZipFileName)) {
        journal.SaveToLastFile();
    }
    mgr.CreateHttpFile(fmt::format("{}/{}", mgr.ResServerAddr(), m_ZipFileName), item.readBytes,
                       AutoUpdateMgr::ReadEvent(this, &AutoUpdateResZipReqState::OnReadEvent),
                       AutoUpdateMgr::ErrorEvent(this, &AutoUpdateResZipReqState::OnError));
}

void AutoUpdateResZipReqState::OnReadEvent(HttpClientResponse& response, [[maybe_unused]] std::int64_t totalRead) {
    if (!AutoUpdateMgr::Instance().Attempt(auError_FileDown, [&] { RecordProgress(response); })) response.Close();
}

void AutoUpdateResZipReqState::RecordProgress(HttpClientResponse& response) {
    AutoUpdateMgr& mgr = AutoUpdateMgr::Instance();
    AutoUpdateCfgFile& journal = mgr.LocalUpdateFile();
    AutoUpdateCfgItem item;
    // With its entry gone there is nowhere to record progress, so the transfer is closed and the
    // run goes on without the archive.
    if (!journal.FindItem(m_ZipFileName, item)) {
        response.Close();
        return GoOnWithoutArchive();
    }

    const std::int64_t position = dynamic_cast<HttpClientFileStream&>(response).FilePos();
    mgr.SetCurDownM(Megabytes(position));
    mgr.SetDownProcess(response.DownProcess());
    const bool isDone = response.Status() == HttpListenerStatus::hsDone;
    // The digest is checked before the entry is marked done. Otherwise Download would skip a
    // damaged archive's request on the next entry and send it to unpacking again.
    if (isDone && !FileMatchesMd5(PersistentFile(m_ZipFileName), m_ZipFileName)) {
        LogSink::Error(fmt::format("The patch archive {} is damaged", m_ZipFileName));
        journal.Restart(m_ZipFileName);
        return mgr.Error(auError_ResZipReq, HTTP_FAILED);
    }
    journal.DownloadUpdate({m_ZipFileName, position, isDone});
    journal.SaveToLastFile();
    if (isDone) mgr.ChangeState(auUnZipRes);
}

void AutoUpdateResZipReqState::OnError([[maybe_unused]] HttpClientResponse& response, int status) {
    if (MeansNoArchive(status)) return GoOnWithoutArchive();
    AutoUpdateMgr& mgr = AutoUpdateMgr::Instance();
    // The server refused the recorded offset, so the entry starts over for the next try. The guard
    // keeps a failing journal from holding back the error report below.
    if (status == HttpHead::RANGE_NOT_SATISFIABLE) RunGuarded([&] { mgr.LocalUpdateFile().Restart(m_ZipFileName); });
    mgr.Error(auError_ResZipReq, status);
}

AutoUpdateUnZipState::~AutoUpdateUnZipState() {
    // The timer's handler points at this object, so it must not outlive it.
    DisposeTimer(m_UnZipTimer);
}

void AutoUpdateUnZipState::Enter(AutoUpdateMgr& target) {
    const std::string& archive = target.CurrUpdateZipFileMd5;
    if (archive.empty()) return target.EndAutoUpdate();
    // The name comes from the index, and PersistentFile throws for one that is not plain, so that
    // test has to come first.
    if (!IsPlainFileName(archive) || !FileExists(PersistentFile(archive))) return target.Error(auError_ResZipVerReq, 0);
    target.KeepUnpacked(nullptr);  // Gives up what an earlier entry staged before the staging folder is made anew.
    ZipTools::UnCompress(PersistentFile(archive));
    m_UnZipTimer = TimerMgr::Instance().EveryFrame({this, &AutoUpdateUnZipState::OnUnZipTimer}, true);
}

void AutoUpdateUnZipState::Exit([[maybe_unused]] AutoUpdateMgr& target) {
    DisposeTimer(m_UnZipTimer);
    // Waits for the worker and drops staged files that nobody took. Those already handed to the
    // manager are not affected.
    ZipTools::ResetUnCompress();
}

void AutoUpdateUnZipState::OnUnZipTimer([[maybe_unused]] Timer& timer, [[maybe_unused]] float elapsed) {
    AutoUpdateMgr& mgr = AutoUpdateMgr::Instance();
    mgr.SetDownProcess(ZipTools::UnCompressProcess());
    const ZipTools::UnCompressStatus status = ZipTools::UnStatus();
    if (status == ZipTools::UnCompressStatus::unComping) return;

    // The timer goes before the outcome is handled, so that a later frame cannot handle it twice.
    DisposeTimer(m_UnZipTimer);
    if (status == ZipTools::UnCompressStatus::unCompFinished) {
        // The files have to be taken before the change of state, because Exit resets ZipTools and
        // would discard them.
        mgr.KeepUnpacked(ZipTools::TakeUnpacked());
        mgr.ChangeState(mgr.IsFileListNoUpdate() ? auFinished : auGetResListReq);
    } else if (mgr.OnError) {
        mgr.OnError(auError_UnZipError, 0);
    }
}

}  // namespace AutoUpdate
