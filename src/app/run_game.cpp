/*
 * Runs the game from command line to exit status. RunGame parses the options, installs the quit
 * signals and lets a GameRun play: it opens the window, sound and data, applies the settings,
 * loads the first scene and runs frames until a signal, a quit request or the time limit.
 * Afterwards it saves what is to be kept and judges the run. Errors of the start travel up as
 * exceptions and are logged in RunGame, which resets the process's state in either case.
 */
#include "app/run_game.h"

#include <cstdlib>
#include <random>
#include <stdexcept>

#include <fmt/format.h>

#include "app/frame_pacer.h"
#include "app/options.h"
#include "app/quit_signals.h"
#include "boot/boot_settings.h"
#include "platform/assets/stores/background_operation.h"
#include "platform/assets/stores/scene_loader.h"
#include "platform/backends/sound_device.h"
#include "platform/backends/window.h"
#include "platform/core/process_state.h"
#include "platform/frame/application.h"
#include "platform/frame/frame_clock.h"
#include "platform/frame/frame_loop.h"
#include "platform/frame/random.h"
#include "platform/storage/files.h"
#include "platform/storage/folders.h"
#include "platform/storage/preferences.h"
#include "platform/text/number_text.h"

namespace {

constexpr std::string_view FIRST_SCENE = "first";
constexpr std::string_view GAME_SCENE = "Main";

/// Runs a step of the start. An error of it is followed by what the player can do.
template <class Step>
void WithAdvice(std::string_view advice, Step step) {
    try {
        step();
    } catch (const std::exception& error) {
        // The advice is added after the error's own text, so the player reads the cause first and
        // the way out second.
        throw std::runtime_error(fmt::format("{}. {}", error.what(), advice));
    }
}

void Preset(std::string_view assignment) {
    const std::string_view key = assignment.substr(0, assignment.find('='));
    // Only the first "=" divides, so "a=b=c" sets "a" to "b=c". An assignment without one would
    // make this substr throw; the option's check rules that out.
    const std::string_view value = assignment.substr(key.size() + 1);
    if (const std::optional<int> whole = TryParseNumber<int>(value)) return Preferences::SetInt(key, *whole);

    // Digits that are too many for an int are an id, which a float would round.
    const std::optional<float> number = value.find('.') == value.npos ? std::nullopt : TryParseNumber<float>(value);
    // By these rules "3" is stored as an int, "0.5" as a float, and "12345678901", which has no
    // dot and does not fit an int, as text.
    number ? Preferences::SetFloat(key, *number) : Preferences::SetText(key, value);
}

/// One run of the game, from its folders to its last frame.
class GameRun {
public:
    GameRun(const Options& options, const QuitSignals& signals) : m_options(options), m_signals(signals) {}

    /// Whether all went well. Throws when the game cannot start.
    bool Play() {
        OpenWindow();
        OpenSound();
        OpenData();
        ApplySettings();
        LoadFirstScene();
        RunFrames();
        // A failed screenshot makes the run fail but does not stop the steps after it, so the
        // preferences are still committed.
        const bool saved = !m_options.screenshot || RunGuarded([this] { SaveScreenshot(); });
        Application::AnnounceQuit();
        // Comes after AnnounceQuit, so that preferences set during it are written too.
        const bool committed = RunGuarded(&Preferences::Commit);
        // The report stands first in the chain, so its log lines appear even when saving or
        // committing has failed.
        return (!m_options.seconds || ReportTimedRun()) && saved && committed;
    }

private:
    void OpenWindow() {
        if (m_options.headless) return;
        // With --fast the window must not wait for the display, which would hold the hurried
        // frames to its rate.
        WithAdvice("With --headless the game runs without one.",
                   [this] { m_window = Window::Open({.waitsForDisplay = !m_options.fast}); });
    }

    /// A machine without sound plays on in silence.
    void OpenSound() {
        if (m_options.headless) return;
        try {
            m_sound = SoundDevice::Open();
        } catch (const std::exception& error) {
            LogSink::Warning(error.what());
        }
    }

