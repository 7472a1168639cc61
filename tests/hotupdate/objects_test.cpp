/*
 * Checks how objects, routines and threads of a Lua module behave once the game holds or calls
 * them. The tests run Lua against the playground's World, whose static fields carry objects,
 * actions and values between the two sides, and then look at the same fields from C++. Class
 * declarations go in as the second argument of RunInPlayground, because `class` works only at the
 * top level of the module's file. Where the C++ side has to act in between, a function of App is
 * called later through CallModule.
 */
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "hotupdate/hot_mgr.h"
#include "hotupdate/module_test_support.h"
#include "platform/reflection/adaptor.h"
#include "platform/script/script_error.h"
#include "support/frames.h"
#include "support/log_capture.h"

using Play::World;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::ThrowsMessage;

// Dog has no constructor, so Dog("Rex") runs Animal's, which raises the count from 0 to 1, and
// Dog.count reads that field through the base. The count is checked before Animal("x") is made,
// which would raise it to 2.
TEST(ModuleObjects, ClassesInheritMethodsConstructorsAndStaticFields) {
    RunInPlayground(R"(
        local dog = Test.Dog("Rex")
        assert(dog:Describe() == "Rex says woof" and Dog.count == 1)
        assert(is(dog, Animal) and not is(Animal("x"), Dog) and typeof(dog) == Dog and typeof("Test.Dog") == Dog)
        fails("top level", function() class "Late" end))",
                    R"(
        local Animal = class "Test.Animal"
        Animal.count = 0
        function Animal:ctor(name) self.name = name Animal.count = Animal.count + 1 end
        function Animal:Describe() return self.name .. " says " .. self:Sound() end
        local Dog = class("Test.Dog", Animal)
        function Dog:Sound() return "woof" end)");
}

// The hit and the list of effects are borrowed: the listener's changes reach the caller, but its
// references end with the call. The coins are a copy, and the unit is kept alive by the reference
// that the module holds.
TEST(ModuleObjects, AListenerGetsCopiesOfValuesAndBorrowsTheRest) {
    RunInPlayground("World.s_watchers:Add(Watcher())", R"(
        local Watcher = class("Test.Watcher", Play.IWatcher)
        local kept
        function Watcher:OnHit(unit, hit, coins, effects)
            hit.damage = hit.damage * 2
            coins.m_innerValue = 0
            effects:Add(7)
            kept = {unit = unit, hit = hit, coins = coins, effects = effects, copied = copy(effects)}
        end
        function Watcher:OnLeave(tooMany) error("must not be called") end
        function App:UseLater()
            assert(kept.unit:Health() == 10 and kept.coins:ToDouble() == 0 and kept.copied[1] == 7)
            fails("is gone", function() return kept.hit.damage end)
            fails("is gone", function() return #kept.effects end)
        end)");
    Play::Hit hit;
    hit.damage = 4;
    std::vector<int> effects;

    // The unit is a temporary that C++ drops after this line, yet UseLater still reads its health
    // of 10 through the module's reference.
    World::s_watchers.at(0)->OnHit(*Make<Play::Unit>(), hit, Value(3), effects);
    // The listener's OnLeave declares a parameter that the interface's method lacks, so it isn't
    // taken as its implementation. The call has to pass without raising the error in its body.
    World::s_watchers.at(0)->OnLeave();

    // 4 doubled by the listener, in the caller's own variable.
    EXPECT_EQ(hit.damage, 8);
    EXPECT_THAT(effects, ElementsAre(7));
    // `hit` and `effects` still exist in this function, but the module is told that they are gone:
    // a borrow lasts as long as the call and not as long as the object.
    CallModule("UseLater");
}

TEST(ModuleObjects, AnObjectWithSeveralInterfacesIsOneObjectToTheGame) {
    RunInPlayground(R"(
        local both = Both()
        World.s_watchers:Add(both)
        World.s_ticker, World.s_kept = both, both
        assert(rawequal(World.s_watchers[1], both) and rawequal(World.s_ticker, both))
        fails("expected Ref<Play.ITicker>, got a OrvixHot.OrvixHotFixApp", function() World.s_ticker = self end))",
                    R"(
        local Both = class("Test.Both", Play.IWatcher, Play.ITicker)
        function Both:Tick(seconds, speed) error(("%s at %s"):format(seconds, speed)) end)");

    // The interface pointers may differ as addresses, so the comparison goes through the object
    // behind each of them.
    const Object* object = ObjectOf(World::s_ticker.get());
    EXPECT_EQ(object, ObjectOf(World::s_watchers.at(0).get()));
    EXPECT_EQ(object, World::s_kept.Get<Object>());
    EXPECT_EQ(object->DynamicType(), TypeId::OfModuleClass("Test.Both"));
    EXPECT_THAT([] { World::s_ticker->Tick(0.5f, 2); },
                ThrowsMessage<ScriptError>(HasSubstr("main.lua:3: 0.5 at 2.0")));
}

