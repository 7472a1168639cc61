/*
 * Runs requests on pooled clients and tells their owners how they fare. `OpenUrl` takes a client
 * from the pool, starts it and links it into `m_LinkList`; `OnTimerEvent` walks that list and lets
 * `Serve` call the handlers. A client that has ended leaves the list, gets its last report and
 * goes back to the pool through `InPool`. The pool, the list and the timer are static, and `Reset`
 * empties them together.
 */
#include "boot/http/http_helper.h"

#include <optional>
#include <utility>

#include <fmt/format.h>

#include "framework/timers/timer_mgr.h"
#include "platform/core/process_state.h"
#include "platform/frame/frame_loop.h"
#include "platform/text/date_time.h"
#include "platform/text/strings.h"

namespace QvHttpClient {

namespace {

constexpr int MAX_CLIENTS_PER_TICK = 5;

/// How the request ended; nothing while it runs.
std::optional<HttpListenerStatus> EndOf(const HttpClient& client) {
    const Ref<IHttpClientListener>& listener = client.Listener();
    // `Dispose` on a pooled client takes its listener away, and `Close` sets a
    // `HttpClientResponse` back to `hsNone`; both count as given up.
    if (!listener || listener->Status() == HttpListenerStatus::hsNone) return HttpListenerStatus::hsClosed;
    return listener->IsEnd() ? std::optional(listener->Status()) : std::nullopt;
}

}  // namespace

Utils::ObjectPool<HttpClient> HttpHelper::m_Pool;
LinkedList<HttpClient> HttpHelper::m_LinkList;
Ref<ITimer> HttpHelper::m_Timer;

Ref<HttpClient> HttpHelper::OpenUrl(const std::string& url, const Ref<IHttpClientListener>& listener,
                                    std::int64_t filePos, EndHandler onEnd, ProcessHandler onProcess,
                                    std::string_view postStr, bool isKeepAlive, HttpClient::Certificates certs,
                                    float connectTimeOut, float readTimeOut) {
    if (url.empty() || !listener || filePos < 0) return nullptr;
    const Ref<HttpClient> client = CreateHttpClient();
    if (onEnd || onProcess) {
        const Ref<HttpClientCallBack> callBack = Make<HttpClientCallBack>();
        callBack->OnEnd = std::move(onEnd);
        callBack->OnProcess = std::move(onProcess);
        // Set before `Init`, which leaves the user data alone.
        client->SetUserData(callBack);
    }
    client->Init(url, listener, filePos, connectTimeOut, readTimeOut,
                 postStr.empty() ? HttpClientType::httpGet : HttpClientType::httpPost, ToBytes(postStr), isKeepAlive,
                 std::move(certs));
    // Linked only after `Init` has returned, so a client whose URL makes it throw is not visited
    // by the timer.
    m_LinkList.AddLast(client->LinkNode());
    return client;
}

Ref<HttpClient> HttpHelper::OpenUrl(const std::string& url, const Ref<IHttpClientListener>& listener, EndHandler onEnd,
                                    ProcessHandler onProcess, std::string_view postStr, bool isKeepAlive,
                                    HttpClient::Certificates certs, float connectTimeOut, float readTimeOut) {
    return OpenUrl(url, listener, 0, std::move(onEnd), std::move(onProcess), postStr, isKeepAlive, std::move(certs),
                   connectTimeOut, readTimeOut);
}

Ref<HttpClient> HttpHelper::CreateHttpClient() {
    const Ref<HttpClient> client = m_Pool.GetObject();
    client->Clear();
    client->SetIsUsedPool(true);
    if (!m_Timer) {
        m_Timer = TimerMgr::Instance().EveryFrame(&HttpHelper::OnTimerEvent, true);
        AtNextReset(&HttpHelper::Reset);
    }
    return client;
}

void HttpHelper::InPool(HttpClient* client) {
    // Storing a client twice would let the pool hand it to two callers.
    if (!client || m_Pool.Contains(client)) return;
    // Holds the client while it leaves the list, whose reference may be the last.
    const Ref<HttpClient> kept = Share(client);
    m_LinkList.Remove(client->LinkNode());
    // `Clear` keeps the user data, so the old handlers have to be dropped here.
    client->SetUserData(nullptr);
    client->Clear();
    m_Pool.Store(kept);
}

void HttpHelper::OnAppExit() {
    // `InPool` unlinks the client being visited, so `Walk` has to bear removals on the way.
    for (const Ref<HttpClient>& client : m_LinkList.Walk()) {
        InPool(client.get());
    }
}

std::string HttpHelper::AddTimeStamp(const std::string& url) {
    if (IsHttpsUrl(url)) return url;
    // "list" becomes "list?t=..." and "list?x=1" becomes "list?x=1&t=...".
    const char separator = url.find('?', 1) == url.npos ? '?' : '&';
    return fmt::format("{}{}t={}", url, separator, WallClock::Utc().Ticks());
}

std::string HttpHelper::GeneratorPostString(const std::vector<std::string>& keyValues) {
    std::vector<std::string> pairs;
    // Steps over the values, each with its key just before it: a, 1, b, 2 gives "a=1&b=2". A last
    // key without a value is left out.
    for (std::size_t value = 1; value < keyValues.size(); value += 2) {
        pairs.push_back(keyValues[value - 1] + "=" + keyValues[value]);
    }
    return Join(pairs, "&");
}

void HttpHelper::OnTimerEvent([[maybe_unused]] Timer& timer, [[maybe_unused]] float elapsed) {
    int visits = 0;
    for (const Ref<HttpClient>& client : m_LinkList.Walk()) {
        Serve(*client);
        // `Serve` moves running clients to the back, so the next tick goes on with the others. Of
        // 12 that keep running, the ticks visit 1 to 5, 6 to 10, then 11, 12 and 1 to 3.
        if (++visits == MAX_CLIENTS_PER_TICK) break;
    }
}

void HttpHelper::Serve(HttpClient& client) {
    // The list is put in order first, since the handlers may open, dispose and pool any client.
    const std::optional<HttpListenerStatus> end = EndOf(client);
    if (end) {
        m_LinkList.Remove(client.LinkNode());
    } else {
        m_LinkList.AddLast(client.LinkNode());
    }

    // The reference keeps both handlers alive even if one of them pools the client, which clears
    // its user data.
    if (const Ref<HttpClientCallBack> callBack = client.UserData().AsObject<HttpClientCallBack>()) {
        // A closed client may have lost its URL and listener already, so there is no progress to
        // report.
        if (callBack->OnProcess && end != HttpListenerStatus::hsClosed) {
            FrameLoop::Guard([&] { callBack->OnProcess(client); });
        }
        if (callBack->OnEnd && end) FrameLoop::Guard([&] { callBack->OnEnd(client, *end); });
    }
    // Pooled last, because `InPool` clears the URL and the listener that the handlers may still
    // read.
    if (end) InPool(&client);
}

void HttpHelper::Reset() {
    // Puts the running clients into the pool first, so that clearing the pool lets go of them as
    // well.
    OnAppExit();
    m_Pool.Clear();
    DisposeTimer(m_Timer);
}

}  // namespace QvHttpClient
