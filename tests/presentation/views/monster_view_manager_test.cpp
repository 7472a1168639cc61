/*
 * Checks how spawned monsters are given a root and a model on screen, how both follow them, and
 * when they are given back. The fixture fills the tables and the packed content, slips the view
 * manager into the game's start-up through a hook, and logs in. Tests then drive the monster
 * manager with waves and hits, and read the result from the view manager, which reacts to spawns,
 * deaths and map loads without being told by the test. Positions change on an explicit views
 * update, while the removal of a dead monster's view waits for the frame clock.
 */
#include <gmock/gmock.h>

#include "battle/economy/big_value_cache_manager.h"
#include "combat/damage_detail.h"
#include "combat/monsters/monster_health.h"
#include "combat/monsters/monster_world.h"
#include "framework/timers/timer_manager.h"
#include "platform/animation/animator.h"
#include "platform/scene/scene_object.h"
#include "presentation/views/monster_root_pack.h"
#include "presentation/views/monster_view_manager.h"
#include "support/log_capture.h"

namespace OrvixLogic::test {
namespace {

/// Two small monsters on a straight path, shown with a model whose hit point is a unit above its feet and whose
/// health bar is two units above them.
class MonsterViewManagerTest : public testing::Test {
protected:
    // Tables, lookup maps and packed content have to be ready before the login, as that is when
    // the managers start. The model file "Nowhere" is left unwritten on purpose, so monster 2 has
    // a data row but no model.
    MonsterViewManagerTest() : world(false) {
        BigValueCacheManager::s_monsterHealthCoefCache = Value(1.0);
        world.battle.tables.Put<MonsterDataItem>(
            R"([{"id": 1, "type": 1, "health": 100, "move_speed": 20000, "coin": 3, "prefab": "Slime"},
                {"id": 2, "type": 1, "health": 100, "move_speed": 20000, "coin": 3, "prefab": "Nowhere"},
                {"id": 5, "type": 3, "health": 1000, "move_speed": 10000, "coin": 10, "prefab": "Slime"}])");
        world.battle.tables.FillLookupMaps();
        world.battle.content.Write("builtin/@prefab/MonsterRoot.prefab", "{}");
        world.battle.content.Write("builtin/@monstermodel/Slime.prefab", R"({
            "OrvixLogic.MonsterRootPack": {"hitPoint": "HitPoint", "healthPoint": "Bar"},
            "children": {"HitPoint": {"position": [0, 1, 0]}, "Bar": {"position": [0, 2, 0]},
                "Body": {"Animator": {"controller": {"parameters": {"Dead": "trigger"},
                                                     "states": {"Walk": {"clip": {"length": 1, "loop": true}}}}}}}})");
        world.battle.content.Pack();
        // The hook already in place is kept and called first, so whatever it does at start-up
        // still happens before the views are added.
        const Action previous = GameManager::OnBeforeInitManager;
        GameManager::OnBeforeInitManager = [this, previous] {
            previous();
            GameManager::Instance().AddManager(views);
        };
        world.battle.Login();
    }

    // Starts a wave, whose entries are split by "|" and begin with a monster id, and runs it for
    // 0.1 + 3 * 0.6 = 1.9 seconds. The tests count on up to three entries being out by then; a
    // longer wave may need more steps.
    void Spawn(const std::string& wave) {
        world.StartWave(wave);
        world.monsters->Update(0.1f, 1);
        for (int i = 0; i < 3; ++i)
            world.monsters->Update(0.6f, 1);
        world.monsters->Update(0, 1);
    }

    // One hit of 1e9 against table health of 100 or 1000 leaves no doubt about the death. The
    // assertion returns from this helper alone, so a failed kill is reported but the calling test
    // runs on.
    static void Kill(const Ref<MonsterBehavior>& monster) {
        const auto detail =
            Make<DamageDetail>(nullptr, monster, Value(1e9), EDamageType::Sharp, EDamageBy::TowerProjectile);
        ASSERT_TRUE(monster->m_health->ApplyDamage(*detail, false));
    }

    // Moves the frame clock, which times the removal of dead monsters' views; the monsters
    // themselves don't move with it.
    static void PassFrameTime(int milliseconds) {
        InnerTimerHelper::Update(TimerManager::Instance(), milliseconds / 1000.0f);
    }

