/*
 * Runs the sample's Lua client against a `GameServer` in the same process, over three transports,
 * each plain and encrypted. The fixture takes the server's entry from the site's list, hands it to
 * the Lua module as JSON text and then pumps frames; the module's handlers print what they hear,
 * and the tests wait for those lines in the captured log. The other tests speak to the server by
 * raw socket, read the site's list without a server, and run the module's JSON decoder.
 */
#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "platform/net/socket.h"
#include "platform/script/module_compiler.h"
#include "server/game/game_server.h"
#include "server/game/sample_answers.h"
#include "server/web/sample_site.h"
#include "support/frames.h"
#include "support/log_capture.h"
#include "support/paths.h"
#include "support/test_module.h"

using namespace testing;
using sample::GameServer;

namespace {

/// Starts the sample's client on a server entry of the test's server, and prints what it hears.
constexpr const char* PLAYER = R"(
local Client = require "net.client"
local App = class "OrvixHot.OrvixHotFixApp"

local EVENTS = {"onLoginBaseapp", "onReloginBaseappSuccessfully", "onDisconnected", "echo"}

function App:Init() end

function App:Begin(transport, encrypt, entry)
    for _, event in ipairs(EVENTS) do assert(Drovik.Event.registerOut(event, self, event)) end
    -- A plain case leaves encrypt out, so that the settings decide.
    Client.Start(entry, {transport = transport, encrypt = encrypt or nil, account = "ada", heartbeatSeconds = 1,
                         reconnectSeconds = 0.25})
end

function App:Echo()
    assert(Client.current:Call("echo", 7, 2.5, "text\0bytes", false, {1, {2}}, {name = "x", level = 3}))
end

function App:onLoginBaseapp(account) print("login " .. account) end
function App:onReloginBaseappSuccessfully(account) print("relogin " .. account) end
function App:onDisconnected() print("disconnected") end
function App:echo(number, float, text, flag, list, record)
    print(string.format("echo %d %.1f %q %s %d,%d %s,%d", number, float, text, flag, list[1], list[2][1],
                        record.name, record.level))
end
)";

sample::WebRequest ServerListRequest() {
    sample::WebRequest request;
    request.method = "GET";
    request.path = sample::SampleSite::SERVER_LIST;
    return request;
}

// The files get the prefix "net/" that `require "net.client"` looks under; a source already at
// such a path is replaced.
ModuleSources WithNetFiles(ModuleSources sources) {
    for (auto& [path, text] : ReadModuleSources(SourcePath("sample/module/net"))) {
        sources["net/" + path] = text;
    }
    return sources;
}

struct Case {
    const char* transport;
    bool encrypt;
};

class SampleGameThreads : public TestWithParam<Case> {
protected:
    void SetUp() override {
        StartModule(WithNetFiles({{"main.lua", PLAYER}}));
        // The entry as the boot keeps it: JSON text.
        const sample::SampleSite site("unused", sample::GameServerAddress{"127.0.0.1", server.Ports()});
        // The list is an array; its first entry is turned back into text because the client takes
        // it in that form.
        const std::string entry = nlohmann::json::parse(site(ServerListRequest()).body).at(0).dump();
        CallModule("Begin", {GetParam().transport, GetParam().encrypt, entry});
    }

    /// Runs frames until `done`, for at most a few seconds.
    static bool Await(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            RunFrames();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Checked once more, so a condition that the last frame fulfils still counts.
        return done();
    }

    // Matches a whole line, and one printed earlier counts too: a test that waits for the same
    // line twice must clear the log in between.
    void AwaitLine(const std::string& line) {
        EXPECT_TRUE(Await([&] { return std::ranges::count(log.Lines(), line) > 0; }))
            << line << " never came: " << PrintToString(log.Lines());
    }

    // Declared before the server, so it is destroyed after it and is still there while the server
    // stops.
    LogCapture log;
    GameServer server{sample::SampleAnswers()};
};

