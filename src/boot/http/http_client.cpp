/*
 * Carries out one HTTP request at a time and reports it to a listener. `Init` fills the fields and
 * calls `Start`. A GET then waits for its answer at once, while a POST is first sent on a worker
 * and goes on when `OnConnectTick` sees `hsRequested`. Frame timers on the main thread count the
 * two time-outs; `OnRequest` and `OnResponse` run on workers. `Close` stops the timers and the
 * exchange before the listener hears `OnClose`, after which `Init` can use the same client again.
 */
#include "boot/http/http_client.h"

#include <limits>
#include <utility>

#include <fmt/format.h>

#include "framework/timers/timer_mgr.h"
#include "platform/core/log_sink.h"
#include "platform/core/numbers.h"
#include "platform/core/process_state.h"

namespace QvHttpClient {

namespace {

constexpr float SECONDS_PER_TICK = 0.033f;
constexpr float MILLISECONDS_PER_SECOND = 1000;

const ResetHook resetSettings(ResetStage::Game, &HttpClient::ResetServerPointCallBack);

/// Whether the answer to a request for the bytes from `firstByte` on cannot be added to those before them.
bool RefusesRange(const HttpHead& head, std::int64_t firstByte) {
    // A partial answer may start elsewhere than asked: with `firstByte` 1000, one that starts at
    // 900 would repeat 100 bytes. A plain 200 is not refused here.
    return head.status == HttpHead::RANGE_NOT_SATISFIABLE ||
           (head.status == HttpHead::PARTIAL_CONTENT && head.firstByte != firstByte);
}

}  // namespace

bool HttpClient::m_IsServerPointInited = false;

HttpClient::HttpClient(std::string url, Ref<IHttpClientListener> listener, float connectTimeOut, float readTimeOut,
                       HttpClientType clientType, std::string_view postStr, bool isKeepAlive, Certificates certs) {
    Init(std::move(url), std::move(listener), 0, connectTimeOut, readTimeOut, clientType,
         GeneratorPostBuf(clientType, postStr), isKeepAlive, std::move(certs));
}

HttpClient::HttpClient(std::string url, Ref<IHttpClientListener> listener, std::int64_t filePos, float connectTimeOut,
                       float readTimeOut) {
    Init(std::move(url), std::move(listener), filePos, connectTimeOut, readTimeOut, HttpClientType::httpGet, {}, true,
         {});
}

HttpClient::~HttpClient() {
    // `Close` clears `m_Req`, so the listener of a client that is closed already is not told
    // again. The guard is there because no exception may leave a destructor.
    if (m_Req) RunGuarded([this] { Close(); });
}

void HttpClient::Init(std::string url, Ref<IHttpClientListener> listener, std::int64_t filePos, float connectTimeOut,
                      float readTimeOut, HttpClientType clientType, Bytes postBuf, bool isKeepAlive,
                      Certificates certs) {
    // Must come first: the old listener still has to get its `OnClose`, and workers read the
    // fields that are overwritten below.
    if (m_Req) Close();
    m_IsDispose = false;
    m_Url = std::move(url);
    m_Listener = std::move(listener);
    m_FilePos = filePos;
    m_CurConnectTime = m_TimeOut = connectTimeOut;
    m_CurReadTime = m_ReadTimeOut = readTimeOut;
    m_ClientType = clientType;
    m_PostBuf = std::move(postBuf);
    m_IsKeppAlive = isKeepAlive;
    m_Certs = std::move(certs);
    CheckServicePoint();
    Start();
}

void HttpClient::Close() {
    // Has to precede `OnClose`, so that no worker is still inside the listener by then.
    StopRequest();
    m_Req = nullptr;
    if (const Ref<IHttpClientListener> listener = m_Listener) listener->OnClose();
}

void HttpClient::Clear() {
    Close();
    m_Certs.clear();
    m_Listener = nullptr;
    m_FilePos = 0;
    m_PostBuf.clear();
    m_IsKeppAlive = false;
    m_ClientType = HttpClientType::httpGet;
    m_CurConnectTime = m_CurReadTime = m_TimeOut = m_ReadTimeOut = DEFAULT_TIME_OUT;
    m_Url.clear();
}

void HttpClient::Dispose() {
    if (m_IsUsedPool) {
        // The client lives on without a listener, which `HttpHelper` takes for `hsClosed` at its
        // next visit.
        Clear();
    } else {
        DisposeObject::Dispose();
    }
}

void HttpClient::ResetReadTimeOut() {
    const std::scoped_lock lock(m_Lock);
    m_CurReadTime = m_ReadTimeOut;
}

void HttpClient::OnFree([[maybe_unused]] bool isManual) {
    Close();
}

Bytes HttpClient::GeneratorPostBuf(HttpClientType clientType, std::string_view postStr) {
    return clientType == HttpClientType::httpPost ? ToBytes(postStr) : Bytes();
}

void HttpClient::CheckServicePoint() {
    // The exchange sets the flag as it tests it, so the limit is applied once, until a reset
    // clears the flag.
    if (!std::exchange(m_IsServerPointInited, true)) HttpExchange::SetConnectionLimit(_cMaxConnectionLimit);
}

void HttpClient::Start() {
    // Has to be settled before `TakeRequest`, which goes by the type and moves the body out of
    // `m_PostBuf`.
    if (m_PostBuf.empty()) m_ClientType = HttpClientType::httpGet;
    m_Req = HttpExchange::Create(TakeRequest());
    m_TimeOutTimer = TimerMgr::Instance().EveryFrame({this, &HttpClient::OnConnectTick}, true);
    if (m_ClientType == HttpClientType::httpGet) return BeginResponse();

    if (m_Listener) m_Listener->OnRequesting();
    // Workers get a plain pointer, so that they never free the client. `Close` waits for them.
    m_Req->WhenSent([this] { OnRequest(); });
}

HttpRequest HttpClient::TakeRequest() {
    HttpRequest request;
    request.url = m_Url;
    request.firstByte = m_FilePos;
    request.keepAlive = m_IsKeppAlive;
    request.certificates = m_Certs;
    // Seconds become milliseconds, 5 giving 5000, and a value too large for an `int` is clamped.
    request.answerTimeout = SaturatingCast<int>(m_TimeOut * MILLISECONDS_PER_SECOND);
    request.readTimeout = SaturatingCast<int>(m_ReadTimeOut * MILLISECONDS_PER_SECOND);
    if (m_ClientType == HttpClientType::httpPost) {
        request.isPost = true;
        request.contentType = "application/x-www-form-urlencoded";
        request.body = std::exchange(m_PostBuf, {});
    }
    return request;
}

void HttpClient::BeginResponse() {
    // Precedes `WhenAnswered` because `HttpClientResponse` resets its state in `OnStart`, which
    // would wipe out an answer that had come already.
    if (m_Listener) m_Listener->OnStart();
    m_Req->WhenAnswered([this] { OnResponse(); });
}

void HttpClient::StopRequest() {
    DisposeTimer(m_TimeOutTimer);
    DisposeTimer(m_ReadOutTimer);
    if (m_Req) m_Req->Close();
}

void HttpClient::OnRequest() {
    try {
        m_Req->Send();
        if (m_Listener) m_Listener->OnRequested();
    } catch (const std::exception& error) {
        ReportFailure(error);
    }
}

void HttpClient::OnResponse() {
    ResetReadTimeOut();
    if (!m_Listener) return m_Req->Abort();
    try {
        const HttpHead& head = m_Req->Head();
        // Comes before `ThrowIfError`, whose exception would reach the listener as `HTTP_FAILED`
        // and lose the 416.
        if (RefusesRange(head, m_FilePos)) return m_Listener->OnError(HttpHead::RANGE_NOT_SATISFIABLE);
        head.ThrowIfError();
        if (head.status == HttpHead::OK || head.status == HttpHead::PARTIAL_CONTENT) {
            m_Listener->OnResponse(*m_Req, *this);
        } else {
            // A 204, for example, is no error page but has no body to read either, so the listener
            // gets its number.
            m_Listener->OnError(head.status);
        }
    } catch (const std::exception& error) {
        ReportFailure(error);
    }
}

void HttpClient::ReportFailure(const std::exception& error) {
    LogHttpFailure(m_Url, error);
    if (m_Listener) m_Listener->OnError(HTTP_FAILED);
}

void HttpClient::OnConnectTick([[maybe_unused]] Timer& timer, [[maybe_unused]] float elapsed) {
    const HttpListenerStatus status = ListenerStatus();
    // The worker has sent the body. The wait for the answer starts here, on the main thread, with
    // the full connect time; `OnStart` moves the status on, so the next tick does not come this
    // way again.
    if (m_ClientType == HttpClientType::httpPost && status == HttpListenerStatus::hsRequested) {
        m_CurConnectTime = m_TimeOut;
        return BeginResponse();
    }
    if (!CountDown(m_CurConnectTime)) return;
    if (status == HttpListenerStatus::hsWating || status == HttpListenerStatus::hsRequesting) {
        return TimeOut(HttpHead::REQUEST_TIMEOUT);
    }
    // An answer has come, or the request is over. The read countdown begins only now that the
    // connect time has run out, and it begins with its full time.
    DisposeTimer(m_TimeOutTimer);
    ResetReadTimeOut();
    m_ReadOutTimer = TimerMgr::Instance().EveryFrame({this, &HttpClient::OnReadTick}, true);
}

void HttpClient::OnReadTick([[maybe_unused]] Timer& timer, [[maybe_unused]] float elapsed) {
    if (CountDown(m_CurReadTime)) TimeOut(HTTP_FAILED);
}

// Takes the lock because a worker may refill the read countdown meanwhile. A countdown of 5 s runs
// out at the 152nd tick: 151 ticks leave 0.017 s, and the next goes below zero.
bool HttpClient::CountDown(float& seconds) {
    const std::scoped_lock lock(m_Lock);
    seconds -= SECONDS_PER_TICK;
    return seconds <= std::numeric_limits<float>::denorm_min();
}

void HttpClient::TimeOut(int status) {
    // Closing waits for a running worker, so `IsEnd` below also sees a request that finished just
    // now, and that one is not reported as timed out.
    StopRequest();
    const Ref<IHttpClientListener> listener = m_Listener;
    if (listener && !listener->IsEnd()) listener->OnError(status);
}

HttpListenerStatus HttpClient::ListenerStatus() const {
    return m_Listener ? m_Listener->Status() : HttpListenerStatus::hsNone;
}

void LogHttpFailure(std::string_view url, const std::exception& error) {
    const HttpError* failure = dynamic_cast<const HttpError*>(&error);
    // Giving a request up aborts its exchange, so this is an expected end and not worth a warning.
    if (failure && failure->Failure() == HttpFailure::Aborted) return;
    // A query may hold a player's token.
    LogSink::Warning(fmt::format("The request for {} failed: {}", url.substr(0, url.find('?')), error.what()));
}

}  // namespace QvHttpClient
