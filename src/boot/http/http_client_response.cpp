/*
 * Takes in the body of one answer and keeps the status and counts that other threads poll.
 * `OnStart` or `OnRequesting` reopens the object, `OnResponse` begins the reading, and each
 * `OnRead` passes a piece through `DoFlush` until that calls `OnEnd` or throws, which leads to
 * `OnError`. Each step holds `m_StepLock`, which is recursive because these steps call one
 * another.
 */
#include "boot/http/http_client_response.h"

#include <algorithm>
#include <utility>

#include "boot/http/http_client.h"

namespace QvHttpClient {

using enum HttpListenerStatus;

// An empty buffer could only read 0 bytes, which `DoFlush` takes for the end of the body.
HttpClientResponse::HttpClientResponse(int bufSize) : m_Buf(std::max(bufSize, 1)) {}

void HttpClientResponse::OnStart() {
    Reopen(hsWating);
}

void HttpClientResponse::OnRequesting() {
    Reopen(hsRequesting);
}

void HttpClientResponse::OnRequested() {
    const std::scoped_lock lock(m_StepLock);
    if (!m_IsOver) m_Status = hsRequested;
}

void HttpClientResponse::OnResponse(HttpExchange& rep, HttpClient& client) {
    const std::scoped_lock lock(m_StepLock);
    if (m_IsOver) return rep.Abort();
    m_Rep = Share(&rep);
    m_Client = &client;
    m_Status = hsDoing;
    try {
        const HttpHead& head = rep.Head();
        m_MaxReadBytes = head.contentLength;
        Begin(head);
        // Nothing to read: `DoFlush` finds 0 of 0 bytes and ends the request at once.
        if (head.contentLength == 0) return DoFlush(0);
        rep.SetReadTimeout(_cReadTimeOut);
        // The client holds this object until it has closed the exchange, which waits for the callback.
        rep.WhileReadable([this] { return OnRead(); });
    } catch (const std::exception& error) {
        Fail(error);
    }
}

void HttpClientResponse::OnEnd() {
    const std::scoped_lock lock(m_StepLock);
    if (m_IsOver) return;
    m_DownProcess = 1;
    End();
    DoClose();
    if (OnEndEvt) OnEndEvt(*this);
    // `OnEndEvt` may have closed this object; then `m_IsOver` is set already and the status stays
    // `hsNone`.
    if (!std::exchange(m_IsOver, true)) m_Status = hsDone;
}

void HttpClientResponse::OnError(int status) {
    // A handler may drop the last other reference. Declared before the lock, so that the mutex is
    // released before the object can go.
    const Ref<HttpClientResponse> self = Share(this);
    const std::scoped_lock lock(m_StepLock);
    if (std::exchange(m_IsOver, true)) return;
    DoClose();
    // Stored before the status, so that a thread which sees `hsError` also finds the number.
    m_ErrorStatus = status;
    m_Status = hsError;
    if (OnErrorEvt) OnErrorEvt(*this, status);
}

void HttpClientResponse::OnClose() {
    const std::scoped_lock lock(m_StepLock);
    m_IsOver = true;
    DoClose();
    m_Status = hsNone;
}

bool HttpClientResponse::IsEnd() const {
    // Read once, since a worker may change it between the comparisons.
    const HttpListenerStatus status = m_Status;
    return status == hsError || status == hsDone || status == hsClosed;
}

void HttpClientResponse::DoClose() {
    if (const Ref<HttpExchange> rep = std::exchange(m_Rep, nullptr)) rep->Abort();
    m_Client = nullptr;
}

void HttpClientResponse::Reopen(HttpListenerStatus status) {
    const std::scoped_lock lock(m_StepLock);
    m_IsOver = false;
    m_DownProcess = 0;
    m_ReadBytes = 0;
    m_MaxReadBytes = 0;
    m_ErrorStatus = 0;
    m_Status = status;
}

bool HttpClientResponse::OnRead() {
    const std::scoped_lock lock(m_StepLock);
    if (!m_Rep) return false;
    m_Client->ResetReadTimeOut();
    try {
        DoFlush(static_cast<int>(m_Rep->Read(m_Buf)));
    } catch (const std::exception& error) {
        Fail(error);
    }
    return !m_IsOver;
}

// With 2500 bytes announced and a buffer of 1024, full reads bring the total to 1024, 2048 and
// 2500, and the third ends the request. Without an announced length, `length` is -1 and only a
// read of 0 ends it.
void HttpClientResponse::DoFlush(int read) {
    if (read > 0) Flush(read);
    const std::int64_t total = m_ReadBytes += read;
    const std::int64_t length = m_MaxReadBytes;
    if (length < 0 ? read == 0 : total >= length) {
        OnEnd();
    } else if (read == 0) {
        throw HttpError(HttpFailure::Error, "The body is shorter than announced");
    } else if (length > 0) {
        m_DownProcess = static_cast<float>(total) / static_cast<float>(length);
    }
    if (OnReadEvt && m_Status != hsNone) OnReadEvt(*this, total);
}

void HttpClientResponse::Fail(const std::exception& error) {
    // Logged first, because `OnError` clears `m_Client` through `DoClose`.
    LogHttpFailure(m_Client ? m_Client->Url() : "a body", error);
    OnError(HTTP_FAILED);
}

}  // namespace QvHttpClient