    Ref<Transform> RootOf(const Ref<MonsterBehavior>& monster) const { return views->Item(*monster); }

    MonsterWorld world;
    // Initialised before the constructor's body runs, so the start-up hook has a manager to add
    // when the login calls it.
    const Ref<MonsterViewManager> views = Make<MonsterViewManager>();
};

// The anchors are read as world positions: the model's offsets of one and two units are added to
// where the monster stands. Item maps both ways, from monster to root and from root to monster.
TEST_F(MonsterViewManagerTest, HitPointsAreTheModelsAnchorsOrTheirReplacementAndNoOtherUnitHasOne) {
    Spawn("1,0|1,0");
    ASSERT_EQ(world.Live().size(), 2u);
    const Ref<MonsterBehavior> monster = world.Live().front();
    views->Update(0, 1);
    EXPECT_TRUE(NearlyEqual(views->GetHitPointPosition(*monster), monster->position + Vector3{0, 1, 0}));
    EXPECT_TRUE(NearlyEqual(views->GetHealthPointPosition(*monster), monster->position + Vector3{0, 2, 0}));
    EXPECT_EQ(views->Item(*RootOf(monster)), monster);

    const Ref<SceneObject> swapped = SceneObject::Create("Swapped");
    swapped->GetTransform().SetPosition({1, 2, 3});
    // A replacement is used at its own world position, not relative to the monster, and null
    // brings the model's anchor back.
    views->SetHitPoint(*monster, Share(&swapped->GetTransform()));
    EXPECT_EQ(views->GetHitPointPosition(*monster), (Vector3{1, 2, 3}));
    views->SetHitPoint(*monster, nullptr);
    EXPECT_TRUE(NearlyEqual(views->GetHitPointPosition(*monster), monster->position + Vector3{0, 1, 0}));

    // A unit that was not spawned as a monster has no view, and the answer is then the zero vector
    // instead of a failure.
    const Ref<UnitEntity> tower = Make<UnitEntity>();
    EXPECT_EQ(views->GetHitPointPosition(*tower), Vector3::ZERO);
    EXPECT_EQ(views->GetHealthPointPosition(*tower), Vector3::ZERO);
}

TEST_F(MonsterViewManagerTest, AMonsterWithoutItsModelIsShownWithoutAndHitWhereItStands) {
    // Capture starts before the spawn, because the missing model is reported while the view is
    // being made.
    const LogCapture log;
    Spawn("2,0");
    const Ref<MonsterBehavior> monster = world.Live().front();
    EXPECT_TRUE(views->IsShown(*monster));
    EXPECT_EQ(views->GetModel(*monster), nullptr);
    EXPECT_EQ(views->GetHitPointPosition(*monster), monster->position);
    EXPECT_TRUE(log.Has("monster model \"Nowhere\""));
}

// Position is copied whole on each update, even one of no time, but the turn depends on the time
// passed. From 0 towards 90 degrees, 0.1 seconds closes half the gap and gives 45, no time leaves
// 45, and a full second ends at 90 without overshooting.
TEST_F(MonsterViewManagerTest, RootsFollowTheirMonstersAndTurnTowardsTheirHeadingAFractionAFrame) {
    Spawn("1,0");
    const Ref<MonsterBehavior> monster = world.Live().front();
    Transform& root = *RootOf(monster);
    // Sets a known starting angle, whatever heading the spawn left on the root.
    root.SetLocalEulerAngles({0, 0, 0});
    monster->SeteulerAngles({0, 90, 0});
    monster->position = {3, 0, 0};
    views->Update(0.1f, 1);
    EXPECT_EQ(root.Position(), (Vector3{3, 0, 0}));
    EXPECT_NEAR(root.LocalEulerAngles().y, 45, 0.01f);
    monster->position = {4, 0, 0};
    views->Update(0, 1);
    EXPECT_EQ(root.Position(), (Vector3{4, 0, 0}));
    EXPECT_NEAR(root.LocalEulerAngles().y, 45, 0.01f);
    views->Update(1, 1);
    EXPECT_NEAR(root.LocalEulerAngles().y, 90, 0.01f);
}

