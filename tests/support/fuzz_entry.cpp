/*
 * Runs a fuzz target over the inputs kept for it, in the order of their names, and resets the
 * process state after each, so that no input meets what another left behind.
 */
#include "support/fuzz_entry.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/core/process_state.h"
#include "support/log_capture.h"
#include "support/paths.h"

void ReplayFuzzCases(const char* folder, const char* name, void (*target)(FuzzInput)) {
    const std::filesystem::path cases = SourcePath(std::filesystem::path("tests") / folder / "fuzz_cases" / name);
    std::vector<std::filesystem::path> files;
    if (std::filesystem::is_directory(cases)) {
        for (const auto& entry : std::filesystem::directory_iterator(cases)) {
            if (entry.is_regular_file()) files.push_back(entry.path());
        }
    }
    // A folder that does not exist leaves the list empty too, so a mistyped name fails here
    // instead of passing with nothing run.
    ASSERT_FALSE(files.empty()) << "no kept inputs in " << cases;
    // The directory iterator promises no order.
    std::ranges::sort(files);

    const LogCapture quiet;  // Bad inputs are meant to be logged; the lines are not what this test checks.
    for (const std::filesystem::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        std::ifstream stream(file, std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(stream), {}};
        target(bytes);
        ResetProcessState();
    }
}
