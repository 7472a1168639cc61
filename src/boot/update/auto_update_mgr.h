#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "boot/http/http_client_response.h"
#include "boot/http/http_helper.h"
#include "boot/update/auto_update_state.h"
#include "boot/update/files/auto_update_cfg_file.h"
#include "framework/singleton_static.h"
#include "framework/state_mgr.h"
#include "framework/tasks/task_list.h"

class ResInstall;
class WWWFileLoadTask;

namespace AutoUpdate {

class AutoUpdateMgr;

class AutoUpdateStateMgr : public StateMgr<AutoUpdateState, AutoUpdateMgr> {
public:
    explicit AutoUpdateStateMgr(AutoUpdateMgr* target) : StateMgr(target) {}
};

/// Brings the resource files in the persistent folder to the state that a CDN publishes. A run needs the unscaled frame
/// timers ticked and `Update` called every frame. It never retries: after an error it waits to be started again, and
/// goes on from what it has downloaded. The installed files change only once everything has arrived and been checked.
///
/// Main thread only, but any thread may queue a change of state or an error, and read and set the progress.
class AutoUpdateMgr : public SingletonStatic<AutoUpdateMgr> {
public:
    using EndHandler = QvHttpClient::HttpHelper::EndHandler;
    using ProcessHandler = QvHttpClient::HttpHelper::ProcessHandler;
    using ReadEvent = QvHttpClient::HttpClientResponse::ReadEvent;
    using ErrorEvent = QvHttpClient::HttpClientResponse::ErrorEvent;

    static constexpr std::string_view _cVersionTxt = "version.txt";
    static constexpr std::string_view _cFileListTxt = "fileList.txt";
    static constexpr std::string_view _cUpdateTxt = "update.txt";

    AutoUpdateMgr();
    ~AutoUpdateMgr() override;

    /// Starts a run from the CDN root `url`, in place of the one under way. The time-out is in seconds, usually 5, and
    /// the buffer in bytes, usually 65536. No event is raised before the next `Update`.
    void StartAutoUpdate(std::string url, float connectTimeOut, int httpFileBufSize);
    /// The same with `threadCnt` downloads at a time.
    void StartMultAutoUpdate(std::string url, int threadCnt, float connectTimeOut, int httpFileBufSize);
    /// Advances the run and raises the events. A handler may start a new run.
    void Update();

    double CurDownM() const { return m_CurDownM; }
    void SetCurDownM(double value) { m_CurDownM = value; }
    double TotalDownM() const { return m_TotalDownM; }
    void SetTotalDownM(double value) { m_TotalDownM = value; }
    /// From 0 to 1.
    float DownProcess() const { return m_DownProcess; }
    void SetDownProcess(float value) { m_DownProcess = value; }

    /// Raised once the state has been entered.
    Delegate<void(AutoUpdateState state)> OnStateChanged;
    Delegate<void(AutoUpdateErrorType errType, int status)> OnError;

    // The rest is for the states.

    /// These three only queue; `Update` delivers in order.
    void ChangeState(AutoUpdateState state);
    void EndAutoUpdate() { ChangeState(AutoUpdateState::auEnd); }
    void Error(AutoUpdateErrorType errType, int status);
    /// Runs `step`. If it throws, that is logged and queued as the error, and the result is false.
    bool Attempt(AutoUpdateErrorType errType, const Action& step);

    /// Each replaces the current request. The forms with handlers report on the main thread, and those with events on
    /// a worker. A file goes into the persistent folder under the URL's last segment, from byte `process` on.
    void CreateHttpTxt(const std::string& url, EndHandler onEnd, ProcessHandler onProcess);
    Ref<QvHttpClient::HttpClient> CreateHttpTxt(const std::string& url, ReadEvent OnReadEvt, ErrorEvent OnErrorEvt);
    void CreateHttpFile(const std::string& url, std::int64_t process, EndHandler onEnd, ProcessHandler onProcess);
    Ref<QvHttpClient::HttpClient> CreateHttpFile(const std::string& url, std::int64_t process, ReadEvent OnReadEvt,
                                                 ErrorEvent OnErrorEvt);
    /// Starts reading a file of the package.
    Ref<WWWFileLoadTask> CreateWWWStreamAssets(const std::string& fileName, bool usePlatform);

    void HttpRelease();
    void TasksRelease() { m_TaskList.Clear(); }
    void Release();
    /// Releases, and drops what is queued and what was unpacked.
    void Clear();

    /// Reads version text. False, with all three empty, when it has no lines.
    static bool GetResVer(std::string_view content, std::string& ver, std::string& fileListMd5, std::string& zipMd5);
    static bool GetResVerByFileName(const std::string& fileName, std::string& ver, std::string& fileListMd5,
                                    std::string& zipMd5);
    void GetResZipFileMd5(std::string_view content, std::string& zipMd5) const;
    void LoadServerResVer(std::string_view content);
    /// Reads the installed version, the installed list and the journal.
    void LoadLocalState();

