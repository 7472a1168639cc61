/*
 * Runs the built sample server as a child process with a real update against it, then calls the
 * site's request handler directly, with no socket between. The first test publishes one version
 * and updates from the CDN root, then takes a second address from the server list and updates from
 * that. Both addresses must lead to the same published state.
 */
#include <csignal>

#include <nlohmann/json.hpp>

#include "platform/net/http_exchange.h"
#include "server/web/sample_site.h"
#include "support/child_process.h"
#include "support/paths.h"
#include "update/update_fixture.h"

namespace {

using sample::SampleSite;

class SampleServerThreads : public UpdateFixture {};

TEST_F(SampleServerThreads, BothRootsServeOneStateUntilItIsInterrupted) {
    Publish("1", {{"a.ab", Noise(1000)}});
    ChildProcess server({BuildPath("bin/orvix-sample-server"), "--cdn-dir", cdn.files.Path()});
    const std::string origin = "http://127.0.0.1:" + server.ReadLine();

    Start(1, origin + std::string(SampleSite::CDN_ROOT));
    EXPECT_TRUE(Finish().Ended());
    EXPECT_TRUE(SameFiles(OnDisk(), Published()));

    HttpRequest request;
    request.url = origin + std::string(SampleSite::SERVER_LIST);
    Start(1, nlohmann::ordered_json::parse(HttpExchange::Create(request)->ReadRest()).at(0).at("hotfix_url"));
    // The first run already installed version 1, so the version request finds nothing to do and
    // the states go straight to the end.
    EXPECT_THAT(Finish().states, testing::ElementsAre(State::auPrepare, State::auCheckVersionReq, State::auEnd));

    server.Signal(SIGTERM);
    EXPECT_EQ(server.Wait(), 0);
}

TEST(SampleSite, ServesRangesAndNothingOutsideItsFolder) {
    const TempFolder root;
    root.Write("cdn/file", "0123456789");
    const std::string secret = root.Write("secret", "x");
    const SampleSite site(root / "cdn");
    const auto answer = [&](const std::string& name, const std::string& range = "") {
        const sample::WebReply reply = site({"GET", "/hotfix/" + name, "", "HTTP/1.1", {{"range", range}}, ""});
        // A reply without a file is shown by its status alone.
        return reply.file ? fmt::format("{} {}+{}", reply.status, reply.file->offset, reply.file->length)
                          : std::to_string(reply.status);
    };
    EXPECT_EQ(answer("file"), "200 0+10");
    EXPECT_EQ(answer("file", "bytes=4-"), "206 4+6");
    // An end past the last byte is clipped: 10 - 2 leaves 8 bytes.
    EXPECT_EQ(answer("file", "bytes=2-99"), "206 2+8");
    EXPECT_EQ(answer("file", "bytes=-3"), "206 7+3");
    EXPECT_EQ(answer("file", "bytes=10-"), "416");
    EXPECT_EQ(answer("file", "bytes=0-1,4-5"), "200 0+10");
    // The second name is an absolute path, which would replace the folder if the two were simply
    // joined.
    for (const std::string name : {"../secret", secret.c_str(), "", "."}) {
        EXPECT_EQ(answer(name), "404") << name;
    }
}

}  // namespace
