/*
 * Runs the sample Lua game module against a scripted server and checks the login, the automatic
 * play and the battle screen. A call from the session goes to the script, which fires its answers
 * back as typed events; these reach the role and the managers, and the screen shows the result in
 * the next frames. The base fixture prepares the module, the tables and the session, and each test
 * or derived fixture then calls LogIn. The pet, the screen's prefab and the autoplay setting are
 * put in place before that call.
 */
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "battle/economy/resource_manager.h"
#include "battle/game_manager.h"
#include "battle/map/game_map_manager.h"
#include "combat/towers/tower_attacker.h"
#include "combat/towers/tower_behavior.h"
#include "combat/towers/tower_manager.h"
#include "config/names/name_config.h"
#include "config/records/skill_data.h"
#include "config/role_data.h"
#include "effects/skills/skill_manager.h"
#include "platform/frame/application.h"
#include "platform/frame/frame_clock.h"
#include "platform/render/scene_camera.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/scenes.h"
#include "platform/storage/files.h"
#include "platform/storage/preferences.h"
#include "platform/ui/pointer.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_text.h"
#include "presentation/ui_manager.h"
#include "progression/inventory/inventory_manager.h"
#include "progression/relics/relictor_manager.h"
#include "support/battle_fixture.h"
#include "support/frames.h"
#include "support/log_capture.h"
#include "support/paths.h"
#include "support/test_module.h"
#include "support/touches.h"

namespace OrvixLogic {
namespace {

using testing::ElementsAre;

/// Stands in for the game server in the module: it answers the session's calls with the server's plain values, as
/// the client would hand them on, and keeps the names of the calls. A call goes out, and the screen may wait for its
/// answer, only while `App.online` is set.
constexpr char SERVER[] = R"(
local App = require "app"
local Session = require "game.session"
local ServerValues = require "game.server_values"
local BattleScreen = require "ui.battle_screen"
local Event = Drovik.Event

local ROLE = {
    server_ms_time = 1700000000000, uid = 10001, join_season = false, season_max_stage = 0, in_world_boss = false,
    in_cycle_challenge = false, cur_map = 1, reborn_count = 0, max_stage = 0, cur_map_stage = 1,
    cur_map_stage_max = 0, ads_build_exp = 0, diamond = 50, prop_coin = 0, halidom = 0, weapon_essences = 0,
    weapon_chips = 0, enchant_stone = 0, enchant_essence = 0, talent = 0, auto_merge_count = 0,
    auto_merge_end_time = 0, level = 1, exp = 0, battle_hero_id = 0, battle_pet_id = 0, artifact_level = 0,
    research_level = 0,
}

local function fire(name, ...)
    local typed = ServerValues.Convert(name, {...}, select("#", ...))
    if typed then Event.fireOut(name, typed) end
end

App.calls = {}
App.online = false
App.petId = 0  -- the battle pet, with every skill ready
App.SKILL_COOLDOWN = 30  -- seconds from the login, where the server's clock starts

function App:SetPet(petId)
    App.petId = petId
end

function App:SetOnline(online)
    App.online = online
end

function App:StartSession()
    self.screen = BattleScreen(function() return App.online end)
    self.session = Session(function(name, ...)
        table.insert(App.calls, name)
        if name == "reqUseSkill" then
            local skill = ...
            fire("respUseSkill", 0, skill, ROLE.server_ms_time // 1000 + App.SKILL_COOLDOWN)
            return App.online
        end
        if name ~= "reqEnterGame" then return App.online end
        ROLE.battle_pet_id = App.petId
        fire("ntfRoleInfo", ROLE)
        fire("ntfAllItemLoad", {
            {UID = 1, ResID = 1, Quality = 0, Level = 1, Tower = 1, PropList = {}},
            {UID = 2, ResID = 2, Quality = 0, Level = 1, Tower = 1, PropList = {{Key = 1, Value = 100}}},
        })
        if App.petId > 0 then
            fire("ntfSkillCD", {})
            fire("ntfPetList", {{pet_id = App.petId, level = 1, num = 1}})
        end
        fire("ntfMapHistoryStage", {{Key = 1, Value = 0}})
        fire("ntfEnterGameEnd")
        return App.online
    end, self.screen)
    self.session:Start()
end

function App:LogIn()
    fire("onLoginBaseapp", 10001)
    assert(table.concat(App.calls, " ") == "reqEnterGame", table.concat(App.calls, " "))
end

function App:Fire(name, value)
    fire(name, value)
end
)";

/// The sample module, with the stand-in server, on the battle fixture's map and the sample tables.
class SampleGameModule : public testing::Test {
protected:
    // Starts the session but does not log in: the tests and the derived fixtures do that after
    // their own preparations.
    SampleGameModule() {
        StartSampleModule("test/server.lua", SERVER);
        battle.tables.LoadSample();
        NameConfig::Instance().InitConfig();  // As the boot does once the tables have loaded: the lookup maps.
        GameManager::OnBeforeInitManager = [this] { order.push_back("Login"); };
        // Counts the items at the moment the login ends, which shows that the server's items came
        // in before it.
        GameManager::OnLoginEnd.Add([this] {
            const auto items = GameManager::Instance().Get<InventoryManager>()->Uid2ItemMap().size();
            order.push_back(fmt::format("LoginEnd with {} items", items));
        });
        CallModule("StartSession");
    }

