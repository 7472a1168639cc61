/*
 * Downloads the journal's unfinished files, several at once, and checks each before the run moves
 * on. Enter fills the waiting list and creates the slots; each Process call polls the running
 * checks and gives free slots their next item. A slot passes from download to check and is then
 * free again, while the HTTP callbacks find it through the response's user data. Bytes received
 * are saved to the journal as they come, so that an interrupted run can resume. The first failure
 * clears the waiting list and all slots, and stops the work until the state is entered again.
 */
#include "boot/update/states/file_download_state.h"

#include <algorithm>
#include <limits>
#include <utility>

#include <fmt/format.h>

#include "boot/http/response_kinds.h"
#include "boot/update/files/download_check.h"
#include "boot/update/files/update_folder.h"
#include "platform/core/log_sink.h"
#include "platform/text/format.h"

namespace AutoUpdate {

using namespace QvHttpClient;

namespace {

AutoUpdateMgr& Mgr() {
    return AutoUpdateMgr::Instance();
}

Ref<HttpClientFileStream> ResponseOf(const HttpClient& client) {
    return As<HttpClientFileStream>(client.Listener());
}

Ref<DonwloadItem> SlotOf(const Ref<HttpClientFileStream>& response) {
    return response ? response->UserData().AsObject<DonwloadItem>() : nullptr;
}

/// Whether an earlier run fetched the last byte, so that there is no rest to ask for and the digest can tell.
bool OnlyNeedsCheck(const AutoUpdateCfgItem& item) {
    const ResListFile& list = Mgr().ServerResListFile();
    const std::string key = list.FindFileNameMd5(item.fileContentMd5);
    // With 5000 of 5000 bytes recorded the file goes straight to the check; with 4999 the rest is
    // requested. Content that the server's list does not know has no size to compare with, so it
    // is requested too.
    return item.readBytes > 0 && IsMd5Digest(item.fileContentMd5) && !key.empty() &&
           item.readBytes == list.GetResInfo(key).fileSize;
}

}  // namespace

void DonwloadItem::SetNull() {
    item = {};
    http = nullptr;
    check = nullptr;
}

// Disposes of a running request before letting go of it. SetNull alone suits a slot whose request
// has already ended.
void DonwloadItem::Reset() {
    if (http) http->Dispose();
    SetNull();
}

void AutoUpdateFileDownloadState::Enter(AutoUpdateMgr& target) {
    target.HttpRelease();
    Reset();
    Attempt({this, &AutoUpdateFileDownloadState::DoInit});
}

void AutoUpdateFileDownloadState::Exit([[maybe_unused]] AutoUpdateMgr& target) {
    Reset();
}

void AutoUpdateFileDownloadState::Process([[maybe_unused]] AutoUpdateMgr& target) {
    Attempt({this, &AutoUpdateFileDownloadState::DoUpdate});
}

void AutoUpdateFileDownloadState::Reset() {
    ClearList();
    Mgr().SetDownProcess(0);
    m_IsError = false;
}

void AutoUpdateFileDownloadState::ClearList() {
    m_WaitList.clear();
    // The member list is emptied before the slots are reset, so a call back into this state during
    // the reset cannot change the list being walked.
    for (const Ref<DonwloadItem>& slot : std::exchange(m_DownList, {})) {
        slot->Reset();
    }
}

void AutoUpdateFileDownloadState::DoInit() {
    AutoUpdateCfgFile& journal = Mgr().LocalUpdateFile();
    journal.RestartLostFiles();
    for (const AutoUpdateCfgItem& item : journal.ToArray()) {
        if (item.isDone) {
            // Finished files count towards progress here and unfinished ones in StartDownload, so
            // no bytes are counted twice.
            AddDownloadedBytes(item.readBytes);
        } else {
            m_WaitList.push_back(item);
        }
    }
    if (m_WaitList.empty()) return ToNextState();

    // At least one slot, and no more than there are files: a thread count of 0 gives 1 slot, and a
    // count of 5 with 3 files waiting gives 3.
    m_DownList.resize(std::min<std::size_t>(std::max(Mgr().ThreadCount(), 1), m_WaitList.size()));
    std::ranges::generate(m_DownList, &Make<DonwloadItem>);
}

void AutoUpdateFileDownloadState::DoUpdate() {
    // Walks a copy, because a failed check or a change of state can clear m_DownList during the
    // loop. The copied references also keep the slots alive until it ends.
    for (const Ref<DonwloadItem>& slot : std::vector(m_DownList)) {
        if (slot->check) PollCheck(*slot);
        if (m_IsError) return;
        if (slot->IsCanUse() && GetNextDownload(slot->item)) StartDownload(*slot);
    }
}

bool AutoUpdateFileDownloadState::GetNextDownload(AutoUpdateCfgItem& item) {
    item = {};
    if (m_WaitList.empty()) return false;
    item = std::move(m_WaitList.front());
    m_WaitList.pop_front();
    return true;
}

void AutoUpdateFileDownloadState::StartDownload(DonwloadItem& slot) {
    const AutoUpdateCfgItem& item = slot.item;
    // Counts what earlier runs fetched; OnItemHttpProcess then adds just the growth.
    AddDownloadedBytes(item.readBytes);
    if (OnlyNeedsCheck(item)) return StartCheck(slot);

    const Ref<HttpClientFileStream> response =
        Make<HttpClientFileStream>(PersistentFile(item.fileContentMd5), item.readBytes, Mgr().HttpFileBufSize());
    // Both callbacks find their slot through this link. Once OnItemHttpEnd has cut it, a late
    // callback for the same response finds no slot and returns.
    response->SetUserData(Share(&slot));
    const std::string url =
        fmt::format("{}/{}/{}", Mgr().ResServerAddr(), Mgr().CurrServeResrVersion, item.fileContentMd5);
    slot.http = HttpHelper::OpenUrl(url, response, item.readBytes, {this, &AutoUpdateFileDownloadState::OnItemHttpEnd},
                                    {this, &AutoUpdateFileDownloadState::OnItemHttpProcess});
}

void AutoUpdateFileDownloadState::StartCheck(DonwloadItem& slot) {
    slot.check = Make<DownloadCheck>(PersistentFile(slot.item.fileContentMd5), slot.item.fileContentMd5);
}

void AutoUpdateFileDownloadState::OnItemHttpProcess(HttpClient& client) {
    const Ref<HttpClientFileStream> response = ResponseOf(client);
    const Ref<DonwloadItem> slot = SlotOf(response);
    if (!slot) return;
    const std::int64_t position = response->FilePos();
    // Without new bytes there is nothing to count, and the journal is spared a write.
    if (position == slot->item.readBytes) return;
    // The exchange stores the new position and yields the old one: going from 4000 to 6048 adds
    // 2048 bytes.
    AddDownloadedBytes(position - std::exchange(slot->item.readBytes, position));
    Attempt([&] { SaveRecord(slot->item); });
}

void AutoUpdateFileDownloadState::OnItemHttpEnd(HttpClient& client, HttpListenerStatus status) {
    const Ref<HttpClientFileStream> response = ResponseOf(client);
    const Ref<DonwloadItem> slot = SlotOf(response);
    if (!slot) return;
    response->SetUserData(nullptr);
    slot->http = nullptr;

    if (status == HttpListenerStatus::hsClosed) LogSink::Error("DownLoadItemhasClosed:" + slot->item.fileContentMd5);
    Attempt([&] {
        // A complete transfer is not yet a finished file; isDone waits for the verdict in
        // PollCheck.
        if (status == HttpListenerStatus::hsDone) return StartCheck(*slot);
        // A refused range means that the recorded offset is of no use, so the file starts over.
        // After other failures the recorded bytes stay for the next try.
        OnItemFailed(*slot, response->ErrorStatus() == HttpHead::RANGE_NOT_SATISFIABLE);
    });
}

void AutoUpdateFileDownloadState::PollCheck(DonwloadItem& slot) {
    switch (slot.check->GetVerdict()) {
        case DownloadCheck::Verdict::Pending: break;
        case DownloadCheck::Verdict::Bad:
            LogSink::Error(fmt::format("The download {} is damaged", slot.item.fileContentMd5));
            // The bytes on disk are wrong, so resuming after them would not help and the file has
            // to start over.
            OnItemFailed(slot, true);
            break;
        case DownloadCheck::Verdict::Sound:
            slot.item.isDone = true;
            SaveRecord(slot.item);
            // The slot is freed before the test below, which asks every slot, this one included,
            // whether it is free.
            slot.SetNull();
            if (IsAllHttpDone()) ToNextState();
    }
}

void AutoUpdateFileDownloadState::OnItemFailed(DonwloadItem& slot, bool restart) {
    const AutoUpdateCfgItem& item = slot.item;
    LogSink::Error(
        FormatText("[downloadFileErr]{0} download: {1:D} isOk: {2}", item.fileContentMd5, item.readBytes, item.isDone));
    if (restart) Mgr().LocalUpdateFile().Restart(item.fileContentMd5);
    // Stop resets this slot and with it the record that `item` refers to, so the log line and the
    // restart have to come first.
    Stop();
    Mgr().Error(AutoUpdateErrorType::auError_FileDown, HTTP_FAILED);
}

void AutoUpdateFileDownloadState::Attempt(const Action& step) {
    if (!Mgr().Attempt(AutoUpdateErrorType::auError_FileDown, step)) Stop();
}

void AutoUpdateFileDownloadState::Stop() {
    ClearList();
    m_IsError = true;
}

void AutoUpdateFileDownloadState::SaveRecord(const AutoUpdateCfgItem& item) {
    AutoUpdateCfgFile& journal = Mgr().LocalUpdateFile();
    // The file is written only when DownloadUpdate returns true.
    if (journal.DownloadUpdate(item)) journal.SaveToLastFile();
}

void AutoUpdateFileDownloadState::AddDownloadedBytes(std::int64_t bytes) {
    Mgr().SetCurDownM(Mgr().CurDownM() + Megabytes(bytes));
    DoUpdateDownProcess();
}

void AutoUpdateFileDownloadState::DoUpdateDownProcess() {
    const double total = Mgr().TotalDownM();
    // The bound is the smallest positive float, so a total of zero gives a progress of 0 and not a
    // division by zero; 25 of 100 megabytes give 0.25.
    const bool hasTotal = total > std::numeric_limits<float>::denorm_min();
    Mgr().SetDownProcess(hasTotal ? static_cast<float>(Mgr().CurDownM() / total) : 0);
}

bool AutoUpdateFileDownloadState::IsAllHttpDone() const {
    // An empty waiting list is not enough, as the last files may still be downloading or being
    // checked.
    return m_WaitList.empty() && std::ranges::all_of(m_DownList, &DonwloadItem::IsCanUse);
}

void AutoUpdateFileDownloadState::ToNextState() {
    Mgr().ChangeState(AutoUpdateState::auFinished);
}

}  // namespace AutoUpdate
