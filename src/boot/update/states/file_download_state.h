#pragma once

#include <deque>
#include <vector>

#include "boot/update/states/base_state.h"

class DownloadCheck;

namespace AutoUpdate {

/// One download slot. It is busy while its file is fetched, and then while that is checked.
class DonwloadItem : public Object {
public:
    bool IsCanUse() const { return !http && !check; }
    /// Frees the slot and leaves the request alone.
    void SetNull();
    /// Frees the slot and gives the request up.
    void Reset();

    AutoUpdateCfgItem item;
    Ref<QvHttpClient::HttpClient> http;
    Ref<DownloadCheck> check;
};

/// Downloads the journal's unfinished files, each from where it stopped. The journal follows every frame's progress,
/// but calls a file done only when its request has ended well and the file has passed its check. The first failure
/// stops all downloads and is raised as `auError_FileDown`.
class AutoUpdateFileDownloadState : public AutoUpdateBaseState {
public:
    void Enter(AutoUpdateMgr& target) override;
    void Exit(AutoUpdateMgr& target) override;
    void Process(AutoUpdateMgr& target) override;

private:
    void Reset();
    void ClearList();
    void DoInit();
    void DoUpdate();
    bool GetNextDownload(AutoUpdateCfgItem& item);
    void StartDownload(DonwloadItem& slot);
    void StartCheck(DonwloadItem& slot);

    void OnItemHttpProcess(QvHttpClient::HttpClient& client);
    void OnItemHttpEnd(QvHttpClient::HttpClient& client, QvHttpClient::HttpListenerStatus status);
    void PollCheck(DonwloadItem& slot);
    /// `restart` discards what is on disk of the slot's file.
    void OnItemFailed(DonwloadItem& slot, bool restart);

    /// Runs a step in which a file operation may throw, which stops the downloads.
    void Attempt(const Action& step);
    void Stop();
    void SaveRecord(const AutoUpdateCfgItem& item);
    void AddDownloadedBytes(std::int64_t bytes);
    void DoUpdateDownProcess();
    bool IsAllHttpDone() const;
    void ToNextState();

    std::deque<AutoUpdateCfgItem> m_WaitList;
    std::vector<Ref<DonwloadItem>> m_DownList;
    bool m_IsError = false;
};

}  // namespace AutoUpdate
