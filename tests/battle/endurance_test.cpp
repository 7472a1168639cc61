/*
 * Lets a random player play the battle for long stretches of frame time and checks that it met no
 * problems. PlayHours logs in, steps the player until the time is up and logs out, while the
 * player collects its problems and figures. The seeded cases are short and run with the other
 * tests. The day-long run is disabled by its name, takes its settings from the environment and
 * also writes out its figures.
 */
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <ostream>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "support/battle_fixture.h"
#include "support/random_player.h"

namespace OrvixLogic {
namespace {

constexpr double HOUR = 3600;

/// A figure of this process's memory from the kernel, "VmRSS" or "VmHWM", in kilobytes; 0 where there is none.
long ResidentKilobytes(const std::string& field) {
    // A line reads like "VmRSS:  1234 kB". The colon keeps a field from matching a longer name,
    // and strtol skips the blanks and stops at the unit. Without this file the loop does not run
    // and the result is 0.
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with(field + ":")) return std::strtol(line.c_str() + field.size() + 1, nullptr, 10);
    }
    return 0;
}

double FromEnvironment(const char* name, double fallback) {
    const char* text = std::getenv(name);
    // An unset or empty variable gives the fallback. A text that does not begin with a number
    // gives 0.
    return text && *text ? std::strtod(text, nullptr) : fallback;
}

std::string Report(const RandomPlayer& player) {
    std::string report;
    // Each problem starts on a new line with the number of times it was met, so the text can
    // follow directly on a failure message.
    for (const auto& [problem, count] : player.Problems())
        report += fmt::format("\n  {} x {}", count, problem);
    return report;
}

/// Plays until `hours` of frame time have passed, and says at each whole hour how it went.
void PlayHours(RandomPlayer& player, double hours, const std::function<void(int hour)>& onHour = {}) {
    player.LogIn();
    int hour = 0;
    // The time is checked between steps, so the last step may run past the end.
    while (player.Done().playedSeconds < hours * HOUR) {
        player.Step();
        // The check follows the step, so a run of whole hours also reports its last hour. The
        // count is raised before the call and the first report says 1. An empty `onHour` is
        // skipped.
        if (onHour && player.Done().playedSeconds >= (hour + 1) * HOUR) onHour(++hour);
    }
    player.LogOut();
}

struct EnduranceCase {
    std::uint32_t seed;
    double hours;
    bool sampleContent;  ///< So that the views show the battle, at three times the cost.
};

// GoogleTest finds this function by its name and argument and uses it to print the case in place
// of its bytes.
void PrintTo(const EnduranceCase& c, std::ostream* out) {
    *out << "seed " << c.seed << (c.sampleContent ? " with the sample's views" : "");
}

class EnduranceTest : public testing::TestWithParam<EnduranceCase> {
protected:
    // A member, so that it outlives the player that each test makes in its body and that refers to
    // it.
    BattleFixture battle;
};

/// Fifty minutes of play in all, in under a minute with the sanitizers.
TEST_P(EnduranceTest, RandomPlayKeepsTheStageGoingTheCoinsAboveZeroAndLeavesNothingAtEachLogout) {
    const EnduranceCase& c = GetParam();
    RandomPlayer player(battle, c.seed, c.sampleContent);
    PlayHours(player, c.hours);
    EXPECT_TRUE(player.Problems().empty()) << Report(player);
    const RandomPlayer::Figures& done = player.Done();
    EXPECT_GT(done.levelsWon, 0u);
    // For a third of an hour this asks for more than 20 levels, won or lost.
    EXPECT_GT(static_cast<double>(done.levelsLost + done.levelsWon), c.hours * 60) << "a level a minute at least";
    EXPECT_GE(done.logouts, 2u) << "one in mid-play and the last";
    EXPECT_GT(done.answers, 0u);
    EXPECT_GT(done.merges, 0u);
}

// The case with views costs three times as much and so plays half as long as the others.
INSTANTIATE_TEST_SUITE_P(Seeds, EnduranceTest,
                         testing::Values(EnduranceCase{1, 1.0 / 3, false}, EnduranceCase{2, 1.0 / 3, false},
                                         EnduranceCase{3, 1.0 / 6, true}));

/// The day-long run of `scripts/endure`: ORVIX_ENDURE_HOURS (24) of frame time with ORVIX_ENDURE_SEED (1). It writes
/// one line per figure, "name value unit", to the file ORVIX_ENDURE_FIGURES or else to standard output.
TEST(EnduranceDay, DISABLED_RandomPlayForADay) {
    BattleFixture battle;
    const double hours = FromEnvironment("ORVIX_ENDURE_HOURS", 24);
    // A double holds every 32-bit whole number exactly, so the seed survives the way through it.
    const auto seed = static_cast<std::uint32_t>(FromEnvironment("ORVIX_ENDURE_SEED", 1));
    RandomPlayer player(battle, seed, true);
    const auto start = std::chrono::steady_clock::now();
    long firstHour = 0;
    // The memory after the first hour is the base to compare the end with, once the first loads
    // are done; it stays 0 in a run of less than an hour. Progress goes to standard error, so that
    // standard output can hold the figures alone.
    PlayHours(player, hours, [&firstHour](int hour) {
        if (hour == 1) firstHour = ResidentKilobytes("VmRSS");
        std::cerr << fmt::format("==> hour {}: resident {} kB\n", hour, ResidentKilobytes("VmRSS"));
    });
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
    const RandomPlayer::Figures& done = player.Done();
    std::string figures = fmt::format("seed {} -\n", seed);
    const auto add = [&figures](std::string name, auto value, const char* unit) {
        // Names must hold no spaces, or a line would no longer split into name, value and unit.
        // The names of the operations pass through here too.
        std::ranges::replace(name, ' ', '_');
        figures += fmt::format("{} {} {}\n", name, value, unit);
    };
    add("played", fmt::format("{:.2f}", done.playedSeconds / HOUR), "h");
    add("game_time", fmt::format("{:.2f}", done.gameSeconds / HOUR), "h");
    add("wall_time", fmt::format("{:.1f}", wall.count()), "s");
    add("steps", done.steps, "-");
    add("frames", done.frames, "-");
    add("logouts", done.logouts, "-");
    add("levels_won", done.levelsWon, "-");
    add("levels_lost", done.levelsLost, "-");
    add("server_answers", done.answers, "-");
    add("merges", done.merges, "-");
    add("swaps", done.swaps, "-");
    add("moves", done.moves, "-");
    add("refused_drops", done.refusedDrops, "-");
    add("level_bound", fmt::format("{:.1f}", player.LevelBound()), "s");
    add("wait_bound", fmt::format("{:.1f}", player.StartBound()), "s");
    add("resident_hour_1", firstHour, "kB");
    add("resident_end", ResidentKilobytes("VmRSS"), "kB");
    add("resident_peak", ResidentKilobytes("VmHWM"), "kB");
    add("problems", player.Problems().size(), "-");
    for (const auto& [operation, count] : done.operations)
        add("op_" + operation, count, "-");
    // The figures are written before the problems are checked, so a failed run leaves them as
    // well.
    if (const char* path = std::getenv("ORVIX_ENDURE_FIGURES")) {
        std::ofstream(path) << figures;
    } else {
        std::cout << figures;
    }
    EXPECT_TRUE(player.Problems().empty()) << Report(player);
}

}  // namespace
}  // namespace OrvixLogic
