/*
 * Runs Lua modules against a real battle to check that module classes can be the game's listeners,
 * managers, units and components. Most tests start a module from Lua text, log a battle in and
 * then call the module's App methods, where Lua asserts do much of the checking. Hooks for the
 * managers' setup have to be in place before login, since login is when they are used. The last
 * test needs no battle: it calls the listener's methods from C++ and looks at what they changed.
 */
#include <string>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "combat/damage_detail.h"
#include "combat/monsters/monster_behavior.h"
#include "combat/towers/tower_attacker.h"
#include "combat/towers/tower_behavior.h"
#include "combat/towers/tower_manager_callback.h"
#include "config/records/effect_data.h"
#include "framework/value/value_warpper.h"
#include "hotupdate/module_test_support.h"
#include "support/battle_fixture.h"
#include "support/log_capture.h"
#include "support/test_module.h"

namespace {

using testing::Contains;
using testing::ContainsRegex;

// A module class may listen to the battle's managers through the game's listener interfaces: one registry takes its
// own interface, the stage flow's lists take the interface named with the listener.
TEST(ModuleBattleListeners, AModuleClassHearsTheBattlesManagers) {
    BattleFixture battle;
    battle.tables.LoadSample();
    // OnAfterInitManager is the moment to register: the managers can be fetched by then, and the
    // layout and level announcements are still to come during login. Registering after LoginEnd
    // would miss both. The level announcement names 1 as both the old and the new level.
    StartModule(R"(
        local Towers = class("Test.Towers", OrvixLogic.ITowerManagerCallback)
        function Towers:OnFinishInitTower() self.finished = (self.finished or 0) + 1 end
        local Stage = class("Test.Stage", OrvixLogic.IPhaseCallback)
        function Stage:OnLevelChanged(oldLevel, newLevel) self.changed = ("%d>%d"):format(oldLevel, newLevel) end
        function App:Drive(role)
            local game = OrvixLogic.GameManager.Instance()
            local towers, stage = Towers(), Stage()
            OrvixLogic.GameManager.OnAfterInitManager = function()
                game:Get(OrvixLogic.TowerManager):Regist(towers)
                local phase = game:Get(OrvixLogic.PhaseManager)
                OrvixLogic.PowerCallbackBase.RegistOfType(phase, OrvixLogic.IPhaseCallback, stage)
            end
            game:Login(role)
            game:LoginEnd()
            assert(towers.finished == 1, "the tower manager's layout is in place once")
            assert(stage.changed == "1>1", "the stage flow announces the level: " .. tostring(stage.changed))
            game:Logout()
        end)");
    // The role comes from the fixture, because here the module logs in by itself instead of
    // through battle.Login().
    CallModule("Drive", {battle.role});
}

// One module listener for each of the progression's and the pet's listener interfaces, registered with the real
// manager of a logged-in battle: each hears the manager's announcement, with its arguments.
struct ProgressionListener {
    // Names the class under OrvixLogic to derive from, and also serves as the key of the case in
    // Lua.
    const char* interface;
    const char* registry;  ///< Lua: what the listener registers with, `game` being the game manager.
    const char* trigger;   ///< Lua: what makes `registry` announce.
    // The announcement as Hear writes it: the part before the bracket is the method to override,
    // numbers appear as such and other values as "object" or "nil".
    const char* heard;
};

// The Lua texts are pasted into the module as they stand, so they can use its helper Pets as well
// as `game` and `registry`.
const ProgressionListener PROGRESSION_LISTENERS[] = {
    {"IAutoCombineCallback", "game:Get(OrvixLogic.AutoCombineManager)", "registry:Announce(3, 1)",
     "CombineCountChanged(3, 2)"},
    {"IHeroManagerCallback", "game:Get(OrvixLogic.HeroManager)", "registry:SetBattleHero(registry:HeroList()[1])",
     "OnHeroChanged(object)"},
    {"IRelictorManagerCallback", "game:Get(OrvixLogic.RelictorManager)", "registry:respBreakThroughArtifact(0, 1)",
     "OnBreakthrough()"},
    {"ISkillControllerCallback", "Pets(game):SkillList()[1].m_skillController", "registry:BeginSpell()",
     "OnBeginSpell(object)"},
    {"ISkillManagerCallback", "game:Get(OrvixLogic.SkillManager)",
     "registry:OnPetChanged(game:Get(OrvixLogic.PetManager):PetList()[1])", "OnSkillChanged()"},
    {"IRuneStoneManagerCallback", "game:Get(OrvixLogic.RuneStoneManager)", "registry:RefreshRuneStoneSuit(1, false)",
     "OnSuitRefresh(1, 0, 0)"},
    {"IScienceTreeCallback", "game:Get(OrvixLogic.ScienceTreeManager)", "registry:ntfScienceLoad(7)",
     "OnInvestPointChanged(7)"},
    {"IPetManagerCallback", "game:Get(OrvixLogic.PetManager)", "registry:SetBattlePet(registry:PetList()[1])",
     "OnPetChanged(object)"},
};

TEST(ModuleBattleListeners, AModuleClassHearsEachProgressionManager) {
    BattleFixture battle;
    battle.tables.LoadSample();
    // The delimiter is needed because the Lua text contains a bracket followed by a quote, which
    // would end a plain raw string. Hear counts its arguments with select, so that a nil among
    // them still takes its place in the text. The locals here have to come before the generated
    // cases, as Lua resolves a name only to a local declared above its use.
    std::string module = R"lua(
        local heard
        local function Hear(name, ...)
            local parts = {}
            for index = 1, select("#", ...) do
                local value = select(index, ...)
                parts[index] = type(value) == "number" and tostring(value) or (value == nil and "nil" or "object")
            end
            heard = ("%s(%s)"):format(name, table.concat(parts, ", "))
        end
        -- Sets a battle pet, whose skills the skill manager then lists.
        local function Pets(game)
            local pets = game:Get(OrvixLogic.PetManager)
            pets:SetBattlePet(pets:PetList()[1])
            return game:Get(OrvixLogic.SkillManager)
        end
        local Listeners, Cases = {}, {}
    )lua";
    for (const ProgressionListener& each : PROGRESSION_LISTENERS) {
        // For "OnSuitRefresh(1, 0, 0)" this gives "OnSuitRefresh", so the expected text alone
        // decides which method is overridden.
        const std::string method = std::string(each.heard).substr(0, std::string(each.heard).find('('));
        // Only this part goes through fmt, where a brace opens a field; the Lua tables written
        // with braces are kept in the text around it. The do block gives each case its own
        // Listener. `registry` is set before the trigger runs, since the trigger refers to it, and
        // the listener is registered in between so that it hears the result.
        module += fmt::format(R"(
        do
            local Listener = class("Test.{0}", OrvixLogic.{0})
            Listener["{1}"] = function(self, ...) Hear("{1}", ...) end
            Cases["{0}"] = function(game)
                local registry = {2}
                registry:Regist(Listener())
                {3}
            end
        end)",
                              each.interface, method, each.registry, each.trigger);
    }
    module += R"(
        function App:Hear(interface, expected)
            heard = nil
            Cases[interface](OrvixLogic.GameManager.Instance())
            assert(heard == expected, tostring(heard))
        end)";
    StartModule(module);
    // The module only defines its cases when it starts. They run after this login, when the
    // managers they fetch are there.
    battle.Login();

    for (const ProgressionListener& each : PROGRESSION_LISTENERS) {
        SCOPED_TRACE(each.interface);
        // A failed Lua assert arrives here as an exception; expecting none lets the remaining
        // interfaces be tried after a failure. App:Hear clears `heard` before each case. A case
        // doesn't unregister its listener, so earlier ones may still write to `heard`, and what
        // counts is the last announcement.
        EXPECT_NO_THROW(CallModule("Hear", {std::string(each.interface), std::string(each.heard)}));
    }
}