TEST_F(MonsterViewManagerTest, AKilledMonsterPlaysItsDeathWhereItFellFor1800MsAndAClearedOneGoesAtOnce) {
    Spawn("1,0|1,0");
    const Ref<MonsterBehavior> killed = world.Live().front();
    const Ref<MonsterBehavior> cleared = world.Live().back();
    // Model and root are held from before the kill, since the manager can no longer be asked for
    // them once the view is gone.
    const Ref<SceneObject> model = views->GetModel(*killed);
    const Ref<Transform> root = RootOf(killed);
    TimerManager::Instance();
    PassFrameTime(0);
    Kill(killed);
    EXPECT_FALSE(killed->IsValid());
    EXPECT_TRUE(views->IsShown(*killed));
    // The animator sits on the child "Body", so it is searched for below the model's top object.
    EXPECT_TRUE(model->FindComponentBelow<Animator>()->IsTriggerSet("Dead"));
    const Vector3 fell = root->Position();
    // The dead monster's entity is moved to prove that its root has stopped following it.
    killed->position += Vector3{5, 0, 0};
    views->Update(0.1f, 1);
    EXPECT_EQ(root->Position(), fell);

    world.monsters->ClearAndStopSpawn();
    EXPECT_FALSE(views->IsShown(*cleared));
    // 1799 ms leaves the view up and one more makes 1800. The step of no time after each gives a
    // timer that has come due another update to fire in.
    PassFrameTime(1799);
    PassFrameTime(0);
    EXPECT_TRUE(views->IsShown(*killed));
    PassFrameTime(1);
    PassFrameTime(0);
    EXPECT_FALSE(views->IsShown(*killed));
    EXPECT_FALSE(model->IsActive());
    EXPECT_FALSE(root->Owner().IsActive());
}

// A killed monster leaves the live list, so killing the front twice hits two different monsters
// and leaves the last alive. All three views are still shown then, two of them waiting out their
// death, and the map load must not wait for those.
TEST_F(MonsterViewManagerTest, AMapLoadAndTheEndOfTheManagerGiveEveryViewBackAtOnceDeadOrAlive) {
    Spawn("1,0|1,0|1,0");
    const Ref<Transform> living = RootOf(world.Live().back());
    Kill(world.Live().front());
    Kill(world.Live().front());
    EXPECT_EQ(views->ShownCount(), 3);
    world.map->onPreLoadMap.Raise(EMapChangedType::Init, 1);
    EXPECT_EQ(views->ShownCount(), 0);
    EXPECT_FALSE(living->Owner().IsActive());

    Spawn("1,0");
    const Ref<Transform> next = RootOf(world.Live().back());
    views->OnDestroy();
    EXPECT_EQ(views->ShownCount(), 0);
    EXPECT_FALSE(next->Owner().IsActive());
    // Ending the view manager takes away the view only; the monster goes on living.
    EXPECT_TRUE(world.Live().back()->IsValid());
}

class WorldBossMonsterViews : public MonsterViewManagerTest, public testing::WithParamInterface<bool> {};

// The flag is set before the manual spawns, because the scale is read straight afterwards with no
// update between. The ordinary monster is checked in both runs, so a scale applied to everyone
// would fail.
TEST_P(WorldBossMonsterViews, OnlyABossInAWorldBossFightIsShownLarger) {
    world.StartWave("1,0|5,0");
    world.battle.state->inWorldBoss = GetParam();
    const auto spawn = [&](int id) {
        return world.monsters->Spawn(id, world.map->paths, 0, MonsterManager::ESpawnMonsterType::Manual);
    };
    const Ref<MonsterBehavior> small = spawn(1), boss = spawn(5);
    const float bossScale = GetParam() ? MonsterViewManager::WORLD_BOSS_SCALE : 1;
    EXPECT_EQ(views->GetModel(*small)->GetTransform().LocalScale(), Vector3::ONE);
    EXPECT_EQ(views->GetModel(*boss)->GetTransform().LocalScale(), Vector3::ONE * bossScale);
}

// Runs the test twice, with the flag false and then true.
INSTANTIATE_TEST_SUITE_P(InAndOutOfAWorldBossFight, WorldBossMonsterViews, testing::Bool());

}  // namespace
}  // namespace OrvixLogic::test
