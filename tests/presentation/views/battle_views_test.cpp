/*
 * Plays a sample battle and checks what its tower, pet, projectile and summon views put into the
 * scene. The fixture writes tables and prefabs first; a test then logs in, fills stage slots, lets
 * frames pass and compares the view managers with the combat objects they show. Copies are tracked
 * through their pools: what a pool has made less what it holds is what is still in the scene. Two
 * clocks are stepped apart, the battle's own through battle.Frame and battle.Seconds, and
 * TimerManager's through PassFrameTimers. Tests that change rows or content do so before LogIn.
 */
#include <fmt/format.h>
#include <gmock/gmock.h>

#include "battle/sample_battle.h"
#include "combat/summons/summon_manager.h"
#include "combat/towers/pet_behavior.h"
#include "combat/towers/tower_behavior.h"
#include "config/indexer_static.h"
#include "config/records/summon_data.h"
#include "config/records/tower_data.h"
#include "config/rows/tower_rows.h"
#include "framework/common_method_static.h"
#include "framework/timers/timer_manager.h"
#include "platform/animation/animator.h"
#include "platform/audio/sound_source.h"
#include "platform/scene/scene_pool.h"
#include "platform/scene/scenes.h"
#include "presentation/audio/audio_player.h"
#include "presentation/views/projectile_view_manager.h"
#include "presentation/views/simple_obj_pool.h"
#include "presentation/views/summon_view_manager.h"
#include "presentation/views/tower_view_manager.h"
#include "resources/orvix_resource_mgr.h"
#include "support/log_capture.h"

namespace OrvixLogic {
namespace {

/// A model with the anchors and animator parameters that the tower views use.
constexpr const char* MODEL = R"({"Animator": {"controller": {
    "parameters": {"Idle": "trigger", "Down": "trigger", "Attack": "trigger", "Victory": "trigger", "AttackValue": 1},
    "states": {"Idle": {"clip": {"length": 1, "loop": true}},
               "Attack": {"clip": {"length": 0.5}, "speed": "AttackValue", "next": "Idle"}},
    "transitions": [{"to": "Attack", "when": "Attack"}]}},
  "children": {"RotationPoint": {"position": [0, 1, 0], "children": {"ShootEffetPoint": {"position": [0, 0.5, 1]}}}}})";

/// The sample's battle with templates for every view: roots, the sample's models and effects.
class BattleViewsTest : public SampleBattleTest {
protected:
    // Fills the content for the views a test may bring up. Pack follows the last write, and a test
    // that writes more content calls Pack again before it logs in.
    BattleViewsTest() {
        battle.state->curMapStageMax = 10;  // Opens five stage slots.
        // Tests that need to know which tower fills the slot narrow this to {1} before LogIn.
        battleTowers = {1, 4, 6};
        for (const char* root : {"TowerRoot", "PetRoot", "BulletRoot", "SummonRoot"}) {
            battle.content.Write(fmt::format("builtin/@prefab/{}.prefab", root), "{}");
        }
        // Each name goes into both the tower and the pet folder, so this one list serves either
        // kind of view.
        for (const char* model : {"Archer", "Ballista", "Cannon", "Fox", "Mortar", "Owl", "Prism", "Spark"}) {
            battle.content.Write(fmt::format("builtin/@towermodel/{}.prefab", model), MODEL);
            battle.content.Write(fmt::format("builtin/@Pet/{}.prefab", model), MODEL);
        }
        for (const char* effect : {"Arrow", "Beam", "Bolt", "Burst", "Hit", "Shell", "Puff", "Trap", "MergeEffect",
                                   "TowerUpLevelEffect", "PetQualityEffect0", "PetQualityEffect1"}) {
            battle.content.Write(fmt::format("builtin/@effect/{}.prefab", effect), R"({"children": {"Glow": {}}})");
        }
        battle.content.Pack();
    }

    static TowerViewManager& TowerViews() { return *Game().Get<TowerViewManager>(); }
    static ProjectileViewManager& ProjectileViews() { return *Game().Get<ProjectileViewManager>(); }
    static SummonViewManager& SummonViews() { return *Game().Get<SummonViewManager>(); }