    BattleFixture battle;
    std::vector<std::string> order;
};

TEST_F(SampleGameModule, LogsInOnTheServersAnswersAndAutoplayPlacesATower) {
    // Set ahead of the login; without it, as the next test shows, no tower is built.
    Preferences::SetInt("AUTOPLAY", 1);
    CallModule("LogIn");
    ASSERT_THAT(order, ElementsAre("Login", "LoginEnd with 2 items"));
    GameManager& game = GameManager::Instance();
    EXPECT_EQ(game.m_role->uid(), 10001u);
    EXPECT_EQ(game.m_role->diamond(), 50u);
    // The scripted server sends 1700000000000 once, so any later value comes from the clock that
    // runs on the client's side.
    const std::int64_t loggedInAt = game.m_role->server_ms_time();

    TowerManager& towers = *game.Get<TowerManager>();
    EXPECT_EQ(towers.StageTowerCount(), 0);
    RunSeconds(1);
    EXPECT_GE(game.m_role->server_ms_time() - loggedInAt, 1000) << "the server's clock runs with the frames";
    EXPECT_GE(towers.StageTowerCount(), 1) << "built on the bench and moved onto a stage slot";

    // Captured only from here, so the line found belongs to the quit.
    LogCapture log;
    Application::AnnounceQuit();
    EXPECT_TRUE(log.Has("Stage reached: "));
    EXPECT_EQ(game.ManagerCount(), 0) << "logged out at the quit";
}

TEST_F(SampleGameModule, WithoutAutoplayNothingIsBuiltAndABadServerValueIsDropped) {
    CallModule("LogIn");
    LogCapture log;
    // The conversion gives nothing for a text in place of a number, so the script fires no event;
    // the 70 sent after it still gets through.
    CallModule("Fire", {std::string("ntfDiamondLoad"), std::string("many")});
    EXPECT_TRUE(log.Has("ntfDiamondLoad is dropped"));
    CallModule("Fire", {std::string("ntfDiamondLoad"), 70});
    EXPECT_EQ(GameManager::Instance().m_role->diamond(), 70u) << "the role follows the server's news";

    // Twice the time in which autoplay has built its first tower in the test above.
    RunSeconds(2);
    EXPECT_EQ(GameManager::Instance().Get<TowerManager>()->FactoryTowerCount(), 0);
}

}  // namespace
}  // namespace OrvixLogic

namespace OrvixLogic {
namespace {

/// The sample's battle screen over the fixture's map, seen from straight above by a camera, played by hand.
class BattleScreenModule : public SampleGameModule {
protected:
    /// With the battle pet `petId`, none for 0.
    explicit BattleScreenModule(int petId = 0) {
        // The pet comes before LogIn, since the script copies it into the role and sends the pet
        // list only while it answers reqEnterGame.
        CallModule("SetPet", {petId});
        // Adds the sample's own screen layout to the fixture's content, which is packed again
        // before the login.
        battle.content.Write("builtin/@ui/BattleScreen.prefab",
                             ReadTextFile(SourcePath("sample/content/@ui/BattleScreen.prefab")));
        battle.content.Pack();
        const Ref<SceneObject> camera = SceneObject::Create("Camera");
        camera->AddComponent<SceneCamera>();
        camera->GetTransform().SetPosition({0, 40, 0});
        // Looking straight down from 40 units up, so a point's place on the screen comes mainly
        // from its x and z; the test that drags a tower by its head tilts this camera.
        camera->GetTransform().SetRotation(Rotation::FromEuler(90, 0, 0));
        CallModule("LogIn");
        RunFrames();
    }

