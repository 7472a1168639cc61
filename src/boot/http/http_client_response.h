#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "boot/http/http_client_listener.h"
#include "platform/core/any.h"
#include "platform/core/bytes.h"
#include "platform/core/delegate.h"

struct HttpHead;

namespace QvHttpClient {

/// Reads the body of an answer, piece by piece on a worker thread, and hands each piece to `Flush`. It ends once, as
/// `hsDone` or `hsError`, and shows that status only when all bytes are counted and what it wrote to is closed.
///
/// The three events run on the worker, but a time-out's `OnErrorEvt` on the main thread; set them before the request
/// is made. Any thread may read the status and the counts.
class HttpClientResponse : public Object, public IHttpClientListener {
public:
    using ReadEvent = Delegate<void(HttpClientResponse& response, std::int64_t totalRead)>;
    using ErrorEvent = Delegate<void(HttpClientResponse& response, int status)>;
    using EndEvent = Delegate<void(HttpClientResponse& response)>;

    static constexpr int _cReadTimeOut = 10000;  ///< Milliseconds.

    explicit HttpClientResponse(int bufSize);

    void OnStart() override;
    void OnClose() override;
    void OnError(int status) override;
    void OnResponse(HttpExchange& rep, HttpClient& client) override;
    void OnEnd() override;
    void OnRequesting() override;
    void OnRequested() override;
    HttpListenerStatus Status() const override { return m_Status; }
    bool IsEnd() const override;

    void Close() { OnClose(); }

    /// From 0 to 1.
    float DownProcess() const { return m_DownProcess; }
    /// Of this request's body. A byte counts once it has been flushed.
    std::int64_t ReadBytes() const { return m_ReadBytes; }
    /// The announced length: 0 until the head has come, and -1 when it gives none.
    std::int64_t MaxReadBytes() const { return m_MaxReadBytes; }
    bool IsIngoreMaxReadBytes() const { return m_MaxReadBytes == -1; }
    /// What `OnError` was given; 0 unless the request has failed.
    int ErrorStatus() const { return m_ErrorStatus; }

    const Any& UserData() const { return m_UserData; }
    void SetUserData(Any value) { m_UserData = std::move(value); }

    /// After each piece. The last call comes after `OnEndEvt`, and is the only one that sees `hsDone`.
    ReadEvent OnReadEvt;
    ErrorEvent OnErrorEvt;
    EndEvent OnEndEvt;

protected:
    // No two of these overlap. An exception of the first three fails the request.
    virtual void Begin([[maybe_unused]] const HttpHead& head) {}
    /// Takes the first `read` bytes of `m_Buf`.
    virtual void Flush([[maybe_unused]] int read) {}
    virtual void End() {}
    /// Lets go of what the request held, however it ended. May be called again.
    virtual void DoClose();

    Bytes m_Buf;

private:
    void Reopen(HttpListenerStatus status);
    /// False when there is no more to read.
    bool OnRead();
    void DoFlush(int read);
    void Fail(const std::exception& error);

    Any m_UserData;
    std::atomic<HttpListenerStatus> m_Status = HttpListenerStatus::hsNone;
    std::atomic<float> m_DownProcess = 0;
    std::atomic<std::int64_t> m_ReadBytes = 0;
    std::atomic<std::int64_t> m_MaxReadBytes = 0;
    std::atomic<int> m_ErrorStatus = 0;

    std::recursive_mutex m_StepLock;  ///< Held for each step of the request; guards what follows.
    bool m_IsOver = false;            ///< Ended or closed: whatever still comes is ignored.
    Ref<HttpExchange> m_Rep;
    HttpClient* m_Client = nullptr;  ///< It closes its listener before it goes.
};

}  // namespace QvHttpClient