TEST_P(SampleGameThreads, ConnectsLogsInBeatsAndComesBackAfterADrop) {
    AwaitLine("login ada");
    // Fatal, since the next lines index the first client.
    ASSERT_THAT(server.Clients(), SizeIs(1));
    EXPECT_EQ(server.Clients()[0]->Account(), "ada");
    EXPECT_EQ(server.Clients()[0]->Encrypted(), GetParam().encrypt);

    CallModule("Echo");
    AwaitLine(R"(echo 7 2.5 "text\0bytes" false 1,2 x,3)");
    const auto first = server.Clients()[0];
    // At one heartbeat a second this takes about three seconds, well inside the limit of `Await`.
    EXPECT_TRUE(Await([&] { return first->Heartbeats() >= 3; }));
    EXPECT_THAT(log.Lines(), Not(Contains("disconnected")));

    server.DropClients();
    AwaitLine("relogin ada");
    EXPECT_THAT(log.Lines(), Contains("disconnected"));
    log.Clear();
    CallModule("Echo");
    AwaitLine(R"(echo 7 2.5 "text\0bytes" false 1,2 x,3)");
    EXPECT_THAT(log.Failures(), IsEmpty());
}

// The first bytes sent are the message id 202 and the body length 5, each as two bytes with the
// low one first, then the body: 6 and the count 0xFFFFFFFF. The count must be checked against the
// body, not believed.
TEST(SampleGameServerThreads, DropsAClientThatTalksNonsenseAndServesOn) {
    LogCapture log;
    const GameServer server;
    const auto client = Make<TcpSocket>(AddressFamily::IPv4);
    client->Connect("127.0.0.1", server.Ports().tcp);
    // A login whose body claims a list of 2^32 - 1 values in 5 bytes.
    client->SendAll(Bytes{202, 0, 5, 0, 6, 0xFF, 0xFF, 0xFF, 0xFF});
    Bytes answer(16);
    // Zero bytes mean that the server closed the connection without an answer.
    EXPECT_EQ(client->Receive(answer), 0u);
    EXPECT_THAT(log.Lines(), Contains(HasSubstr("passes the body's end")));

    const auto next = Make<TcpSocket>(AddressFamily::IPv4);
    next->Connect("127.0.0.1", server.Ports().tcp);
    next->SendAll(Bytes{206, 0});  // A heartbeat, which needs no login.
    EXPECT_EQ(next->Receive(answer), 2u);
    EXPECT_THAT(ByteView(answer).first(2), ElementsAre(72, 0));
}

// The three ports differ, so that a mixed-up pair would show.
TEST(SampleGameServer, ServerListNamesItsHostAndPorts) {
    const sample::SampleSite site("unused",
                                  sample::GameServerAddress{"127.0.0.1", {.tcp = 1, .webSocket = 2, .kcp = 3}});
    const auto entry = nlohmann::json::parse(site(ServerListRequest()).body).at(0);
    EXPECT_EQ(entry.at("game_host"), "127.0.0.1");
    EXPECT_EQ(entry.at("game_tcp_port"), 1);
    EXPECT_EQ(entry.at("game_ws_port"), 2);
    EXPECT_EQ(entry.at("game_kcp_port"), 3);
    EXPECT_EQ(entry.at("platform_name"), "androidZelB");
}

TEST(SampleModuleJson, ReadsTheServerListsTextAndRefusesBrokenText) {
    StartModule(WithNetFiles({{"main.lua", R"(
        local Json = require "net.json"
        local App = class "OrvixHot.OrvixHotFixApp"
        function App:Init() end
        function App:Run()
            local value = Json.Decode(' {"a": [1, -2.5e1, true, false, null, "x\\"\\u00e9\\n"], "b": {}, "c": "\u{6b22}"} ')
            local a = value.a
            assert(math.type(a[1]) == "integer" and a[2] == -25.0 and a[3] and a[4] == false and a[5] == nil)
            assert(a[6] == 'x"\u{e9}\n' and next(value.b) == nil and value.c == "\u{6b22}")
            for _, broken in ipairs({'{"a" 1}', '[1 2]', '"open', '{} x', '', '{"a":}'}) do
                assert(not pcall(Json.Decode, broken), broken)
            end
        end)"}}));
    CallModule("Run");
}

// The generator makes names such as "kcpEncrypted", since GoogleTest does not take arbitrary
// characters in them.
INSTANTIATE_TEST_SUITE_P(Each, SampleGameThreads,
                         Values(Case{"tcp", false}, Case{"tcp", true}, Case{"ws", false}, Case{"ws", true},
                                Case{"kcp", false}, Case{"kcp", true}),
                         [](const auto& info) {
                             return std::string(info.param.transport) + (info.param.encrypt ? "Encrypted" : "Plain");
                         });

}  // namespace
