/*
 * Checks the ticked HTTP client with its text, file and picture responses, the helper that runs
 * and pools clients, and the message list that hands work to the ticking thread. Bodies arrive
 * while the test waits, but end handlers and time limits move only with Tick, so a test can name
 * the exact tick on which something happens. Fetch takes one request through the helper to its
 * end, while tests of timing and closing make clients directly. The server can be told to
 * withhold, stall, cut or replace its answers.
 */
#include <gmock/gmock.h>

#include "boot/http/http_helper.h"
#include "boot/http/response_kinds.h"
#include "boot/http/thread_msg_list.h"
#include "platform/assets/texture.h"
#include "platform/core/crypto.h"
#include "platform/storage/files.h"
#include "platform/text/date_time.h"
#include "support/eventually.h"
#include "support/log_capture.h"
#include "test_web.h"

namespace {

using namespace QvHttpClient;
using enum HttpListenerStatus;
using sample::WebReply;
using testing::ElementsAre;

// The tick on which a five second limit runs out: after 151 ticks a silent request is still
// waiting, and the 152nd ends it.
constexpr int TICKS_IN_FIVE_SECONDS = 152;

class HttpClientThreads : public testing::Test {
protected:
    /// Runs one request through the helper to its end.
    HttpListenerStatus Fetch(const Ref<HttpClientResponse>& response, std::int64_t from = 0,
                             std::string_view post = "") {
        std::vector<HttpListenerStatus> ends;
        HttpHelper::OpenUrl(
            web.Url("/file"), response, from, [&](HttpClient&, HttpListenerStatus status) { ends.push_back(status); },
            nullptr, post);
        // The end handler must not run inside OpenUrl, even for a request that fails quickly; it
        // waits for a tick.
        EXPECT_TRUE(ends.empty());
        EXPECT_TRUE(TickUntil([&] { return !ends.empty(); }));
        // Ticks on well past the five second limits, so that a late timeout or a repeated end
        // report would show up as a second entry.
        Tick(2 * TICKS_IN_FIVE_SECONDS);
        EXPECT_EQ(ends.size(), 1u);
        return ends.at(0);
    }

    /// A text response that notes its errors.
    Ref<HttpClientStrResponse> Text(int bufSize = 400) {
        const Ref<HttpClientStrResponse> response = Make<HttpClientStrResponse>(bufSize);
        response->OnErrorEvt = [this](HttpClientResponse&, int status) { errors.push_back(status); };
        return response;
    }

    void Withhold() {
        web.SetFault([](const sample::WebRequest&, WebReply& reply) { reply.isWithheld = true; });
    }

    void StallAfter(int bytes) {
        // The count is captured by value because the server calls this after StallAfter has
        // returned.
        web.SetFault([bytes](const sample::WebRequest&, WebReply& reply) {
            reply.cutAfter = bytes;
            reply.stallsAtCut = true;
        });
    }

