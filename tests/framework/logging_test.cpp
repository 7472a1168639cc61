/*
 * Checks where log messages go: to the console, which a capture records, and to an hourly file in
 * a temporary folder. The fixture stops the clock, so the file name and the time on each line are
 * known in advance. The file receives messages between ODebugLogger::Init and OnDestroy, and its
 * failures are reported on the console.
 */
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "framework/logging/log_mgr.h"
#include "framework/logging/odebug.h"
#include "framework/logging/odebug_logger.h"
#include "framework/logging/odebug_system_log.h"
#include "platform/text/date_time.h"
#include "platform/text/strings.h"
#include "support/full_disk.h"
#include "support/game_folders.h"
#include "support/log_capture.h"

using testing::ElementsAre;
using testing::StartsWith;

class Logging : public testing::Test {
protected:
    Logging() { WallClock::StopAt(DateTime::Of(2024, 5, 1, 13, 20, 1, 250)); }

    std::vector<std::string> FileLines() const {
        return SplitNonEmpty(folders.persistent.Read("Log/2024_05_01T13.log"), '\n');
    }

    GameFolders folders;
    LogCapture console;
};

// "before" and "after" fall outside the time the file is open and reach the console alone. The
// failed assertion goes to the file, and the LogMgr message to the console. Turning off DEBUG_LOG
// silences the console but not the file.
TEST_F(Logging, ConsoleAndFileAreSwitchedSeparately) {
    ODebug::Log("before");
    ODebugLogger::Init();
    ODebug::LogWarning("both");
    ODebug::Assert(true, "fine");
    ODebug::Assert(false, "broken");
    LogMgr::Instance().LogError("x");
    ODebug::SetDEBUG_LOG(false);
    ODebug::LogError("file");
    ODebug::SetFILE_LOG(false);
    ODebug::LogError("neither");
    ODebug::SetDEBUG_LOG(true);
    ODebug::SetFILE_LOG(true);
    ODebugLogger::OnDestroy();
    ODebug::LogError("after");

    EXPECT_THAT(FileLines(), ElementsAre("13:20:01.250[W]::both", "13:20:01.250[A]::broken", "13:20:01.250[E]::file"));
    EXPECT_THAT(console.Lines(), ElementsAre("<color=#FFFFFF>before</color>", "<color=#D06800>both</color>", "[Error]x",
                                             "<color=#FF0000>after</color>"));
}

TEST_F(Logging, OpeningAppendsToThisHoursFileAndKeepsOnlyTodays) {
    folders.persistent.Write("Log/2024_05_01T13.log", "earlier\n");
    const auto morning = folders.persistent.Write("Log/2024_05_01T09.log", "");
    // The date in the name decides: the morning file is from the same day and stays. A name that
    // is no date is reported and deleted as well.
    const auto yesterday = folders.persistent.Write("Log/2024_04_30T23.log", "");
    const auto stranger = folders.persistent.Write("Log/readme.txt", "");
    ODebugLogger::Init();
    ODebug::Log("later");

    EXPECT_THAT(FileLines(), ElementsAre("earlier", "13:20:01.250[I]::later"));
    EXPECT_TRUE(exists(morning));
    EXPECT_FALSE(exists(yesterday) || exists(stranger));
    EXPECT_TRUE(console.Has("Exception fileName: " + stranger.string()));
}

TEST_F(Logging, FileTroubleNeverReachesTheCaller) {
    // A plain file with the folder's name keeps the log folder from being made.
    const auto obstacle = folders.persistent.Write("Log", "not a folder");
    ODebugLogger::Init();
    EXPECT_TRUE(console.Has("exception: "));

    remove(obstacle);
    ODebugLogger::Init();
    {
        const FullDisk full;
        // Both writes fail, but the trouble is reported once, so a full disk doesn't flood the
        // console.
        ODebug::Log("one");
        ODebug::Log("two");
    }
    EXPECT_EQ(console.Count("Cannot write"), 1);
}

TEST_F(Logging, PlatformMessagesAreCopiedOnce) {
    ODebugLogger::Init();
    ODebugSystemLog& hook = ODebugSystemLog::Instance();
    // The colour markup is what ODebug adds for the console, so this message has been written to
    // the file already and copying it would double it.
    hook.appLogMessageReceived("<color=#FF0000>ours</color>", "trace", LogLevel::Error);
    hook.appLogMessageReceived("ignored", "trace", LogLevel::Assertion);
    hook.appLogMessageReceived("thrown", "trace", LogLevel::Exception);
    EXPECT_THAT(FileLines(), ElementsAre("13:20:01.250[E]::thrown", "13:20:01.250    ::trace"));
}

class LoggingThreads : public Logging {};

TEST_F(LoggingThreads, StackTraceStaysWithItsLineWhenThreadsLogAtOnce) {
    ODebugLogger::Init();
    const auto work = [] {
        for (int line = 0; line < 20; ++line) {
            ODebug::LogError("failed", true);
        }
    };
    { const std::jthread first(work), second(work); }
    const std::string file = folders.persistent.Read("Log/2024_05_01T13.log");
    // Two threads write 20 messages each, and the split adds the piece before the first header,
    // hence 41. If a thread could write between another's header and trace, some piece would not
    // start with the trace.
    const std::vector<std::string> traces = Split(file, "13:20:01.250[E]::failed\n");
    ASSERT_EQ(traces.size(), 41u);
    EXPECT_THAT(std::vector(traces.begin() + 1, traces.end()), testing::Each(StartsWith("  at ")));
}
