/*
 * Runs the whole game in the test process, with command line options as a user would give them,
 * and checks exit codes, logs and saved data. A small package made by `Program` has a first scene
 * whose `ScriptRunner` calls the test's function on each frame, and a "Main" scene that counts as
 * the game. The runner reaches the test through the global `script`, since the scene loader
 * creates it by name. Data and package folders belong to the fixture, so several runs in one test
 * share them.
 */
#include <csignal>
#include <cstdlib>

#include <gmock/gmock.h>

#include "app/run_game.h"
#include "boot/boot_settings.h"
#include "platform/assets/media.h"
#include "platform/assets/stores/scene_loader.h"
#include "platform/frame/frame_clock.h"
#include "platform/frame/random.h"
#include "platform/storage/files.h"
#include "platform/storage/preferences.h"
#include "support/log_capture.h"
#include "support/test_content.h"

/// What the running test does inside the game.
struct Script {
    std::function<void()> eachFrame;
    std::vector<std::string> lastCalls;
};

static Script* script = nullptr;

/// Lies in the first scene, which names it, and outlasts it.
struct ScriptRunner : SceneComponent {
    // Loading "Main" would otherwise remove the runner together with the first scene, and the
    // test's function would no longer be called.
    void OnCreate() override { Scenes::KeepAcrossLoads(Owner()); }
    void OnFrame() override { script->eachFrame(); }
    void OnQuit() override { script->lastCalls.push_back("quit"); }
    void OnDestroy() override { script->lastCalls.push_back("destroy"); }
};

