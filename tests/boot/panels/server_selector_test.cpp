/*
 * Runs the server selector from the fetch of the server list to the game, a message box or a
 * request to quit. Each test publishes a list on a local web server, boots scene "first" and looks
 * at the box, the log, the chosen entry or the calls that the recording host took down. Entry
 * makes a list item that is usable as it stands, and its changes spoil or extend it. Between
 * boots, Restart resets the process state and sets host and base URL again, while web server, host
 * and log live on.
 */
#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "boot/boot_settings.h"
#include "boot/panels/orvix_server_selector.h"
#include "panels/boot_scene.h"
#include "platform/assets/stores/scene_loader.h"
#include "platform/core/process_state.h"
#include "platform/frame/application.h"
#include "platform/host/host.h"
#include "platform/scene/scenes.h"
#include "platform/storage/preferences.h"
#include "platform/ui/ui_text.h"
#include "support/log_capture.h"
#include "support/touches.h"
#include "test_web.h"

namespace {

using OrvixStatic::OrvixServerSelector;
using testing::ElementsAre;

/// Remembers what the game asks of the phone's activity.
class RecordingHost : public Host {
public:
    // Arguments are dropped and the reply is empty, so a test sees just which methods were called,
    // in order.
    Any Call(std::string_view method, [[maybe_unused]] const std::vector<Any>& arguments) override {
        calls.emplace_back(method);
        return {};
    }
    std::string CallStatic(std::string_view method) override {
        calls.emplace_back(method);
        return {};
    }
    void OpenUrl(std::string_view url) override { calls.push_back("open " + std::string(url)); }

    std::vector<std::string> calls;
};

/// A server entry of `platform` whose hot-update root answers nothing. `changes` replaces or adds keys.
std::string Entry(std::string_view platform, std::string_view changes = "{}") {
    nlohmann::ordered_json entry = {{"platform_name", platform},
                                    {"file_url", fmt::format("file-{}", platform)},
                                    {"hotfix_url", "http://127.0.0.1:1/none"},
                                    {"check_version", 22}};
    // Keys given here win over the defaults: {"check_version": 23} turns the 22 into 23 and leaves
    // the rest alone.
    entry.update(nlohmann::ordered_json::parse(changes));
    return entry.dump();
}

class ServerSelectorThreads : public testing::Test {
protected:
    ServerSelectorThreads() { Restart(); }

    /// As a new process would.
    void Restart() {
        ResetProcessState();
        // The old scene content goes only after the state that was built from it has been reset;
        // BootUntilGameOrBox makes the next.
        m_content = nullptr;
        Host::SetCurrent(host);
        BootSettings::SetBaseUrl(web.Url("/"));
    }

    void Publish(std::string_view document) const {
        web.files.Write(std::string(OrvixServerSelector::SERVER_LIST_NAME), document);
    }

    /// Boots from scene "first" until the game or a message box shows.
    bool BootUntilGameOrBox(std::string_view env = "Local") {
        m_content = BootContent(env);
        // Ends at whichever comes first, so a caller still has to check which of the two it was.
        return SceneLoader::Load("first") && RunBootFramesUntil([] { return InGame() || BoxShown(); });
    }

    static bool InGame() { return Scenes::Find("Main") != nullptr; }
    static bool BoxShown() { return Scenes::FindObject("MessageBox") != nullptr; }