    // The counts below ask for a pool by the template loaded here, so they hold only while a load
    // gives the same template that the views drew their copies from.
    static Ref<SceneObject> Template(const std::string& path) {
        return OrvixResourceMgr::Instance().LoadResource<SceneObject>(path, ResourceCacheType::rctNone);
    }
    /// Copies of a template that a pool has handed out and not had back.
    static int OutOf(TemplatePool& pool) { return pool.MadeCount() - pool.KeptCount(); }
    static int OutOfScenePool(const std::string& path) { return OutOf(ScenePool::PoolFor(Template(path))); }
    // With five copies made and four kept this gives 1. Zero also results when nothing was ever
    // made, so a test that expects zero at its end should first show that copies were out.
    static int OutOfSimplePool(const Ref<SceneObject>& prefab) {
        const SimpleObjPool::ObjPool& pool = SimpleObjPool::GetPool(prefab, 0, 0);
        return pool.MadeCount() - pool.Count();
    }

    /// The frame-clock timers run what was due before each update, so a second update runs those due at its end.
    static void PassFrameTimers(float seconds) {
        InnerTimerHelper::Update(TimerManager::Instance(), seconds);
        InnerTimerHelper::Update(TimerManager::Instance(), 0);
    }
};

// Compares the view with the unit after one frame, then checks the effect of a put on the two
// combine flags.
TEST_F(BattleViewsTest, TowersShownBeforeTheyArePlacedFollowTheirUnitAndAPutResetsOnlyTheTargetsFlag) {
    LogIn();
    FillStage(2);
    // The towers' views exist before the towers have a slot, and this frame brings the roots to
    // the units' positions.
    battle.Frame(FRAME);
    ASSERT_EQ(TowerViews().ShownCount(), 2);
    for (const Ref<TowerBehavior>& tower : Towers().GetStageTowers()) {
        const Ref<Transform> root = TowerViews().Item(*tower);
        ASSERT_TRUE(root);
        EXPECT_EQ(root->Position(), tower->position) << "shown at the origin, before it had a slot";
        // Without this the equality above would also hold for a tower and a root that both stayed
        // at the origin.
        EXPECT_NE(tower->position, Vector3::ZERO);
        // Item looks up both ways, from tower to root and from root to tower, and the two must
        // agree.
        EXPECT_EQ(TowerViews().Item(*root), tower);
        EXPECT_TRUE(TowerViews().GetModel(*tower)->IsActiveInScene());
    }

    const Ref<TowerBehavior> tower = Towers().GetStageTowers().front();
    // Both flags start false, so the one that reads true afterwards was set by TryPut.
    tower->CanAutoCombine_source = tower->CanAutoCombine_target = false;
    tower->TryPut();
    EXPECT_TRUE(tower->CanAutoCombine_target);
    EXPECT_FALSE(tower->CanAutoCombine_source);
    // The offset adds up the nested anchors of MODEL: RotationPoint at (0, 1, 0) plus
    // ShootEffetPoint at (0, 0.5, 1) gives (0, 1.5, 1).
    EXPECT_EQ(TowerViews().GetPivotOffset(tower->m_id, false), (Vector3{0, 1.5f, 1}));
}

// Follows one merge from start to end: the model and a copy of it stand on opposite sides of the
// root, and the end removes the copy, centres the model and sets the target flag.
TEST_F(BattleViewsTest, AMergeSpreadsTwoModelsAndAtItsEndLetsTheTowerCombineAgain) {
    LogIn();
    FillStage(1);
    const Ref<TowerBehavior> tower = Towers().GetStageTowers().front();
    // Cleared by hand, so that a true value later can be put down to the end of the merge.
    tower->CanAutoCombine_target = false;
    tower->TryCombine();
    const Ref<SceneObject> model = TowerViews().GetModel(*tower);
    Transform& root = *model->GetTransform().Parent();
    ASSERT_EQ(root.ChildCount(), 2);
    const float x1 = TowerViews().m_animPosX1;
    EXPECT_EQ(model->GetTransform().LocalPosition(), (Vector3{x1, 0, 0}));
    EXPECT_EQ(root.Child(1)->LocalPosition(), (Vector3{-x1, 0, 0})) << "the copy, on the other side";
    battle.Seconds(0.1f, FRAME);
    // The small tolerance lets a model that stands exactly at its spread position pass in spite of
    // float rounding.
    EXPECT_GT(model->GetTransform().LocalPosition().x, TowerViews().m_animPosX1 - 1e-4f);
    EXPECT_EQ(model->GetTransform().Parent()->ChildCount(), 2) << "the model and its copy";
    EXPECT_FALSE(tower->CanAutoCombine_target);

    // This comes on top of the 0.1 seconds already played, so the whole merge has run out with a
    // little to spare.
    battle.Seconds(TowerViews().allCombineTime(), FRAME);
    EXPECT_TRUE(tower->CanAutoCombine_target);
    EXPECT_EQ(model->GetTransform().LocalPosition(), Vector3::ZERO);
    EXPECT_EQ(model->GetTransform().Parent()->ChildCount(), 1);
}

