/*
 * Exercises HTTP exchanges, which a caller either reads by blocking or hears of through a
 * callback, and fetches, which report only while frames run. Each test starts its own server and
 * scripts its answers by path or query. Where order matters, the test waits until the server has
 * seen a request before it goes on, so a withheld request is known to be under way.
 */
#include <atomic>

#include <gmock/gmock.h>

#include "platform/core/process_state.h"
#include "platform/net/http_exchange.h"
#include "platform/net/http_fetch.h"
#include "support/eventually.h"
#include "support/frames.h"
#include "test_web.h"

namespace {

using sample::WebReply;

Ref<HttpExchange> Get(const std::string& url) {
    HttpRequest request;
    request.url = url;
    return HttpExchange::Create(request);
}

WebReply Withheld() {
    WebReply reply;
    reply.isWithheld = true;
    return reply;
}

TEST(HttpServiceThreads, FollowsRedirectsOverOneKeptConnectionButNeverToAFile) {
    TestWeb web;
    const std::string secret = web.files.Write("new", "moved here");
    web.SetFault([&](const sample::WebRequest& request, WebReply& reply) {
        // The file itself is served as usual. "/old" redirects to it, and other paths such as
        // "/trap" redirect to the same file on disk through a file address.
        if (request.path == "/new") return;
        reply = WebReply::Text("see other", 302);
        reply.headers["Location"] = request.path == "/old" ? "/new" : "file://" + secret;
    });

    for (int round = 0; round < 3; ++round) {
        const Ref<HttpExchange> exchange = Get(web.Url("/old"));
        // The head belongs to the final answer and not to the 302 before it; "moved here" is 10
        // bytes long.
        EXPECT_EQ(exchange->Head().status, 200);
        EXPECT_EQ(exchange->Head().contentLength, 10);
        EXPECT_EQ(exchange->ReadRest(), "moved here");
    }
    // Three rounds of a redirect and its target make six requests, all over one connection.
    EXPECT_EQ(web.Connections(), 1);
    // A redirect to a file fails only when the head is read, while a file address given directly
    // is refused on creation.
    EXPECT_THROW(Get(web.Url("/trap"))->Head(), HttpError);
    EXPECT_THROW(Get("file://" + secret), std::invalid_argument);
}

TEST(HttpServiceThreads, RequestBeyondTheHostsLimitWaitsItsTurn) {
    TestWeb web;
    web.Answer(Withheld());
    HttpExchange::SetConnectionLimit(1);
    const Ref<HttpExchange> first = Get(web.Url("/first"));
    first->WhenAnswered([] { ADD_FAILURE() << "called back after it was closed"; });
    // The first request must have reached the server before the second is made. Otherwise the
    // second could take the only connection, or the first could receive the answer set next.
    ASSERT_TRUE(Eventually([&] { return !web.TakePaths().empty(); }));

    web.Answer(WebReply::Text("second"));
    std::atomic<bool> firstClosed = false, answered = false;
    const Ref<HttpExchange> second = Get(web.Url("/second"));
    second->WhenAnswered([&] {
        EXPECT_TRUE(firstClosed);
        answered = true;
    });
    // Gives a second request that ignored the limit time to be answered while the flag is still
    // false. The flag is raised before the close, because closing may let the second through at
    // once.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    firstClosed = true;
    first->Close();
    ASSERT_TRUE(Eventually([&] { return answered.load(); }));
    second->Close();
}

TEST(HttpServiceThreads, FetchReportsEachEndOnceAndOnlyInAFrame) {
    TestWeb web;
    web.files.Write("list", "[1]");
    web.SetFault([](const sample::WebRequest& request, WebReply& reply) {
        reply.isWithheld = request.path == "/silent";
        if (request.query == "cut") reply.cutAfter = 1;
    });
    std::map<std::string, std::tuple<HttpFetchState, int>> ends;
    const auto fetch = [&](const std::string& name, const std::string& url, int timeout = 60'000) {
        HttpRequest request;
        request.url = url;
        request.answerTimeout = timeout;
        return HttpFetch::Send(request, [&, name](HttpFetch* sent, const HttpReply* reply) {
            // The insertion fails if the name is already present, so a repeated report for the
            // same fetch is caught here.
            EXPECT_TRUE(ends.emplace(name, std::tuple(sent->State(), reply->status)).second);
            EXPECT_EQ(reply->text == "[1]", name == "found");
        });
    };

    fetch("found", web.Url("/list"));
    fetch("missing", web.Url("/none"));
    fetch("cut", web.Url("/list?cut"));
    fetch("no address", "nonsense");
    fetch("silent", web.Url("/silent"), 50);
    fetch("aborted", web.Url("/silent"))->Abort();
    // Even the bad address and the aborted fetch, whose outcome is already settled, do not report
    // from inside Send or Abort.
    EXPECT_TRUE(ends.empty());
    ASSERT_TRUE(TickUntil([&] { return ends.size() == 6; }));
    RunFrames(2);

    using enum HttpFetchState;
    EXPECT_EQ(ends["found"], std::tuple(Finished, 200));
    EXPECT_EQ(ends["missing"], std::tuple(Finished, 404));
    // The status stays 200 because the head had arrived before the body was cut. It is 0 where no
    // answer came at all.
    EXPECT_EQ(ends["cut"], std::tuple(Error, 200));
    EXPECT_EQ(ends["no address"], std::tuple(Error, 0));
    // The short limit may run out either while connecting or while waiting for the answer, so both
    // states are accepted.
    EXPECT_THAT(std::get<0>(ends["silent"]), testing::AnyOf(TimedOut, ConnectTimedOut));
    EXPECT_EQ(ends["aborted"], std::tuple(Aborted, 0));
}

TEST(HttpServiceThreads, QuitDoesNotWaitForASilentServer) {
    TestWeb web;
    web.Answer(Withheld());
    HttpRequest request;
    request.url = web.Url("/silent");
    // With the longest possible limit, a quit that waited for the answer would hang the test
    // instead of passing late.
    request.answerTimeout = std::numeric_limits<int>::max();
    bool reported = false;
    HttpFetch::Send(request, [&](HttpFetch*, const HttpReply*) { reported = true; });
    ASSERT_TRUE(Eventually([&] { return !web.TakePaths().empty(); }));

    ResetProcessState();
    RunFrames();
    EXPECT_FALSE(reported);
}

}  // namespace
