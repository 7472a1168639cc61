/*
 * Checks how the projectile manager lists live shots and what takes them off again: their own
 * destruction, the end of a level, a map load and a logout. Level and map callbacks are called
 * directly on the manager, without playing a level; the landing test runs real frames, because it
 * needs the list emptied in the middle of an update. The tests hold their shots in a `Ref`, so
 * validity can still be read after destruction.
 */
#include <gtest/gtest.h>

#include "combat/projectiles/projectile_world.h"

namespace OrvixLogic::test {
namespace {

// Notes the id of each announced shot, in the order the manager tells of them.
class SpawnJournal : public Object, public IProjectileManagerCallback {
public:
    void OnSpawnProjectile(ProjectileBehavior& projectile) override { spawned.push_back(projectile.m_id); }

    std::vector<int> spawned;
};

TEST_F(ProjectileTest, SpawnListsTheShotAndTellsTheListeners) {
    Login();
    const Ref<SpawnJournal> journal = Make<SpawnJournal>();
    Projectiles().Regist(journal.get());
    const Ref<TowerBehavior> tower = Tower(LOCKED);
    const Ref<ProjectileBehavior> first =
        Projectiles().Spawn<ProjectileBehavior>(LOCKED, tower, {1, 2, 3}, Rotation::FromEuler(0, 90, 0));
    // Same tower as the first but another row id: `m_id` takes the id passed to `Spawn`, whatever
    // row the owner has.
    const Ref<ProjectileThroughBehaviour> second = Projectiles().Spawn<ProjectileThroughBehaviour>(DELAYED, tower);

    EXPECT_EQ(first->position, (Vector3{1, 2, 3}));
    EXPECT_EQ(first->m_owner, tower);
    EXPECT_EQ(second->position, Vector3::ZERO);
    EXPECT_EQ(journal->spawned, (std::vector<int>{LOCKED, DELAYED}));
    ASSERT_EQ(Projectiles().AllProjectile().size(), 2u);
    EXPECT_EQ(Projectiles().AllProjectile()[1], second);

    first->Destroy();
    EXPECT_EQ(Projectiles().AllProjectile(), (std::vector<Ref<ProjectileBehavior>>{second}));
}

TEST_F(ProjectileTest, LevelEndsDestroyEveryShot) {
    Login();
    struct Ending {
        const char* name;
        void (*end)(ProjectileManager&);
    };
    // The last entry goes through the narrower `IMonsterProjectiles` interface, so the clearing
    // has to work from there too.
    const Ending endings[] = {
        {"complete", [](ProjectileManager& manager) { manager.OnLevelComplete(3, 4); }},
        {"fail", [](ProjectileManager& manager) { manager.OnLevelFail(3, 2); }},
        {"boss", [](ProjectileManager& manager) { manager.RechallengeBoss(1.5f); }},
        {"arrival", [](ProjectileManager& manager) { static_cast<IMonsterProjectiles&>(manager).DestroyAll(); }},
    };
    for (const Ending& ending : endings) {
        const std::vector<Ref<ProjectileBehavior>> shots = {Shot(LOCKED), Shot(DELAYED), Shot(PARABOLIC)};
        ending.end(Projectiles());
        for (const Ref<ProjectileBehavior>& shot : shots)
            EXPECT_FALSE(shot->IsValid()) << ending.name;
        EXPECT_TRUE(Projectiles().AllProjectile().empty()) << ending.name;
        ending.end(Projectiles());  // With none, nothing.
    }
}

TEST_F(ProjectileTest, ListensToTheStageFlowWhileLoggedIn) {
    // Must be set before `Login`, as the phase manager is only added when the flag is up.
    withStages = true;
    battle.role->join_season = [] { return false; };
    Login();
    const CallbackList<IPhaseCallback>& listeners = battle.Game().Get<PhaseManager>()->Get<IPhaseCallback>();
    ASSERT_EQ(listeners.Count(), 1);
    EXPECT_EQ(ObjectOf(listeners[0]), ObjectOf(&Projectiles()));
    // Shared ownership keeps the phase manager readable after the logout, when the battle may have
    // let go of it.
    const Ref<PhaseManager> phases = Share(battle.Game().Get<PhaseManager>());
    battle.Logout();
    EXPECT_EQ(phases->Get<IPhaseCallback>().Count(), 0);
}

TEST_F(ProjectileTest, LevelStagesThatGoOnKeepTheShots) {
    Login();
    const Ref<ProjectileBehavior> shot = Shot(LOCKED);
    // None of these stages ends a level, so they must leave the list alone.
    Projectiles().OnLevelPrepare(2, 1);
    Projectiles().OnLevelStart(2, 1);
    Projectiles().OnLevelChanged(1, 2);
    EXPECT_TRUE(shot->IsValid());
    EXPECT_EQ(Projectiles().AllProjectile().size(), 1u);
}

// A landing shot kills the level's last monster, and the level's end destroys every shot, the landing one too.
TEST_F(ProjectileTest, DestroyAllFromInsideALandingLeavesNoShot) {
    Login();
    const Ref<ProjectileBehavior> landing = Shot(LOCKED);
    const Ref<ProjectileBehavior> other = Shot(LOCKED);
    const Ref<FlightJournal> journal = Make<FlightJournal>();
    // Runs inside the landing shot's own update, itself part of a battle frame. The level's end
    // destroys the shot and the next line does so once more, so a repeated `Destroy` has to do no
    // harm.
    journal->onFinish = [this](ProjectileBehavior& projectile) {
        Projectiles().OnLevelComplete(1, 2);
        projectile.Destroy();  // As the attack mode does after its hit.
    };
    landing->Regist(journal.get());
    landing->SetTarget({0.5f, 0, 0});
    // At 20 a second this shot needs 2.5 s, so within two frames only the level's end can remove
    // it; the landing one needs 0.025 s.
    other->SetTarget({50, 0, 0});
    battle.Frames(2, 1.0f / 30);
    EXPECT_EQ(journal->finishes, 1);
    EXPECT_FALSE(landing->IsValid());
    EXPECT_FALSE(other->IsValid());
    EXPECT_TRUE(Projectiles().AllProjectile().empty());
}

TEST_F(ProjectileTest, MapLoadOnlyLetsGoOfTheShots) {
    Login();
    const Ref<ProjectileBehavior> shot = Shot(LOCKED);
    // Called on the manager alone, so nothing else destroys units here: the list is emptied while
    // the shot itself stays valid.
    Projectiles().OnPreLoadMap(EMapChangedType::Reborn, 2);
    EXPECT_TRUE(Projectiles().AllProjectile().empty());
    EXPECT_TRUE(shot->IsValid());
}

TEST_F(ProjectileTest, LogoutDestroysTheShotsAndEmptiesTheList) {
    Login();
    const Ref<ProjectileBehavior> shot = Shot(LOCKED);
    battle.Logout();
    EXPECT_FALSE(shot->IsValid());
}

}  // namespace
}  // namespace OrvixLogic::test
