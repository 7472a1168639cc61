/*
 * Checks that preferences outlast quits, full disks, damaged files and killed processes. Changes
 * are held in memory and reach the file through Commit, through frames that save in the
 * background, or through ResetProcessState, which stands for a quit. The fixture opens a file in
 * its own folder, and FileHolds reads that file apart from the open store. For the last test a
 * forked child saves numbered generations and reports commits through a pipe until the parent
 * kills it.
 */
#include <csignal>
#include <random>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/core/process_state.h"
#include "platform/frame/frame_loop.h"
#include "platform/storage/preference_file.h"
#include "platform/storage/preferences.h"
#include "support/full_disk.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"

using namespace std::chrono_literals;
using testing::HasSubstr;
using testing::ThrowsMessage;

namespace {

/// Gives up after a minute.
bool RunFramesUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + 1min;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        FrameLoop::RunFrame(0.02f);
        // Gives the background save time to get on between frames instead of spinning.
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

class SavedPreferencesThreads : public testing::Test {
protected:
    SavedPreferencesThreads() { Preferences::Open(file); }
    // Runs before the members are destroyed, so the store is closed while its folder still exists.
    ~SavedPreferencesThreads() override { ResetProcessState(); }

    void Restart() {
        ResetProcessState();
        Preferences::Open(file);
    }

    /// Looks at the file through a connection of its own, which a slow write can lock out.
    bool FileHolds(const PreferenceMap& values) const {
        try {
            return PreferenceFile(file).ReadAll() == values;
        } catch (const std::runtime_error&) {
            // A locked file counts as not holding the values yet, so RunFramesUntil simply asks
            // again.
            return false;
        }
    }

    const TempFolder folder;
    const std::filesystem::path file = folder / "prefs.db";
    LogCapture log;
};

constexpr int GENERATION_KEYS = 40;

// Generation 9 gives 2000 times 'j'. Neighbouring generations differ in both length and letter, so
// a value left over from the one before is noticed.
std::string Payload(int generation) {
    return std::string(1000 + generation % 7 * 500, static_cast<char>('a' + generation % 26));
}

/// Saves one generation after another, in the background and not, and reports those that are known to be committed.
[[noreturn]] void SaveUntilKilled(const std::filesystem::path& file, int reports) {
    // The kernel kills this child if the test process dies first, as its loop has no end of its
    // own.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    RunGuarded([&] {
        Preferences::Open(file);
        // Goes on from the number in the file, so the rounds of the test build on one another.
        for (int generation = Preferences::GetInt("generation") + 1;; ++generation) {
            Preferences::SetInt("generation", generation);
            for (int key = 0; key < GENERATION_KEYS; ++key) {
                Preferences::SetText(std::to_string(key), Payload(generation));
            }
            FrameLoop::RunFrame(0.02f);
            // Even generations are left to the background save and never reported, so the file may
            // be ahead of the last report.
            if (generation % 2 == 0) continue;
            Preferences::Commit();
            // Written after Commit has returned, so a number in the pipe stands for a generation
            // already in the file.
            if (write(reports, &generation, sizeof generation) < 0) return;
        }
    });
    // Reached only when saving stopped by itself. _exit skips the exit handlers inherited from the
    // test process, and the normal exit makes KillWhileSaving return -1.
    _exit(1);
}

/// Kills a saving process `delay` after its first commit. Returns the last generation that it reported, or -1.
int KillWhileSaving(const std::filesystem::path& file, std::chrono::microseconds delay) {
    int reports[2] = {};
    const pid_t child = pipe(reports) == 0 ? fork() : -1;
    if (child < 0) return -1;
    if (child == 0) SaveUntilKilled(file, reports[1]);
    // The parent's copy of the writing end has to go, or the draining loop below would wait
    // forever for the end of the pipe.
    close(reports[1]);

    int committed = -1, status = 0;
    // Waits for the first report, so the delay counts from a commit and not from the start of the
    // process.
    if (read(reports[0], &committed, sizeof committed) > 0) std::this_thread::sleep_for(delay);
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    // Reports left in the pipe outlive the child; each overwrites the one before, so the last
    // remains.
    while (read(reports[0], &committed, sizeof committed) > 0) {
    }
    close(reports[0]);
    return WIFSIGNALED(status) ? committed : -1;
}

}  // namespace

