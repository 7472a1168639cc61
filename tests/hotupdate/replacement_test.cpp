/*
 * Tests how a module takes over operations of the game through named slots, and how the game gets
 * its own behaviour back. A test starts a module whose Lua code marks functions with
 * jov.ReplaceFunction, then calls the C++ operations and compares results and log lines. Slot
 * names start with __Hotfix_ or, for constructors, _c__Hotfix_, and overloads carry a number
 * counted from 0. Replacements last until hotMgr::ReleaseAll or until their slot is released, so
 * tests that compare both states call the same operation before and after.
 */
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "framework/events/event_handler.h"
#include "framework/timers/timer.h"
#include "hotupdate/hot_mgr.h"
#include "hotupdate/module_test_support.h"
#include "platform/frame/application.h"
#include "resources/resource_mgr.h"
#include "support/log_capture.h"
#include "support/test_content.h"

using Play::Unit;
using Play::World;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

// Starts a module whose class Test.Fix has `target` as its default type to replace. The prefix
// adds no line break before `members`, so line numbers in expected messages, such as main.lua:4,
// count from the start of `members`.
void StartFix(const std::string& target, const std::string& members) {
    StartModule(PLAYGROUND + "jov.ReplaceType(" + target + ") local Fix = class 'Test.Fix' " + members);
}

}  // namespace

