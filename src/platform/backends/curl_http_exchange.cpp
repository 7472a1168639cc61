/*
 * Carries out one HTTP request through libcurl, pulled along by the caller. Sending, asking for
 * the head and reading the body each name a stage, and the calling thread drives the transfer
 * until that stage is reached, the transfer fails or time runs out. Meanwhile libcurl's callbacks
 * fill the head reader and the body buffer. A failure is stored, so that what arrived before it
 * can still be read. The session is borrowed at the first wait and let go at the end or at a
 * failure.
 */
#include <algorithm>
#include <array>
#include <chrono>
#include <optional>
#include <utility>

#include <fmt/format.h>

#include "platform/backends/curl_sessions.h"
#include "platform/net/blocking_work.h"
#include "platform/net/http_exchange.h"
#include "platform/text/number_text.h"
#include "platform/text/strings.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr long MAX_REDIRECTS = 50;
constexpr long RECEIVE_BUFFER_SIZE = 64L * 1024;
constexpr int FIRST_FINAL_STATUS = 200;
constexpr int FIRST_REDIRECT_STATUS = 300;

/// Gathers the head of the last answer from the lines of all of them: interim answers and redirects come first.
struct HeadReader {
    void Add(std::string_view line) {
        // Lines after the final head, such as trailers behind a chunked body, must not change it.
        if (isComplete) return;
        if (line.starts_with("HTTP/")) {
            ReadStatusLine(line);
        } else if (StartsWithIgnoringCase(line, "location:")) {
            // A redirect status without a target is not followed, so its head has to count as the
            // final one.
            hasLocation = !TrimmedView(ValueOf(line)).empty();
        } else if (StartsWithIgnoringCase(line, "content-range:")) {
            ReadRange(ValueOf(line));
        } else if (line.empty()) {
            // An empty line ends one head, but not always the last. For the statuses 100, 302 with
            // a location and 200, the first two leave this false, and the next status line starts
            // afresh.
            isComplete = head.status >= FIRST_FINAL_STATUS && !IsRedirect();
        }
    }

    /// "HTTP/1.1 404 Not Found".
    void ReadStatusLine(std::string_view line) {
        *this = {};
        const std::vector<std::string> words = SplitNonEmpty(line, ' ');
        // Status 0 remains for a line without a code, so the empty line after it does not complete
        // the head.
        if (words.size() < 2) return;
        head.status = TryParseNumber<int>(words[1]).value_or(0);
        head.reason = Join({words.begin() + 2, words.end()}, " ");
    }

    /// "bytes 300-999/1000".
    void ReadRange(std::string_view value) {
        const std::string_view start = value.substr(0, value.find('-'));
        head.firstByte = TryParseNumber<std::int64_t>(start.substr(start.rfind(' ') + 1)).value_or(-1);
    }

    static std::string_view ValueOf(std::string_view line) { return line.substr(line.find(':') + 1); }

    bool IsRedirect() const {
        return hasLocation && head.status >= FIRST_REDIRECT_STATUS && head.status < HttpHead::FIRST_ERROR;
    }

    HttpHead head;
    bool hasLocation = false;
    bool isComplete = false;
};

/// Drives libcurl on whichever thread is waiting, and only then, so a slow reader slows the server and not more than
/// one round of receiving is ever held in memory.
class CurlExchange final : public HttpExchange {
public:
    explicit CurlExchange(HttpRequest request) : m_request(std::move(request)) {}

    void Send() override { Require(Stage::Sent); }

    const HttpHead& Head() override {
        Require(Stage::Answered);
        return m_headReader.head;
    }

    std::size_t Read(std::span<std::uint8_t> buffer) override {
        Require(Stage::Readable);
        // For a buffer that is not empty, a count of 0 means the end of the body, since `Readable`
        // is reached only with bytes waiting or the transfer complete.
        const std::size_t count = std::min(buffer.size(), m_received.size() - m_taken);
        std::copy_n(m_received.data() + m_taken, count, buffer.data());
        m_taken += count;
        // Emptied only when all of it has been taken, which makes the next `Read` drive the
        // transfer again. Ten bytes read with a buffer of four come as 4, 4 and 2 without any
        // waiting.
        if (m_taken == m_received.size()) {
            m_received.clear();
            m_taken = 0;
        }
        return count;
    }

    void SetReadTimeout(int timeout) override { m_request.readTimeout = timeout; }

private:
    void Require(Stage stage) {
        WaitFor(stage);
        if (IsAborted()) throw Aborted();
        // A stored failure counts only if the stage was not reached, so body bytes that came
        // before it are handed out first. `WaitFor` returns with one or the other, so the value is
        // there.
        if (!HasReached(stage)) throw m_failure.value();
    }

