#pragma once

class HttpExchange;

namespace QvHttpClient {

class HttpClient;

enum class HttpListenerStatus {
    hsNone,  ///< Not begun, or closed.
    hsError,
    hsRequesting,  ///< A POST's body is being sent.
    hsRequested,
    hsWating,
    hsDoing,
    hsDone,
    hsClosed,  ///< What `HttpHelper` reports for a request that was given up.
};

/// The error status of every failure without a number of its own: a broken connection, a refused certificate, a body
/// that stalls, and an error page, 404 too.
inline constexpr int HTTP_FAILED = -1;

/// The receiving side of a request. `OnRequested`, `OnResponse` and `OnError` may be called on a worker thread, but no
/// two calls overlap, and none follows `OnClose`.
class IHttpClientListener {
public:
    virtual ~IHttpClientListener() = default;

    virtual void OnStart() = 0;
    virtual void OnClose() = 0;
    /// `status` is 408 when no answer came in time, 416 when the server would not go on from the start position, the
    /// answer's own when that is neither a body nor an error page, and else `HTTP_FAILED`.
    virtual void OnError(int status) = 0;
    virtual void OnResponse(HttpExchange& rep, HttpClient& client) = 0;
    virtual void OnEnd() = 0;
    virtual void OnRequesting() = 0;
    virtual void OnRequested() = 0;
    virtual HttpListenerStatus Status() const = 0;
    virtual bool IsEnd() const = 0;
};

}  // namespace QvHttpClient