// A module manager, a listener, a unit and its component play in a battle. Each fails at its first call: the error
// is logged with its line in the module, and the later frames call each again.
TEST(ModuleBattleParts, EachPlaysInTheBattleAndAnErrorEndsOnlyItsOwnCall) {
    BattleFixture battle;
    battle.tables.LoadSample();
    LogCapture log;
    // Call counts first and raises afterwards, so a part fails at its first call and works from
    // the second on. A count of two therefore proves that the game came back to the part after its
    // error. The ticker is added before the managers are set up, the stage listener registered
    // after, when the phase manager can be fetched.
    StartModule(R"lua(
        local calls = {}
        local function Call(part)
            calls[part] = (calls[part] or 0) + 1
            if calls[part] == 1 then error(part .. " fails") end
        end
        local Ticker = class("Test.Ticker", OrvixLogic.IDynamicManager)
        function Ticker:Update(deltaTime, gameSpeed) Call("manager") end
        local Stage = class("Test.Stage", OrvixLogic.IPhaseCallback)
        function Stage:OnLevelStart(newLevel, monsterSeq) Call("listener") end
        local Part = class("Test.Part", OrvixLogic.UnitComponent)
        function Part:Start() calls.started = true end
        function Part:Update(deltaTime, gameSpeed) Call("component") end
        function Part:OnDestroy() calls.destroyed = (calls.destroyed or "") .. "component" end
        local Walker = class("Test.Walker", OrvixLogic.UnitEntity)
        function Walker:Awake() self:AddComponentObject(Part()) end
        function Walker:Update(deltaTime, gameSpeed) Call("unit") end
        function Walker:OnDestroy() calls.destroyed = (calls.destroyed or "") .. "unit, " end

        function App:Begin()
            local game = OrvixLogic.GameManager.Instance()
            OrvixLogic.GameManager.OnBeforeInitManager = function() game:AddManager(Ticker()) end
            OrvixLogic.GameManager.OnAfterInitManager = function()
                local phase = game:Get(OrvixLogic.PhaseManager)
                OrvixLogic.PowerCallbackBase.RegistOfType(phase, OrvixLogic.IPhaseCallback, Stage())
            end
        end
        function App:Spawn()
            local walker = Walker()
            OrvixLogic.EntityManager.Prepare(walker, 0, nil, Vector3(0, 0, 0), Rotation.IDENTITY)
            local game = OrvixLogic.GameManager.Instance()
            game:Get(OrvixLogic.EntityManager):Enqueue(walker)
            self:StartLevel()
            assert(calls.started, "the unit starts its module component")
        end
        function App:StartLevel()
            OrvixLogic.GameManager.Instance():Get(OrvixLogic.PhaseManager):SetCurrentLevelAndStartSpawn(1, 500)
        end
        function App:Check()
            for _, part in ipairs({"manager", "listener", "unit", "component"}) do
                assert((calls[part] or 0) >= 2, part .. " is called again after its error: " .. tostring(calls[part]))
            end
        end
        function App:CheckDestroyed()
            assert(calls.destroyed == "unit, component", tostring(calls.destroyed))
        end)lua");
    CallModule("Begin");
    battle.Login();
    // Spawn also starts the level, which is the listener's first call and so its error. The assert
    // that follows in Lua is reached only if that error stays within the listener's own call.
    CallModule("Spawn");

    // Thirty frames give the manager, the unit and the component their failing call and many more
    // after it.
    battle.Seconds(1, 1.0f / 30);
    // The listener is called when a level starts, not with each frame, so it needs a second start
    // to reach its second call.
    CallModule("StartLevel");
    battle.Seconds(1, 1.0f / 30);

    CallModule("Check");
    for (const char* part : {"manager", "listener", "unit", "component"}) {
        // Lua's error puts the file and line of the call in front of the message, which is how the
        // log can point into the module.
        EXPECT_THAT(log.Failures(), Contains(ContainsRegex(std::string("main\\.lua:[0-9]+: ") + part + " fails")))
            << part;
    }
    battle.Logout();
    // The destruction is checked after the logout that causes it. The unit hears of it before its
    // component, hence the expected text "unit, component".
    CallModule("CheckDestroyed");
}

