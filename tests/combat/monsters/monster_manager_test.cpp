/*
 * Drives a MonsterManager through waves and checks when monsters appear, how much health they get,
 * who hears about them and when the level counts as won. A test usually starts a wave in
 * MonsterWorld, moves time on with Update and kills through ApplyDamage, then reads the live list,
 * the stage's completed count or a listener's journal. The growth caches and the monster events
 * are static, so the manager and the tests share them, and a cache must be set before the wave
 * that uses it.
 */
#include <vector>

#include <gmock/gmock.h>

#include "battle/economy/big_value_cache_manager.h"
#include "battle/economy/resource_manager.h"
#include "combat/damage_detail.h"
#include "combat/monsters/monster_health.h"
#include "config/constants/common_config.h"
#include "monster_world.h"
#include "support/log_capture.h"

namespace OrvixLogic::test {
namespace {

constexpr float SPAWN_INTERVAL = 0.6f;
/// Monster 1's wave health at one open stage slot: (1.175 × 1 + 0.75) × 100, the growth cache being 1.
const double MONSTER_1_HEALTH = (CommonConfig::MonsterInfo::s_monsterHealthCoef2 + 0.75) * 100;

class MonsterManagerTest : public testing::Test {
protected:
    // The member world is already built when this body runs. With the cache at 1, a wave's health
    // is the plain base formula, 192.5 for monster 1.
    MonsterManagerTest() { BigValueCacheManager::s_monsterHealthCoefCache = Value(1.0); }

    // The seconds are real time at game speed 1. A wait that ends in one tick may bring its
    // monster only in the next, which is why some tests add another short tick.
    void Tick(float seconds = 0.1f) { world.monsters->Update(seconds, 1); }

    // The damage of 1e9 is far above the wave healths used here, so one hit kills. A failed ASSERT
    // leaves only this helper, and the calling test runs on.
    void Kill(const Ref<MonsterBehavior>& monster) {
        const auto detail =
            Make<DamageDetail>(nullptr, monster, Value(1e9), EDamageType::Sharp, EDamageBy::TowerProjectile);
        ASSERT_TRUE(monster->m_health->ApplyDamage(*detail, false));
    }

