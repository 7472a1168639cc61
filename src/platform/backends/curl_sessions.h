#pragma once

#include <atomic>
#include <memory>
#include <string>

#include <curl/curl.h>

/// A libcurl transfer with the connections that it keeps open, lent to one request at a time. For as long as it exists
/// it counts against its host's connection limit; afterwards the connections serve a later request.
class CurlSession {
public:
    /// Waits until the host is below its limit. Null when `aborted` was set meanwhile.
    static std::unique_ptr<CurlSession> Borrow(const std::string& url, const std::atomic<bool>& aborted);
    /// Makes those who wait in `Borrow` look at their flags.
    static void WakeBorrowers();

    CurlSession(const CurlSession&) = delete;
    CurlSession& operator=(const CurlSession&) = delete;
    ~CurlSession();

    CURLM* Multi() const { return m_multi; }
    /// It has no options yet but the trusted roots.
    CURL* Transfer() const { return m_transfer; }

private:
    CurlSession() = default;

    std::string m_host;
    CURLM* m_multi = nullptr;
    CURL* m_transfer = nullptr;
};
