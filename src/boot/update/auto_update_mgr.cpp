#include "boot/update/auto_update_mgr.h"

#include <algorithm>
#include <utility>

#include "boot/http/response_kinds.h"
#include "boot/update/files/res_install.h"
#include "boot/update/files/update_folder.h"
#include "boot/update/patch/patch_states.h"
#include "boot/update/states/closing_states.h"
#include "boot/update/states/file_download_state.h"
#include "boot/update/states/prepare_state.h"
#include "boot/update/states/request_states.h"
#include "framework/file_path_mgr.h"
#include "platform/core/log_sink.h"
#include "resources/tasks/www_file_load_task.h"

namespace AutoUpdate {

using namespace QvHttpClient;

namespace {

constexpr int TEXT_BUFFER_SIZE = 4096;

}  // namespace

AutoUpdateMgr::AutoUpdateMgr() : m_WritePath(FilePathMgr::Instance().WritePath()) {
    m_UpdateFile.SetSaveFileName(PersistentFile(_cUpdateTxt));
    RegisterStates();
}

AutoUpdateMgr::~AutoUpdateMgr() = default;

void AutoUpdateMgr::RegisterStates() {
    using enum AutoUpdateState;
    RegisterState<AutoUpdatePrepareState, AutoUpdateMgr>(auPrepare);
    RegisterState<AutoUpdateCheckVersionState, AutoUpdateMgr>(auCheckVersionReq);
    RegisterState<AutoUpdateGetZipVerReqState, AutoUpdateMgr>(auGetZipVerReq);
    RegisterState<AutoUpdateResZipReqState, AutoUpdateMgr>(auGetResZipReq);
    RegisterState<AutoUpdateFileListState, AutoUpdateMgr>(auGetResListReq);
    RegisterState<AutoUpdateUnZipState, AutoUpdateMgr>(auUnZipRes);
    RegisterState<AutoUpdateFileDownloadState, AutoUpdateMgr>(auUpdateFileProcess);
    RegisterState<AutoUpdateFinishState, AutoUpdateMgr>(auFinished);
    RegisterState<AutoUpdateStateEnd, AutoUpdateMgr>(auEnd);
}

void AutoUpdateMgr::StartAutoUpdate(std::string url, float connectTimeOut, int httpFileBufSize) {
    StartMultAutoUpdate(std::move(url), 1, connectTimeOut, httpFileBufSize);
}

void AutoUpdateMgr::StartMultAutoUpdate(std::string url, int threadCnt, float connectTimeOut, int httpFileBufSize) {
    Clear();
    // Left now, and not only when the change is delivered: it must not finish the old run in the middle of the new one.
    if (const Ref<AutoUpdateStateMgr::State> state = m_StateMgr.CurrState()) state->Exit(*this);

    m_ResServerAddr = std::move(url);
    SetDownProcess(0);
    SetTotalDownM(0);
    SetCurDownM(0);
    SetThreadCount(threadCnt);
    m_HttpConnectTimeOut = connectTimeOut;
    m_HttpFileBufSize = httpFileBufSize;
    ChangeState(AutoUpdateState::auPrepare);
}

void AutoUpdateMgr::Update() {
    const Ref<AutoUpdateMgr> self = Share(this);
    TasksUpdate();
    StateUpdate();
    StateMsgUpdate();
}

void AutoUpdateMgr::StateMsgUpdate() {
    while (const std::optional<AutoUpdateMsgNode> node = TakeMsg()) {
        if (const std::optional<AutoUpdateState> state = node->autoUpdateState) {
            Release();
            if (m_StateMgr.ChangeState(*state) && OnStateChanged) OnStateChanged(*state);
        } else if (OnError) {
            OnError(node->errType, node->errStatus);
        }
    }
}

void AutoUpdateMgr::ChangeState(AutoUpdateState state) {
    AddMsg({state});
}

void AutoUpdateMgr::Error(AutoUpdateErrorType errType, int status) {
    AddMsg({std::nullopt, errType, status});
}

bool AutoUpdateMgr::Attempt(AutoUpdateErrorType errType, const Action& step) {
    const bool completed = RunGuarded(step);
    if (!completed) Error(errType, HTTP_FAILED);
    return completed;
}

void AutoUpdateMgr::AddMsg(AutoUpdateMsgNode node) {
    const std::scoped_lock lock(m_Lock);
    m_StateMsgList.push_back(node);
}

std::optional<AutoUpdateMgr::AutoUpdateMsgNode> AutoUpdateMgr::TakeMsg() {
    const std::scoped_lock lock(m_Lock);
    if (m_StateMsgList.empty()) return std::nullopt;
    const AutoUpdateMsgNode node = m_StateMsgList.front();
    m_StateMsgList.pop_front();
    return node;
}

void AutoUpdateMgr::CreateHttpTxt(const std::string& url, EndHandler onEnd, ProcessHandler onProcess) {
    if (url.empty()) return;
    OpenPolled(url, Make<HttpClientStrResponse>(TEXT_BUFFER_SIZE), 0, std::move(onEnd), std::move(onProcess));
}

Ref<HttpClient> AutoUpdateMgr::CreateHttpTxt(const std::string& url, ReadEvent OnReadEvt, ErrorEvent OnErrorEvt) {
    if (url.empty()) return nullptr;
    return OpenDirect(url, Make<HttpClientStrResponse>(TEXT_BUFFER_SIZE), 0, std::move(OnReadEvt),
                      std::move(OnErrorEvt));
}

void AutoUpdateMgr::CreateHttpFile(const std::string& url, std::int64_t process, EndHandler onEnd,
                                   ProcessHandler onProcess) {
    OpenPolled(url, CreateFileResponse(url, process), process, std::move(onEnd), std::move(onProcess));
}

Ref<HttpClient> AutoUpdateMgr::CreateHttpFile(const std::string& url, std::int64_t process, ReadEvent OnReadEvt,
                                              ErrorEvent OnErrorEvt) {
    return OpenDirect(url, CreateFileResponse(url, process), process, std::move(OnReadEvt), std::move(OnErrorEvt));
}

Ref<HttpClientResponse> AutoUpdateMgr::CreateFileResponse(const std::string& url, std::int64_t process) const {
    return Make<HttpClientFileStream>(PersistentFile(url.substr(url.rfind('/') + 1)), process, m_HttpFileBufSize);
}

void AutoUpdateMgr::OpenPolled(const std::string& url, const Ref<HttpClientResponse>& response, std::int64_t process,
                               EndHandler onEnd, ProcessHandler onProcess) {
    HttpRelease();
    const EndHandler forgetAndEnd(this, [this, onEnd](HttpClient& client, HttpListenerStatus status) {
        if (m_HttpClient.get() == &client) m_HttpClient = nullptr;  // It is about to serve someone else.
        if (onEnd) onEnd(client, status);
    });
    m_HttpClient = HttpHelper::OpenUrl(url, response, process, forgetAndEnd, std::move(onProcess), "", true, {},
                                       m_HttpConnectTimeOut);
}

Ref<HttpClient> AutoUpdateMgr::OpenDirect(const std::string& url, const Ref<HttpClientResponse>& response,
                                          std::int64_t process, ReadEvent onRead, ErrorEvent onError) {
    HttpRelease();
    response->OnReadEvt = std::move(onRead);
    response->OnErrorEvt = std::move(onError);
    return m_HttpClient = Make<HttpClient>(url, response, process, m_HttpConnectTimeOut, HttpClient::DEFAULT_TIME_OUT);
}

Ref<WWWFileLoadTask> AutoUpdateMgr::CreateWWWStreamAssets(const std::string& fileName, bool usePlatform) {
    const Ref<WWWFileLoadTask> task =
        WWWFileLoadTask::LoadFileAtStreamingAssetsPath(fileName, usePlatform, LoadPriority::Normal);
    m_TaskList.AddTask(task, true);
    return task;
}

void AutoUpdateMgr::HttpRelease() {
    if (const Ref<HttpClient> client = std::exchange(m_HttpClient, nullptr)) client->Dispose();
}

void AutoUpdateMgr::Release() {
    HttpRelease();
    TasksRelease();
}

void AutoUpdateMgr::Clear() {
    Release();  // First, since the request's worker may still queue.
    m_Unpacked.reset();
    const std::scoped_lock lock(m_Lock);
    m_StateMsgList.clear();
}

bool AutoUpdateMgr::CheckErrorFile(const std::string& contentMd5) const {
    return std::ranges::count(infos, contentMd5, &ResListFile::ResDiffInfo::fileContentMd5) > 0;
}

}  // namespace AutoUpdate