// Counts the copies of the model's template before and after the tower goes in the middle of its
// merge.
TEST_F(BattleViewsTest, ATowerDestroyedDuringItsMergeEndsItAndGivesTheCopyBack) {
    LogIn();
    FillStage(1);
    const Ref<TowerBehavior> tower = Towers().GetStageTowers().front();
    const std::string model = "resources/@towermodel/" + tower->Data()->m_sPrefab + ".prefab";
    tower->TryCombine();
    battle.Seconds(0.1f, FRAME);
    // One is the tower's model and one the merge's copy. Checking for two first gives the zero
    // below its meaning.
    ASSERT_EQ(OutOfScenePool(model), 2);
    tower->Destroy();
    battle.Seconds(1, FRAME);
    EXPECT_EQ(OutOfScenePool(model), 0);
    EXPECT_EQ(OutOfScenePool(TowerViewManager::TOWER_ROOT), 0);
    EXPECT_EQ(TowerViews().ShownCount(), 0);
}

// While playing is held back, requests wait. Letting go gives one effect for a tower that asked
// twice, and a log line in place of an effect for a tower that has been destroyed since.
TEST_F(BattleViewsTest, LevelUpsHeldBackPlayOncePerTowerWhenLetGo) {
    LogIn();
    FillStage(2);
    const Ref<TowerBehavior> tower = Towers().GetStageTowers().front();
    const Ref<TowerBehavior> sold = Towers().GetStageTowers().back();
    // False holds the effects back, so the pool still has none out after three level-ups.
    TowerViews().CheckAndPlayAnim(false);
    tower->TryLevelUpByBuilderLevel();
    tower->TryLevelUpByBuilderLevel();
    sold->TryLevelUpByBuilderLevel();
    sold->Destroy();
    EXPECT_EQ(OutOfScenePool("resources/@effect/MergeEffect.prefab"), 0);
    // Capturing starts here, so the count below covers what is logged from the release on.
    const LogCapture log;
    TowerViews().CheckAndPlayAnim(true);
    EXPECT_EQ(OutOfScenePool("resources/@effect/MergeEffect.prefab"), 1);
    EXPECT_EQ(
        log.Count("the transform of towerBehaviour is null, tower location is " + std::to_string(sold->m_iLocation)), 1)
        << "the tower that went while it waited";
    // The extra 0.1 seconds carries the clock past the effect's end rather than just up to it.
    battle.Seconds(TowerViewManager::MERGE_EFFECT_SECONDS + 0.1f, FRAME);
    EXPECT_EQ(OutOfScenePool("resources/@effect/MergeEffect.prefab"), 0);
}

// Runs 3600 frames of fighting, checks that shots and their roots stay together, and then that the
// root pool reuses copies and gets them back after logout.
TEST_F(BattleViewsTest, ALongBattleGivesEveryViewBackAndItsPoolsStopGrowing) {
    LogIn();
    FillStage(3);
    PlayUntilInFullSwing();
    const Ref<SceneObject> bulletRoot = Template(ProjectileViewManager::BULLET_ROOT);
    int shownShots = 0;
    for (int frame = 0; frame < 60 * 60; ++frame) {
        battle.Frame(FRAME);
        // Steps the TimerManager clock along with the battle, so that its timers fall due during
        // the fight as well.
        PassFrameTimers(FRAME);
        shownShots = std::max(shownShots, ProjectileViews().ShownCount());
        for (const Ref<ProjectileBehavior>& shot : Projectiles().AllProjectile()) {
            const Ref<SceneObject> root = ProjectileViews().RootOf(*shot);
            // A shot may have no root, and one that is no longer valid need not match its root's
            // position, so both are passed over.
            if (root && shot->IsValid()) {
                ASSERT_EQ(root->GetTransform().Position(), shot->position);
            }
        }
    }
    ASSERT_GT(shownShots, 0);
    const SimpleObjPool::ObjPool& roots = SimpleObjPool::GetPool(bulletRoot, 0, 0);
    // The pool may make its first stock plus as many roots as were shown at once. With a peak of
    // 12 the limit is BULLET_ROOTS_MADE + 12, however many shots were fired.
    EXPECT_LE(roots.MadeCount(), ProjectileViewManager::BULLET_ROOTS_MADE + shownShots);
    const int made = roots.MadeCount();
    battle.Seconds(30, FRAME);
    EXPECT_EQ(roots.MadeCount(), made) << "the same copies again";

    battle.Logout();
    // Runs the timers still pending after logout, so that copies waiting on one are back before
    // they are counted.
    PassFrameTimers(3);
    EXPECT_EQ(OutOfSimplePool(bulletRoot), 0);
    EXPECT_EQ(OutOfSimplePool(CommonMethodStatic::GetProjectilePrefab("Arrow")), 0);
    EXPECT_EQ(OutOfSimplePool(CommonMethodStatic::GetEffect("Hit")), 0);
    EXPECT_EQ(OutOfScenePool(TowerViewManager::TOWER_ROOT), 0);
}