// A module manager enters the game manager's list under its module class, which finds it again as the module's own
// object, and takes part in the managers' phases.
TEST(ModuleBattleParts, AModuleManagerIsFoundUnderItsClass) {
    BattleFixture battle;
    battle.tables.LoadSample();
    // The manager is inserted at index 0 before the setup, so it is in the list when the managers
    // are started. The check compares with rawequal, which ignores any __eq the class may define:
    // Get has to return the very object the module made, with the field that Start set on it.
    StartModule(R"(
        local Ledger = class("Test.Ledger", OrvixLogic.IDynamicManager)
        function Ledger:Start() self.started = true end
        function App:Begin()
            local game = OrvixLogic.GameManager.Instance()
            self.ledger = Ledger()
            OrvixLogic.GameManager.OnBeforeInitManager = function() game:InsertManager(0, self.ledger) end
        end
        function App:Check()
            local found = OrvixLogic.GameManager.Instance():Get(Ledger)
            assert(rawequal(found, self.ledger), "found as itself: " .. tostring(found))
            assert(found.started, "started with the other managers")
        end)");
    CallModule("Begin");
    battle.Login();

    CallModule("Check");
    battle.Logout();
}

// What the game hands a module listener: values are copies, so that a change stays in the module; the shot's damage,
// the hit's record and its effect list are the caller's own, so that a change reaches the attack.
TEST(ModuleBattleListeners, ValuesAreCopiesAndTheAttacksRecordsAreShared) {
    // One Lua class implements two interfaces here. Its object is kept in a static field, from
    // which C++ takes it once for each interface.
    RunInPlayground("World.s_kept = Listener()", R"lua(
        local Listener = class("Test.Listener", OrvixLogic.ITowerManagerCallback, OrvixLogic.ITowerAttackerCallback)
        function Listener:OnSellTower(tower, coin) coin.m_innerValue = 0 end
        function Listener:OnFire(attacker, projectile, value) value.m_value = Value(99) end
        function Listener:OnPreDamagePhase1(attacker, source, target, detail) detail.m_damage = detail.m_damage * 2 end
        function Listener:OnPreAttachEffect(attacker, source, target, detail, effects) effects:Clear() end)lua");
    const auto towers = Play::World::s_kept.AsObject<OrvixLogic::ITowerManagerCallback>();
    const auto attacks = Play::World::s_kept.AsObject<OrvixLogic::ITowerAttackerCallback>();
    // The calls below go through both references, so the test has to stop here if either is empty.
    ASSERT_TRUE(towers && attacks);
    const auto tower = Make<OrvixLogic::TowerBehavior>();
    const auto attacker = Make<OrvixLogic::TowerAttacker>();
    const auto monster = Make<OrvixLogic::MonsterBehavior>();
    const Value coin(5);
    ValueWarpper shot(Value(3));
    OrvixLogic::DamageDetail detail(tower, monster, Value(4), {}, {});
    // A single null entry is enough, since the listener clears the list without looking at the
    // effects.
    std::vector<Ref<EffectData>> effects = {nullptr};

    towers->OnSellTower(*tower, coin);
    attacks->OnFire(*attacker, *tower, shot);
    attacks->OnPreDamagePhase1(*attacker, *tower, *monster, detail);
    attacks->OnPreAttachEffect(*attacker, *tower, *monster, detail, effects);

    // The listener set its coin to 0, but on a copy, so the 5 remains. The other three changes
    // arrive: the shot goes from 3 to 99, the damage doubles from 4 to 8 and the list is emptied.
    EXPECT_EQ(coin.ToDouble(), 5);
    EXPECT_EQ(shot.m_value.ToDouble(), 99);
    EXPECT_EQ(detail.m_damage.ToDouble(), 8);
    EXPECT_TRUE(effects.empty());
}

}  // namespace