    void OpenData() const {
        WithAdvice("The data folder cannot be used; choose another with --data-dir.", [this] {
            Folders::SetPersistent(m_options.dataFolder ? *m_options.dataFolder : Folders::UsersDataFolder());
            Preferences::Open();
        });
        // The presets need the opened preferences and come before the first scene is loaded. They
        // stay outside WithAdvice, whose advice is about the folder.
        for (const std::string& assignment : m_options.preferences) {
            Preset(assignment);
        }
    }

    void ApplySettings() const {
        if (m_options.packageFolder) Folders::SetPackage(*m_options.packageFolder);
        BootSettings::SetCdnRoot(m_options.cdnRoot);
        BootSettings::SetBaseUrl(m_options.baseUrl);
        BootSettings::SetGameId(m_options.gameId);
        // Tests whether a seed was given, not its value, so a seed of 0 is used as it is.
        Random::Seed(m_options.seed ? *m_options.seed : std::random_device()());
        FrameClock::FollowWallClock();
    }

    static void LoadFirstScene() {
        if (SceneLoader::Load(FIRST_SCENE)) return;
        throw std::runtime_error(
            fmt::format("The game cannot start from the package in {}; name another with --package-dir.",
                        Folders::Package().string()));
    }

    void RunFrames() {
        FramePacer pacer;
        double elapsed = 0;
        while (!m_signals.Arrived() && !Application::IsQuitRequested() && !IsTimeUp(elapsed)) {
            // The boot's time-outs count frames, so those are never hurried.
            const bool hurried = m_options.fast && Scenes::Find(GAME_SCENE);
            BackgroundOperation::SetLockstep(hurried);
            const float delta = hurried ? pacer.SkipToFrame() : pacer.WaitForFrame();
            FrameLoop::RunFrame(delta);
            // Adds up frame time, not real time. At 1/60 s a frame, 10 seconds are about 600
            // frames, however quickly they run, and a long stall counts for no more than
            // MAX_FRAME_SECONDS.
            elapsed += delta;
            // Once true it stays true, even if the game scene is left again before the end.
            m_reachedGame = m_reachedGame || Scenes::Find(GAME_SCENE);
        }
    }

    bool IsTimeUp(double elapsed) const { return m_options.seconds && elapsed >= *m_options.seconds; }

    void SaveScreenshot() const {
        // A headless run has no window, so one is opened off screen just for the picture.
        const Ref<Window> window = m_window ? m_window : Window::Open({.offscreen = true});
        ReplaceFile(std::filesystem::absolute(*m_options.screenshot), EncodePng(window->Capture()));
    }

    /// Logs why a run that nobody watched has failed. False if it has.
    bool ReportTimedRun() const {
        const int exceptions = FrameLoop::ExceptionCount();
        if (!m_reachedGame) LogSink::Error("The game scene was never reached.");
        if (exceptions > 0) LogSink::Error(fmt::format("Exceptions that got to the frame loop: {}.", exceptions));
        return m_reachedGame && exceptions == 0;
    }

    // References, so the options and the signals have to outlive the run; in RunGame they are
    // locals declared before it.
    const Options& m_options;
    const QuitSignals& m_signals;
    Ref<Window> m_window;
    Ref<SoundDevice> m_sound;
    bool m_reachedGame = false;
};

}  // namespace

int RunGame(int argc, const char* const* argv) {
    const std::variant<Options, int> parsed = ParseOptions(argc, argv);
    if (const int* status = std::get_if<int>(&parsed)) return *status;

    // Installed only after the options are parsed, so printing help or a usage error leaves the
    // signal handlers alone.
    const QuitSignals signals;
    bool succeeded = false;
    try {
        // The GameRun is a temporary that is gone at the end of this statement, or when an
        // exception leaves it. Its hold on the window and the sound device thus ends before
        // ResetProcessState.
        succeeded = GameRun(std::get<Options>(parsed), signals).Play();
    } catch (const std::exception& error) {
        LogSink::Error(error.what());
    }
    ResetProcessState();
    return succeeded ? EXIT_SUCCESS : EXIT_FAILURE;
}