// Uses one trap for two rules: a blast effect does not double up on a target while it still shows,
// and a destroyed trap's root stays in the scene for a while before its pool takes it back.
TEST_F(BattleViewsTest, ASummonsBlastShowsOneEffectPerRowOnATargetAndATrapsViewOutlivesItByTwoSeconds) {
    LogIn();
    FillStage(1);
    const Ref<TowerBehavior> tower = Towers().GetStageTowers().front();
    SummonManager& summons = *Game().Get<SummonManager>();
    const Ref<SummonBehavior> trap = summons.Spawn<SummonBehavior>(1, tower, {2, 0, 2}, Rotation::IDENTITY);
    const Ref<SceneObject> root = SummonViews().Item(*trap);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->GetTransform().Position(), (Vector3{2, 0, 2}));

    const Ref<SceneObject> burst = CommonMethodStatic::GetEffect("Burst");
    // The target is listed twice here and once more in the next call. These three requests share a
    // row and a target, so they yield one effect.
    SummonViews().OnBlast(*trap, {tower, tower});
    SummonViews().OnBlast(*trap, {tower});
    EXPECT_EQ(OutOfSimplePool(burst), 1);
    // Lets the effect's time run out, which gives the copy back and frees the pair of row and
    // target for another.
    PassFrameTimers(0.6f);
    EXPECT_EQ(OutOfSimplePool(burst), 0);
    SummonViews().OnBlast(*trap, {tower});
    EXPECT_EQ(OutOfSimplePool(burst), 1) << "its time has run, so it shows again";

    trap->Destroy();
    EXPECT_TRUE(root->IsActive());
    // The manager drops the trap from its count at once, although the root is still active.
    EXPECT_EQ(SummonViews().ShownCount(), 0);
    // Logging out before the two seconds are over shows that the root's return does not depend on
    // the view manager still being there.
    battle.Logout();
    PassFrameTimers(2.1f);
    EXPECT_FALSE(root->IsActive()) << "back in its pool, though its views are gone";
    EXPECT_EQ(OutOfSimplePool(Template(SummonViewManager::SUMMON_ROOT)), 0);
}

// Gives tower view 1 a prefab name that the content has no model for, and plays on for two
// seconds.
TEST_F(BattleViewsTest, AMissingModelSkipsTheTowersViewWithALineAndTheBattleGoesOn) {
    battle.tables.Put<TowerViewEffectDataItem>(R"({"id": 1, "prefab": "Nowhere"})");
    battleTowers = {1};
    // Made before LogIn, so that the line is caught wherever the view is first tried. A count of
    // exactly one also shows that it is not repeated frame by frame.
    const LogCapture log;
    LogIn();
    FillStage(1);
    battle.Seconds(2, FRAME);
    EXPECT_EQ(TowerViews().ShownCount(), 0);
    EXPECT_EQ(log.Count("The views have no tower model \"Nowhere\""), 1);
}

}  // namespace
}  // namespace OrvixLogic

