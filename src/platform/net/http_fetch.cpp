/*
 * Runs HTTP exchanges as blocking work and hands their results back to the frame loop. `Send`
 * gives the work a shared `Outcome` and puts the fetch in `running`; the work fills in the reply,
 * then stores a final state. `ReportEnded`, hooked to the Background phase, copies that state,
 * takes ended fetches off the list and calls their completions. The reply may be read only once
 * the atomic state has left `Running`.
 */
#include "platform/net/http_fetch.h"

#include <atomic>
#include <utility>
#include <vector>

#include "platform/core/process_state.h"
#include "platform/frame/frame_loop.h"
#include "platform/net/blocking_work.h"
#include "platform/net/http_exchange.h"
#include "platform/text/unicode.h"

namespace {

constexpr int ANSWER_TIMEOUT_MS = 20'000;

std::vector<Ref<HttpFetch>> running;

const FrameHook reportEnded(FramePhase::Background, &HttpFetch::ReportEnded);
const ResetHook dropRunning(ResetStage::Game, [] { running.clear(); });

HttpFetchState StateAfter(HttpFailure failure) {
    switch (failure) {
        case HttpFailure::Aborted: return HttpFetchState::Aborted;
        case HttpFailure::ConnectTimedOut: return HttpFetchState::ConnectTimedOut;
        case HttpFailure::TimedOut: return HttpFetchState::TimedOut;
        case HttpFailure::Error: break;
    }
    return HttpFetchState::Error;
}

}  // namespace

struct HttpFetch::Outcome {
    void Receive(HttpExchange& exchange) {
        try {
            reply.status = exchange.Head().status;
            End(HttpFetchState::Finished, DecodeText(exchange.ReadRest()));
        } catch (const HttpError& error) {
            End(StateAfter(error.Failure()), error.what());
        } catch (const std::exception& error) {
            End(HttpFetchState::Error, error.what());
        }
    }

    void End(HttpFetchState last, std::string text) {
        // The text must be in place before the state changes, because that store is what lets
        // `ReportEnded` read the reply from another thread.
        reply.text = std::move(text);
        state = last;
    }

    HttpReply reply;
    std::atomic<HttpFetchState> state = HttpFetchState::Running;
};

Ref<HttpFetch> HttpFetch::Get(std::string url, Completion completion) {
    HttpRequest request;
    request.url = std::move(url);
    request.answerTimeout = ANSWER_TIMEOUT_MS;
    return Send(std::move(request), std::move(completion));
}

Ref<HttpFetch> HttpFetch::Send(HttpRequest request, Completion completion) {
    const Ref<HttpFetch> fetch = Make<HttpFetch>();
    fetch->m_completion = std::move(completion);
    fetch->m_outcome = std::make_shared<Outcome>();
    try {
        fetch->m_exchange = HttpExchange::Create(std::move(request));
        // The work shares ownership of the outcome and the exchange but not of the fetch, so it
        // can go on after `running` has been cleared.
        BlockingWork::Run([outcome = fetch->m_outcome, exchange = fetch->m_exchange] { outcome->Receive(*exchange); });
    } catch (const std::exception& error) {
        // A failure to start is recorded like any other end, so the completion still comes from
        // `ReportEnded` and not from inside this call.
        fetch->m_outcome->End(HttpFetchState::Error, error.what());
    }
    running.push_back(fetch);
    return fetch;
}

void HttpFetch::Abort() {
    if (m_exchange) m_exchange->Abort();
}

void HttpFetch::ReportEnded() {
    // Walks a copy, since the erase below and completions that start new fetches change `running`.
    for (const Ref<HttpFetch>& fetch : std::vector(running)) {
        fetch->m_state = fetch->m_outcome->state;
        if (fetch->m_state == HttpFetchState::Running) continue;
        std::erase(running, fetch);
        if (const Completion completion = std::exchange(fetch->m_completion, nullptr)) {
            FrameLoop::Guard([&] { completion(fetch.get(), &fetch->m_outcome->reply); });
        }
    }
}