    /// Versions are only equal or not, so a CDN can go back to an earlier one.
    bool IsVersionTxtNoUpdate() const;
    bool IsFileListNoUpdate() const;
    bool IsVersionNoUpdate() const { return IsVersionTxtNoUpdate() && IsFileListNoUpdate(); }

    /// Files that are to be fetched again although the installed list has them.
    std::vector<ResListFile::ResDiffInfo>& GetErrorFileInfos() { return infos; }
    bool CheckErrorFile(const std::string& contentMd5) const;

    /// Makes the journal that of this diff, and saves it.
    void UpdateToUpdateTxt(const std::vector<ResListFile::ResDiffInfo>& newInfos);
    void ClearDownList() { m_UpdateFile.Clear(); }

    // The steps that install a finished download, in their order. The first four stage their changes in `install`,
    // which puts them all in place at once, or none. Without a server list the first three do nothing.
    void RemoveLocalFilesFromDiffServerFileList(ResInstall& install);
    void ChangeUpdateFileNames(ResInstall& install);
    void ServerFileListToClientFileList(ResInstall& install);
    void ServerResVerToClientResVer(ResInstall& install);
    void RemoveUpdateTxt();
    /// The files a patch archive staged, to go in with the rest of the run's changes, or else nothing.
    void KeepUnpacked(std::unique_ptr<ResInstall> install);
    std::unique_ptr<ResInstall> TakeUnpacked();

    int ThreadCount() const { return m_ThreadCount; }
    void SetThreadCount(int value) { m_ThreadCount = value; }
    float HttpConnectTimeOut() const { return m_HttpConnectTimeOut; }
    int HttpFileBufSize() const { return m_HttpFileBufSize; }
    const std::string& ResServerAddr() const { return m_ResServerAddr; }
    const std::string& WritePath() const { return m_WritePath; }
    ResListFile& LocalResListFile() { return m_LocalResListFile; }
    ResListFile& ServerResListFile() { return m_ServerResListFile; }
    AutoUpdateCfgFile& LocalUpdateFile() { return m_UpdateFile; }

    std::string CurrServeResrVersion;
    std::string ServerFileListContentMd5;
    std::string ServerZipVerMd5;
    std::string LocalResVersion;
    std::string LocalFileListContentMd5;
    std::string CurrUpdateZipFileMd5;

private:
    /// A change of state, or else an error.
    struct AutoUpdateMsgNode {
        std::optional<AutoUpdateState> autoUpdateState;
        AutoUpdateErrorType errType = AutoUpdateErrorType::auError_None;
        int errStatus = 0;
    };

    static void RegisterStates();

    void TasksUpdate() { m_TaskList.Process(); }
    void StateUpdate() { m_StateMgr.Process(*this); }
    void StateMsgUpdate();
    void AddMsg(AutoUpdateMsgNode node);
    std::optional<AutoUpdateMsgNode> TakeMsg();

    Ref<QvHttpClient::HttpClientResponse> CreateFileResponse(const std::string& url, std::int64_t process) const;
    void OpenPolled(const std::string& url, const Ref<QvHttpClient::HttpClientResponse>& response, std::int64_t process,
                    EndHandler onEnd, ProcessHandler onProcess);
    Ref<QvHttpClient::HttpClient> OpenDirect(const std::string& url,
                                             const Ref<QvHttpClient::HttpClientResponse>& response,
                                             std::int64_t process, ReadEvent onRead, ErrorEvent onError);

    std::string m_ResServerAddr;
    std::string m_WritePath;
    AutoUpdateStateMgr m_StateMgr{this};
    TaskList m_TaskList;
    ResListFile m_LocalResListFile;
    ResListFile m_ServerResListFile;
    AutoUpdateCfgFile m_UpdateFile;
    std::vector<ResListFile::ResDiffInfo> infos;
    std::unique_ptr<ResInstall> m_Unpacked;
    float m_HttpConnectTimeOut = QvHttpClient::HttpClient::DEFAULT_TIME_OUT;
    int m_HttpFileBufSize = 65536;
    std::atomic<int> m_ThreadCount = 1;
    std::atomic<double> m_TotalDownM = 0;
    std::atomic<double> m_CurDownM = 0;
    std::atomic<float> m_DownProcess = 0;
    std::mutex m_Lock;  ///< Guards the queue.
    std::deque<AutoUpdateMsgNode> m_StateMsgList;
    Ref<QvHttpClient::HttpClient> m_HttpClient;  ///< Last, so that its worker is stopped before the rest goes.
};

}  // namespace AutoUpdate
