/*
 * Runs the blocking downloader and the JSON request helpers against a test web server. Each call
 * has finished by the time it returns, so results are checked on the next line without ticking or
 * waiting. Downloads report to a listener that notes block sizes and ends, while JSON replies
 * arrive in callbacks. Faults and fixed answers are set on the server before the call they are
 * meant for.
 */
#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "boot/http/http_downloader.h"
#include "boot/http/http_util.h"
#include "platform/net/http_exchange.h"
#include "support/log_capture.h"
#include "test_web.h"

namespace {

using sample::WebReply;
using testing::ElementsAre;
using testing::HasSubstr;
using Json = nlohmann::ordered_json;

// Finishes and failures go into one list, so a match on a single element shows both which end came
// and that no other followed.
struct DownloadNotes : Object, IHttpDownloaderListender {
    void UpdateSizeCB(int block, int total) override { sizes.emplace_back(block, total); }
    void FinishCB(int total) override { ends.push_back(fmt::format("finished {}", total)); }
    void ExcepitonCB(const std::string& error) override { ends.push_back("failed: " + error); }

    std::vector<std::pair<int, int>> sizes;
    std::vector<std::string> ends;
};

class BlockingHttpThreads : public testing::Test {
protected:
    Ref<DownloadNotes> Download(const std::string& url, const std::string& file) {
        const Ref<DownloadNotes> notes = Make<DownloadNotes>();
        Make<HttpDownloader>(notes)->Download(url, file);
        return notes;
    }

    LogCapture log;
    TestWeb web;
    TempFolder local;
};

TEST_F(BlockingHttpThreads, DownloadReportsEachBlockAndWritesExactlyTheBody) {
    web.files.Write("file", Noise(2500));
    // The target starts with 4000 other bytes, more than the 2500 to come, so a download that
    // overwrote without truncating would leave 1500 old bytes behind and fail the last check.
    const Ref<DownloadNotes> notes = Download(web.Url("/file"), local.Write("copy", Noise(4000, 2)));
    using testing::Pair;
    // An empty report comes first, then two full blocks of 1024 and the remaining 2500 - 2048 =
    // 452 bytes, each paired with the running total.
    EXPECT_THAT(notes->sizes, ElementsAre(Pair(0, 0), Pair(1024, 1024), Pair(1024, 2048), Pair(452, 2500)));
    EXPECT_THAT(notes->ends, ElementsAre("finished 2500"));
    EXPECT_EQ(local.Read("copy"), Noise(2500));
}

TEST_F(BlockingHttpThreads, FailedDownloadEndsInExactlyOneError) {
    web.files.Write("file", Noise(2500));
    web.SetFault([](const sample::WebRequest& request, WebReply& reply) {
        if (request.query == "cut") reply.cutAfter = 2000;
        reply.isWithheld = request.query == "silent";
    });
    const std::string copy = local / "copy";
    EXPECT_THAT(Download("", "a")->ends, ElementsAre("failed: param exception!\nurl:\nfilePath:a"));
    EXPECT_THAT(Download("nonsense", copy)->ends, ElementsAre(HasSubstr("no HTTP address")));
    EXPECT_THAT(Download(web.Url("/none"), copy)->ends, ElementsAre(HasSubstr("404")));
    EXPECT_THAT(Download(web.Url("/file?cut"), copy)->ends, ElementsAre(HasSubstr("failed")));
    EXPECT_THAT(Download(web.Url("/file"), local / "no/folder")->ends, ElementsAre(HasSubstr("no/folder")));
    // The limit is shared by all downloaders, so it is lowered only after the other cases have
    // run.
    HttpDownloader::DefaultTimeout = 20;
    EXPECT_THAT(Download(web.Url("/file?silent"), copy)->ends, ElementsAre("failed: Http download time out"));
}

TEST_F(BlockingHttpThreads, JsonGoesOutWholeAndComesBackParsed) {
    web.Answer(WebReply::Text("[1,2]"));
    std::vector<std::string> replies;
    const HttpUtil::Callback note = [&](const Json* reply) { replies.push_back(reply ? reply->dump() : "none"); };
    const std::map<std::string, std::string> param = {{"name", "塔防"}};

    // Neither this call nor the next sends a request or calls back: the first request the server
    // notes is the post with the form, and the first reply noted is its answer.
    HttpUtil::RequestGet("", note);
    HttpUtil::RequestPost<int>(web.Url("/"), nullptr, note);
    HttpUtil::RequestPost(web.Url("/"), &param, note);
    const sample::WebRequest post = web.TakeRequests().at(0);
    EXPECT_EQ(post.body, R"({"name":"塔防"})");
    EXPECT_EQ(post.Header("content-type"), "application/json");

    std::optional<std::vector<int>> numbers;
    HttpUtil::RequestGetWithType<std::vector<int>>(web.Url("/"), [&](auto reply) { numbers = reply; });
    EXPECT_EQ(numbers, std::vector({1, 2}));

    web.Answer(WebReply::Text("", 204));
    HttpUtil::RequestGet(web.Url("/"), note);
    EXPECT_TRUE(log.Has("Http request failed! status: NoContent, description: No Content"));
    web.Answer(WebReply::Text("[]", 500));
    EXPECT_THROW(HttpUtil::RequestGet(web.Url("/"), note), HttpError);
    // The post gives the first entry and the 204 gives "none", because its callback receives null.
    // The 500 throws and adds nothing.
    EXPECT_THAT(replies, ElementsAre("[1,2]", "none"));
}

}  // namespace