// Needs the local `Unit` from PLAYGROUND, so it has to come after that text. The constructor also
// stores the unit's own score list in the unit, so the object refers to a part of itself, and the
// leak test shows that it can still be freed.
const std::string HERO = R"(
    local Hero = class("Test.Hero", Unit)
    function Hero:ctor(title)
        self.title = title
        self.m_name = "hero"
        self.scores = self.m_scores
    end
    function Hero:Cry() return self.title .. " " .. Unit.Cry(self) end
)";

// CryTwice belongs to the game's class and still reaches Hero's Cry, which puts "sir " before the
// base's "hello". Twice in a row, this gives "sir hellosir hello".
TEST(ModuleObjects, ADerivedClassOverridesAndStillReachesItsBase) {
    RunInPlayground(R"(
        local hero = Hero("sir")
        hero.Health = 3
        assert(hero:CryTwice() == "sir hellosir hello" and hero:Health() == 3 and hero.unset == nil)
        World.s_units:Add(hero))",
                    HERO);

    EXPECT_EQ(World::s_units.at(0)->m_name, "hero");
    EXPECT_EQ(World::s_units.at(0)->Cry(), "sir hello");
}

// Two heroes are made and only one is held by the game, so one is alive after the first collection
// and none after the list is cleared. `collect` runs several rounds, as one may only free what
// lets go of the next.
TEST(ModuleObjects, TheGameKeepsAnObjectAliveAndNothingLeaksOnceItLetsGo) {
    RunInPlayground(R"(
        World.s_units:Add(Hero("held"))
        Hero("never held")
        collect()
        assert(Unit.s_alive == 1 and World.s_units[1]:Cry() == "held hello")
        World.s_units:Clear()
        collect()
        assert(Unit.s_alive == 0))",
                    HERO);
}

// An adaptor made empty has no Lua object behind it until `attach` gives it one of the class Hero.
// A unit made by Lua itself isn't such an adaptor, and `attach` refuses it.
TEST(ModuleObjects, AnObjectAttachesToAnAdaptorThatTheGameMade) {
    StartModule(PLAYGROUND + HERO + R"(
        function App:Attach()
            assert(World.NameOfType(PlayUnitAdapter.Adaptor) == "PlayUnitAdapter.Adaptor")
            assert(attach(World.s_units[1], Hero, "late") == World.s_units[1])
            fails("empty adaptor", function() attach(Unit(), Hero) end)
            collect()
        end)");
    // Kept in a local, because the iterator found below points into it.
    const auto factories = reflection::AdaptorFactories();
    const auto factory =
        std::ranges::find(factories, std::string_view("PlayUnitAdapter"), &reflection::AdaptorFactory::name);
    World::s_units.push_back(As<Play::Unit>((*factory)->makeEmpty()));

    CallModule("Attach");

    // Attach ended with a collection, so this also shows that the game's hold on the adaptor keeps
    // the attached Lua part alive.
    EXPECT_EQ(World::s_units[0]->Cry(), "late hello");
}

