#pragma once

#include <string>

#include "platform/core/delegate.h"

class HttpExchange;
struct HttpRequest;

enum class HttpFetchState { Running, Finished, Error, Aborted, ConnectTimedOut, TimedOut };

struct HttpReply {
    int status = 0;    ///< 0 when no answer came.
    std::string text;  ///< The body, whatever the status; or what went wrong.
};

/// Fetches a whole document in the background and reports on the main thread, at the start of a later frame. It runs
/// to its end whether or not anyone holds it. Main thread only.
class HttpFetch : public Object {
public:
    /// Called exactly once. Any complete answer is `Finished`, an error page too.
    using Completion = Delegate<void(HttpFetch* request, const HttpReply* response)>;

    /// Never throws: a URL that is none ends as an `Error`.
    static Ref<HttpFetch> Get(std::string url, Completion completion);
    static Ref<HttpFetch> Send(HttpRequest request, Completion completion);

    /// `Running` until the completion is called.
    HttpFetchState State() const { return m_state; }
    void Abort();

    /// The frame's turn: calls the completions of the requests that have ended.
    static void ReportEnded();

private:
    struct Outcome;

    HttpFetchState m_state = HttpFetchState::Running;
    Completion m_completion;
    Ref<HttpExchange> m_exchange;
    Ref<Outcome> m_outcome;  ///< All that the worker writes.
};