    bool HasReached(Stage stage) const {
        switch (stage) {
            // A server may answer before it has taken the whole body, and then there is no use in
            // waiting for the rest to go out.
            case Stage::Sent: return m_isSent || m_headReader.isComplete;
            case Stage::Answered: return m_headReader.isComplete;
            case Stage::Readable: break;
        }
        return !m_received.empty() || m_isComplete;
    }

    void WaitFor(Stage stage) override {
        if (HasReached(stage) || m_failure) return;
        const std::stop_callback abortAtStop(BlockingWork::StopToken(), [this] { Abort(); });
        try {
            if (!m_session) Begin();
            DriveTo(stage);
        } catch (const HttpError& error) {
            m_failure = error;
        } catch (const std::exception& error) {
            m_failure.emplace(HttpFailure::Error, error.what());
        }
        // Once the transfer is over the stages no longer depend on the session, so it is given up
        // before the caller has read the rest.
        if (m_failure || m_isComplete) SetSession(nullptr);
    }

    void DriveTo(Stage stage) {
        const int timeout = stage == Stage::Readable ? m_request.readTimeout : m_request.answerTimeout;
        // The time runs anew for each wait and does not limit the transfer as a whole.
        const Clock::time_point deadline = Clock::now() + milliseconds(timeout);
        for (Perform(); !HasReached(stage); Perform()) {
            // Rounded up, so that a remaining 0.4 ms waits for 1 ms instead of counting as timed
            // out.
            const milliseconds left = std::chrono::ceil<milliseconds>(deadline - Clock::now());
            if (left.count() <= 0) throw TimedOut();
            Check(curl_multi_poll(m_session->Multi(), nullptr, 0, static_cast<int>(left.count()), nullptr));
        }
    }

    /// Does what can be done without waiting.
    void Perform() {
        if (IsAborted()) throw Aborted();
        int count = 0;
        Check(curl_multi_perform(m_session->Multi(), &count));
        // The first condition decides for a request without a body, where the second holds from
        // the start.
        m_isSent = Info<long>(CURLINFO_REQUEST_SIZE) > 0 &&
                   Info<curl_off_t>(CURLINFO_SIZE_UPLOAD_T) >= std::ssize(m_request.body);
        m_headReader.head.contentLength = Info<curl_off_t>(CURLINFO_CONTENT_LENGTH_DOWNLOAD_T);

        const CURLMsg* end = curl_multi_info_read(m_session->Multi(), &count);
        if (!end) return;
        if (end->data.result != CURLE_OK) {
            // libcurl's own text tells more than the general one for the code, but it is not
            // filled for every failure.
            throw Failed(m_errorText[0] ? m_errorText.data() : curl_easy_strerror(end->data.result));
        }
        if (!m_headReader.isComplete) throw Failed("The answer ends within its head");
        m_isComplete = true;
    }

    void Begin() {
        SetSession(CurlSession::Borrow(m_request.url, AbortFlag()));
        if (!m_session) throw Aborted();
        SetUpConnection();
        SetUpRequest();
        Set(CURLOPT_ERRORBUFFER, m_errorText.data());
        Set(CURLOPT_BUFFERSIZE, RECEIVE_BUFFER_SIZE);
        Set(CURLOPT_HEADERFUNCTION, &OnBytes<&CurlExchange::AddHeadLine>);
        Set(CURLOPT_HEADERDATA, this);
        Set(CURLOPT_WRITEFUNCTION, &OnBytes<&CurlExchange::AddBody>);
        Set(CURLOPT_WRITEDATA, this);
        // Comes last: the next `Perform` starts the transfer with the options as they are then.
        Check(curl_multi_add_handle(m_session->Multi(), m_session->Transfer()));
    }

    void SetUpConnection() {
        Set(CURLOPT_URL, m_request.url.c_str());
        Set(CURLOPT_PROTOCOLS_STR, "http,https");
        Set(CURLOPT_FOLLOWLOCATION, 1L);
        Set(CURLOPT_MAXREDIRS, MAX_REDIRECTS);
        Set(CURLOPT_PROXY, "");
        // Keeps libcurl from using signals, which do not go with transfers on several threads.
        Set(CURLOPT_NOSIGNAL, 1L);
        Set(CURLOPT_SSL_VERIFYPEER, 1L);
        Set(CURLOPT_SSL_VERIFYHOST, 2L);
        Set(CURLOPT_HTTP_VERSION, long{m_request.useHttp10 ? CURL_HTTP_VERSION_1_0 : CURL_HTTP_VERSION_1_1});
        if (!m_request.certificates.empty()) {
            SetBlob(CURLOPT_SSLCERT_BLOB, m_request.certificates.front().certificate);
            SetBlob(CURLOPT_SSLKEY_BLOB, m_request.certificates.front().privateKey);
        }
    }