    static TowerManager& Towers() { return *GameManager::Instance().Get<TowerManager>(); }
    static ResourceManager& Economy() { return *GameManager::Instance().Get<ResourceManager>(); }
    static GameMapManager& Map() { return *GameManager::Instance().Get<GameMapManager>(); }
    static RelictorManager& Relics() { return *GameManager::Instance().Get<RelictorManager>(); }
    static InventoryManager& Inventory() { return *GameManager::Instance().Get<InventoryManager>(); }

    /// Throws when nothing is shown there.
    static Ref<SceneObject> Part(std::string_view path) {
        const Ref<SceneObject> part = Scenes::FindObject(path);
        if (!part) throw std::invalid_argument("The battle screen shows no " + std::string(path));
        return part;
    }
    static std::string Shown(std::string_view path) { return Part(path)->FindComponent<UiText>()->Text(); }

    static Vector2 OnScreen(Vector3 point) {
        const Vector3 screen = SceneCamera::Main()->PointToScreen(point);
        return {screen.x, screen.y};
    }

    /// Gives coins for the price and taps the build button. True when that built a tower: nothing lay over the button.
    static bool BuildByTap() {
        Economy().SetBuildPriceIncomeCoef(1);
        // Coins for twice the price rule out a shortage, so a false result means that the tap did
        // not reach the button. The frames after it let the button take up the new coins before it
        // is tapped.
        Economy().SetCoin(Economy().BuildPrice() * 2);
        RunFrames();
        const int before = Towers().FactoryTowerCount();
        TapOn("Build");
        return Towers().FactoryTowerCount() == before + 1;
    }

