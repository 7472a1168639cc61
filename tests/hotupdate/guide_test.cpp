/*
 * Keeps the module guide true: it cuts the Lua examples out of the document, starts them together
 * as one module, runs the engine for a second and compares the log with the output that the guide
 * promises.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/storage/files.h"
#include "platform/text/strings.h"
#include "support/frames.h"
#include "support/log_capture.h"
#include "support/paths.h"
#include "support/test_module.h"

namespace {

/// Each example starts with a comment that names its file.
ModuleSources ExamplesOf(const std::string& guide) {
    ModuleSources sources;
    const std::vector<std::string> pieces = Split(guide, "```lua\n-- ");
    // The first piece is the prose before the first example, so it is skipped. Splitting removed
    // the "-- ", which is put back to leave the source as printed: a block opening with "--
    // main.lua" is stored under "main.lua". Of two blocks with the same name, the later one would
    // win.
    for (const std::string& piece : std::span(pieces).subspan(1)) {
        sources[piece.substr(0, piece.find('\n'))] = "-- " + piece.substr(0, piece.find("```"));
    }
    return sources;
}

/// What stands behind each "--> ".
std::vector<std::string> PromisedOutput(const std::string& guide) {
    std::vector<std::string> lines;
    const std::vector<std::string> pieces = Split(guide, " --> ");
    for (const std::string& piece : std::span(pieces).subspan(1)) {
        lines.push_back(piece.substr(0, piece.find('\n')));
    }
    return lines;
}

}  // namespace

TEST(ModuleGuide, TheExamplesAreOneModuleThatPrintsWhatTheySay) {
    const std::string guide = ReadTextFile(SourcePath("docs/module.md"));
    LogCapture log;

    StartModule(ExamplesOf(guide));
    CallModule("StartEngine");
    RunSeconds(1);

    std::vector<std::string> printed = log.Lines();
    // Log lines with this word are not output that the guide promises, so they are left out of the
    // comparison.
    std::erase_if(printed, [](const std::string& line) { return ContainsText(line, " Replace "); });
    // The order may differ, since the guide need not follow the order of execution, but each line
    // must occur as often as it is promised.
    EXPECT_THAT(printed, testing::UnorderedElementsAreArray(PromisedOutput(guide)));
    // Without this, a guide whose markers no longer match would compare nothing with nothing and
    // pass.
    EXPECT_THAT(printed, testing::Not(testing::IsEmpty()));
}
