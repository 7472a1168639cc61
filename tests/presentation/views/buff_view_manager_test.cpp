/*
 * Checks how the views named by buffs change the look of a monster or a tower. The monster fixture
 * fills tables and content, adds the two view managers while the game starts, and brings one
 * monster into the world. Its tests attach and detach buffs through the monster's controller and
 * read the outcome from the scene: children of the hit point, tint, material, shadow and active
 * model. The tower fixture runs the sample battle instead, where effect views alone have a visible
 * result.
 */
#include <gmock/gmock.h>

#include "battle/economy/big_value_cache_manager.h"
#include "battle/sample_battle.h"
#include "combat/monsters/monster_world.h"
#include "combat/towers/tower_behavior.h"
#include "config/indexer_static.h"
#include "config/records/buff_data.h"
#include "effects/buffs/monster_buff_controller.h"
#include "effects/buffs/tower_buff_controller.h"
#include "framework/common_method_static.h"
#include "framework/timers/timer_manager.h"
#include "platform/assets/material.h"
#include "platform/render/displays.h"
#include "platform/scene/scene_object.h"
#include "presentation/views/buff_view_manager.h"
#include "presentation/views/monster_root_pack.h"
#include "presentation/views/monster_view_manager.h"
#include "presentation/views/tower_view_manager.h"
#include "support/log_capture.h"

namespace OrvixLogic::test {
namespace {

/// One monster shown with a model whose body is grey and casts shadows, and buffs that each carry one view.
class BuffViewManagerTest : public testing::Test {
protected:
    // The order matters: tables and content are complete and the hook is in place before Login,
    // and the monster must be live and shown before its model, hit point and body can be looked
    // up.
    BuffViewManagerTest() : world(false) {
        BigValueCacheManager::s_monsterHealthCoefCache = Value(1.0);
        world.battle.tables.Put<MonsterDataItem>(
            R"([{"id": 1, "type": 1, "health": 100, "move_speed": 20000, "coin": 3, "prefab": "Slime"}])");
        // viewMode selects how oneParams is read: 1 names a material, 2 is a hex colour, 3 names
        // an effect and 4 a model. Row 7 has a mode that yields no view, and row 8 a colour that
        // does not parse.
        world.battle.tables.Set<BuffViewDataItem>(R"([
            {"id": 1, "viewMode": 3, "oneParams": "Glow"}, {"id": 2, "viewMode": 2, "oneParams": "ff0000"},
            {"id": 3, "viewMode": 2, "oneParams": "00ff00"}, {"id": 4, "viewMode": 1, "oneParams": "Frost"},
            {"id": 5, "viewMode": 4, "oneParams": "Golem"}, {"id": 6, "viewMode": 4, "oneParams": "Titan"},
            {"id": 7, "viewMode": 9, "oneParams": ""}, {"id": 8, "viewMode": 2, "oneParams": "red"},
            {"id": 9, "viewMode": 2, "oneParams": "000000"},
            {"id": 16, "viewMode": 3, "oneParams": "Reveal"}, {"id": 23, "viewMode": 1, "oneParams": "Hide"}])");
        std::string buffs = "[";
        // View 16 gives buff 21601, the id that Attach and Detach work out as (200 + 16) * 100 +
        // 1. The two formulas must stay in step.
        for (const int view : {1, 2, 3, 4, 5, 6, 7, 8, 9, 16, 23}) {
            buffs += fmt::format(R"({{"id": {}01, "buff_type": 1, "viewEffects": "{}"}},)", 200 + view, view);
        }
        // A second buff for view 1, needed to test a shared view. As the last element it also
        // closes the array after the comma that the loop leaves.
        buffs += R"({"id": 30001, "buff_type": 1, "viewEffects": "1"}])";
        world.battle.tables.Set<BuffDataItem>(buffs);
        world.battle.tables.FillLookupMaps();
        WriteContent();
        // The earlier hook is kept and called first, since replacing it outright would drop
        // whatever it does.
        const Action previous = GameManager::OnBeforeInitManager;
        GameManager::OnBeforeInitManager = [this, previous] {
            previous();
            GameManager::Instance().AddManager(monsterViews);
            GameManager::Instance().AddManager(buffViews);
        };
        world.battle.Login();
        world.StartWave("1,0");
        world.monsters->Update(0.1f, 1);
        world.monsters->Update(0, 1);
        // The updates above bring the monster in. The fields set from here on belong to its own
        // model and keep pointing there when a buff swaps in another one.
        monster = world.Live().at(0);
        model = monsterViews->GetModel(*monster);
        hitPoint = monsterViews->GetPack(*monster)->m_hitPoint;
        body = model->GetTransform().FindChild("Body")->Owner().FindComponent<MeshDisplay>();
    }

