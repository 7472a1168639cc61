/*
 * Tests how a module is loaded, started and released, and how the game carries on when one of
 * these steps fails. Modules come from Lua text compiled in the test, go through StartModule or
 * hotMgr::InitFrom, and report through the log, which the tests compare line by line. Loading
 * problems are logged and leave the game without an entry class, whereas an entry constructor that
 * throws also reaches the caller. The last test compares the compiler program with the in-process
 * one.
 */
#include <cstdlib>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "hotupdate/hot_mgr.h"
#include "hotupdate/orvix_creator.h"
#include "hotupdate/ref_type.h"
#include "platform/core/crypto.h"
#include "platform/scene/scene_object.h"
#include "platform/script/script_error.h"
#include "support/frames.h"
#include "support/game_folders.h"
#include "support/log_capture.h"
#include "support/paths.h"
#include "support/test_module.h"

using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;
using testing::ThrowsMessage;

namespace {

// Follows the reason for a failed load in the log, since looking for the entry class is still
// tried afterwards.
constexpr const char* NO_ENTRY_CLASS = "type:OrvixHot.OrvixHotFixApp not find!";

}  // namespace

TEST(ModuleStartUp, RunsItsStepsInOrderAndOnce) {
    LogCapture log;
    const std::string module = R"(
        function App:ctor() print("made") end
        function App:Init() error("init failed") end
        function App:ReleaseAll() print("released") end
        for _, name in ipairs{"First", "Second"} do
            jov.AutoInitAndRelease()
            local Marked = class("Test." .. name)
            function Marked.Init() print("init " .. name) error("marked failed") end
            function Marked.Release() print("release " .. name) end
        end
        jov.AutoInitAndRelease()
        local Wrong = class "Test.Wrong"
        function Wrong:Init() end)";

    // Starting twice and releasing twice must leave the same lines as doing each once.
    StartModule(module);
    StartModule(module);
    hotMgr::ReleaseAll();
    hotMgr::ReleaseAll();

    // Failures in Init do not stop later steps. Test.Wrong is declared last but reported before
    // First is initialised, because its Init takes self and is turned down while the marked
    // classes are gathered. On release the entry class goes first, then the marked ones in order
    // of declaration.
    EXPECT_THAT(
        log.Lines(),
        ElementsAre("made",
                    StartsWith("TryInvokeMethodReturn type:OrvixHot.OrvixHotFixApp name:Init\nmain.lua:3: init failed"),
                    "hot type:Test.Wrong method:Init not static!", "init First", HasSubstr("marked failed"),
                    "init Second", HasSubstr("marked failed"), "released", "release First", "release Second"));
}

TEST(ModuleStartUp, GoesOnWithoutAModule) {
    const GameFolders folders;
    LogCapture log;

    hotMgr::Init();
    // refType must be usable even though no module was found: the call costs a log line and does
    // not crash.
    hotMgr::refType->InvokeMethod("StartEngine");

    EXPECT_THAT(log.Lines(), ElementsAre(HasSubstr("orvixhotfix.bytes"), NO_ENTRY_CLASS,
                                         "type:OrvixHot.OrvixHotFixApp field:StartEngine not find!"));
}

TEST(ModuleStartUp, GoesOnWithoutAModuleThatCannotBeLoaded) {
    const auto compile = [](const std::string& text) {
        return CompileModule({{"a.lua", "class 'OrvixHot.OrvixHotFixApp'"}, {"b.lua", text}});
    };
    Bytes flipped = compile("");
    // Changes a single bit near the end, so the module still looks like one at its start and its
    // content has to be verified.
    flipped[flipped.size() - 20] ^= 1;
    Bytes cut = compile("");
    // Keeps the first 20 bytes, enough to be recognised as a module but not to be read in full.
    cut.resize(20);
    const std::pair<Bytes, const char*> cases[] = {
        {SecureRandomBytes(300), "not a module"},
        {{}, "not a module"},
        {flipped, "damaged"},
        {cut, "cut short"},
        {compile("\nerror('at load')"), "b.lua:2: at load"},
        {compile("require 'b'"), "b.lua requires itself"},
        {compile("jov.Platform('Linux')"), "no class or method follows jov.Platform"},
        {compile("class('X', Value)"), "Value, which has no adaptor"},
        {compile("local X = class 'X' function X.F() end function X.F() end"), "X.F is declared twice"},
    };
    for (const auto& [bytes, error] : cases) {
        LogCapture log;
        hotMgr::InitFrom([module = bytes] { return module; });

        // In the cases that compile, a.lua does declare the entry class, yet it is reported as not
        // found: an error in one file discards the types of the whole module.
        EXPECT_THAT(log.Lines(), ElementsAre(HasSubstr(error), NO_ENTRY_CLASS));
        EXPECT_TRUE(hotMgr::AllTypes.empty());
        hotMgr::ReleaseAll();
    }
}