namespace OrvixLogic {
namespace {

// Moves a pet and checks that its root takes the whole position while the quality effect keeps a
// height of its own.
TEST_F(BattleViewsTest, ThePetsViewFollowsItWithItsQualityEffectAtTheMapsEffectHeight) {
    LogIn();
    const Ref<PetBehavior> pet = Towers().SpawnPet(IndexerStatic::GetPet(1));
    ASSERT_TRUE(pet);
    const Ref<UTowerDataStore> store = TowerViews().FindUTowerDataStore(*pet);
    ASSERT_TRUE(store && store->m_petEffectRoot);
    pet->position = {3, 0, 5};
    battle.Frame(FRAME);
    EXPECT_EQ(store->m_root->GetTransform().Position(), pet->position);
    // x and z come from the pet and y from m_basePoint, so the pet's own height of 0 does not
    // decide where the effect stands.
    EXPECT_EQ(store->m_petEffectRoot->GetTransform().Position(), (Vector3{3, store->m_basePoint.y, 5}));
    // For a pet the model itself turns, even though MODEL has a RotationPoint child.
    EXPECT_EQ(store->m_rotateRoot.get(), &store->m_model->GetTransform());
}

// Sets both static switches before login and plays 1800 frames, in which shots exist in combat but
// get no view.
TEST_F(BattleViewsTest, WithTheTestSwitchesShotsAndAttacksShowNoEffectButTowersStillAnimate) {
    ProjectileViewManager::s_bOnTestSwitch = true;
    TowerViewManager::s_onEffectTestSwitch = true;
    LogIn();
    FillStage(3);
    int shots = 0;
    for (int frame = 0; frame < 60 * 30; ++frame) {
        battle.Frame(FRAME);
        // Adds up the shots alive in each frame, so one shot counts many times. The sum need only
        // be above zero, to prove that there was something to hide.
        shots += static_cast<int>(Projectiles().AllProjectile().size());
        ASSERT_EQ(ProjectileViews().ShownCount(), 0);
    }
    EXPECT_GT(shots, 0);
    EXPECT_EQ(OutOfSimplePool(CommonMethodStatic::GetEffect("Hit")), 0);
    EXPECT_EQ(OutOfSimplePool(CommonMethodStatic::GetProjectilePrefab("Arrow")), 0);
}

}  // namespace
}  // namespace OrvixLogic

namespace OrvixLogic {
namespace {

// Begins two attacks in a row to see one loop replace another, then stops and resumes the game and
// counts paused and playing sources.
TEST_F(BattleViewsTest, AnAttacksLoopingSoundPausesWhileTheGameStandsStillAndGoesOnAfter) {
    // Rows 1 to 9 all get the loop, so the test does not depend on which tower fills the slot.
    for (int view = 1; view <= 9; ++view) {
        battle.tables.Put<TowerViewEffectDataItem>(fmt::format(R"({{"id": {}, "persistSound": 1}})", view));
    }
    battle.content.Write("builtin/@sound/loop.wav", TestWav(8000));
    battle.content.Pack();
    SceneObject::Create("OrvixClient");
    const Ref<AudioPlayer> audio = SceneObject::Create("Player")->AddComponent<AudioPlayer>();
    for (const int id : {1, 2}) {
        audio->AddFilePathDic(id, "resources/@sound/loop.wav");
    }
    LogIn();
    FillStage(1);
    const Ref<TowerBehavior> tower = Towers().GetStageTowers().front();
    TowerViews().OnBeginAttack(*tower->m_attacker);
    const int first = TowerViews().FindUTowerDataStore(*tower)->persistId;
    TowerViews().OnBeginAttack(*tower->m_attacker);
    // Zero stands for no loop, as the last check shows, so a running attack must have another key.
    ASSERT_NE(first, 0);
    EXPECT_NE(TowerViews().FindUTowerDataStore(*tower)->persistId, first) << "a new attack, a new key";
    const auto loops = [&] { return audio->Owner().FindComponentsBelow<SoundSource>(); };
    // The two counts do not overlap: a paused source is left out of the playing ones even if it
    // still reports that it plays.
    const auto count = [&](bool paused) {
        return std::ranges::count_if(loops(), [&](const Ref<SoundSource>& loop) {
            return paused ? loop->IsPaused() : loop->IsPlaying() && !loop->IsPaused();
        });
    };
    ASSERT_EQ(count(false), 2) << "the first loop fades out";
    // One second is enough for the replaced loop to fade out, which leaves the one of the second
    // attack.
    battle.Seconds(1, FRAME);
    ASSERT_EQ(count(false), 1);

    Game().StopGame();
    battle.Frames(3, FRAME);
    EXPECT_EQ(std::tuple(count(true), count(false)), std::tuple(1, 0));
    Game().ResumeGame();
    battle.Frame(FRAME);
    EXPECT_EQ(std::tuple(count(true), count(false)), std::tuple(0, 1));
    TowerViews().OnEndAttack(*tower->m_attacker);
    EXPECT_EQ(TowerViews().FindUTowerDataStore(*tower)->persistId, 0);
}

}  // namespace
}  // namespace OrvixLogic

