/*
 * Checks how the tower manager opens slots, restores and saves the layout, and answers level,
 * tower, pet and challenge changes. A test sets plain values on `world` and `saves`, logs in so
 * that the manager builds its towers from them, then calls a handler or raises a map event.
 * Results are read from the slot maps, the saved layout and the journal's lines. The journal is
 * registered after the login, so announcements made during the login are missing from it unless a
 * test registers it earlier.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "battle/saves/save_keys.h"
#include "combat/towers/pet_behavior.h"
#include "combat/towers/tower_world.h"
#include "config/records/pet_data.h"
#include "platform/storage/preferences.h"
#include "presentation/animation/fake_animation_view.h"
#include "presentation/animation/tower_animator.h"
#include "support/log_capture.h"

namespace OrvixLogic {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using TowerSlotsTest = TowerTest;

// A count is the number of thresholds reached, at least 1 and at most the map's slots. Level 3
// opens 8 + 2 = 10 bench slots and the stage slots of thresholds 0, 2 and 3. Level 0 reaches no
// bench threshold yet still gives 1, and level 12 reaches five stage thresholds but stops at the
// map's 4.
TEST_F(TowerSlotsTest, UnlockCountsFollowTheThresholdsWithinTheMapsSlots) {
    world->stageSlots = 4;
    Login();
    struct Case {
        int level;
        int factory;
        int stage;
    };
    // Bench thresholds 1 ×8, 2, 3, …; stage thresholds 0, 2, 3, 5, 10, …
    for (const Case& c : {Case{0, 1, 1}, Case{1, 8, 1}, Case{3, 10, 3}, Case{5, 12, 4}, Case{12, 14, 4}}) {
        EXPECT_EQ(Towers().GetFactoryUnlockCountByLevel(c.level), c.factory) << c.level;
        EXPECT_EQ(Towers().GetStageUnlockCountByLevel(c.level), c.stage) << c.level;
    }
}

TEST_F(TowerSlotsTest, LoginLocksEachSlotByItsThreshold) {
    // The bench follows the player's level and the stage follows the map's highest level, so the
    // two are set apart: level 1 opens bench slots 0 to 7, level 3 opens stage slots 0 to 2.
    world->playerLevel = 1;
    world->mapMaxLevel = 3;
    Login();

    for (int slot = 0; slot < 14; ++slot) {
        EXPECT_EQ(Towers().GetFactoryLockByLocation(slot), slot >= 8) << slot;
        EXPECT_EQ(Towers().GetStageLockByLocation(slot), slot >= 3) << slot;
    }
    EXPECT_EQ(Towers().StageUnlockCount(), 3);
    EXPECT_FALSE(Towers().GetFactoryLockByLocation(99)) << "a slot the map does not hold reads as open";
    EXPECT_EQ(Towers().FactoryLockMap().size(), 14u);
    EXPECT_EQ(saves->savedFactory.size(), 14u) << "the layout is saved as restored";
}

TEST_F(TowerSlotsTest, StageUnlocksAreAnnouncedOnlyAfterTheLogin) {
    world->mapMaxLevel = 0;
    bool toldDuringLogin = false;
    // Runs inside the login's apply phase. The journal is registered here by hand, since Login
    // does so after the battle's login has finished, and is taken off again so that Login's own
    // registration is the one that stays.
    world->onApply = [this, &toldDuringLogin] {
        world->mapMaxLevel = 3;
        Towers().Regist(journal.get());
        Towers().OnLevelChanged(1, 2);
        toldDuringLogin = journal->Count("unlock 1") > 0;
        Towers().Deregist(journal.get());
    };
    Login();
    EXPECT_FALSE(toldDuringLogin);
    EXPECT_EQ(Towers().StageUnlockCount(), 3) << "the login's layout opens them";
    journal->lines.clear();

    // The slot count comes from this value and not from the handler's arguments: those stay below
    // 5, the threshold of slot 3, yet the slot opens. The second call finds it open already and
    // announces nothing.
    world->mapMaxLevel = 5;
    Towers().OnLevelChanged(2, 3);
    Towers().OnLevelChanged(3, 4);
    EXPECT_THAT(journal->lines, ElementsAre("stage lock 3 off", "unlock 3"));
}

TEST_F(TowerSlotsTest, LevelsOpenNoSlotBeyondTheMapsCount) {
    world->factorySlots = 9;
    world->stageSlots = 3;
    Login();
    // Level 12 reaches five stage thresholds and player level 7 reaches fourteen bench thresholds,
    // but the map holds 3 and 9 slots. The lock maps must not grow past these.
    world->mapMaxLevel = 12;
    Towers().OnLevelChanged(1, 2);
    Towers().OnPlayerLevelChanged(1, 7, true);

    EXPECT_EQ(Towers().StageLockMap().size(), 3u);
    EXPECT_EQ(Towers().FactoryLockMap().size(), 9u);
    EXPECT_EQ(Towers().StageUnlockCount(), 3);
    EXPECT_THAT(journal->lines, ElementsAre("stage lock 1 off", "unlock 1", "stage lock 2 off", "unlock 2"));
}

TEST_F(TowerSlotsTest, SavedLayoutComesBackAsTheClassesBattleTowersWithinTheBuilderLevel) {
    world->builderLevel = 25;
    // Slot 3 names no class, slot 4 a class beyond the four, slot 8 is locked at player level 1.
    saves->savedFactory = {{2, 40}, {2, 3}, {0, 0}, {-1, 30}, {7, 30}, {1, 26}, {0, 0}, {0, 0}, {3, 30}};
    saves->savedStage = {{4, 27}, {1, 30}};
    LogCapture log;
    Login();

    // A saved entry gives a class, and the unit is that class's current battle tower: class 2
    // becomes id 3. Levels are held between the builder's level and ten above it, so with builder
    // level 25 a saved 40 becomes 35 and a saved 3 becomes 25.
    EXPECT_EQ(Factory(0)->m_id, 3);
    EXPECT_EQ(LevelOf(Factory(0)), 35);
    EXPECT_EQ(LevelOf(Factory(1)), 25);
    EXPECT_EQ(Factory(2), nullptr);
    EXPECT_EQ(Factory(3), nullptr);
    EXPECT_EQ(Factory(4), nullptr);
    EXPECT_TRUE(log.Has("class 7"));
    EXPECT_TRUE(log.Has("class -1"));
    EXPECT_EQ(Factory(5)->m_id, 1);
    EXPECT_EQ(Factory(8), nullptr);
    EXPECT_EQ(Stage(0)->m_id, 7);
    EXPECT_EQ(Towers().GetStageLockByLocation(1), true) << "only one stage slot is open at map level 0";
    EXPECT_EQ(Towers().StageTowerCount(), 1);
    // Slots 0, 1 and 5 survive; the others were empty, named an unusable class or were locked.
    EXPECT_EQ(Towers().FactoryTowerCount(), 3);
    EXPECT_EQ(saves->savedFactory[8].x, 0) << "the dropped tower is saved as none";
    EXPECT_EQ(saves->savedFactory[4].x, 0);
    EXPECT_EQ(saves->savedFactory[0].y, 35);
    EXPECT_EQ(Factory(0)->position.x, 0);
    EXPECT_EQ(Factory(5)->position.x, 5);
    EXPECT_FALSE(Factory(5)->m_bInStage);
    EXPECT_TRUE(Stage(0)->m_bInStage);
}

TEST_F(TowerSlotsTest, DamagedSavedLayoutLosesOnlyItsDamagedSlots) {
    realSaves = true;
    world->builderLevel = 3;
    const std::string key = "10001" + std::string(SaveKeys::FACTORY_TOWER);
    // Slot 1 has a class that is no number and slot 2 has three numbers instead of two. Both must
    // keep their place as empty slots, or the good entry behind them would slide out of slot 3.
    Preferences::SetText(key, "2,40|x,3|1,2,3|3,5|");
    Login();

    EXPECT_EQ(Factory(0)->m_id, 3);
    EXPECT_EQ(LevelOf(Factory(0)), 13);
    EXPECT_EQ(Factory(1), nullptr);
    EXPECT_EQ(Factory(2), nullptr);
    EXPECT_EQ(Factory(3)->m_id, 5);
    EXPECT_EQ(LevelOf(Factory(3)), 5);
    std::string empty;
    for (int slot = 4; slot < 14; ++slot)
        empty += "0,0|";
    // The login writes the repaired layout back: the level 40 is stored as 13, which is the
    // builder's 3 plus ten, and all fourteen slots are written out.
    EXPECT_EQ(Preferences::GetText(key), "2,13|0,0|0,0|3,5|" + empty);
}

TEST_F(TowerSlotsTest, BuilderLevelRaisesOnlyLowerTowers) {
    world->builderLevel = 25;
    saves->savedFactory = {{1, 25}, {1, 33}};
    Login();
    // `world` still reports level 25, so the new level has to come from the argument.
    Towers().OnBuilderLevelChanged(30, true);

    EXPECT_EQ(LevelOf(Factory(0)), 30);
    EXPECT_EQ(LevelOf(Factory(1)), 33);
}

TEST_F(TowerSlotsTest, NewBattleTowerReplacesTheClassesTowersInPlace) {
    world->builderLevel = 4;
    saves->savedFactory = {{1, 6}, {2, 4}};
    saves->savedStage = {{1, 5}};
    Login();
    const Ref<TowerBehavior> benchTower = Factory(0);
    Towers().OnTowerActiveChanged(1, IndexerStatic::GetTower(2));

    EXPECT_EQ(Factory(0), benchTower) << "the same unit takes the new record";
    EXPECT_EQ(Factory(0)->m_id, 2);
    EXPECT_EQ(LevelOf(Factory(0)), 6);
    EXPECT_EQ(Stage(0)->m_id, 2);
    EXPECT_EQ(Factory(1)->m_id, 3);
    // One announcement for the record, although a bench tower and a stage tower both changed to
    // it. Their levels stay as they were, and the class 2 tower on bench 1 is untouched.
    EXPECT_THAT(journal->lines, ElementsAre("data 2"));
}

TEST_F(TowerSlotsTest, ThereIsOnlyEverOnePetUnit) {
    const Ref<PetData> pet = IndexerStatic::GetPet(1);
    Login();
    Towers().OnPetChanged(pet);
    Towers().OnPetChanged(pet);
    world->battlePet = pet;
    // A challenge's start also spawns the battle pet, here while the pet from the earlier calls
    // still stands. The old unit must give way or two would remain.
    world->changing.Raise(EMapChangedType::InWorldBoss, {});

    ASSERT_EQ(Towers().GetOtherTowers().size(), 1u);
    const Ref<TowerBehavior> unit = Towers().GetOtherTowers()[0];
    EXPECT_NE(As<PetBehavior>(unit.get()), nullptr);
    EXPECT_EQ(unit->m_id, pet->m_iTowerId);
    EXPECT_EQ(unit->m_iLocation, -1);
    EXPECT_TRUE(unit->m_bInStage);
    EXPECT_FALSE(unit->m_bStopAttackWhenDragged);
    EXPECT_EQ(unit->position, (Vector3{5, 1, 5}));
    EXPECT_THAT(Towers().GetAllTowers(true), ElementsAre(unit));
    EXPECT_THAT(Towers().GetAllTowers(false), IsEmpty());

    Towers().OnPetChanged(nullptr);
    EXPECT_THAT(Towers().GetOtherTowers(), IsEmpty());
    EXPECT_FALSE(unit->IsValid());
}

TEST_F(TowerSlotsTest, PetStandsOnItsSavedPointOnlyOverGround) {
    const Ref<PetData> pet = IndexerStatic::GetPet(1);
    Login();
    saves->hasPetPoint = true;
    saves->petPoint = {9, 1, 2};
    Towers().OnPetChanged(pet);
    EXPECT_EQ(Towers().GetOtherTowers()[0]->position, (Vector3{5, 1, 5}));

    // The saved point was there all along; what was lacking was ground under it. Setting the same
    // pet again makes the manager look at the point anew.
    world->petGround = true;
    Towers().OnPetChanged(pet);
    EXPECT_EQ(Towers().GetOtherTowers()[0]->position, (Vector3{9, 1, 2}));
}

TEST_F(TowerSlotsTest, ChallengeStartsOnEmptyOpenSlotsAndItsEndRestoresTheSavedLayout) {
    saves->savedFactory = {{1, 1}, {2, 1}};
    Login();
    // Set before the event, because this state is also what keeps the challenge's layout out of
    // the saves.
    battle.state->inWorldBoss = true;
    for (const Ref<TowerBehavior>& tower : Towers().GetAllTowers(true))
        tower->Destroy();
    world->changing.Raise(EMapChangedType::InWorldBoss, {});

    EXPECT_EQ(Towers().StageUnlockCount(), 14);
    EXPECT_FALSE(Towers().GetFactoryLockByLocation(13));
    EXPECT_THAT(Towers().GetAllTowers(true), IsEmpty());
    // The count is taken after the map event, so what follows measures the build alone.
    const int savesBefore = saves->factorySaves;
    ASSERT_TRUE(Towers().TrySpawnAtFactory());
    EXPECT_EQ(saves->factorySaves, savesBefore) << "a challenge's tower is not saved";

    battle.state->inWorldBoss = false;
    for (const Ref<TowerBehavior>& tower : Towers().GetAllTowers(true))
        tower->Destroy();
    world->changing.Raise(EMapChangedType::OutWorldBoss, {});
    // The two saved towers return and the one built in the challenge is gone. Slot 2 stays empty,
    // and slot 13 is locked again by the player's level.
    EXPECT_EQ(Factory(0)->m_id, 1);
    EXPECT_EQ(Factory(1)->m_id, 3);
    EXPECT_EQ(Factory(2), nullptr);
    EXPECT_TRUE(Towers().GetFactoryLockByLocation(13));
}

TEST_F(TowerSlotsTest, LevelStartTurnsStageTowersTowardTheSummonPath) {
    world->mapMaxLevel = 3;
    saves->savedStage = {{1, 1}, {0, 0}};
    Login();
    // The height of 30 must not tilt the tower: it is expected to face level along forward.
    world->summonStart = {0, 30, 100};
    Towers().OnLevelStart(2, 1);
    battle.Seconds(1, 1.0f / 30);

    EXPECT_TRUE(NearlyEqual(Stage(0)->forward(), Vector3::FORWARD));
    world->summonStart = {100, 0, 0};
    Towers().OnLevelStart(3, 1);
    battle.Seconds(1, 1.0f / 30);
    EXPECT_TRUE(NearlyEqual(Stage(0)->forward(), Vector3::RIGHT));
}

TEST_F(TowerSlotsTest, PetStandsIdleAtALevelsStartEvenWithoutASummonPathAndCheersAtItsEnd) {
    Login();
    Towers().OnPetChanged(IndexerStatic::GetPet(1));
    const Ref<TowerBehavior> pet = Towers().GetOtherTowers().at(0);
    const Ref<test::FakeAnimationView> view = Make<test::FakeAnimationView>();
    pet->m_animator->Register(*view);
    world->hasSummonPath = false;
    Towers().OnLevelStart(1, 1);
    EXPECT_THAT(view->calls, ElementsAre("Idle"));

    // Undoes any earlier turn, so that the yaw checked below can come from the level's completion
    // alone. No frame runs in between, so the pet has to turn at once.
    pet->rotation = Rotation::IDENTITY;
    Towers().OnLevelComplete(1, 2);
    EXPECT_THAT(view->calls, ElementsAre("Idle", "Win"));
    EXPECT_TRUE(NearlyEqual(pet->forward(), Rotation::FromEuler(0, TowerManager::PET_YAW, 0) * Vector3::FORWARD));
}

TEST_F(TowerSlotsTest, GrowthCacheChangeReworksEveryTowersBaseDamage) {
    world->builderLevel = 5;
    saves->savedFactory = {{1, 7}};
    saves->savedStage = {{1, 5}};
    Login();
    // The growth caches are static and hold both the builder's level and the coefficient, so both
    // are set before the event tells the towers to recompute.
    BigValueCacheManager::s_builderLevelCache = 5;
    BigValueCacheManager::s_towerDamageCoefCache = Value(100);
    BigValueCacheManager::onValueCacheUpdateEvent.Raise(BigValueCacheManager::EValueCacheType::BuilderLevel);

    // Damage 10 × the growth 100 × 1.5 for each level above the builder's.
    EXPECT_DOUBLE_EQ(Factory(0)->m_attacker->CacheDamage().ToDouble(), 2250);
    EXPECT_DOUBLE_EQ(Stage(0)->m_attacker->CacheDamage().ToDouble(), 1000);
}

TEST_F(TowerSlotsTest, LogoutLeavesTheMapsEventsAndTheGrowthCaches) {
    // The event is static and may carry handlers from elsewhere, so the test compares with this
    // count and not with zero.
    const std::size_t cacheHandlers = BigValueCacheManager::onValueCacheUpdateEvent.Count();
    saves->savedFactory = {{1, 1}};
    Login();
    EXPECT_EQ(BigValueCacheManager::onValueCacheUpdateEvent.Count(), cacheHandlers + 1);
    battle.Logout();
    // The fixture still holds `world` after the logout, so its signals can be checked for handlers
    // left behind.
    EXPECT_TRUE(world->changing.Empty());
    EXPECT_TRUE(world->finished.Empty());
    EXPECT_EQ(BigValueCacheManager::onValueCacheUpdateEvent.Count(), cacheHandlers);
}

}  // namespace
}  // namespace OrvixLogic