// Indexes start at 1, so packet[2] = 65 turns the bytes 1, 2 into 1, 65. Reversed they are 65, 1,
// which is "A" followed by the byte 1.
TEST(ModuleObjects, AClassDerivedFromBytesIsAPlainByteListToTheGame) {
    RunInPlayground(R"(
        local packet = Packet()
        packet:Add(1) packet:Add(2)
        packet[2] = 65
        assert(#packet == 2 and World.Reversed(packet):ToString() == "A\1"))",
                    R"(local Packet = class("Test.Packet", Bytes))");
}

// The second event is fired after the listener was removed. Had it arrived, `heard` would be "6y"
// instead of "5x".
TEST(ModuleObjects, TheServerBusFindsAModuleListenersMethodByName) {
    RunInPlayground(R"(
        local Event = Drovik.Event
        assert(Event.registerOut("ntfCoins", self, "OnCoins"))
        Event.fireOut("ntfCoins", {UInt32(5), "x"})
        assert(Event.deregisterOut(self))
        Event.fireOut("ntfCoins", {6, "y"})
        assert(self.heard == "5x"))",
                    "function App:OnCoins(amount, text) self.heard = amount .. text end");
}

TEST(ModuleRoutines, WaitAcrossFramesAndReportErrorsWithTheirLine) {
    LogCapture log;
    RunInPlayground(R"(
        local function inner(word) wait() print(word) end
        World.Start(function()
            print("begun")
            wait(0.5)
            wait(routine(inner, "waited"))
            wait(function() return World.s_kept ~= nil end)
            error("ended")
        end)
        fails("only be used in a routine", wait))");

    // Half of the 0.5 seconds that the routine waits for, so only its first line is out.
    RunSeconds(0.25f);
    EXPECT_THAT(log.Lines(), ElementsAre("begun"));
    // Now 0.75 seconds in all: the wait is over, and the inner routine has waited its frame and
    // printed. The outer one is held by its condition on s_kept.
    RunSeconds(0.5f);
    EXPECT_THAT(log.Lines(), ElementsAre("begun", "waited"));
    World::s_kept = 1;
    RunFrames(2);
    EXPECT_THAT(log.Failures(), ElementsAre(HasSubstr("main.lua:8: ended")));
}

// `step` fails if another thread enters between its two changes of `inside`. The tables it makes
// give the collector work meanwhile, and the call of Greet, after `inside` is cleared, leaves Lua
// for the game, where threads may change over.
TEST(ModuleThreads, WorkersAndTheMainThreadTakeTurns) {
    StartModule(PLAYGROUND + R"(
        local count, inside = 0, false
        local function step()
            assert(not inside)
            inside = true
            for _ = 1, 20 do local garbage = {count} end
            count = count + 1
            inside = false
            World.Greet("between")
        end
        function App:Init() World.s_action = step end
        function App:Step() step() end
        function App:Check(expected)
            World.RunOnWorker(step)
            assert(count == expected + 1, count)
        end)");
    constexpr int CALLS = 500;
    const auto work = [] {
        for (int call = 0; call < CALLS; ++call) {
            World::s_action();
        }
    };

    {
        const std::jthread first(work), second(work);
        for (int call = 0; call < CALLS; ++call) {
            CallModule("Step");
        }
    }

    // Three threads with 500 calls each make 1500, and the step run inside Check makes 1501. The
    // main thread is in Lua then, so the worker can finish only if it is let in while the main
    // thread waits.
    CallModule("Check", {3 * CALLS});
}

TEST(ModuleLifetime, WhatOutlivesTheModuleDoesNothing) {
    LogCapture log;
    RunInPlayground(R"(
        local hero = Hero("late")
        hero.m_rating = function() return 5 end
        World.s_units:Add(hero)
        World.Start(function() wait() error("must not run") end)
        World.s_action = function() hotMgr.ReleaseAll() print("still running") end)",
                    HERO);

    // Releases the module from within its own function, which still runs to its end and prints.
    // The second call finds the module gone and does nothing, so the line appears once.
    World::s_action();
    World::s_action();
    // Gives the waiting routine frames in which it would raise its error if it still ran.
    RunFrames(2);

    EXPECT_FALSE(hotMgr::IsStarted());
    EXPECT_THAT(log.Lines(), ElementsAre("still running"));
    // The module's function would give 5; without the module the delegate gives the default value.
    EXPECT_EQ(World::s_units.at(0)->m_rating(1, ""), 0);
    // The override is out of reach, so the base's Cry answers, without the title "late".
    EXPECT_EQ(World::s_units.at(0)->Cry(), "hello");
    World::s_units.clear();
    EXPECT_EQ(Play::Unit::s_alive, 0);
}
