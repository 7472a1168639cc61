#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "boot/http/http_client_listener.h"
#include "framework/containers/linked_list.h"
#include "framework/dispose_object.h"
#include "platform/core/any.h"
#include "platform/net/http_exchange.h"

class ITimer;
class Timer;

namespace QvHttpClient {

enum class HttpClientType { httpGet, httpPost };

/// One request, which worker threads carry out and report to a listener. Its two time-outs are counted in ticks of the
/// unscaled frame timers, 0.033 s each, however long a tick really takes. Main thread only, but for `ResetReadTimeOut`.
///
/// Sending throws `std::invalid_argument` for a URL that is not HTTP. A request never ends inside the call that makes
/// it. Freeing a client closes it.
class HttpClient : public DisposeObject {
public:
    using Certificates = std::vector<ClientCertificate>;

    static constexpr int _cMaxConnectionLimit = 512;
    static constexpr float DEFAULT_TIME_OUT = 5;  ///< Seconds.

    HttpClient() = default;
    /// These two send at once.
    HttpClient(std::string url, Ref<IHttpClientListener> listener, float connectTimeOut, float readTimeOut,
               HttpClientType clientType, std::string_view postStr, bool isKeepAlive, Certificates certs);
    HttpClient(std::string url, Ref<IHttpClientListener> listener, std::int64_t filePos, float connectTimeOut,
               float readTimeOut);
    ~HttpClient() override;

    /// Closes what was running, and sends. `filePos` is the first byte wanted; without a body it is always a GET.
    void Init(std::string url, Ref<IHttpClientListener> listener, std::int64_t filePos, float connectTimeOut,
              float readTimeOut, HttpClientType clientType, Bytes postBuf, bool isKeepAlive, Certificates certs);

    /// Gives the request up. Once it returns the listener hears nothing more, so it waits for a call that is running:
    /// do not hold a lock that the listener's handlers take.
    void Close();
    /// Closes, and forgets all but the user data.
    void Clear();
    /// A pooled client is only cleared.
    void Dispose() override;

    /// Gives the read countdown its full time again. Any thread may call it.
    void ResetReadTimeOut();
    /// Makes the next request apply the process-wide settings again.
    static void ResetServerPointCallBack() { m_IsServerPointInited = false; }

    const std::string& Url() const { return m_Url; }
    float Timeout() const { return m_TimeOut; }
    float ReadTimeout() const { return m_ReadTimeOut; }
    const Ref<IHttpClientListener>& Listener() const { return m_Listener; }
    const Any& UserData() const { return m_UserData; }
    void SetUserData(Any value) { m_UserData = std::move(value); }
    bool IsUsedPool() const { return m_IsUsedPool; }
    void SetIsUsedPool(bool value) { m_IsUsedPool = value; }
    ListNode<HttpClient>& LinkNode() { return m_LinkNode; }

protected:
    void OnFree(bool isManual) override;

private:
    static Bytes GeneratorPostBuf(HttpClientType clientType, std::string_view postStr);
    static void CheckServicePoint();

    void Start();
    HttpRequest TakeRequest();
    void BeginResponse();
    void StopRequest();

    // On a worker.
    void OnRequest();
    void OnResponse();
    void ReportFailure(const std::exception& error);

    void OnConnectTick(Timer& timer, float elapsed);
    void OnReadTick(Timer& timer, float elapsed);
    /// Takes one tick off the countdown. True when it has run out.
    bool CountDown(float& seconds);
    void TimeOut(int status);
    HttpListenerStatus ListenerStatus() const;

    static bool m_IsServerPointInited;

    Any m_UserData;
    bool m_IsUsedPool = false;
    std::string m_Url;
    float m_TimeOut = DEFAULT_TIME_OUT;
    float m_ReadTimeOut = DEFAULT_TIME_OUT;
    std::mutex m_Lock;  ///< Guards the two countdowns.
    float m_CurConnectTime = DEFAULT_TIME_OUT;
    float m_CurReadTime = DEFAULT_TIME_OUT;
    Ref<ITimer> m_TimeOutTimer;
    Ref<ITimer> m_ReadOutTimer;
    Certificates m_Certs;
    HttpClientType m_ClientType = HttpClientType::httpGet;
    Ref<HttpExchange> m_Req;
    Ref<IHttpClientListener> m_Listener;
    std::int64_t m_FilePos = 0;
    Bytes m_PostBuf;
    bool m_IsKeppAlive = false;
    ListNode<HttpClient> m_LinkNode{this};
};

/// Logs the reason for which a listener gets only `HTTP_FAILED`.
void LogHttpFailure(std::string_view url, const std::exception& error);

}  // namespace QvHttpClient