TEST_F(SavedPreferencesThreads, EveryKindOutlastsAQuit) {
    // The length of 13, ten single bytes and three for the last character, keeps the zero byte
    // from ending the string.
    const std::string awkward("007'); --\0塔", 13);
    Preferences::SetInt("int", INT_MIN);
    Preferences::SetFloat("whole float", 1);
    Preferences::SetFloat("nan", NAN);
    Preferences::SetText(awkward, awkward);
    Preferences::SetText("digits", "007");
    Preferences::SetText("gone", "x");
    Preferences::Commit();
    // This removal and the float after it come after the commit, so they reach the file through
    // the reset in Restart.
    Preferences::Remove("gone");
    Preferences::SetFloat("float", 0.1f);
    Restart();

    EXPECT_EQ(Preferences::GetInt("int"), INT_MIN);
    EXPECT_EQ(Preferences::GetFloat("whole float"), 1);
    EXPECT_EQ(Preferences::GetFloat("float"), 0.1f);
    EXPECT_TRUE(std::isnan(Preferences::GetFloat("nan")));
    EXPECT_EQ(Preferences::GetText(awkward), awkward);
    EXPECT_EQ(Preferences::GetText("digits"), "007");
    // Text stays text even when it is all digits, so asking for an int gives the fallback.
    EXPECT_EQ(Preferences::GetInt("digits", -1), -1);
    EXPECT_FALSE(Preferences::Has("gone"));
}

TEST_F(SavedPreferencesThreads, AKeySetAgainKeepsOnlyItsLastValueOfAnyKind) {
    Preferences::SetText("shrinks", std::string(100, 'x'));
    Preferences::SetText("shrinks", "y");
    Preferences::SetText("to int", "7");
    Preferences::SetInt("to int", 7);
    Preferences::SetFloat("back", 1);
    Preferences::Commit();
    Preferences::Remove("back");
    Preferences::SetText("back", "again");
    Preferences::SetInt("written twice", 1);
    // Hands over the first value before the second is set, so two saves of one key may follow each
    // other and the later has to win.
    FrameLoop::RunFrame(0.02f);
    Preferences::SetInt("written twice", 2);
    Restart();

    EXPECT_TRUE(FileHolds({{"shrinks", "y"}, {"to int", 7}, {"back", "again"}, {"written twice", 2}}));
    EXPECT_EQ(Preferences::GetText("to int", "none"), "none");
}

TEST_F(SavedPreferencesThreads, WhatWasSetBeforeOpeningHoldsOverTheFile) {
    for (const char* key : {"kept", "changed", "removed"}) {
        Preferences::SetInt(key, 1);
    }
    ResetProcessState();
    EXPECT_FALSE(Preferences::Has("kept"));
    // No file is open now. Both the change and the removal have to be remembered until Open lays
    // them over the stored values.
    Preferences::SetInt("changed", 2);
    Preferences::Remove("removed");
    Preferences::Open(file);
    // 1 as stored, 2 as changed and 0 for the removed key.
    EXPECT_EQ(Preferences::GetInt("kept") + Preferences::GetInt("changed") + Preferences::GetInt("removed"), 3);
    Preferences::Commit();
    EXPECT_TRUE(FileHolds({{"kept", 1}, {"changed", 2}}));
}

TEST_F(SavedPreferencesThreads, FramesCarryChangesToTheFile) {
    Preferences::SetInt("coins", 1);
    EXPECT_TRUE(FileHolds({}));
    FrameLoop::RunFrame(0.02f);
    Preferences::SetInt("coins", 2);
    EXPECT_TRUE(RunFramesUntil([&] { return FileHolds({{"coins", 2}}); }));
}