    void SetUpRequest() {
        // A name without a value removes the header that libcurl might add itself, and with it the
        // wait for an interim answer before a large body is sent.
        AddHeader("Expect:");
        if (!m_request.contentType.empty()) AddHeader("Content-Type: " + m_request.contentType);
        if (!m_request.keepAlive) {
            AddHeader("Connection: close");
            // The header tells the server, and this keeps libcurl from using the connection again
            // on this side.
            Set(CURLOPT_FORBID_REUSE, 1L);
        }
        // As a plain header, so that the library leaves it to the caller to judge what the server makes of it.
        if (m_request.firstByte > 0) AddHeader(fmt::format("Range: bytes={}-", m_request.firstByte));
        Set(CURLOPT_HTTPHEADER, m_headers.get());

        if (m_request.isPost) {
            Set(CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t{std::ssize(m_request.body)});
            // libcurl does not copy the body, so it has to stay unchanged in `m_request` while the
            // transfer runs.
            Set(CURLOPT_POSTFIELDS, m_request.body.empty() ? "" : AsText(m_request.body).data());
        }
    }

    void Wake() override {
        // A thread that still waits to borrow has no session yet that could be woken, so the
        // borrowers are woken apart from it.
        CurlSession::WakeBorrowers();
        const std::scoped_lock lock(m_sessionMutex);
        // The lock keeps the session from being swapped out during the call, which libcurl allows
        // from another thread.
        if (m_session) curl_multi_wakeup(m_session->Multi());
    }

    /// The old session ends outside the lock, since that may have to wait for a name to be resolved.
    void SetSession(std::unique_ptr<CurlSession> session) {
        const std::scoped_lock lock(m_sessionMutex);
        // The old session is now in the parameter, which is destroyed after the lock.
        m_session.swap(session);
    }

    // Trimming takes off the line end, so that the line closing a head arrives empty.
    void AddHeadLine(std::string_view line) { m_headReader.Add(TrimmedView(line)); }
    void AddBody(std::string_view bytes) { m_received += bytes; }

    template <void (CurlExchange::*Add)(std::string_view)>
    static std::size_t OnBytes(char* bytes, std::size_t size, std::size_t count, void* self) {
        try {
            (static_cast<CurlExchange*>(self)->*Add)({bytes, size * count});
            return size * count;
        } catch (const std::exception&) {
            // No exception may pass through libcurl's C code. This result makes the transfer fail
            // instead, and `Perform` reports it.
            return CURL_WRITEFUNC_ERROR;
        }
    }

    void AddHeader(const std::string& line) {
        curl_slist* first = curl_slist_append(m_headers.get(), line.c_str());
        if (!first) throw std::bad_alloc();
        // Appending to a list gives back the same first node, so the owner is set once; setting it
        // again would free the list still in use.
        if (!m_headers) m_headers.reset(first);
    }

    template <class Value>
    void Set(CURLoption option, Value value) {
        // The function takes variable arguments and does not convert them, so `Value` must be the
        // very type the option expects, such as `long` and not `int`.
        const CURLcode result = curl_easy_setopt(m_session->Transfer(), option, value);
        if (result != CURLE_OK) throw Failed(curl_easy_strerror(result));
    }

    void SetBlob(CURLoption option, std::string& text) {
        curl_blob blob = {text.data(), text.size(), CURL_BLOB_COPY};
        Set(option, &blob);
    }

    template <class Value>
    Value Info(CURLINFO info) const {
        Value value = 0;
        curl_easy_getinfo(m_session->Transfer(), info, &value);
        return value;
    }

    static void Check(CURLMcode result) {
        if (result != CURLM_OK) throw Failed(curl_multi_strerror(result));
    }

    static HttpError Failed(const std::string& what) { return {HttpFailure::Error, what}; }
    static HttpError Aborted() { return {HttpFailure::Aborted, "The request was aborted"}; }

    HttpError TimedOut() const {
        // Nothing of the request has gone out, so the time was spent on reaching the server.
        if (Info<long>(CURLINFO_REQUEST_SIZE) == 0) return {HttpFailure::ConnectTimedOut, "No connection in time"};
        return {HttpFailure::TimedOut, "The server has gone silent"};
    }

    HttpRequest m_request;
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> m_headers{nullptr, &curl_slist_free_all};
    std::array<char, CURL_ERROR_SIZE> m_errorText = {};
    HeadReader m_headReader;
    std::string m_received;   ///< Body bytes that wait to be read.
    std::size_t m_taken = 0;  ///< How many of them have been.
    bool m_isSent = false;
    bool m_isComplete = false;
    std::optional<HttpError> m_failure;  ///< Thrown once all that came before it has been read.

    std::mutex m_sessionMutex;               ///< Between `Wake` and a change of the session.
    std::unique_ptr<CurlSession> m_session;  ///< Last, since it points into the members above.
};

}  // namespace

Ref<HttpExchange> HttpExchange::Create(HttpRequest request) {
    if (!IsHttpUrl(request.url)) throw std::invalid_argument(fmt::format("\"{}\" is no HTTP address", request.url));
    return Make<CurlExchange>(std::move(request));
}