    LogCapture log;
    TestWeb web;
    TempFolder local;
    // Filled by every response that Text makes, so tests with several responses share it, and a
    // loop over cases has to clear it each time.
    std::vector<int> errors;
};

TEST_F(HttpClientThreads, BodyComesInPiecesAndIsCountedAndClosedBeforeItIsDone) {
    const std::string body = Noise(1000);
    web.files.Write("file", body);
    // With a buffer of 400, the 1000 bytes come as 400, 400 and 200.
    const Ref<HttpClientFileStream> response = Make<HttpClientFileStream>(local / "copy", 0, 400);
    std::vector<std::string> events;
    response->OnReadEvt = [&](HttpClientResponse& self, std::int64_t total) {
        events.push_back(fmt::format("{} at {}{}", total, self.DownProcess(), self.IsEnd() ? ", done" : ""));
    };
    response->OnEndEvt = [&](HttpClientResponse& self) { events.push_back(fmt::format("end {}", self.ReadBytes())); };

    EXPECT_EQ(Fetch(response), hsDone);
    // The last piece raises the end event before its own read event, so the read at 1000 already
    // sees the response as done. A handler that waits for the end can rely on the byte count being
    // complete by then.
    EXPECT_THAT(events, ElementsAre("400 at 0.4", "800 at 0.8", "end 1000", "1000 at 1, done"));
    EXPECT_EQ(local.Read("copy"), body);
}

TEST_F(HttpClientThreads, EachKindOfAnswerEndsInOneStatus) {
    const auto with = [](WebReply reply, bool announcesLength, std::optional<std::int64_t> cutAfter = {}) {
        reply.announcesLength = announcesLength;
        reply.cutAfter = cutAfter;
        return reply;
    };
    // The text is what the response holds at the end, and errors is what it reported. A 204 is
    // passed on as its own status, while 404, 500 and a body cut short all report -1 and leave no
    // text.
    const struct {
        const char* name;
        WebReply reply;
        std::string text;
        std::vector<int> errors;
    } cases[] = {
        {"text split inside a character", WebReply::Text("塔防塔防"), "塔防塔防", {}},
        {"empty", WebReply::Text(""), "", {}},
        {"no length", with(WebReply::Text("to the end"), false), "to the end", {}},
        {"cut short", with(WebReply::Text("to the end"), true, 6), "", {-1}},
        {"no content", WebReply::Text("", 204), "", {204}},
        {"not found", WebReply::Text("gone", 404), "", {-1}},
        {"server error", WebReply::Text("oops", 500), "", {-1}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        errors.clear();
        web.Answer(each.reply);
        // Each of these characters takes three bytes in UTF-8, so a buffer of 4 ends one byte into
        // the second one. Decoding each piece on its own would garble the text.
        const Ref<HttpClientStrResponse> response = Text(4);
        EXPECT_EQ(Fetch(response), each.errors.empty() ? hsDone : hsError);
        EXPECT_EQ(response->Txt(), each.text);
        EXPECT_EQ(errors, each.errors);
        // Progress reaches 1 exactly in the cases without an error, including the empty body and
        // the one of unannounced length, where a plain division by the length would not give it.
        EXPECT_EQ(response->DownProcess() == 1, each.errors.empty());
    }
    // The requests ran one after another, so a single client was taken from the pool and put back
    // each time.
    EXPECT_EQ(HttpHelper::PoolCount(), 1);
}

TEST_F(HttpClientThreads, ResumedFileNeverMixesWithTheWrongBytes) {
    const std::string whole = Noise(3000);
    const std::string start = whole.substr(0, 1000);
    web.files.Write("file", whole);
    // This partial answer starts at byte 500 although 1000 was asked for. Appending it to the 1000
    // bytes on disk would repeat bytes 500 to 999.
    WebReply elsewhere = WebReply::Text(whole.substr(500), 206);
    elsewhere.headers["Content-Range"] = "bytes 500-2999/3000";
    // The file column is what must be on disk afterwards. A full answer replaces the old start
    // instead of being appended, and a refused or mismatched range leaves it untouched. The case
    // without a reply has to come first, since an answer once set stays in force for later
    // requests.
    const struct {
        const char* name;
        std::optional<WebReply> reply;
        std::string file;
        int error;
    } cases[] = {
        {"range honoured", std::nullopt, whole, 0}, {"range ignored", WebReply::Text(whole), whole, 0},
        {"now empty", WebReply::Text(""), "", 0},   {"range refused", WebReply::Text("", 416), start, 416},
        {"another range", elsewhere, start, 416},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        if (each.reply) web.Answer(*each.reply);
        // The file is put back to its first 1000 bytes for every case, as the case before may have
        // changed it. The stream and the request are each told the start separately, and both must
        // match that length.
        const Ref<HttpClientFileStream> response = Make<HttpClientFileStream>(local.Write("copy", start), 1000, 512);
        Fetch(response, 1000);
        EXPECT_THAT(web.TakePaths(), ElementsAre("/file bytes=1000-"));
        EXPECT_EQ(response->ErrorStatus(), each.error);
        EXPECT_EQ(local.Read("copy"), each.file);
        // The position follows the file that results: 3000 when the whole is there, 0 when it is
        // now empty and 1000 when the answer was refused.
        EXPECT_EQ(response->FilePos(), std::ssize(each.file));
    }
}

TEST_F(HttpClientThreads, FileThatCannotBeWrittenFailsTheRequest) {
    web.files.Write("file", "content");
    EXPECT_EQ(Fetch(Make<HttpClientFileStream>(local / "no folder/copy", 0, 512)), hsError);
    EXPECT_TRUE(log.Has("no folder/copy"));
}

TEST_F(HttpClientThreads, PostSendsItsWholeFormWithoutAskingFirst) {
    web.Answer(WebReply::Text("thanks"));
    // The list is read as name and value pairs. The trailing "odd" has no value and is left out of
    // the body.
    const std::string form = HttpHelper::GeneratorPostString({"name", "塔", "pad", std::string(2'000'000, 'x'), "odd"});
    const Ref<HttpClientStrResponse> response = Text();
    EXPECT_EQ(Fetch(response, 0, form), hsDone);
    EXPECT_EQ(response->Txt(), "thanks");

    const sample::WebRequest request = web.TakeRequests().at(0);
    EXPECT_EQ(request.method, "POST");
    // Compared inside EXPECT_TRUE, so a mismatch does not print two bodies of two million
    // characters.
    EXPECT_TRUE(request.body == "name=塔&pad=" + std::string(2'000'000, 'x'));
    EXPECT_EQ(request.Header("content-type"), "application/x-www-form-urlencoded");
    // A client that sent "Expect: 100-continue" would pause for the server's consent before
    // sending a large body.
    EXPECT_EQ(request.Header("expect"), "");
}

TEST_F(HttpClientThreads, SilentServerTimesOutOnceOnThe152ndTick) {
    Withhold();
    const Ref<HttpClient> client = Make<HttpClient>(web.Url("/file"), Text(), 0, 5.0f, 5.0f);
    Tick(TICKS_IN_FIVE_SECONDS - 1);
    EXPECT_TRUE(errors.empty());
    Tick();
    EXPECT_THAT(errors, ElementsAre(408));
    // Ticking on for three more limits shows that the timeout is reported once and not again each
    // time the limit passes.
    Tick(3 * TICKS_IN_FIVE_SECONDS);
    EXPECT_THAT(errors, ElementsAre(408));
}

TEST_F(HttpClientThreads, StalledBodyTimesOutButAFinishedOneStaysDone) {
    web.files.Write("file", Noise(1000));
    const Ref<HttpClientStrResponse> finished = Text(), stalled = Text();
    const Ref<HttpClient> first = Make<HttpClient>(web.Url("/file"), finished, 0, 5.0f, 5.0f);
    ASSERT_TRUE(Eventually([&] { return finished->IsEnd(); }));
    StallAfter(300);
    const Ref<HttpClient> second = Make<HttpClient>(web.Url("/file"), stalled, 0, 5.0f, 5.0f);
    // Waits until exactly the 300 bytes before the stall have arrived, so that the ticks counted
    // below start from a body that has begun.
    ASSERT_TRUE(Eventually([&] { return stalled->ReadBytes() == 300; }));

    // A body that has begun is given twice the ticks of a silent server: it is still in progress
    // after 303 and fails on the 304th.
    Tick(2 * TICKS_IN_FIVE_SECONDS - 1);
    EXPECT_EQ(stalled->Status(), hsDoing);
    Tick();
    EXPECT_EQ(stalled->Status(), hsError);
    EXPECT_EQ(finished->Status(), hsDone);
    // Both responses write to this list, so the single -1 also shows that the finished one
    // reported nothing. A stalled body gives -1, unlike the 408 for a server that never answers.
    EXPECT_THAT(errors, ElementsAre(-1));
}

TEST_F(HttpClientThreads, NothingArrivesAfterCloseAtWhateverMoment) {
    web.files.Write("file", Noise(300'000));
    std::vector<std::pair<Ref<HttpClientFileStream>, std::int64_t>> closed;
    for (int round = 0; round < 40; ++round) {
        const Ref<HttpClientFileStream> response = Make<HttpClientFileStream>(local / std::to_string(round), 0, 64);
        Ref<HttpClient> client = Make<HttpClient>(web.Url("/file"), response, 0, 5.0f, 5.0f);
        // The pause grows from 0 to 3900 microseconds over the rounds, so the close falls at
        // different stages of the transfer. The rounds take turns at closing the response, closing
        // the client and dropping the last reference to it.
        std::this_thread::sleep_for(std::chrono::microseconds(100 * round));
        if (round % 3 == 0) response->Close();
        if (round % 3 == 1) client->Close();
        if (round % 3 == 2) client.reset();
        // The count is taken straight after the close and must still hold at the end, both in the
        // response and on disk.
        closed.emplace_back(response, response->ReadBytes());
    }
    ASSERT_TRUE(TickUntil([] { return true; }));
    for (const auto& [response, bytes] : closed) {
        EXPECT_EQ(response->Status(), hsNone);
        EXPECT_EQ(response->ReadBytes(), bytes);
        // A response closed before its first byte may have left no file, which counts as 0 bytes.
        EXPECT_EQ(FileSize(response->WriteFileName()).value_or(0), bytes);
    }
}

TEST_F(HttpClientThreads, HelperServesFiveClientsATickInTurn) {
    Withhold();
    std::vector<int> visits;
    for (int index = 1; index <= 7; ++index) {
        HttpHelper::OpenUrl(web.Url("/file"), Text(), nullptr, [&, index](HttpClient&) { visits.push_back(index); });
    }
    Tick(2);
    // Five clients are served in each tick: 1 to 5 in the first, then 6 and 7 and round again to
    // 1, 2 and 3 in the second.
    EXPECT_THAT(visits, ElementsAre(1, 2, 3, 4, 5, 6, 7, 1, 2, 3));

    HttpHelper::OnAppExit();
    EXPECT_EQ(HttpHelper::RunCount(), 0);
    EXPECT_EQ(HttpHelper::PoolCount(), 7);
}

TEST_F(HttpClientThreads, EndHandlerMayDropTheOtherClientsAndThrow) {
    Withhold();
    std::vector<HttpListenerStatus> ends;
    const HttpHelper::EndHandler note = [&](HttpClient&, HttpListenerStatus status) { ends.push_back(status); };
    Ref<HttpClient> disposed, closed, pooled;
    const auto dropOthers = [&](HttpClient&, HttpListenerStatus) {
        disposed->Dispose();
        closed->Close();
        HttpHelper::InPool(pooled.get());
        // Pooling the same client twice must add it once, or two later requests could be handed
        // the same client. The pool count of 4 below covers this.
        HttpHelper::InPool(pooled.get());
        throw std::runtime_error("handler failed");
    };
    // Dispose does not run the handler at once. It runs in the ticks below, by which time the
    // three references it uses have been set.
    HttpHelper::OpenUrl(web.Url("/file"), Text(), dropOthers)->Dispose();
    for (Ref<HttpClient>* client : {&pooled, &disposed, &closed}) {
        *client = HttpHelper::OpenUrl(web.Url("/file"), Text(), note);
    }

    Tick(2);
    EXPECT_THAT(ends, ElementsAre(hsClosed, hsClosed));
    // The exception from the first handler is logged and goes no further, so the remaining clients
    // are still served.
    EXPECT_EQ(log.Count("handler failed"), 1);
    EXPECT_EQ(HttpHelper::RunCount(), 0);
    EXPECT_EQ(HttpHelper::PoolCount(), 4);
}

TEST_F(HttpClientThreads, HelperRefusesWhatItCannotSend) {
    // An empty address, a missing response and a negative start give back no client, whereas a
    // scheme that is not supported throws.
    EXPECT_FALSE(HttpHelper::OpenUrl("", Text(), nullptr));
    EXPECT_FALSE(HttpHelper::OpenUrl(web.Url(), nullptr, nullptr));
    EXPECT_FALSE(HttpHelper::OpenUrl(web.Url(), Text(), -1, nullptr));
    EXPECT_THROW(HttpHelper::OpenUrl("ftp://127.0.0.1/file", Text(), nullptr), std::invalid_argument);
    EXPECT_EQ(HttpHelper::RunCount(), 0);
}

TEST_F(HttpClientThreads, PictureBecomesOneTexture) {
    const char* const ONE_PIXEL =
        "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8DwHwAFBQIAX8jx0gAAAABJRU5ErkJggg==";
    web.files.Write("file", AsText(FromBase64(ONE_PIXEL).value()));
    const Ref<HttpClientPicResponse> response = Make<HttpClientPicResponse>(1, 1, false, 16);
    EXPECT_FALSE(response->GeneratorTexture());
    Fetch(response);
    const Ref<Texture> texture = response->GeneratorTexture();
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->Width(), 1);
    // Asking again returns the texture already made and does not build a second one.
    EXPECT_EQ(response->GeneratorTexture(), texture);
}

TEST(HttpHelper, StampsOnlyPlainUrls) {
    // The clock stands one second after the start of the calendar. The stamp counts units of 100
    // nanoseconds, so one second gives 10000000.
    WallClock::StopAt(DateTime::Of(1, 1, 1, 0, 0, 1));
    EXPECT_EQ(HttpHelper::AddTimeStamp("http://a/b"), "http://a/b?t=10000000");
    EXPECT_EQ(HttpHelper::AddTimeStamp("http://a/b?c=d"), "http://a/b?c=d&t=10000000");
    // The scheme is matched without regard to case, and an https address is left as it is.
    EXPECT_EQ(HttpHelper::AddTimeStamp("HTTPS://a/b"), "HTTPS://a/b");
}

TEST(ThreadMsgListThreads, DeliversOneMessageATickUntilDisposed) {
    const Ref<ThreadMsgList> list = Make<ThreadMsgList>();
    std::vector<int> received;
    // The temporary thread is joined in the same statement, so all three messages are queued
    // before the first tick. The handlers then run on the ticking thread, which is why the plain
    // vector needs no lock.
    std::jthread([&] {
        for (int value : {1, 2, 3}) {
            list->CreateThreadMsg(value, [&](int data) { received.push_back(data); });
        }
    }).join();

    Tick(2);
    EXPECT_THAT(received, ElementsAre(1, 2));
    // The third message is still queued at this point, and disposing the list drops it.
    list->Dispose();
    Tick();
    EXPECT_THAT(received, ElementsAre(1, 2));
}

}  // namespace
