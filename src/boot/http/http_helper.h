#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "boot/http/http_client.h"
#include "framework/pools/object_pool.h"

namespace QvHttpClient {

/// Makes requests with pooled clients and reports on them from an unscaled frame timer, to at most five a tick, in
/// turn. Main thread only.
class HttpHelper {
public:
    /// The status is `hsDone`, `hsError`, or `hsClosed` for a request that was closed or disposed.
    using EndHandler = Delegate<void(HttpClient& client, HttpListenerStatus status)>;
    using ProcessHandler = Delegate<void(HttpClient& client)>;

    /// A running client's user data.
    class HttpClientCallBack : public Object {
    public:
        EndHandler OnEnd;
        ProcessHandler OnProcess;
    };

    /// A POST when there is a `postStr`, else a GET. Null for an empty URL, no listener or a negative position; throws
    /// for a URL that is not HTTP. `onProcess` runs at each visit, and once more before `onEnd`. After `onEnd` the
    /// client serves someone else, so forget it there.
    static Ref<HttpClient> OpenUrl(const std::string& url, const Ref<IHttpClientListener>& listener,
                                   std::int64_t filePos, EndHandler onEnd, ProcessHandler onProcess = nullptr,
                                   std::string_view postStr = "", bool isKeepAlive = true,
                                   HttpClient::Certificates certs = {},
                                   float connectTimeOut = HttpClient::DEFAULT_TIME_OUT,
                                   float readTimeOut = HttpClient::DEFAULT_TIME_OUT);
    static Ref<HttpClient> OpenUrl(const std::string& url, const Ref<IHttpClientListener>& listener, EndHandler onEnd,
                                   ProcessHandler onProcess = nullptr, std::string_view postStr = "",
                                   bool isKeepAlive = true, HttpClient::Certificates certs = {},
                                   float connectTimeOut = HttpClient::DEFAULT_TIME_OUT,
                                   float readTimeOut = HttpClient::DEFAULT_TIME_OUT);

    static Ref<HttpClient> CreateHttpClient();
    /// Nothing for null, or for a client that is in the pool already.
    static void InPool(HttpClient* client);
    /// Closes every running client, without a report.
    static void OnAppExit();

    static int PoolCount() { return m_Pool.Count(); }
    static int RunCount() { return m_LinkList.Count(); }

    /// Adds the present time to a plain-HTTP URL, so that no cache on the way answers for the server.
    static std::string AddTimeStamp(const std::string& url);
    /// "key=value&key=value" from keys and values in turn, which must be form-encoded already.
    static std::string GeneratorPostString(const std::vector<std::string>& keyValues);

private:
    static void OnTimerEvent(Timer& timer, float elapsed);
    static void Serve(HttpClient& client);
    static void Reset();

    static Utils::ObjectPool<HttpClient> m_Pool;
    static LinkedList<HttpClient> m_LinkList;
    static Ref<ITimer> m_Timer;
};

}  // namespace QvHttpClient
