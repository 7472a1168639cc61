/*
 * Checks the bridge between Lua and C++ from the Lua side: small scripts use the Play types and
 * assert on what comes back. Most tests hand their script to RunInPlayground, where the helper
 * fails takes a piece of the expected error text and a function that must raise it. State that
 * outlives the script, such as the statics of Play::World, is then read from C++ where the exact
 * C++ type matters. The test of errors starts its module itself, because there the exception has
 * to reach C++.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "hotupdate/module_test_support.h"
#include "platform/script/script_error.h"

using testing::AllOf;
using testing::HasSubstr;
using testing::ThrowsMessage;

// A property is written like a field and read like a method: after unit.Health = 7, both
// unit:Health() and the field behind it give 7. An optional field without a value reads as nil,
// and parameters left out take their defaults, as with the health of 10 for Unit("orc").
TEST(ModuleCalls, ConstructorsFieldsPropertiesAndEnumerations) {
    RunInPlayground(R"(
        local unit = Unit("orc")
        assert(unit.m_name == "orc" and unit:Health() == 10 and Unit("elf", 3):Health() == 3)
        unit.Health = 7
        assert(unit:Health() == 7 and unit.m_health == 7)
        unit.m_mood = Play.EMood.Angry
        assert(unit.m_mood == 5)
        assert(unit.m_level == nil)
        unit.m_level = 4
        assert(unit.m_level == 4)
        assert(World.Greet("you") == "Hello, you" and World.Greet("you", "Bye") == "Bye, you")
        World.s_units:Add(unit))");

    // An assertion that stops the test, since the next line indexes the list and would read past
    // the end if the script had added nothing.
    ASSERT_EQ(Play::World::s_units.size(), 1u);
    EXPECT_EQ(Play::World::s_units[0]->m_mood, Play::EMood::Angry);
}

// The choice goes by the value as well as its type: 3000000000 is above the Int32 limit of
// 2147483647 and so selects uint, while 1 selects int unless it is wrapped in UInt32. SetValue(1,
// 2.5) mixes an integer with a fraction and lands on the overload with two floats, hence "ff" in
// the log. The expected text for Paint(1) stops at "Play.E", which fits both enumerations, so it
// does not matter which candidate is listed first.
TEST(ModuleCalls, TheOverloadThatSuitsBestIsChosen) {
    RunInPlayground(R"(
        for expected, value in pairs{int = 1, float = 1.5, text = "1", unit = Unit(), vector = Vector3.UP} do
            assert(World.Which(value) == expected, expected)
        end
        assert(World.Which(3000000000) == "uint" and World.Which(UInt32(1)) == "uint")
        assert(World.Which{1, 2, 3} == "vector")
        local unit = Unit()
        unit:SetValue(1) unit:SetValue(1, 2) unit:SetValue(1, 2.5)
        assert(unit.m_log == "f;ii;ff;")
        fails("Play.World.Which does not take (a boolean). It takes:", function() World.Which(true) end)
        -- Enumerations are plain numbers: where two types of them would do, the module has to say which.
        assert(World.Paint(Play.EMood(5)) == "mood" and World.Paint(Play.EColour(1)) == "colour")
        fails("Play.World.Paint could be (Play.E", function() World.Paint(1) end))");
}

// Numbers are never rounded or wrapped to fit: 1.5 and 1 << 32 are both refused for an Int32.
// Elements are counted from 1, so the "x" in Sum{1, "x"} is element 2. Unit().SetHealth(1) puts
// the 1 where the object belongs, which is what the hint about ':' answers. Reading an unknown
// global and assigning an undeclared one are errors too, so a misspelt name does not quietly
// become nil.
TEST(ModuleCalls, AMistakeNamesTheOperationAndTheParameter) {
    RunInPlayground(R"(
        fails("Play.World.Divide, parameter 'divisor': expected Int32, got a string", function() World.Divide(1, "2") end)
        fails("parameter 'value': expected Int32, got the number 1.5", function() World.Twice(1.5) end)
        fails("expected Int32, got the number 4294967296", function() World.Twice(1 << 32) end)
        fails("Play.World.Twice takes (Int32 value), not (nil, nil", function() World.Twice(nil, nil) end)
        fails("parameter 'numbers': element 2: expected Int32", function() World.Sum{1, "x"} end)
        fails("Call it with ':'", function() Unit().SetHealth(1) end)
        fails("Play.Unit has no member 'Helth'", function() return Unit().Helth end)
        fails("Play.Unit.m_name: expected String, got nil", function() Unit().m_name = nil end)
        fails("is read-only", function() Value.ZERO = Value(1) end)
        fails("Did you mean OrvixLogic.UIManager?", function() return UIManager end)
        fails("is 'local' missing?", function() oops = 1 end))");
}

TEST(ModuleCalls, ErrorsCrossBothWaysWithFileAndLine) {
    StartModule(PLAYGROUND + R"(
        function App:Divide() World.Divide(1, 0) end
        function App:Nested()
            World.s_action = function() error("deep down") end
            World.s_action()
        end
        function App:Endless() World.s_action = function() World.s_action() end World.s_action() end)");

    EXPECT_THAT([] { CallModule("Divide"); }, ThrowsMessage<ScriptError>(HasSubstr("main.lua:2: division by zero")));
    // The error passes from Lua through a C++ delegate into Lua again, and the message must keep
    // both places: where it was raised and where the delegate was called.
    EXPECT_THAT([] { CallModule("Nested"); },
                ThrowsMessage<ScriptError>(AllOf(HasSubstr("main.lua:4: deep down"), HasSubstr("main.lua:5:"))));
    // Each round goes through the game's delegate, so the recursion uses the stacks of both
    // languages; it has to end as an ordinary ScriptError.
    EXPECT_THAT([] { CallModule("Endless"); }, ThrowsMessage<ScriptError>(HasSubstr("stack overflow")));
    // The same call as at the start shows that the module still answers after the overflow.
    EXPECT_THAT([] { CallModule("Divide"); }, ThrowsMessage<ScriptError>(HasSubstr("division by zero")));
}

// The function's own result comes first and the out value second: 7 is not even, so TryHalve gives
// false and then 3. Collect writes into the table it was given, turning {9} into {9, 1}, which Sum
// then adds up to 10. The zero byte inside "a\0b" must survive, so the text cannot be treated as
// ending there.
TEST(ModuleCalls, OutValuesFollowTheResultAndTablesAreFilled) {
    RunInPlayground(R"(
        local even, half = World.TryHalve(7)
        assert(even == false and half == 3)
        local numbers = {9}
        World.Collect(numbers)
        assert(#numbers == 2 and numbers[2] == 1)
        assert(World.Sum(numbers) == 10)
        assert(World.Reversed("a\0b"):ToString() == "b\0a"))");
}

// 9007199254740992 is 2^53, the point from which a double can no longer hold each integer, so the
// step to ...993 would be lost if ids went through floating point. Lua's integers are signed, so
// an id above 2^63 - 1 needs UInt64 around it to print as the game sees it.
TEST(ModuleCalls, IdsKeepAllSixtyFourBits) {
    RunInPlayground(R"(
        assert(World.NextId(9007199254740992) == 9007199254740993)
        local id = World.NextId(UInt64("18446744073709551613"))
        assert(tostring(UInt64(id)) == "18446744073709551614")
        World.s_kept = UInt64(World.NextId(id)))");

    // The script started two below the maximum: ...613 became ...614, then ...615, and no bit was
    // lost on the way back into C++.
    EXPECT_EQ(*Play::World::s_kept.Get<std::uint64_t>(), UINT64_MAX);
}

// The second number of a Value counts thousands: Value(2, 1) is 2000, so a quarter of it is 500
// and greater than Value(499). Value.Normalize(big) returns a changed copy, while big:Normalize()
// changes big itself. Assigning to unit.m_position.x is refused with a hint to use copy(), and
// changing that copy leaves the unit at 0. A list inside a struct is different: Add on
// unit.m_loot.tags reaches the unit's own list.
TEST(ModuleCalls, StructsHaveTheirOperatorsAndAreCopiedLikeNumbers) {
    RunInPlayground(R"(
        assert(Vector3(1, 2, 3) + Vector3.ONE * 2 == Vector3{x = 3, y = 4, z = 5})
        assert(2 * -Vector3.UP == Vector3(0, -2, 0) and Vector3.UP:Dot(Vector3.UP) == 1)
        assert(Value(2, 1) / 4 > Value(499) and Value(1) < 2 and Value(3) <= Value(3))
        assert("coins: " .. Value(1500):normalized() == "coins: 1.5,1")

        local big = Value(2000)
        assert(Value.Normalize(big):BaseNum() == 1 and big:BaseNum() == 0)
        big:Normalize()
        assert(big:BaseNum() == 1)

        local unit = Unit()
        unit.m_coins = 5
        local before = unit.m_coins
        unit.m_coins = before + 1
        assert(before:ToDouble() == 5 and unit.m_coins:ToDouble() == 6)
        fails("change a copy() of it", function() unit.m_position.x = 1 end)
        local position = copy(unit.m_position)
        position.x = 1
        assert(unit.m_position.x == 0)

        unit.m_loot.tags:Add(3)
        assert(unit.m_loot.tags[1] == 3)
        fails("Play.Loot has no field 'nmae'", function() Play.Loot{nmae = "x"} end))");
}

// Sorting unit.m_scores shows in scores, because both stand for the same list. Remove(2) takes out
// the value 2, not the second element; table.remove then takes the last one, 3, and leaves {1}, so
// index 5 is out of range. The rows come in ascending order of their keys, "2=5 7=1", although 7
// was written first, and removing the current key inside the loop must not disturb the walk.
// Adding a key twice is an error, whereas reading an absent one gives nil.
TEST(ModuleCalls, ListsAndMapsAreTheGamesOwn) {
    RunInPlayground(R"(
        local unit = Unit()
        local scores = unit:Scores()
        scores:Add(3) table.insert(scores, 1) scores:Insert(1, 2)
        table.sort(unit.m_scores)
        assert(table.concat(scores, ",") == "1,2,3" and scores[4] == nil and scores:IndexOf(3) == 3)
        assert(scores:Remove(2) and not scores:Contains(2) and table.remove(scores) == 3 and #scores == 1)
        fails("the index 5 is not from 1 to 1", function() scores[5] = 0 end)
        fails("cannot be changed", function() unit.m_pair:Add(1) end)

        unit.m_bag = {{id = 2}, {id = 1}, {id = 3}}
        table.sort(unit.m_bag, function(a, b) return a.id < b.id end)
        for index, loot in ipairs(unit.m_bag) do assert(loot.id == index) end

        unit.m_rows = {[7] = {1}, [2] = {}}
        unit.m_rows[2]:Add(5)
        local keys = {}
        for key, row in pairs(unit.m_rows) do
            keys[#keys + 1] = key .. "=" .. row[1]
            unit.m_rows[key] = nil
        end
        assert(table.concat(keys, " ") == "2=5 7=1" and #unit.m_rows == 0)

        unit.m_counts:Add("a", 1)
        fails("in the map already", function() unit.m_counts:Add("a", 2) end)
        assert(unit.m_counts.a == 1 and unit.m_counts.b == nil)
        unit.m_marks = {4}
        assert(unit.m_marks[4] and not unit.m_marks[5]))");
}

// scores and row come from units that nothing else holds, and must still work after a collection.
// The hundred further hits make the list grow: first, taken by index, still finds its element with
// damage 4, while added, which came from the call's result, reports that it is gone. Once the list
// is cleared, first is gone as well. everyone keeps its unit although s_units was emptied and a
// collection ran.
TEST(ModuleCalls, HandlesNeverDangle) {
    RunInPlayground(R"(
        local scores, row = Unit().m_scores, Unit():Row(1)
        collect()
        scores:Add(1) row:Add(1) row:Add(2)
        assert(#row == 2)

        local unit = Unit()
        unit:AddHit(Vector3.ZERO).damage = 4
        local added, first = unit:AddHit(Vector3.ZERO), unit.m_hits[1]
        for _ = 1, 100 do unit:AddHit(Vector3.ZERO) end
        assert(first.damage == 4)
        fails("is gone", function() return added.damage end)
        unit.m_hits:Clear()
        fails("is gone", function() return first.damage end)

        World.s_units:Add(Unit("kept"))
        local everyone = World.Everyone()
        World.s_units:Clear()
        collect()
        assert(everyone[1].m_name == "kept"))");
}

// Both the game's list and the local variable hold the unit, so both have to let go before the
// collection can bring s_alive to 0.
TEST(ModuleCalls, AnObjectHasOneHandleAndIsFreedWithIt) {
    RunInPlayground(R"(
        local unit = Unit()
        World.s_units:Add(unit)
        assert(rawequal(World.s_units[1], unit) and is(unit, Unit) and typeof(unit) == Unit)
        World.s_units:Clear()
        unit = nil
        collect()
        assert(Unit.s_alive == 0))");
}

// A plain 1 arrives as int and 1 << 40, too wide for 32 bits, as long; a wrapper such as UInt32 or
// float fixes the type instead. Tables, functions, objects and classes come back as the very same
// object, which rawequal checks without any metamethod. listof names the element type, so the
// value is stored as a C++ vector of Loot.
TEST(ModuleCalls, AnyKeepsExactTypesAndTheModulesOwnValues) {
    RunInPlayground(R"(
        for value, name in pairs{[1] = "int", [1 << 40] = "long", [0.5] = "double", [UInt32(1)] = "unsigned int",
                                 [float(1)] = "float", [Play.EMood(5)] = "EMood", [Unit()] = "Unit", [self] = "OrvixHotFixApp"} do
            assert(World.TypeName(value) == name, World.TypeName(value))
        end
        for _, value in ipairs{{}, self, function() end, Unit(), "text", Unit, App} do
            World.s_kept = value
            assert(rawequal(World.s_kept, value))
        end
        assert(World.NameOfType(Unit) == "Play.Unit" and World.Name(App) == "OrvixHot.OrvixHotFixApp")
        World.s_kept = listof(Play.Loot){{id = 4}})");

    // Get has to find exactly this vector type; at() then checks the index, so an empty list
    // throws instead of reading past the end.
    EXPECT_EQ(Play::World::s_kept.Get<std::vector<Play::Loot>>()->at(0).id, 4);
}

// bind gives a handler that equals another with the same object and method, whether the method is
// given by name or as a function, so a fresh bind can remove an earlier one. The first Raise
// reaches three handlers with 3. After two removals only other hears the 4, hence total 3,
// self.damage 3 and other.damage 4. The collection before the first Raise shows that the event
// itself keeps its handlers alive. A function assigned to a delegate has its result checked at the
// call, so "many" fails as an Int32.
TEST(ModuleCalls, HandlersAreRemovedByNamingThemAgain) {
    RunInPlayground(R"(
        local unit, total = Unit(), 0
        local function count(hurt, damage) assert(hurt == unit) total = total + damage end
        local other = App()
        unit.onHurt:Add(count)
        unit.onHurt:Add(bind(self, "OnHurt"))
        unit.onHurt:Add(bind(other, "OnHurt"))
        collect()
        unit.onHurt:Raise(unit, 3)
        unit.onHurt:Remove(count)
        unit.onHurt:Remove(bind(self, App.OnHurt))
        unit.onHurt:Raise(unit, 4)
        assert(total == 3 and self.damage == 3 and other.damage == 4 and #unit.onHurt == 1)

        assert(unit.m_rating == nil)
        unit.m_rating = function(number, text) return number + #text end
        assert(unit.m_rating(1, "ab") == 3)
        unit.m_rating = function() return "many" end
        fails("the function's value for the result: expected Int32, got a string", function() unit.m_rating(1, "") end))",
                    "function App:OnHurt(unit, damage) self.damage = damage end");
}

// These libraries and loaders are not merely nil: reading their names raises the error for unknown
// names. getmetatable gives a string in place of the real metatable of a game object, and a table
// with a __gc finaliser is refused by setmetatable.
TEST(ModuleCalls, TheModuleCannotReachFilesProcessesOrTheDebugger) {
    RunInPlayground(R"(
        for _, name in ipairs{"io", "os", "debug", "package", "dofile", "loadfile", "load"} do
            fails("unknown name", function() return _G[name] end)
        end
        assert(string.dump == nil and type(getmetatable(Unit())) == "string")
        fails("has no file", function() require "os" end)
        fails("__gc", function() setmetatable({}, {__gc = print}) end))");
}