namespace OrvixLogic {
namespace {

// Changes a placed tower's row, checks that the view's parts are replaced under the same root, and
// then turns the model switch on and off.
TEST_F(BattleViewsTest, ANewRowSwapsTheModelAndItsAttackEffectsAndTheTestSwitchHidesEveryModel) {
    battleTowers = {1};
    LogIn();
    FillStage(1);
    const Ref<TowerBehavior> tower = Towers().GetStageTowers().front();
    // Kept so that the old model can still be examined after the view has let go of it.
    const Ref<SceneObject> archer = TowerViews().GetModel(*tower);
    tower->SetData(IndexerStatic::GetTower(6));
    const Ref<UTowerDataStore> store = TowerViews().FindUTowerDataStore(*tower);
    ASSERT_NE(store->m_model, archer);
    EXPECT_FALSE(archer->IsActive()) << "back in its pool";
    EXPECT_EQ(store->m_model->GetTransform().Parent(), &store->m_root->GetTransform());
    ASSERT_TRUE(store->m_persistAttackEffect);
    EXPECT_EQ(store->m_persistAttackEffect->GetTransform().Parent(), store->m_shootRoot.get());
    EXPECT_FALSE(store->m_shootEffect);

    TowerViews().SetModelTestSwitch(true);
    EXPECT_FALSE(store->m_model->IsActive());
    // A tower that arrives while the switch is on must be hidden too, not just those already
    // shown.
    ASSERT_TRUE(Towers().TrySpawnAtFactory());
    EXPECT_FALSE(TowerViews().GetModel(*Towers().GetFactoryTowers().back())->IsActive());
    TowerViews().SetModelTestSwitch(false);
    EXPECT_TRUE(store->m_model->IsActive());
}

}  // namespace
}  // namespace OrvixLogic

namespace OrvixLogic {
namespace {

// Lets a trap reach the end of its duration and follows the two things that remain: the root,
// which hides, and the effect at the place where the trap stood.
TEST_F(BattleViewsTest, ASummonWhoseTimeRunsOutHidesLeavesItsEffectWhereItStoodAndGoesTwoSecondsLater) {
    // Replaces the fixture's Trap prefab, which has no Animator, with one whose controller knows
    // the Hide trigger.
    battle.content.Write("builtin/@effect/Trap.prefab", R"({"Animator": {"controller": {
        "parameters": {"Boom": "trigger", "Hide": "trigger"}, "states": {"Start": {"clip": {"length": 1}}}}}})");
    battle.content.Pack();
    LogIn();
    FillStage(1);
    const Ref<SummonBehavior> trap = Game().Get<SummonManager>()->Spawn<SummonBehavior>(
        1, Towers().GetStageTowers().front(), {2, 0, 2}, Rotation::IDENTITY);
    const Ref<SceneObject> root = SummonViews().Item(*trap);
    ASSERT_TRUE(root);
    const Ref<Animator> animator = root->FindComponentBelow<Animator>();
    ASSERT_TRUE(animator);
    // Moved away from its spawn point (2, 0, 2), so that the effect's position tells the trap's
    // last place from its first.
    trap->position = {3, 0, 2};
    battle.Frames(3, FRAME);
    ASSERT_EQ(root->GetTransform().Position(), trap->position);

    // One step of the full duration takes the trap to its end, without playing that many frames.
    trap->Update(IndexerStatic::GetSummon(1)->m_fDuration, 1);
    ASSERT_FALSE(trap->IsValid());
    EXPECT_TRUE(animator->IsTriggerSet("Hide"));
    const Ref<SceneObject> puff = CommonMethodStatic::GetEffect("Puff");
    ASSERT_EQ(OutOfSimplePool(puff), 1);
    // Searches the scene by the template's name, which the copy shares.
    const Ref<SceneObject> shown = Scenes::FindObject(puff->Name());
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->GetTransform().Position(), (Vector3{3, 0, 2})) << "where the trap stood at its end";
    PassFrameTimers(1.9f);
    EXPECT_EQ(OutOfSimplePool(puff), 0);
    EXPECT_TRUE(root->IsActive()) << "the view stays while it hides";
    // 1.9 + 0.1 makes two seconds. The root's timer falls due just at the end of this step, so it
    // is the zero update in PassFrameTimers that lets it run.
    PassFrameTimers(0.1f);
    EXPECT_FALSE(root->IsActive());
    EXPECT_EQ(OutOfSimplePool(Template(SummonViewManager::SUMMON_ROOT)), 0);
}

}  // namespace
}  // namespace OrvixLogic