TEST(ModuleStartUp, TheEntryClassNeedsAConstructorThatWorks) {
    LogCapture log;
    // A constructor that wants an argument does not count as one, since the entry class is made
    // without any. This is logged and not thrown.
    StartModule("function App:ctor(argument) end");
    EXPECT_THAT(log.Lines(), ElementsAre("OrvixHotFixApp: not find Constructor!"));
    hotMgr::ReleaseAll();
    log.Clear();

    // When the constructor itself fails, the error is both logged and passed on to the caller.
    EXPECT_THROW(StartModule("function App:ctor() error('broken') end"), ScriptError);
    EXPECT_THAT(log.Lines(), ElementsAre(StartsWith("type:OrvixHot.OrvixHotFixApp\nmain.lua:1: broken")));
}

TEST(ModuleStartUp, FilesRunOnceAndAfterWhatTheyRequire) {
    LogCapture log;
    // ui/base.lua is required by app.lua and is also a file of the module, yet prints once. App
    // gets its Init from Base, so "init" comes last.
    StartModule({{"app.lua", "class('OrvixHot.OrvixHotFixApp', (require 'ui.base')) print('app')"},
                 {"ui/base.lua",
                  "local Base = class 'Base' function Base:Init() print('init') end print('base') return Base"}});

    EXPECT_THAT(log.Lines(), ElementsAre("base", "app", "init"));
}

TEST(ModuleStartUp, TheCreatorRemovesItselfAndStartsTheEngineOnce) {
    LogCapture log;
    StartModule(R"(
        local owner = SceneObject.Create("Creator")
        owner:AddComponent(OrvixStatic.OrvixCreator)
        function App:StartEngine() print(owner:IsDestroyed(), owner:FindComponent(OrvixStatic.OrvixCreator)) end)");
    EXPECT_THAT(log.Lines(), ElementsAre());

    // Nothing was printed at the start. Three frames give a second start of the engine the chance
    // to show up as a second line.
    RunFrames(3);

    // The owner is still alive when the engine starts, but the creator component is already gone
    // from it.
    EXPECT_THAT(log.Lines(), ElementsAre("false\tnil"));
}

TEST(ModuleCompiler, GivesTheSameBytesForTheSameSourcesWhereverTheyLie) {
    const ModuleSources sources = {{"main.lua", "print(1)"}, {"ui/tips.lua", "return {}"}};
    const TempFolder folder;
    for (const auto& [path, text] : sources) {
        folder.Write("module/" + path, text);
    }
    // The compiler must pass over files that are not Lua, or the bytes below would differ.
    folder.Write("module/notes.txt", "not Lua");
    const std::string command = fmt::format("'{}' '{}' '{}'", BuildPath("bin/orvix-compile-module").string(),
                                            (folder / "module").string(), (folder / "out.bytes").string());

    ASSERT_EQ(std::system(command.c_str()), 0);

    // The sources lay in a temporary folder, so equal bytes also show that no folder path gets
    // into the module.
    EXPECT_EQ(folder.Read("out.bytes"), AsText(CompileModule(sources)));
    EXPECT_THAT(
        [] {
            CompileModule({{"ui/bad.lua", "\nlocal = 1"}});
        },
        ThrowsMessage<ScriptError>(StartsWith("ui/bad.lua:2:")));
}
