#pragma once

#include <cstdint>
#include <string>

#include "boot/update/states/base_state.h"

namespace QvHttpClient {
class HttpClientStrResponse;
}

namespace AutoUpdate {

/// A state that fetches one text from the CDN and decides by it how the run goes on.
class AutoUpdateTextState : public AutoUpdateBaseState {
public:
    /// `errType` is raised when the text cannot be fetched.
    explicit AutoUpdateTextState(AutoUpdateErrorType errType) : m_ErrorType(errType) {}

    /// For a request that is made with events.
    void OnReadEvent(QvHttpClient::HttpClientResponse& response, std::int64_t totalRead);
    virtual void OnError(QvHttpClient::HttpClientResponse& response, int status);

protected:
    /// Makes a request that reports on the main thread.
    void Fetch(const std::string& url);
    /// An exception is taken for a file error.
    virtual void OnText(const QvHttpClient::HttpClientStrResponse& response) = 0;

private:
    void OnHttpEnd(QvHttpClient::HttpClient& client, QvHttpClient::HttpListenerStatus status);
    void Decide(const QvHttpClient::HttpClientStrResponse* response);

    AutoUpdateErrorType m_ErrorType;
};

/// Fetches the CDN's "version.txt", and ends the run when it is the installed one or names no version.
class AutoUpdateCheckVersionState : public AutoUpdateTextState {
public:
    AutoUpdateCheckVersionState() : AutoUpdateTextState(AutoUpdateErrorType::auError_NoGetVersion) {}

    void Enter(AutoUpdateMgr& target) override;
    /// The only way onto the path of patch archives. Nothing calls it.
    void ToGetZipVerReq();

private:
    void OnText(const QvHttpClient::HttpClientStrResponse& response) override;
    void DoVersionTxt(const std::string& text);
};

/// Fetches the CDN's resource list and makes the journal that of the files which differ. A reply without any entry
/// ends the run with nothing changed; one that is damaged, or names files elsewhere, is an error.
class AutoUpdateFileListState : public AutoUpdateTextState {
public:
    AutoUpdateFileListState() : AutoUpdateTextState(AutoUpdateErrorType::auError_NoGetFileList) {}

    void Enter(AutoUpdateMgr& target) override;

private:
    void OnText(const QvHttpClient::HttpClientStrResponse& response) override;
    void DoFileListTxt(std::string_view text);
    void PlanDownloads(AutoUpdateMgr& mgr);
};

}  // namespace AutoUpdate