TEST_F(SavedPreferencesThreads, AFullDiskIsReportedLosesNothingAndIsTriedAgain) {
    Preferences::SetInt("coins", 1);
    Preferences::Commit();
    Preferences::SetInt("coins", 2);
    Preferences::SetInt("level", 5);
    {
        const FullDisk full;
        FrameLoop::RunFrame(0.02f);
        // Set while saving fails, so the later attempt has to carry 3 and not the 2 that was
        // refused.
        Preferences::SetInt("coins", 3);
        EXPECT_TRUE(RunFramesUntil([&] { return log.Has(file.string()); }));
        EXPECT_THAT(&Preferences::Commit, ThrowsMessage<std::runtime_error>(HasSubstr(file.string())));
        EXPECT_TRUE(FileHolds({{"coins", 1}}));
    }
    // The failed background save was logged and did not escape from a frame as an exception.
    EXPECT_EQ(FrameLoop::ExceptionCount(), 0);
    EXPECT_TRUE(RunFramesUntil([&] { return FileHolds({{"coins", 3}, {"level", 5}}); }));
}

TEST_F(SavedPreferencesThreads, ADamagedFileIsSetAsideUntouched) {
    Preferences::SetText("big", std::string(20'000, 'x'));
    ResetProcessState();
    const std::string sound = folder.Read("prefs.db");
    // In turn: no trace of the format, a file cut in half, and 4096 zero bytes in the middle of an
    // otherwise sound file.
    const std::string damages[] = {std::string(5000, '?'), sound.substr(0, sound.size() / 2),
                                   std::string(sound).replace(4096, 4096, 4096, '\0')};
    int number = 0;
    for (const std::string& damaged : damages) {
        folder.Write("prefs.db", damaged);
        Preferences::Open(file);
        EXPECT_FALSE(Preferences::Has("big"));
        Preferences::SetInt("fresh", ++number);
        ResetProcessState();

        // The number goes up with each damaged file, so one set aside earlier is not overwritten.
        EXPECT_TRUE(folder.Read("prefs.db.damaged-" + std::to_string(number)) == damaged);
        EXPECT_EQ(log.Count("are damaged"), number);
        EXPECT_TRUE(FileHolds({{"fresh", number}}));
    }
}

TEST(Preferences, StayInMemoryWhenTheFileCannotBeOpened) {
    const TempFolder folder;
    Preferences::SetInt("coins", 1);
    EXPECT_THAT([&] { Preferences::Open(folder.Path()); },
                ThrowsMessage<std::runtime_error>(HasSubstr(folder.Path().string())));
    // With no file open, Commit has nothing to write to and must not throw.
    Preferences::Commit();
    EXPECT_EQ(Preferences::GetInt("coins"), 1);
}

TEST_F(SavedPreferencesThreads, AKilledProcessReopensToAStateThatItCommitted) {
    // The fixed seed gives the same series of delays, each under 20 milliseconds, in every run.
    std::minstd_rand random(1);
    for (int round = 0; round < 25; ++round) {
        // Closes the test's own store before the fork, so that the child does not inherit an open
        // one.
        ResetProcessState();
        const int committed = KillWhileSaving(file, std::chrono::microseconds(random() % 20'000));
        ASSERT_GT(committed, 0);

        Preferences::Open(file);
        const int generation = Preferences::GetInt("generation");
        // May be greater: a background save, or a commit whose report was cut off, can have
        // reached the file.
        ASSERT_GE(generation, committed);
        for (int key = 0; key < GENERATION_KEYS; ++key) {
            // Forty keys of one generation show that a save lands as a whole; a partial one would
            // mix two payloads.
            ASSERT_TRUE(Preferences::GetText(std::to_string(key)) == Payload(generation)) << "round " << round;
        }
    }
    EXPECT_THAT(log.Failures(), testing::IsEmpty());
}