    /// Presses on one point, moves over a few frames to the other and lets go there.
    static void Drag(Vector3 from, Vector3 to) {
        Pointer::Press(OnScreen(from));
        // Frames run after each pointer event, so the screen handles the press, every step and the
        // release one after the other. With five steps, a drag from x = 0 to x = 10 passes 2, 4,
        // 6, 8 and 10.
        RunFrames();
        constexpr int STEPS = 5;
        for (int step = 1; step <= STEPS; ++step) {
            Pointer::Move(OnScreen(from + (to - from) * (static_cast<float>(step) / STEPS)));
            RunFrames();
        }
        Pointer::Release(OnScreen(to));
        RunFrames();
    }
};

TEST_F(BattleScreenModule, BuildButtonShowsTheEconomysPriceAndBuildsWhileTheCoinsAllow) {
    // Looked up anew at each use, so the checks read the button that is on the screen at that
    // moment.
    const auto button = [] { return Part("Bottom/Build")->FindComponent<UiButton>(); };
    Economy().SetCoin(Value(0));
    RunFrames();
    EXPECT_EQ(Shown("Build/Price"), Economy().BuildPrice().ToIntString());
    EXPECT_FALSE(button()->IsUsable());

    Economy().SetBuildPriceIncomeCoef(1);
    // Changing the coefficient may move the price, so the coins are counted from the price read
    // after it.
    Economy().SetCoin(Economy().BuildPrice() * 3);
    RunFrames();
    EXPECT_EQ(Shown("Build/Price"), Economy().BuildPrice().ToIntString()) << "the price follows the economy";
    ASSERT_TRUE(button()->IsUsable());
    TapOn("Build");
    EXPECT_EQ(Towers().FactoryTowerCount(), 1);
}

TEST_F(BattleScreenModule, DragsMoveATowerOntoTheStageAndMergeEqualOnes) {
    // Three equal towers on bench slots 0, 1 and 2: the first two are there to merge, the third to
    // go onto the stage.
    Towers().SpawnAtFactory(1, 0, SpawnTowerType::LoadData);
    Towers().SpawnAtFactory(1, 1, SpawnTowerType::LoadData);
    Towers().SpawnAtFactory(1, 2, SpawnTowerType::LoadData);
    RunFrames();
    const int level = Towers().FactoryLocation2TowerMap().at(1)->m_attacker->Level();

    Drag(Map().GetFactoryLocation(0), Map().GetFactoryLocation(1));
    ASSERT_EQ(Towers().FactoryTowerCount(), 2) << "merged";
    // The merged tower stands on the slot where the drag ended, one level up; slot 0 is left
    // empty.
    EXPECT_EQ(Towers().FactoryLocation2TowerMap().at(1)->m_attacker->Level(), level + 1);

    Drag(Map().GetFactoryLocation(2), Map().GetStageLocation(0));
    EXPECT_EQ(Towers().FactoryTowerCount(), 1);
    ASSERT_EQ(Towers().StageTowerCount(), 1);
    EXPECT_EQ(Towers().GetStageTowers()[0]->m_iLocation, 0);
    // A tower that has landed must no longer count as dragged.
    EXPECT_FALSE(Towers().GetStageTowers()[0]->m_bIsDragging);
}

TEST_F(BattleScreenModule, PadlocksStandOnlyOnTheStageSlotsThatAreLocked) {
    // True for each slot whose padlock is shown, in slot order, so a map of five slots with only
    // slot 0 open gives false, true, true, true, true.
    const auto padlocks = [] {
        std::vector<bool> shown;
        shown.reserve(static_cast<std::size_t>(Map().StageLocationCount()));
        for (int slot = 0; slot < Map().StageLocationCount(); ++slot) {
            shown.push_back(Map().GetStageLockObj(slot)->IsActive());
        }
        return shown;
    };
    ASSERT_EQ(Towers().StageUnlockCount(), 1) << "a new player's first stage opens one slot";
    EXPECT_THAT(padlocks(), ElementsAre(false, true, true, true, true));

    Towers().SetStageLocationLock(1, false);
    RunFrames();
    EXPECT_THAT(padlocks(), ElementsAre(false, false, true, true, true));
}

/// Pet 1 has two active skills: Rally, on every tower, and Forge, which raises the towers built meanwhile.
class BattlePetScreenModule : public BattleScreenModule {
protected:
    // The argument is the pet's id, handed to the module before it logs in.
    BattlePetScreenModule() : BattleScreenModule(1) {}
};

TEST_F(BattlePetScreenModule, EachActiveSkillHasAButtonWithItsCooldownAndATapCastsItThroughTheServer) {
    SkillManager& skills = *GameManager::Instance().Get<SkillManager>();
    ASSERT_EQ(skills.SkillList().size(), 2u);
    EXPECT_FALSE(Towers().GetOtherTowers().empty()) << "the pet stands on the map";
    Towers().SpawnAtStage(1, 0, SpawnTowerType::LoadData);
    RunFrames();
    EXPECT_EQ(Shown("Skills/Skill1/Name"), "Rally") << "the icon's name, as the game has no texts here";
    EXPECT_EQ(Shown("Skills/Skill2/Name"), "Forge");
    EXPECT_EQ(Shown("Skills/Skill1/Cooldown"), "就绪");
    EXPECT_EQ(Shown("Skills/Skill2/Cooldown"), "就绪");
    EXPECT_EQ(Scenes::FindObject("Skills/Skill3"), nullptr) << "a button for each skill, no more";

    LogCapture log;
    // The tap sends reqUseSkill, and the scripted server answers at once with respUseSkill, whose
    // end time lies 30 seconds after the time of the login.
    TapOn("Skills/Skill1");
    RunFrames();
    const USkill& rally = *skills.SkillList().front();
    EXPECT_TRUE(log.Has("Cast skill " + std::to_string(rally.m_skillData->m_iId) + ": "));
    // Almost the full 30 seconds are left, as only a few frames have passed since the login; 25
    // leaves room for them.
    EXPECT_GT(rally.m_cooldown(), 25) << "the server's answer started the cooldown";
    // Rounded up to whole seconds: 29.4 left is shown as 30.
    EXPECT_EQ(Shown("Skills/Skill1/Cooldown"), fmt::format("{} 秒", static_cast<int>(std::ceil(rally.m_cooldown()))));
    EXPECT_FALSE(Part("Skills/Skill1")->FindComponent<UiButton>()->IsUsable());
    EXPECT_EQ(Shown("Skills/Skill2/Cooldown"), "就绪") << "the other skill is still ready";
    std::vector<std::string> failures = log.Failures();
    // Takes one known line out of the failures, the one about m_mapRoot, so that any other still
    // fails the test.
    std::erase_if(failures, [](const std::string& line) { return line.find("m_mapRoot is ") != std::string::npos; });
    EXPECT_THAT(failures, testing::IsEmpty()) << "beyond the line the skill views write on a first aimed effect";
}

TEST_F(BattleScreenModule, APressOnATowersHeadDragsThatTower) {
    // Seen from behind and above, as the sample's camera sees the field: a tower's head is drawn over the ground
    // behind its slot, too far from it to catch the slot.
    Transform& camera = SceneCamera::Main()->Owner().GetTransform();
    camera.SetPosition({0, 27, -23});
    camera.SetRotation(Rotation::FromEuler(50, 0, 0));
    Towers().SpawnAtStage(1, 0, SpawnTowerType::LoadData);
    RunFrames();

    // The press lands 2.2 units above the slot's point, so in this view it meets the tower's head
    // and not the slot. That the tower ends up on the bench shows that the press caught it.
    Drag(Map().GetStageLocation(0) + Vector3(0, 2.2f, 0), Map().GetFactoryLocation(0));
    EXPECT_EQ(Towers().StageTowerCount(), 0);
    EXPECT_EQ(Towers().FactoryTowerCount(), 1);
}

TEST_F(BattleScreenModule, ATipShowsForAWhileAndTheWaitMaskUntilEveryKeyIsHidden) {
    UIManager::ShowMessageTip("背包已满");
    RunFrames();
    EXPECT_EQ(Shown("Tip/Text"), "背包已满");
    // Three seconds are longer than the tip stays.
    RunSeconds(3);
    EXPECT_FALSE(Scenes::FindObject("Tip"));
    LogCapture log;
    UIManager::ShowMessageTipByLocalizeId(TowerManager::LOCATION_FULL_TIP);
    EXPECT_THAT(log.Failures(), testing::IsEmpty()) << "a text id without texts is only printed";

    using Op = UIManager::NetworkOpStatic;
    // The mask stays up only while the connection is on, so the module is set online first.
    CallModule("SetOnline", {true});
    // Two operations hold the one mask. Hiding BossPass leaves Pet's key, and the mask goes only
    // with that last one.
    UIManager::ShowBreakMask(Op::BossPass);
    UIManager::ShowTipMask(Op::Pet);
    UIManager::HideMask(Op::BossPass);
    RunFrames();
    EXPECT_TRUE(Scenes::FindObject("Mask")) << "the pet's request still waits";
    UIManager::HideMask(Op::Pet);
    RunFrames();
    EXPECT_FALSE(Scenes::FindObject("Mask"));
}

using DrawResult = RelictorManager::ETryDrawRelictorResult;
using MergeResult = IInventoryManager::ETryMergeItemResult;

TEST_F(BattleScreenModule, ARequestThatDidNotGoOutRaisesNoWaitMaskAndTheScreenTakesTaps) {
    // Amounts large enough for both managers' checks to pass, so a request is sent and only the
    // missing connection keeps the mask away.
    CallModule("Fire", {std::string("ntfRelicLoad"), 1000000});
    CallModule("Fire", {std::string("ntfDebrisLoad"), 1000});
    // The relic manager hands its request on before it asks for the mask, the inventory after.
    const struct {
        const char* request;
        std::function<bool()> send;
    } requests[] = {
        {"a relic draw", [] { return Relics().TryDrawRelictor() == DrawResult::Success; }},
        {"an item merge", [] { return Inventory().TryMergeItem(EItemQuality::Normal) == MergeResult::Success; }},
    };
    // Both cases share one screen, so the build by tap also shows that the first request left
    // nothing lying over the button for the second.
    for (const auto& request : requests) {
        SCOPED_TRACE(request.request);
        ASSERT_TRUE(request.send()) << "the manager's checks let the request through";
        RunFrames();
        EXPECT_FALSE(Scenes::FindObject("Mask")) << "no answer can come to a request that did not go out";
        EXPECT_TRUE(BuildByTap());
    }
}

TEST_F(BattleScreenModule, AWaitMaskGoesWhenTheConnectionDropsOrItsAnswerIsOverdue) {
    CallModule("Fire", {std::string("ntfRelicLoad"), 1000000});
    const struct {
        const char* end;
        std::function<void()> pass;
    } ends[] = {
        {"the connection drops", [] { CallModule("SetOnline", {false}); }},
        // As with --fast, where frames run faster than the clock: the server answers by the clock.
        {"a minute of real time passes within a frame", [] { FrameClock::PassRealTime(60); }},
    };
    for (const auto& end : ends) {
        SCOPED_TRACE(end.end);
        // The module starts each case online, because the first one ends with the connection
        // dropped; the second ends the wait by time alone, with the connection still on.
        CallModule("SetOnline", {true});
        ASSERT_EQ(Relics().TryDrawRelictor(), DrawResult::Success);
        // A second of play with no answer: the scripted server has none for a relic draw, so the
        // mask is still up.
        RunSeconds(1);
        ASSERT_TRUE(Scenes::FindObject("Mask")) << "the request went out and its answer may still come";
        // The same tap succeeds once the wait has ended, so it is the mask and not the price that
        // stops it here.
        EXPECT_FALSE(BuildByTap()) << "the mask takes the tap";
        end.pass();
        RunFrames();
        EXPECT_FALSE(Scenes::FindObject("Mask"));
        EXPECT_TRUE(BuildByTap());
    }
}

}  // namespace
}  // namespace OrvixLogic