    void WriteContent() {
        TestContent& content = world.battle.content;
        content.Write("builtin/@prefab/MonsterRoot.prefab", "{}");
        // The hit points stand at heights 1, 3 and 4 for Slime, Golem and Titan, so a measured
        // height tells which model is in use.
        content.Write("builtin/@monstermodel/Slime.prefab", R"({
            "OrvixLogic.MonsterRootPack": {"hitPoint": "HitPoint", "skinMeshRenderers": ["Body"]},
            "children": {"HitPoint": {"position": [0, 1, 0]}, "Body": {"MeshDisplay": {"mesh": "cube",
                "material": {"shader": "lit", "color": "#ffffff"}}}}})");
        content.Write("builtin/@monstermodel/Golem.prefab",
                      R"({"children": {"Model": {"children": {"HitPoint": {"position": [0, 3, 0]}}}}})");
        content.Write("builtin/@monstermodel/Titan.prefab",
                      R"({"children": {"Model": {"children": {"HitPoint": {"position": [0, 4, 0]}}}}})");
        // The prefab's material is white and this one grey, so a grey tint shows that the colour
        // was taken from here.
        content.Write("builtin/@MonsterMat/Slime.mat", R"({"shader": "lit", "color": "#808080"})");
        // The alpha 40 in hex is 64 of 255, about 0.25, which is what Hidden recognises by being
        // below 1.
        content.Write("builtin/@MonsterMat/Hide.mat", R"({"shader": "transparent", "color": "#ffffff40"})");
        content.Write("builtin/@monstermat/Frost.mat", R"({"shader": "lit", "color": "#80c0ff"})");
        for (const char* effect : {"Glow", "Reveal", "HitEffect17"}) {
            content.Write(fmt::format("builtin/@effect/{}.prefab", effect), "{}");
        }
        content.Pack();
    }

    void Attach(int view) { Buffs().AttachBuff(IndexerStatic::GetBuff((200 + view) * 100 + 1), nullptr, 100); }
    void Detach(int view) { Buffs().DetachBuff(IndexerStatic::GetBuff((200 + view) * 100 + 1)); }
    UnitBuffController& Buffs() const { return *monster->m_buffController; }

    /// The active copies named so below a transform, at any depth.
    static int Shown(const Transform& below, std::string_view name) {
        int count = 0;
        for (const Ref<Transform>& child : below.Children()) {
            count += (child->Name() == name && child->Owner().IsActive()) + Shown(*child, name);
        }
        return count;
    }

    // A body without a colour override reads as transparent, which none of the expected tints
    // equals.
    Color Tint() const { return body->Overrides().GetColor(MAIN_COLOR_PROPERTY, Color::TRANSPARENT); }
    bool Hidden() const { return body->SharedMaterial()->MainColor().a < 1; }

    MonsterWorld world;
    // Made before the constructor's body runs, so the hook set there has managers to hand over.
    const Ref<MonsterViewManager> monsterViews = Make<MonsterViewManager>();
    const Ref<BuffViewManager> buffViews = Make<BuffViewManager>();
    Ref<MonsterBehavior> monster;
    Ref<SceneObject> model;
    Ref<Transform> hitPoint;
    Ref<MeshDisplay> body;
};

// Buffs 20101 and 30001 both name view 1. The effect appears once, outlasts the first detach and
// goes with the second.
TEST_F(BuffViewManagerTest, BuffsThatNameOneViewShowItOnceUntilTheLastOfThemGoes) {
    Attach(1);
    Buffs().AttachBuff(IndexerStatic::GetBuff(30001), nullptr, 100);
    EXPECT_EQ(Shown(*hitPoint, "Glow"), 1);
    Detach(1);
    EXPECT_EQ(Shown(*hitPoint, "Glow"), 1);
    Buffs().DetachBuff(IndexerStatic::GetBuff(30001));
    EXPECT_EQ(Shown(*hitPoint, "Glow"), 0);
}

// View 23 hides and view 16 breaks the hiding. Together they give the plain look, a shadow and the
// Reveal effect; 23 alone hides and drops the shadow; 16 alone shows nothing, as there is no
// hiding to break.
TEST_F(BuffViewManagerTest, AHiddenMonsterTakesTheHiddenLookAndCastsNoShadowUnlessItsHidingIsBroken) {
    struct Case {
        std::vector<int> views;
        bool hidden;
        bool shadow;
        int revealShown;
    };
    for (const Case& c :
         std::vector<Case>{{{23, 16}, false, true, 1}, {{23}, true, false, 0}, {{16}, false, true, 0}}) {
        for (const int view : c.views)
            Attach(view);
        EXPECT_EQ(Hidden(), c.hidden) << c.views.size();
        EXPECT_EQ(body->CastsShadow(), c.shadow) << c.views.size();
        EXPECT_EQ(Shown(*hitPoint, "Reveal"), c.revealShown) << c.views.size();
        // The cases share one monster, so each must take its buffs off again and end in the plain
        // look that the next one starts from.
        for (const int view : c.views)
            Detach(view);
        EXPECT_FALSE(Hidden());
        EXPECT_TRUE(body->CastsShadow());
    }
}

// Red is attached before green and wins while it lasts. The Frost material brings the tint back to
// grey, and once Frost and red are gone green takes over.
TEST_F(BuffViewManagerTest, TheEarliestColourTintsUnlessAMaterialViewKeepsTheOriginColour) {
    const Color grey = CommonMethodStatic::HexToColor("808080"), red{1, 0, 0}, green{0, 1, 0};
    EXPECT_EQ(Tint(), grey);
    Attach(2);
    Attach(3);
    EXPECT_EQ(Tint(), red);
    Attach(4);
    EXPECT_EQ(Tint(), grey);
    Detach(4);
    Detach(2);
    EXPECT_EQ(Tint(), green);
}

// Overlaps two model swaps. The first keeps the hit point until it ends, the second then takes
// over, and the monster's own model returns when no swap is left.
TEST_F(BuffViewManagerTest, AModelSwapMovesTheHitPointAndEffectsAndEndsOnTheModelThatIsLeft) {
    Attach(1);
    Attach(5);
    Transform& root = *monsterViews->Item(*monster);
    EXPECT_FALSE(model->IsActive());
    EXPECT_EQ(Shown(root, "HitEffect17"), 1);
    EXPECT_EQ(Shown(root, "Golem"), 1);
    EXPECT_TRUE(NearlyEqual(monsterViews->GetHitPointPosition(*monster), monster->position + Vector3{0, 3, 0}));
    // This is the own model's hit point. It is empty because Glow has moved to the hit point of
    // the swapped model.
    EXPECT_EQ(hitPoint->ChildCount(), 0);

    // Titan is shown as well, but the height stays at 3, so Golem still provides the hit point.
    // The swap effect from before is still there and is not doubled.
    Attach(6);
    EXPECT_EQ(Shown(root, "HitEffect17"), 1);
    EXPECT_EQ(Shown(root, "Titan"), 1);
    EXPECT_TRUE(NearlyEqual(monsterViews->GetHitPointPosition(*monster), monster->position + Vector3{0, 3, 0}));
    Detach(5);
    EXPECT_EQ(Shown(root, "Golem"), 0);
    // With Golem gone, Glow hangs below Titan and the height becomes 4.
    const Transform& titan = *root.FindChild("Titan");
    EXPECT_EQ(Shown(titan, "Glow"), 1);
    EXPECT_TRUE(NearlyEqual(monsterViews->GetHitPointPosition(*monster), monster->position + Vector3{0, 4, 0}));
    EXPECT_FALSE(model->IsActive());

    // Steps the game timers by a second and then by nothing, so that a timer which fell due within
    // the second gets to run.
    InnerTimerHelper::Update(GameTimerManager::Instance(), 1);
    InnerTimerHelper::Update(GameTimerManager::Instance(), 0);
    EXPECT_EQ(Shown(root, "HitEffect17"), 0);
    Detach(6);
    EXPECT_TRUE(model->IsActive());
    // The count was zero just before, so this effect was started by the return to the own model.
    EXPECT_EQ(Shown(root, "HitEffect17"), 1);
    EXPECT_EQ(Shown(*hitPoint, "Glow"), 1);
    EXPECT_TRUE(NearlyEqual(monsterViews->GetHitPointPosition(*monster), monster->position + Vector3{0, 1, 0}));
}

// Under the switch the effect's copy is still made and hung on the hit point, one child that is
// inactive, while the colour view leaves the grey tint alone.
TEST_F(BuffViewManagerTest, TheTestSwitchShowsEffectsInactiveAndNoTint) {
    BuffViewManager::s_onTestSwitch = true;
    Attach(1);
    Attach(2);
    EXPECT_EQ(Shown(*hitPoint, "Glow"), 0);
    EXPECT_EQ(hitPoint->ChildCount(), 1);
    EXPECT_EQ(Tint(), CommonMethodStatic::HexToColor("808080"));
}

// Mixes a working black tint with a view of unknown mode and a colour that cannot be read, and
// expects log lines while the black stays.
TEST_F(BuffViewManagerTest, BadViewsAreLoggedAndSkipped) {
    const LogCapture log;
    Attach(9);
    Attach(7);
    Attach(8);
    EXPECT_EQ(Tint(), Color::BLACK);
    Detach(8);
    EXPECT_EQ(Tint(), Color::BLACK) << "a colour that did not parse takes no other colour with it";
    Attach(8);
    Detach(7);
    Buffs().ClearAllBuff(true);
    // Asks the view manager directly, as the controller has already been cleared. Buff 20701
    // carries view 7, and the messages give the view's id, not the buff's.
    buffViews->RemoveBuff(*monster, *IndexerStatic::GetBuff(20701));
    EXPECT_TRUE(log.Has("Can't find Obj, id is 7"));
    EXPECT_TRUE(log.Has("\"red\""));
    EXPECT_TRUE(log.Has("you have not this buff,but you try to remove it, buff id is 7"));
}

// Ends the monster's view while a buff is still on it, so no detach gives the effect back.
TEST_F(BuffViewManagerTest, AMonsterWhoseViewGoesGivesBackItsEffects) {
    Attach(1);
    // Holds the copy itself, so that its state can be read after the monster's view has gone.
    const Ref<SceneObject> glow = Share(&hitPoint->Child(0)->Owner());
    world.monsters->ClearAndStopSpawn();
    EXPECT_FALSE(glow->IsActive());
    EXPECT_EQ(buffViews->PackOf(*monster), nullptr);
}

/// The sample's battle, its towers shown with a plain root and model.
class TowerBuffViewTest : public SampleBattleTest {
protected:
    // One buff names three views, an effect, a colour and a material, so that a single attach
    // tries them together on a tower.
    TowerBuffViewTest() {
        battle.tables.Put<BuffViewDataItem>(R"([{"id": 901, "viewMode": 3, "oneParams": "Glow"},
            {"id": 902, "viewMode": 2, "oneParams": "ff0000"}, {"id": 903, "viewMode": 1, "oneParams": "Frost"}])");
        battle.tables.Put<BuffDataItem>(R"([{"id": 90101, "buff_type": 1, "viewEffects": "901,902,903"}])");
        battle.tables.FillLookupMaps();
        battle.content.Write("builtin/@prefab/TowerRoot.prefab", "{}");
        for (const char* model : {"Archer", "Ballista", "Cannon", "Mortar", "Prism", "Spark"}) {
            battle.content.Write(fmt::format("builtin/@towermodel/{}.prefab", model),
                                 R"({"MeshDisplay": {"mesh": "cube", "material": "#808080"}})");
        }
        battle.content.Write("builtin/@effect/Glow.prefab", "{}");
        battle.content.Write("builtin/@monstermat/Frost.mat", R"({"shader": "lit", "color": "#80c0ff"})");
        battle.content.Pack();
    }
};

// On a tower the effect hangs directly below the root, whereas the colour and material views
// change nothing.
TEST_F(TowerBuffViewTest, ATowersEffectViewsHangBelowItsRootAndItsOtherViewsLeaveItsLook) {
    LogIn();
    FillStage(1);
    const Ref<TowerBehavior> tower = Towers().GetAllTowers(false).at(0);
    TowerViewManager& views = *Game().Get<TowerViewManager>();
    const Ref<SceneObject> model = views.GetModel(*tower);
    ASSERT_TRUE(model);
    // Read before the buff is attached, as the value that the model's material must still have
    // afterwards.
    const Color before = model->FindComponent<MeshDisplay>()->SharedMaterial()->MainColor();

    tower->m_buffController->AttachBuff(IndexerStatic::GetBuff(90101), nullptr, 100);
    const Ref<Transform> glow = views.Item(*tower)->FindChild("Glow");
    ASSERT_TRUE(glow);
    EXPECT_TRUE(glow->Owner().IsActive());
    const Ref<MeshDisplay> display = model->FindComponent<MeshDisplay>();
    EXPECT_EQ(display->SharedMaterial()->MainColor(), before);
    // Stricter than comparing colours: even an override equal to the old colour would fail here.
    EXPECT_FALSE(display->Overrides().Has(MAIN_COLOR_PROPERTY));

    tower->m_buffController->DetachBuff(IndexerStatic::GetBuff(90101));
    EXPECT_FALSE(glow->Owner().IsActive());
}

}  // namespace
}  // namespace OrvixLogic::test