    MonsterWorld world;
};

TEST_F(MonsterManagerTest, AWaveSpawnsInTheNextTickAndThenEverySixTenthsOfASecond) {
    world.StartWave("1,0|1,0|1,0|2,0");
    EXPECT_TRUE(world.monsters->IsSpawning());
    std::vector<int> spawnedAt;
    // Starts as true, so the check below also fails if the fourth monster does not come.
    bool spawningAfterLast = true;
    for (int frame = 1; frame <= 130; ++frame) {
        const std::size_t before = world.Live().size();
        // A step of 1/64 s is exact in binary, so the summed time has no rounding that could move
        // a spawn by a frame.
        world.monsters->Update(1.0f / 64, 1);
        if (world.Live().size() > before) spawnedAt.push_back(frame);
        // Read in the very frame of the fourth spawn: the flag must drop with the last entry, not
        // one interval later.
        if (spawnedAt.size() == 4 && spawnedAt.back() == frame) spawningAfterLast = world.monsters->IsSpawning();
    }
    // 0.6 s is 38.4 frames: each wait ends in the first frame past it, and the overshoot shortens the next.
    EXPECT_THAT(spawnedAt, testing::ElementsAre(1, 41, 80, 120));
    EXPECT_FALSE(spawningAfterLast);
    // Maximum health is kept per id, so four entries give two keys. The total counts each entry: 3
    // × 192.5 + 770 = 1347.5.
    EXPECT_EQ(world.monsters->MonsterIdToMaxHealthMap().size(), 2u);
    EXPECT_NEAR(world.monsters->TotalMonsterHealth().ToDouble(),
                3 * MONSTER_1_HEALTH + (CommonConfig::MonsterInfo::s_monsterHealthCoef2 + 0.75) * 400, 1e-6);
}

TEST_F(MonsterManagerTest, TheSpawnTimerCountsGameTime) {
    world.StartWave("1,0|1,0|1,0");
    world.monsters->Update(1.0f / 64, 3);
    ASSERT_EQ(world.Live().size(), 1u);
    // 0.6 s of game time at speed 3 is 0.2 s: 13 frames of 1/64 s.
    for (int frame = 0; frame < 12; ++frame)
        world.monsters->Update(1.0f / 64, 3);
    EXPECT_EQ(world.Live().size(), 1u);
    // Twelve frames were still too few. These two cover the 13th, in which the wait runs out, and
    // the one after it, in which the monster may appear.
    world.monsters->Update(1.0f / 64, 3);
    world.monsters->Update(1.0f / 64, 3);
    EXPECT_EQ(world.Live().size(), 2u);
}

TEST_F(MonsterManagerTest, ReplaysAndDifficultyScaleTheNextWavesHealth) {
    struct Case {
        int level;
        int maxLevelReal;
        float difCoef;
        double rate;
    };
    // A difCoef of −1 adds no factor, while 0.5 halves the health. Below the best level a replay
    // is weaker: level 7 of 20 gives 0.75 × 192.5 = 144.375, and level 10 gives 96.25.
    const Case cases[] = {{7, 7, -1, 1}, {7, 20, -1, 0.75}, {10, 20, -1, 0.5}, {7, 7, 0.5f, 0.5}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.level);
        world.stage->level = test.level;
        world.stage->maxLevelReal = test.maxLevelReal;
        // Comes before StartWave, because the wave's health map is filled there with the
        // difficulty in force.
        world.monsters->RechallengeBoss(test.difCoef);
        world.StartWave("1,0");
        EXPECT_NEAR(world.monsters->MonsterIdToMaxHealthMap().at(1).ToDouble(), MONSTER_1_HEALTH * test.rate, 1e-6);
        Tick();
        // The newest monster is at the back of the list; its own maximum must match the map's
        // entry for its id.
        EXPECT_NEAR(world.Live().back()->m_health->MaxHealth().ToDouble(), MONSTER_1_HEALTH * test.rate, 1e-6);
    }
}

TEST_F(MonsterManagerTest, OnlyTheKillThatEmptiesTheMapAfterTheLastSpawnCompletesTheLevel) {
    world.StartWave("1,0|1,0");
    std::vector<double> paid;
    MonsterManager::OnMonsterDead.Add([&paid](MonsterBehavior& monster, const Ref<UnitEntity>& /*murder*/, Value coin) {
        EXPECT_TRUE(monster.IsValid());  // Paid before it is destroyed.
        paid.push_back(coin.ToDouble());
    });
    Tick();
    // The map is empty after this kill, but one entry is still to spawn, so the level must not
    // complete yet.
    Kill(world.Live().front());
    EXPECT_TRUE(world.Live().empty());
    EXPECT_EQ(world.stage->completed, 0);
    Tick(SPAWN_INTERVAL);
    Tick();
    ASSERT_EQ(world.Live().size(), 1u);
    // This reference keeps the object readable after the kill, so that IsValid can show it was
    // destroyed.
    const Ref<MonsterBehavior> last = world.Live().front();
    Kill(last);
    EXPECT_FALSE(last->IsValid());
    EXPECT_EQ(world.stage->completed, 1);
    EXPECT_EQ(paid.size(), 2u);
}

TEST_F(MonsterManagerTest, ArrivalSumsWhatIsLeftBeforeTheListenersClearTheMap) {
    // The stage flow prepares the level again inside the arrival, which clears the map.
    class ClearingFlow : public WaveJournal {
    public:
        // The base class notes "arrive" first, so the journal shows the clearing as a result of
        // the arrival.
        void OnMonsterArrive() override {
            WaveJournal::OnMonsterArrive();
            manager->ClearAndStopSpawn();
        }
        MonsterManager* manager = nullptr;
    };
    const auto flow = Make<ClearingFlow>();
    flow->manager = world.monsters.get();
    // The manager is handed a plain pointer, so the flow is deregistered at the end, before its
    // own reference goes.
    world.monsters->Regist<IMonsterManagerCallback>(flow.get());
    world.StartWave("1,0|1,0|1,0");
    Tick();
    Tick(SPAWN_INTERVAL);
    // Adds no time; it lets the second monster, whose wait has just ended, come out at the start
    // of the path.
    Tick(0);
    ASSERT_EQ(world.Live().size(), 2u);
    world.Live().back()->m_health->SetHealth(Value(40.0));
    // The first walks its 10 units at speed 2; the second is 1.2 behind.
    Tick(4.5f);
    EXPECT_THAT(flow->calls, testing::ElementsAre("begin", "arrive", "clear"));
    EXPECT_TRUE(world.Live().empty());
    EXPECT_FALSE(world.monsters->IsSpawning());
    // The sum is 192.5 + 40 = 232.5 although the map is empty by now. The third entry had not
    // spawned and is not counted.
    EXPECT_NEAR(world.monsters->RemainingMonsterHealth().ToDouble(), MONSTER_1_HEALTH + 40, 1e-6);
    world.monsters->Deregist<IMonsterManagerCallback>(flow.get());
}

TEST_F(MonsterManagerTest, AnEntryThatCannotBeSpawnedIsSkippedBeforeAnyUnitIsMade) {
    LogCapture log;
    world.StartWave("1,0|77,0|1,99|1,0");  // Monster 77 has no row; path 99 does not exist.
    // Taken after the wave starts and before the first tick, so the difference counts only units
    // made by spawning.
    const int unitsBefore = world.battle.Game().Get<EntityManager>()->Count();
    for (int tick = 0; tick < 7; ++tick)
        Tick(SPAWN_INTERVAL);
    EXPECT_EQ(world.Live().size(), 2u);
    // Two good entries, two units: the rejected entries left no half-built unit behind.
    EXPECT_EQ(world.battle.Game().Get<EntityManager>()->Count() - unitsBefore, 2);
    EXPECT_FALSE(world.monsters->IsSpawning());
    // A direct Spawn call throws for an empty path list, whereas a bad wave entry is logged and
    // passed over.
    EXPECT_THROW(world.monsters->Spawn(1, {}, 0, MonsterManager::ESpawnMonsterType::Manual), std::invalid_argument);
    EXPECT_THROW(world.monsters->Spawn(5, world.map->paths, 0, MonsterManager::ESpawnMonsterType::Manual),
                 std::invalid_argument);    // No health in this wave.
    EXPECT_EQ(log.Count("monster 77"), 2);  // Its health, and its entry.
    EXPECT_EQ(log.Count("path 99"), 1);
}

TEST_F(MonsterManagerTest, AWaveWhoseLastEntryCannotBeSpawnedEndsWithTheLastKill) {
    LogCapture log;
    world.StartWave("1,0|77,0");
    Tick();
    Kill(world.Live().front());
    EXPECT_EQ(world.stage->completed, 0);
    Tick(SPAWN_INTERVAL);
    // The last kill came too early to complete the level, so the failing entry has to do it once
    // it finds the map empty.
    Tick();  // Monster 77 has no row: nothing is left to kill.
    EXPECT_FALSE(world.monsters->IsSpawning());
    EXPECT_EQ(world.stage->completed, 1);
}

TEST_F(MonsterManagerTest, ALevelWithoutItsWaveIsLoggedAndSpawnsNothing) {
    world.StartWave("1,0|1,0");
    Tick();
    LogCapture log;
    const int missing = 5555;
    // The first wave still has a live monster and an entry to come. Both must go, even though
    // there is no new wave to replace them.
    EXPECT_NO_THROW(world.monsters->OnLevelPrepare(2, missing));
    EXPECT_NO_THROW(world.monsters->OnLevelStart(2, missing));
    EXPECT_FALSE(world.monsters->IsSpawning());
    for (int tick = 0; tick < 3; ++tick)
        Tick(SPAWN_INTERVAL);
    EXPECT_TRUE(world.Live().empty());
    // One message comes from the prepare and one from the start. The empty map that follows does
    // not count as a win.
    EXPECT_EQ(log.Count("level 2"), 2);
    EXPECT_EQ(world.stage->completed, 0);
}

TEST_F(MonsterManagerTest, AMonsterWhoseAffixHasNoRowIsNotMade) {
    // No candidate has a row, so the outcome does not depend on which one is drawn.
    CommonConfig::MonsterEffect::s_monsterValidEffectArray = {99991, 99992, 99993, 99994, 99995, 99996};
    world.stage->level = 51;
    world.stage->maxLevelReal = 51;
    LogCapture log;
    world.StartWave("1,0");
    ASSERT_EQ(world.monsters->CurrentEffectList().size(), 1u);
    const int unitsBefore = world.battle.Game().Get<EntityManager>()->Count();
    Tick();
    EXPECT_TRUE(world.Live().empty());
    EXPECT_EQ(world.battle.Game().Get<EntityManager>()->Count(), unitsBefore);
    EXPECT_EQ(log.Count("no affix effect"), 1);
}

TEST_F(MonsterManagerTest, TheFirstMonsterIsTheFurthestAndTheEarliestAmongEquals) {
    EXPECT_EQ(world.monsters->GetFirstMonster(), nullptr);
    // Spawn refuses an id without a wave health, so the entry is written by hand in place of a
    // wave.
    world.monsters->MonsterIdToMaxHealthMap()[1] = Value(1.0);
    const auto spawn = [this](float distance) {
        const Ref<MonsterBehavior> monster =
            world.monsters->Spawn(1, world.map->paths, distance, MonsterManager::ESpawnMonsterType::Manual);
        // Spawn does not put the monster into the live list by itself, and the searches below look
        // there.
        world.Live().push_back(monster);
        return monster;
    };
    const Ref<MonsterBehavior> a = spawn(3);
    const Ref<MonsterBehavior> b = spawn(5);
    const Ref<MonsterBehavior> c = spawn(5);
    const Ref<MonsterBehavior> d = spawn(1);
    // Both b and c stand at 5, and b wins because it was added first.
    EXPECT_EQ(world.monsters->GetFirstMonster(), b);
    EXPECT_EQ(world.monsters->GetLastMonster(), d);
    RangeQueryBuffer near;
    // Monster a at 3 is exactly 2 away and still counts, so the limit is inclusive; d at 1 is 4
    // away and falls out. Hits follow the order of the live list.
    EXPECT_EQ(world.monsters->OverlapSphere_Monster({5, 0, 0}, 1, near), 3);  // Within the radius + 1.
    EXPECT_EQ(near[0], a);
    (void)c;
}

TEST_F(MonsterManagerTest, ClearingTellsTheListenersOnlyWhenThereWereMonsters) {
    const auto journal = Make<WaveJournal>();
    world.monsters->Regist<IMonsterManagerCallback>(journal.get());
    // Nothing is alive yet, so this call must leave no "clear" in the journal.
    world.monsters->ClearAndStopSpawn();
    world.StartWave("1,0|1,0");
    Tick();
    world.monsters->ClearAndStopSpawn();
    EXPECT_THAT(journal->calls, testing::ElementsAre("begin", "clear"));
    EXPECT_FALSE(world.monsters->IsSpawning());
    world.monsters->Deregist<IMonsterManagerCallback>(journal.get());
}

TEST_F(MonsterManagerTest, AMapLoadForgetsTheMonstersAndLeavesTheirUnitsToTheEntityManager) {
    const auto journal = Make<WaveJournal>();
    world.monsters->Regist<IMonsterManagerCallback>(journal.get());
    world.StartWave("1,0|1,0");
    Tick();
    // The live list is emptied and the second entry dropped, but no "clear" is reported, unlike
    // with ClearAndStopSpawn.
    world.map->onPreLoadMap.Raise(EMapChangedType::Init, 1);
    EXPECT_TRUE(world.Live().empty());
    EXPECT_FALSE(world.monsters->IsSpawning());
    EXPECT_THAT(journal->calls, testing::ElementsAre("begin"));
    world.monsters->Deregist<IMonsterManagerCallback>(journal.get());
}

TEST(MonsterManagerEconomyTest, AKillIsPaidByTheEconomyBeforeTheDeathIsAnnounced) {
    // The world is built with false and logged in by hand below, since the economy has to be
    // hooked in before the managers are initialised.
    MonsterWorld world(false);
    RoleData& role = *world.battle.role;
    role.ntfSycnStageInfo = [](std::uint32_t /*mapLevel*/, std::uint32_t /*playerLevel*/, std::uint64_t /*exp*/) {};
    const auto economy = Make<ResourceManager>();
    const Action previous = GameManager::OnBeforeInitManager;
    // Calls the earlier hook first, so the managers it sets up are kept, then puts the economy in
    // front at position 0.
    GameManager::OnBeforeInitManager = [previous, economy] {
        previous();
        GameManager::Instance().InsertManager(0, economy);
    };
    world.battle.Login();
    BigValueCacheManager::s_monsterHealthCoefCache = Value(1.0);
    BigValueCacheManager::s_monsterGainCoefCache = Value(2.0);
    world.StartWave("1,0");
    world.monsters->Update(0.1f, 1);
    ASSERT_EQ(world.Live().size(), 1u);
    const Value before = economy->Coin();
    // Stays 0 if the handler is not called, so the last check also proves that the death was
    // announced.
    double announced = 0;
    MonsterManager::OnMonsterDead.Add([&](MonsterBehavior& /*monster*/, const Ref<UnitEntity>& /*murder*/, Value coin) {
        announced = coin.ToDouble();
        EXPECT_NEAR((economy->Coin() - before).ToDouble(), 6, 1e-9);  // Gain 2 × the row's 3 coins.
    });
    const auto detail =
        Make<DamageDetail>(nullptr, world.Live().front(), Value(1e9), EDamageType::Sharp, EDamageBy::TowerProjectile);
    ASSERT_TRUE(world.Live().front()->m_health->ApplyDamage(*detail, false));
    EXPECT_NEAR(announced, 6, 1e-9);
}

// Static events outlive a world, and a handler left in one would keep pointing at locals of a
// finished test. The logout must also remove the manager's own handlers from the map's events.
TEST(MonsterManagerLifeTest, ALogoutDropsTheStaticEventsHandlers) {
    MonsterWorld world;
    int spawns = 0;
    MonsterManager::OnSpawnMonster.Add(
        [&spawns](MonsterBehavior& /*monster*/, MonsterManager::ESpawnMonsterType /*type*/) { ++spawns; });
    world.battle.Logout();
    EXPECT_TRUE(MonsterManager::OnSpawnMonster.Empty());
    EXPECT_EQ(world.map->onPreLoadMap.Count(), 0u);
    EXPECT_EQ(world.map->onMapChanging.Count(), 0u);
}

}  // namespace
}  // namespace OrvixLogic::test
