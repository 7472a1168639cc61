#pragma once

#include <cstdint>
#include <string>

#include "boot/update/apk/apk_update_monitor.h"
#include "framework/basic_state.h"
#include "platform/core/delegate.h"

namespace QvHttpClient {
class HttpClient;
class HttpClientResponse;
}  // namespace QvHttpClient

namespace QvLib::ApkUpdate {

/// The base of the package update's states. A state has at most one request, which it drops when it is left.
class ApkUpdateBaseState : public BasicState<ApkUpdateState, ApkUpdateMonitor> {
public:
    void Exit(ApkUpdateMonitor& target) override;
    /// Gives the request up, so that its end is never reported.
    virtual void Clear();

protected:
    /// `onEnd` is told whether the whole body came. A URL that is not HTTP is logged, and fails at once.
    void Request(const std::string& url, const Ref<QvHttpClient::HttpClientResponse>& response, std::int64_t startPos,
                 const Delegate<void(bool isDone)>& onEnd);
    /// `onText` gets an empty text when the request has failed.
    void RequestText(const std::string& url, const Delegate<void(const std::string& text)>& onText);

private:
    Ref<QvHttpClient::HttpClient> m_Http;
};

/// Asks whether the server has a newer package than the installed one.
class Apk_CheckVersionState : public ApkUpdateBaseState {
public:
    void Enter(ApkUpdateMonitor& target) override;

private:
    void CheckVersion(ApkUpdateMonitor& target, const std::string& document);
};

/// Fetches the difference map, and deletes the saved files that this update has no use for.
class Apk_CheckApkDiff : public ApkUpdateBaseState {
public:
    void Enter(ApkUpdateMonitor& target) override;

private:
    /// False when the document does not describe this update.
    bool CheckDiff(ApkUpdateMonitor& target, const std::string& document);
};

/// Looks whether the new package has been built already.
class Apk_CheckLocalNewApk : public ApkUpdateBaseState {
public:
    void Enter(ApkUpdateMonitor& target) override;
};

/// Downloads the difference archive, or what is missing of it.
class Apk_CheckLocalNewZip : public ApkUpdateBaseState {
public:
    void Enter(ApkUpdateMonitor& target) override;

private:
    void Download(ApkUpdateMonitor& target, const DiffApkInfo& info, const std::string& zipFile,
                  const std::string& sideFile, std::int64_t start);
};

}  // namespace QvLib::ApkUpdate