namespace {

using testing::ElementsAre;

const ComponentRegistration<ScriptRunner> registration;

// Runs on every frame, so it must load the scene only while it is absent.
void EnterGame() {
    if (!Scenes::Find("Main")) SceneLoader::Load("Main");
}

class Program : public testing::Test {
protected:
    Program() {
        script = &m_script;
        content.Write("builtin/first.prax", R"({"children": {"Runner": {"ScriptRunner": {}}}})");
        // The screenshot test reads this camera colour back: ff, 80, 00 is 255, 128, 0.
        content.Write("builtin/Main.prax", R"({"children": {"Camera": {"SceneCamera": "#ff8000"}}})");
        content.Pack();
    }

    // "--window" is a word of this helper alone: it is taken out of the options and merely keeps
    // "--headless" from being added.
    int Run(std::vector<std::string> options, std::function<void()> eachFrame = EnterGame) {
        if (std::erase(options, "--window") == 0) options.push_back("--headless");
        // The defaults stand in front, so that a test's own "--data-dir" or "--package-dir" comes
        // later and wins.
        options.insert(options.begin(), {"orvix", "--data-dir", data.Path(), "--package-dir", content.options.package});
        std::vector<const char*> arguments;
        arguments.reserve(options.size());
        for (const std::string& option : options) {
            arguments.push_back(option.c_str());
        }
        // Also empties `lastCalls`, so a second run in the same test does not see the calls of the
        // first.
        m_script = {std::move(eachFrame), {}};
        return RunGame(static_cast<int>(arguments.size()), arguments.data());
    }

    TestContent content;
    TempFolder data;
    LogCapture log;

private:
    Script m_script;
};

TEST_F(Program, ATimedRunFailsUnlessItReachesTheGameWithoutExceptions) {
    EXPECT_EQ(Run({"--seconds", "0.05"}), 0);
    EXPECT_THAT(log.Failures(), ElementsAre());

    // The empty function never loads "Main", so time runs out in the first scene.
    EXPECT_EQ(Run({"--seconds", "0.05"}, [] {}), 1);
    EXPECT_TRUE(log.Has("never reached"));

    const auto enterAndThrow = [] {
        EnterGame();
        throw std::runtime_error("a fault");
    };
    EXPECT_EQ(Run({"--seconds", "0.05"}, enterAndThrow), 1);
}

TEST_F(Program, OnlyTheGameSceneIsHurried) {
    constexpr int BOOT_FRAMES = 5;
    std::vector<float> gameDeltas;
    double bootTime = 0;
    const auto bootAndPlay = [&] {
        // The frames before "Main" fall through and keep updating `bootTime`; later ones only
        // record their step.
        if (Scenes::Find("Main")) return gameDeltas.push_back(FrameClock::Delta());
        bootTime = FrameClock::ExactRealTime();
        if (FrameClock::FrameCount() == BOOT_FRAMES) EnterGame();
    };
    EXPECT_EQ(Run({"--fast", "--seconds", "600"}, bootAndPlay), 0);
    // Five boot frames at the normal 60 a second take at least about 4.5 / 60 = 0.075 s of real
    // time, which shows that "--fast" left them alone.
    EXPECT_GE(bootTime, (BOOT_FRAMES - 0.5) / 60);
    EXPECT_THAT(gameDeltas, testing::Each(1.0f / 60));
    // 600 s at 60 frames a second are 36000 frames; the margin of 120 is two seconds of game time.
    EXPECT_NEAR(gameDeltas.size(), 600 * 60, 120);
}

TEST_F(Program, ASignalQuitsInOrderAndKeepsTheLastFramesChanges) {
    for (const int signal : {SIGINT, SIGTERM}) {
        const auto saveAndSignal = [&] {
            Preferences::SetInt("saved", signal);
            std::raise(signal);
            // The second signal arrives while the first is still pending and must not cut the
            // orderly end short.
            std::raise(signal);
        };
        EXPECT_EQ(Run({}, saveAndSignal), 0);
        EXPECT_THAT(script->lastCalls, ElementsAre("quit", "destroy"));

        int saved = 0;
        // Reads the value back from the same data folder. The result is not checked, since this
        // run never enters the game.
        Run({"--seconds", "0.001"}, [&] { saved = Preferences::GetInt("saved"); });
        EXPECT_EQ(saved, signal);
    }
}

TEST_F(Program, OptionsReachTheGame) {
    std::string seen;
    const auto look = [&] {
        seen = fmt::format("{} {} {} {} {} {}", Preferences::GetInt("a"), Preferences::GetFloat("b"),
                           Preferences::GetText("c"), Preferences::GetText("d"), BootSettings::CdnRoot(),
                           BootSettings::BaseUrl());
        // Compares with the first number of a fresh generator, so it holds for one frame only; a
        // second frame would draw the second number. The very short run sees to that.
        EXPECT_EQ(Random::Unit(), RandomGenerator(7).Unit());
    };
    // The values cover a split at the first "=" only, a number too large for 32 bits that stays
    // text, a repeated option whose last value counts, and an address that gains its closing
    // slash.
    Run({"--seconds", "0.001", "--seed", "7", "--set", "a=1", "--set", "b=0.5", "--set", "c=x=y", "--set",
         "d=12345678901", "--cdn-url", "http://old", "--cdn-url", "http://cdn", "--server-list-url", "http://list"},
        look);
    EXPECT_EQ(seen, "1 0.5 x=y 12345678901 http://cdn http://list/");
}

TEST_F(Program, MistakesAreReportedAndNoFrameRuns) {
    // These runs have no time limit, so a frame that does run must also end the game, or the test
    // would hang.
    const auto noFrame = [] {
        ADD_FAILURE();
        std::raise(SIGINT);
    };
    for (const char* option : {"--set=nothing", "--seconds=-1", "--seconds=nan", "--unknown"}) {
        EXPECT_EQ(Run({option}, noFrame), 2) << option;
    }
    // No folder can be made below a plain file, so the data folder can't be created.
    EXPECT_EQ(Run({"--data-dir", data.Write("file", "") / "below"}, noFrame), 1);
    EXPECT_TRUE(log.Has("choose another with --data-dir"));
    EXPECT_EQ(Run({"--package-dir", data / "empty"}, noFrame), 1);
    EXPECT_TRUE(log.Has("name another with --package-dir"));

    // Leaves the video library no display to open: the variables are unset and the Wayland name
    // leads nowhere. The environment belongs to the process, so the change outlasts this test.
    for (const char* variable : {"DISPLAY", "SDL_VIDEODRIVER"}) {
        unsetenv(variable);
    }
    setenv("WAYLAND_DISPLAY", (data / "none").c_str(), true);
    EXPECT_EQ(Run({"--window"}, noFrame), 1);
    EXPECT_TRUE(log.Has("With --headless"));
}

TEST_F(Program, AScreenshotShowsTheLastFrameWithOrWithoutAWindow) {
    setenv("SDL_VIDEODRIVER", "offscreen", true);
    for (const std::string kind : {"--window", "--headless"}) {
        EXPECT_EQ(Run({kind, "--seconds", "0.05", "--screenshot", data / kind}), 0);
        const Pixels picture = DecodePng(ReadFile(data / kind));
        EXPECT_EQ(picture.height, 960);
        // The first four bytes are the red, green, blue and alpha of one corner pixel.
        EXPECT_THAT(std::span(picture.rgba).first(4), ElementsAre(255, 128, 0, 255));
    }
    // The game is reached, yet a picture that can't be written still makes the run fail.
    EXPECT_EQ(Run({"--seconds", "0.05", "--screenshot", data.Write("file", "") / "below.png"}), 1);
}

}  // namespace
