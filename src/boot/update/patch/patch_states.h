#pragma once

#include <cstdint>
#include <string>

#include "boot/update/states/request_states.h"

// The path of patch archives: one archive with all that changed between the installed version and the CDN's, in place
// of single files. The first two states hear of their requests on a worker thread, which has the journal to itself
// until the next change of state has closed the request.

namespace AutoUpdate {

/// Looks the archive for this pair of versions up in the CDN's patch index. Without one, the run goes on file by file.
class AutoUpdateGetZipVerReqState : public AutoUpdateTextState {
public:
    AutoUpdateGetZipVerReqState() : AutoUpdateTextState(AutoUpdateErrorType::auError_ResZipVerReq) {}

    void Enter(AutoUpdateMgr& target) override;
    void OnError(QvHttpClient::HttpClientResponse& response, int status) override;

private:
    void OnText(const QvHttpClient::HttpClientStrResponse& response) override;
};

/// Downloads the archive, from where it stopped. If it cannot be had, the run goes on file by file.
class AutoUpdateResZipReqState : public AutoUpdateBaseState {
public:
    void Enter(AutoUpdateMgr& target) override;

private:
    void Download(AutoUpdateMgr& mgr);
    void OnReadEvent(QvHttpClient::HttpClientResponse& response, std::int64_t totalRead);
    void OnError(QvHttpClient::HttpClientResponse& response, int status);
    void RecordProgress(QvHttpClient::HttpClientResponse& response);

    std::string m_ZipFileName;  ///< The archive's content MD5.
};

/// Unpacks the archive beside the persistent folder's files: they go in with the list and the version at the end of the
/// run, all together, so that a failure or a kill on the way leaves the installed version whole.
class AutoUpdateUnZipState : public AutoUpdateBaseState {
public:
    ~AutoUpdateUnZipState() override;

    void Enter(AutoUpdateMgr& target) override;
    void Exit(AutoUpdateMgr& target) override;

private:
    void OnUnZipTimer(Timer& timer, float elapsed);

    Ref<ITimer> m_UnZipTimer;
};

}  // namespace AutoUpdate