TEST(Replacement, AModuleFromABundleReplacesEachKindOfOperationOfTheGame) {
    const Bytes module = CompileModule({{"main.lua", R"(
        class "OrvixHot.OrvixHotFixApp"
        jov.ReplaceType(Timer)
        local Fix = class "Test.Fix"

        jov.ReplaceFunction(Timer, "_c__Hotfix_ctor_1")
        function Fix.Construct(timer, isOnce, delay) print("constructor", timer.m_PerTime == delay) end
        jov.ReplaceFunction("__Hotfix_get_PerTime")
        function Fix.PerTime(timer) return timer.m_PerTime * 2 end
        jov.ReplaceFunction()
        function Fix.Start(timer) print("virtual") end
        jov.ReplaceFunction(EventHandler, "__Hotfix_Clear_1")
        function Fix.Clear(key) print("overload", key) end
        jov.ReplaceFunction("EventHandler")
        function Fix.ClearList(owner, key) print("static", key) end)"}});
    // This test goes through the packed bundle and hotMgr::Init instead of StartModule, so the
    // content must exist before Init looks for the module.
    const TestContent content({{"@dll/orvixhotfix.bytes", AsText(module)}});
    ResourceMgr::Instance().LoadConfigs(nullptr);
    hotMgr::Init();
    LogCapture log;

    // The replaced constructor prints true because m_PerTime already holds the delay of 1.5 when
    // the Lua body runs: member initialisers come before it.
    const Ref<ITimer> timer = Make<Timer>(true, 1.5f, false);
    timer->Start();
    // Clear without arguments is overload 0 and has no replacement, so it adds no line; the next
    // call is overload 1 and prints its key.
    EventHandler::Clear();
    EventHandler::Clear("global");
    EventHandler::Clear(*As<Object>(timer), "owned");

    // The getter doubles the stored 1.5. The timer does not play, because the replacement of Start
    // prints and does nothing else.
    EXPECT_EQ(timer->PerTime(), 3);
    EXPECT_FALSE(timer->IsPlaying());
    EXPECT_THAT(log.Lines(), ElementsAre("constructor\ttrue", "virtual", "overload\tglobal", "static\towned"));
}

TEST(Replacement, TakesEffectAfterInitAndAlsoForTheGamesOwnCalls) {
    LogCapture log;
    StartFix("World", R"(
        function App:Init() print(World.Twice(1)) end
        jov.ReplaceFunction()
        function Fix.Twice(value) return 3 * value end)");

    // Quadruple calls Twice from its own source file and gets the replacement both times: 3 * 1 =
    // 3, then 3 * 3 = 9.
    EXPECT_EQ(World::Quadruple(1), 9);
    // Init still sees the game's own Twice and prints 2, since replacements are put in place after
    // it has run.
    EXPECT_THAT(log.Lines(), ElementsAre("2", "type:Fix method:Twice Replace Play.World.__Hotfix_Twice!"));
    hotMgr::ReleaseAll();
    EXPECT_EQ(World::Quadruple(1), 4);
}

TEST(Replacement, EachKindAlsoHoldsForCallsFromTheFileThatDefinesIt) {
    StartFix("Unit", R"(
        jov.ReplaceFunction(Unit, "_c__Hotfix_ctor_1")
        function Fix.Construct(unit, name, health) unit.m_name = name:upper() end
        jov.ReplaceFunction("__Hotfix_get_Health")
        function Fix.Health(unit) return 40 end
        jov.ReplaceFunction()
        function Fix.Cry(unit) return "boo" end
        jov.ReplaceFunction("__Hotfix_SetValue_1")
        function Fix.SetPair(unit, a, b) unit.m_log = "pair " .. a + b end
        jov.ReplaceFunction(World)
        function Fix.Twice(value) return value + 1 end)");

    // The constructor gives SCOUT, Health gives 40 and the new Twice makes it 41, Cry is heard
    // twice, and the int overload sets the log to "pair " and 1 + 2.
    EXPECT_EQ(World::Parade(), "SCOUT 41 booboo pair 3");
    hotMgr::ReleaseAll();
    // With the slots empty again, health 3 is doubled to 6 and the log comes from the int
    // overload's own body.
    EXPECT_EQ(World::Parade(), "scout 6 hellohello ii;");
}

TEST(Replacement, PassThroughRunsTheOwnBodyAndRestoresTheSlotAfterAThrow) {
    LogCapture log;
    StartFix("World", R"(
        Fix.own = field(jov.Hotfix)
        jov.ReplaceFunction(World, "__Hotfix_Divide", "own")
        function Fix.Divide(dividend, divisor) return (Fix.own:Invoke(nil, dividend, divisor) or 0) + 100 end
        function App:OtherForms()
            assert(Fix.own:Invoke(nil, {8, 2}) == 4)
            assert(Fix.own:Run(function() return World.Divide(8, 4) end) == 2)
            assert(Fix.own:Run(function() error("inside Run") end) == nil)
            assert(World.Divide(1, 1) == 101)
            Fix.own:Run(function() Fix.own:Release() end)
        end)");

    // Invoke runs the game's own body, so 6 / 3 = 2 comes back and 100 is added.
    EXPECT_EQ(World::Divide(6, 3), 102);
    // The own body throws on a zero divisor. Invoke logs that and returns nil, which `or 0` turns
    // into 0, giving 100.
    EXPECT_EQ(World::Divide(6, 0), 100);
    // The replacement must be back in its slot after the throw; if it were not, this would be 3
    // and not 103.
    EXPECT_EQ(World::Divide(6, 2), 103);
    // Covers the other ways in: Invoke with one table of arguments, and Run, during which
    // World.Divide reaches its own body. A failing function makes Run return nil, and 101
    // afterwards shows the replacement back. The last Run releases the slot from within.
    CallModule("OtherForms");

    // Release inside Run must hold after Run ends, so Run may not put the replacement back: 6 / 2
    // is plainly 3.
    EXPECT_EQ(World::Divide(6, 2), 3);
    EXPECT_THAT(log.Failures(), ElementsAre("main.lua:4: division by zero", HasSubstr("inside Run")));
}

TEST(Replacement, OverloadsAreNumberedAndVirtualOnesPassThroughToTheirOwnBody) {
    StartFix("'Play.Unit'", R"(
        Fix.__Hotfix_SetValue_1 = field(jov.Hotfix)
        jov.ReplaceFunction("__Hotfix_SetValue_1")
        function Fix.SetPair(unit, a, b)
            unit.m_log = unit.m_log .. "replaced:"
            Fix.__Hotfix_SetValue_1:Invoke(unit, a, b)
        end

        Fix.__Hotfix_Cry = field(jov.Hotfix)
        jov.ReplaceFunction()
        function Fix.Cry(unit) return Fix.__Hotfix_Cry:Invoke(unit):upper() end

        local Hero = class("Test.Hero", Unit)
        function Hero:Cry() return "<" .. Unit.Cry(self) .. ">" end
        function App:Init() World.s_units:Add(Hero()) end)");
    const Ref<Unit> unit = Make<Unit>();

    unit->SetValue(1.0f);
    unit->SetValue(1, 2);
    unit->SetValue(1.0f, 2.0f);

    // Overload 1 alone is replaced. It adds its own mark and then passes through to the body that
    // adds "ii;", while the float overloads 0 and 2 run as before.
    EXPECT_EQ(unit->m_log, "f;replaced:ii;ff;");
    // Hero's Cry calls Unit.Cry, whose replacement turns the own body's "hello" into capitals. The
    // pass-through must not dispatch virtually, or it would enter Hero's Cry again.
    EXPECT_EQ(World::s_units.at(0)->Cry(), "<HELLO>");
}

TEST(Replacement, TheListFormGivesOneTableAndReadsOutValuesBack) {
    StartFix("World", R"(
        jov.ReplaceFunction()
        function Fix.TryHalve(arguments)
            arguments[2] = arguments[1] + arguments.n
            return true
        end)");
    int half = 0;

    // A single parameter named `arguments` receives all arguments in one table. Here n is 2, so
    // slot 2 becomes 7 + 2 = 9 and is copied back to `half`; the own body would give 3 and false.
    EXPECT_TRUE(World::TryHalve(7, half));
    EXPECT_EQ(half, 9);
}

TEST(Replacement, AnObjectWhoseConstructorFailedIsGoneForTheModuleToo) {
    StartFix("Unit", R"(
        local halfMade
        jov.ReplaceFunction(Unit, "_c__Hotfix_ctor_1")
        function Fix.Construct(unit, name, health)
            halfMade = unit
            assert(unit.m_name == name and health < 100, "too strong")
        end
        function App:UseIt() fails("is gone", function() return halfMade.m_name end) end)");

    // Health 100 fails the `health < 100` check, and the Lua error leaves the constructor as an
    // exception. The name check before it holds, so the members were already set.
    EXPECT_THROW(Make<Unit>("a name too long for a short string", 100), std::runtime_error);
    // The module kept the unit in halfMade, and reading it now must raise an error instead of
    // touching memory that no longer holds a unit.
    CallModule("UseIt");
    // The reset hook of the playground does not cover this count, so the test sets it back itself.
    Unit::s_alive = 0;
}

TEST(Replacement, EachRejectedAttributeCostsOneLineAndTheRestGoOn) {
    // Pairs of Lua text and the log lines expected from it, spelled exactly as they are logged.
    // Under Platform('Ios'), Fix:Twice is reported as not static but Fix.Twice as not meant for
    // Linux, so the check for a static function comes first.
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {"jov.ReplaceFunction() function Fix.Twice() end", {"type:Fix method:Twice not set srcType!"}},
        {"jov.ReplaceFunction('No.Such') function Fix.Twice() end",
         {"type:No.Such not find!", "type:Fix method:Twice not set srcType!"}},
        {"jov.Platform('Ios') jov.ReplaceFunction(World) function Fix:Twice() end",
         {"type:Fix method:Twice is not static fun!"}},
        {"jov.Platform('Ios') jov.ReplaceFunction(World) function Fix.Twice() end",
         {"platorms:Linux type:Fix.Twice not hotfix!"}},
        {"jov.Platform('Ios') local Other = class 'Other' jov.ReplaceFunction() function Other:Twice() end",
         {"platorms:Linux type:Other not hotfix!"}},
        {"jov.ReplaceFunction(World) function Fix.Thrice() end",
         {"hotType:Fix method:Thrice not find srcType:Play.World.__Hotfix_Thrice hot field!"}},
        {"jov.ReplaceFunction(World, '', '', '') function Fix.Twice() end", {}},
        {"jov.ReplaceFunction(World, '', 'own') function Fix.Sum() end",
         {"hotType:Fix fieldName:__Hotfix_Sum set_hot_field_name:own not find!"}},
        {"Fix.__Hotfix_Sum = field(int) jov.ReplaceFunction(World) function Fix.Sum() end",
         {"hotType:Fix fieldName:__Hotfix_Sum type:Int32 is not jov.Hotfix!"}},
        {"Fix.own = field(jov.Hotfix) jov.ReplaceFunction(Unit, '_c__Hotfix_ctor_0', 'own') function Fix.New() end",
         {"type:Fix method:New not find by Field!"}},
    };
    for (const auto& [members, expected] : cases) {
        SCOPED_TRACE(members);
        LogCapture log;
        // Must be set before the module starts. Divide below is marked for Android and for Linux,
        // and one match is enough for it to be replaced.
        Application::SetPlatform(PlatformKind::Linux);
        StartModule(fmt::format("{}local Fix = class 'Test.Fix' {}{}", PLAYGROUND, members, R"(
            jov.Platform("Android") jov.Platform("Linux") jov.ReplaceFunction(World)
            function Fix.Divide() return 42 end)"));

        std::vector<std::string> lines = log.Lines();
        // Successful replacements are logged too; they are dropped so that the rejected
        // attributes' lines remain.
        std::erase_if(lines, [](const std::string& line) { return line.find(" Replace ") != std::string::npos; });
        EXPECT_EQ(lines, expected);
        // Twice keeps its own body in all cases, and Divide giving 42 shows that a rejected
        // attribute does not stop the ones after it.
        EXPECT_EQ(World::Twice(1), 2);
        EXPECT_EQ(World::Divide(1, 1), 42);
        // Empties the slots, so that the next case cannot pass on a Divide left replaced by this
        // one.
        hotMgr::ReleaseAll();
    }
}
