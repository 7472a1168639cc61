#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/bytes.h"
#include "platform/core/delegate.h"

/// By its scheme, in either case of letters. An HTTP address is "http://…" or "https://…".
bool IsHttpUrl(std::string_view url);
bool IsHttpsUrl(std::string_view url);

/// What a client shows to a server that asks who it is. Both parts are PEM text.
struct ClientCertificate {
    std::string certificate;
    std::string privateKey;
};

struct HttpRequest {
    std::string url;
    bool isPost = false;
    Bytes body;
    std::string contentType;     ///< Not sent when empty.
    std::int64_t firstByte = 0;  ///< Above 0, asks for the bytes from there to the end.
    bool keepAlive = true;
    bool useHttp10 = false;
    std::vector<ClientCertificate> certificates;  ///< The first is shown.
    int answerTimeout = 60'000;                   ///< Milliseconds for connecting and sending, and again for the head.
    int readTimeout = 60'000;                     ///< Milliseconds for each piece of the body.
};

/// What comes before the body of an answer, once all redirects have been followed.
struct HttpHead {
    static constexpr int OK = 200;
    static constexpr int PARTIAL_CONTENT = 206;
    static constexpr int FIRST_ERROR = 400;
    static constexpr int NOT_FOUND = 404;
    static constexpr int REQUEST_TIMEOUT = 408;
    static constexpr int RANGE_NOT_SATISFIABLE = 416;

    /// Throws `HttpError` for a status of 400 or above.
    void ThrowIfError() const;

    int status = 0;
    std::string reason;               ///< The server's own words for the status.
    std::int64_t contentLength = -1;  ///< -1 when the server gives none.
    std::int64_t firstByte = -1;      ///< Where a partial body begins; -1 when the server does not say.
};

enum class HttpFailure { Error, Aborted, ConnectTimedOut, TimedOut };

class HttpError : public std::runtime_error {
public:
    HttpError(HttpFailure failure, const std::string& what) : std::runtime_error(what), m_failure(failure) {}

    HttpFailure Failure() const { return m_failure; }

private:
    HttpFailure m_failure;
};

/// One request and its answer, over "http://" or "https://". Redirects are followed, no proxy is used, and a server's
/// certificate must have a trusted chain, valid dates and the host's name. Nothing is sent before the first wait.
///
/// It is used by one thread at a time, either through the calls that block or through those that call back on a worker
/// when the matching call would not block. Any thread may abort or close it.
class HttpExchange : public Object {
public:
    /// Throws `std::invalid_argument` for a URL of another scheme.
    static Ref<HttpExchange> Create(HttpRequest request);

    /// Requests beyond so many to one host wait for their turn. 6 until it is set.
    static void SetConnectionLimit(int perHost);
    /// Trusts the authorities in this PEM file, in place of the system's, until the next reset.
    static void SetTrustedRoots(const std::filesystem::path& file);

    // These block, and throw `HttpError`. A body that stops short of its announced length is an error.
    virtual void Send() = 0;
    virtual const HttpHead& Head() = 0;
    /// How many bytes came: at least one, or 0 at the end of the body.
    virtual std::size_t Read(std::span<std::uint8_t> buffer) = 0;
    std::string ReadRest();

    // These return at once. The callback runs after a failure too, so that the call it makes can throw.
    void WhenSent(Action callback);
    void WhenAnswered(Action callback);
    /// Calls back before each `Read`, for as long as the callback returns true.
    void WhileReadable(Delegate<bool()> callback);

    virtual void SetReadTimeout(int milliseconds) = 0;

    /// Makes every wait fail, and starts no further callback. Returns at once.
    void Abort();
    /// Aborts, and waits for a callback that is running on another thread.
    void Close();

protected:
    enum class Stage { Sent, Answered, Readable };

    /// Blocks until the stage is reached or the exchange has failed.
    virtual void WaitFor(Stage stage) = 0;
    /// Makes a `WaitFor` on another thread look at `IsAborted`.
    virtual void Wake() = 0;

    bool IsAborted() const { return m_aborted; }
    const std::atomic<bool>& AbortFlag() const { return m_aborted; }

private:
    void CallBackAt(Stage stage, Delegate<bool()> callback);

    std::atomic<bool> m_aborted = false;
    std::recursive_mutex m_callingBack;
};