    TestWeb web;
    Ref<RecordingHost> host = Make<RecordingHost>();
    LogCapture log;

private:
    std::unique_ptr<TestContent> m_content;
};

TEST_F(ServerSelectorThreads, AListWithoutAUsableEntryIsLoggedAndOffersARetry) {
    const std::string bom = "\xEF\xBB\xBF";
    // In turn: broken JSON, lists without entries, plain text, an entry without "hotfix_url", a
    // version that is no number, a fractional version, and a "file_url" that is not a string.
    const std::vector<std::string> documents = {
        "[{",
        "[]",
        "{}",
        "no list",
        R"([{"platform_name": "androidZelB", "file_url": "f", "check_version": 22}])",
        "[" + Entry("androidZelB", R"({"check_version": "twenty-two"})") + "]",
        "[" + Entry("androidZelB", R"({"check_version": 22.5})") + "]",
        "[" + Entry("a", R"({"file_url": 3})") + "]"};
    for (const std::string& document : documents) {
        log.Clear();
        Publish(document);
        ASSERT_TRUE(BootUntilGameOrBox()) << document;
        EXPECT_TRUE(BoxShows(OrvixServerSelector::BOX_NETWORK_ERROR)) << document;
        // The log is cleared for each document, so exactly one failure must come from this boot.
        EXPECT_EQ(log.Failures().size(), 1u) << document;

        // The retry fetches the list again, so a usable one published meanwhile leads into the
        // game. The byte order mark in front must not upset the parser.
        Publish(bom + "[" + Entry("androidZelB") + "]");
        TapOn("MessageBox/MessageButton");
        EXPECT_TRUE(RunBootFramesUntil(InGame)) << document;
        Restart();
    }
}

TEST_F(ServerSelectorThreads, TheEntryOfThePlatformIsChosenElseTheFirst) {
    // The matching entry stands second, so taking the first would be noticed.
    Publish("[" + Entry("iosZelA") + "," + Entry("androidZelB") + "]");
    ASSERT_TRUE(BootUntilGameOrBox());
    EXPECT_EQ(OrvixServerSelector::s_serverListFilePath, "file-androidZelB");

    Restart();
    // An object of entries serves as well as an array. None is for androidZelB here, so the first
    // in document order, iosZelA, is taken.
    Publish(R"({"one": )" + Entry("iosZelA") + R"(, "two": )" + Entry("iosZelB") + "}");
    ASSERT_TRUE(BootUntilGameOrBox());
    EXPECT_EQ(OrvixServerSelector::s_serverListFilePath, "file-iosZelA");
}

TEST_F(ServerSelectorThreads, MissingOptionalKeysReadAsEmpty) {
    // A version given as the string "22" counts as the number, unlike "twenty-two" above.
    Publish("[" + Entry("androidZelB", R"({"check_version": "22", "notice_content_en": "News"})") + "]");
    ASSERT_TRUE(BootUntilGameOrBox());
    EXPECT_EQ(OrvixServerSelector::GetGlobalNoticeContent(0), "");
    EXPECT_EQ(OrvixServerSelector::GetGlobalNoticeContent(2), "News");
    EXPECT_EQ(OrvixServerSelector::GetGlobalNoticeContent(3), "");
}

TEST_F(ServerSelectorThreads, AClientThatIsTooOldIsSentToTheStoreAndQuits) {
    for (const std::string storeUrl : {"", "https://store.example/orvix"}) {
        host->calls.clear();
        // The 23 is one above the version that Entry gives to a list the client accepts. Doubled
        // braces are fmt's way to write single ones.
        Publish("[" + Entry("androidZelB", fmt::format(R"({{"check_version": 23, "store_url": "{}"}})", storeUrl)) +
                "]");
        ASSERT_TRUE(BootUntilGameOrBox());
        EXPECT_TRUE(BoxShows(OrvixServerSelector::BOX_VERSION_TOO_LOW));
        // Without a store address the host is asked for nothing; the box shows either way.
        EXPECT_EQ(host->calls, storeUrl.empty() ? std::vector<std::string>() : std::vector{"open " + storeUrl});

        TapOn("MessageBox/MessageButton");
        EXPECT_TRUE(Application::IsQuitRequested());
        EXPECT_FALSE(InGame());
        Restart();
    }
}

TEST_F(ServerSelectorThreads, TheLoadingBarCountsUpToTheGame) {
    Publish("[" + Entry("androidZelB") + "]");
    const std::unique_ptr<TestContent> content = BootContent("Local");
    ASSERT_TRUE(SceneLoader::Load("first"));
    std::vector<std::string> shown;
    ASSERT_TRUE(RunBootFramesUntil([&] {
        const Ref<SceneObject> text = Scenes::FindObject("LoadingProgress/Slider/LoadingText");
        // Adds a text only when it differs from the last one, so a percentage that stays for many
        // frames is listed once.
        if (text && (shown.empty() || shown.back() != text->FindComponent<UiText>()->Text())) {
            shown.push_back(text->FindComponent<UiText>()->Text());
        }
        return InGame();
    }));
    EXPECT_THAT(shown, ElementsAre("15%", "22%", "30%"));
}

TEST_F(ServerSelectorThreads, TheSecondUpdateAsksAfterFiveSilentRestarts) {
    Publish("[" + Entry("androidZelB") + "]");
    // Counts from the start of the test, as the log is not cleared between the two rounds.
    const auto passes = [&] { return log.Count("AutoUpdate ChangeState: 0"); };
    ASSERT_TRUE(BootUntilGameOrBox("AndroidB"));
    EXPECT_TRUE(BoxShows(OrvixServerSelector::BOX_UPDATE_ERROR));
    // The first pass and five restarts make 6; the tap on the box allows another 6, which gives
    // 12.
    EXPECT_EQ(passes(), 6);

    TapOn("MessageBox/MessageButton");
    EXPECT_TRUE(RunBootFramesUntil(BoxShown));
    EXPECT_EQ(passes(), 12);
    EXPECT_FALSE(InGame());
}

}  // namespace
