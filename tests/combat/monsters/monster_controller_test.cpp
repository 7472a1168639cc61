/*
 * Checks how a monster moves along its path, how stuns and speed bonuses change that, how healing
 * is announced, and how spawned monsters are grouped into batches. The controller tests share a
 * small world with one monster on a bent path of length 8, and move it through the monster
 * manager, the controller or whole battle frames. Expected positions follow from the speed of 2
 * and the distance covered. The batch test spawns its own monsters and calls a batch manager
 * directly.
 */
#include <vector>

#include <gmock/gmock.h>

#include "battle/economy/big_value_cache_manager.h"
#include "combat/monsters/monster_behavior_manager.h"
#include "combat/monsters/monster_health.h"
#include "config/indexer_static.h"
#include "config/records/effect_data.h"
#include "effects/buffs/monster_buff_controller.h"
#include "effects/buffs/ubuff_data_store.h"
#include "monster_world.h"

namespace OrvixLogic::test {
namespace {

/// A monster 1 (speed 2) on two segments of lengths 3 and 5, spawned at `distance` by the manager.
struct Walker {
    // The health values and the path are set before Spawn, which is handed the path and places the
    // monster on it.
    explicit Walker(float distance = 0) {
        BigValueCacheManager::s_monsterHealthCoefCache = Value(1.0);
        world.map->paths = {StraightPath({{0, 0, 0}, {3, 0, 0}}), StraightPath({{3, 0, 0}, {3, 0, 5}})};
        world.monsters->MonsterIdToMaxHealthMap()[1] = Value(100.0);
        monster = world.monsters->Spawn(1, world.map->paths, distance, MonsterManager::ESpawnMonsterType::Stage);
        // Spawn alone does not do this. The manager's Update walks the monsters in this list, and
        // an arrival takes them out of it.
        world.Live().push_back(monster);
    }

    MonsterController& Controller() const { return *monster->m_controller; }
    // A single update for the whole time, not a run of frames, so one call may carry the monster
    // past a corner.
    void Walk(float seconds) { world.monsters->Update(seconds, 1); }

    MonsterWorld world;
    Ref<MonsterBehavior> monster;
};

TEST(MonsterControllerTest, WalksItsSegmentsAtItsSpeedAndArrivesOnce) {
    Walker walker;
    const auto listener = Make<WaveJournal>();
    WaveJournal& journal = *listener;
    walker.world.monsters->Regist<IMonsterManagerCallback>(listener.get());
    walker.Walk(1);
    EXPECT_TRUE(NearlyEqual(walker.monster->position, {2, 0, 0}));
    // Two more seconds bring the distance to 6: 3 use up the first segment and the other 3 lead
    // into the second, hence (3, 0, 3).
    walker.Walk(2);
    EXPECT_TRUE(NearlyEqual(walker.monster->position, {3, 0, 3}));
    EXPECT_FLOAT_EQ(walker.Controller().Progress(), 6.0f / 8);
    walker.Walk(1);
    EXPECT_THAT(journal.calls, testing::ElementsAre("arrive"));
    EXPECT_FALSE(walker.monster->IsValid());
    EXPECT_TRUE(walker.world.Live().empty());
    EXPECT_EQ(walker.world.map->projectileClears, 1);
    // The listener was made after the walker and so goes out of scope before it; the manager must
    // not keep it until then.
    walker.world.monsters->Deregist<IMonsterManagerCallback>(listener.get());
}

TEST(MonsterControllerTest, SetPathPlacesTheMonsterAcrossSegments) {
    Walker walker(4);
    EXPECT_TRUE(NearlyEqual(walker.monster->position, {3, 0, 1}));
    EXPECT_FLOAT_EQ(walker.Controller().MovedDistance(), 4);
    EXPECT_FLOAT_EQ(walker.Controller().TotalDistance(), 8);
}

TEST(MonsterControllerTest, ALoopingMonsterStandsForAFrameAndStartsAgain) {
    Walker walker(7);
    walker.Controller().SetIsLoop(true);
    walker.Walk(0.25f);  // 7.5
    const Vector3 before = walker.monster->position;
    // The step would reach 8.5 on a path of 8. The distance returns to 0 and the extra 0.5 is
    // dropped, as the next half second leads to 1 and not to 1.5.
    walker.Walk(0.5f);  // The end: it stays where it stood.
    EXPECT_EQ(walker.monster->position, before);
    EXPECT_EQ(walker.Controller().MovedDistance(), 0);
    EXPECT_TRUE(walker.Controller().IsLoopLast());
    walker.Walk(0.5f);
    EXPECT_TRUE(NearlyEqual(walker.monster->position, {1, 0, 0}));
    EXPECT_TRUE(walker.monster->IsValid());
}

TEST(MonsterControllerTest, StunsStopTheWalkAndSpeedBonusesNeverMakeItNegative) {
    Walker walker;
    walker.Controller().SetStun(true, 1);
    walker.Controller().SetStun(true, 1);
    // Stuns add up: two were set and one is lifted, so the monster still stands until ClearStun
    // drops the rest.
    walker.Controller().SetStun(false, 1);
    walker.Walk(1);
    EXPECT_EQ(walker.Controller().MovedDistance(), 0);
    walker.Controller().ClearStun();
    walker.Controller().AddAdditiveSpeed(-0.5f);
    EXPECT_FLOAT_EQ(walker.Controller().MoveSpeed(), 1);
    walker.Walk(1);
    EXPECT_FLOAT_EQ(walker.Controller().MovedDistance(), 1);
    // The bonuses now sum to -1.5, which would give 2 * (1 - 1.5) = -1, and the speed stops at 0.
    // The sum itself is not cut off: taking back -1.5 returns exactly to 2, where a sum held at -1
    // would end at 3.
    walker.Controller().AddAdditiveSpeed(-1);
    EXPECT_EQ(walker.Controller().MoveSpeed(), 0);
    walker.Controller().ReduceAdditiveSpeed(-1.5f);
    EXPECT_FLOAT_EQ(walker.Controller().MoveSpeed(), 2);
}

TEST(MonsterControllerTest, StunsBackToBackAreShortenedByAQuarterEachUntilTheyVanish) {
    Walker walker;
    const auto stun = Make<UBuffDataStore>();
    const auto row = Make<EffectDataItem>();
    row->effect_type = static_cast<int>(EEffectType::Stun);
    stun->m_effectData = Make<EffectData>(*row);
    MonsterController& controller = walker.Controller();
    std::vector<float> lasted;
    for (int count = 0; count < 6; ++count) {
        // Attaching overwrites the remaining time with the shortened one, so every round has to
        // start from 2 again. The first two stuns keep it all; the next ones keep 0.75, 0.5, 0.25
        // and 0 of it.
        stun->m_fRemainTime = 2;
        controller.OnBuffAttached(nullptr, *stun, *walker.monster);
        lasted.push_back(stun->m_fRemainTime);
        controller.Update(stun->m_fRemainTime, 1);  // The stun runs out, and the window with it.
        controller.OnBuffDetached(*stun, *walker.monster, EBuffDetachType::Expired);
    }
    EXPECT_THAT(lasted, testing::ElementsAre(2, 2, 1.5f, 1, 0.5f, 0));
    controller.Update(3, 1);
    stun->m_fRemainTime = 2;
    controller.OnBuffAttached(nullptr, *stun, *walker.monster);
    EXPECT_EQ(stun->m_fRemainTime, 2);  // Three quiet seconds end the shortening.
}

TEST(MonsterControllerTest, TheEffectsBuffsStunAndSlowTheWalkAndStunsInARowAreShortened) {
    Walker walker;
    walker.world.Live().clear();  // Walked by hand here.
    MonsterBuffController& buffs = *walker.monster->m_buffController;
    const Ref<BuffData> stun = IndexerStatic::GetBuff(11205);
    const Ref<BuffData> slow = IndexerStatic::GetBuff(10102);
    ASSERT_TRUE(stun && slow);
    std::vector<float> lasted;
    for (int count = 0; count < 3; ++count) {
        buffs.AttachBuff(stun, nullptr, 2);
        // Read after attaching, when the controller has already shortened the time; the third stun
        // is down to 1.5 s here.
        lasted.push_back(buffs.GetBuff(stun)->m_fRemainTime);
        EXPECT_TRUE(walker.Controller().IsStun());
        // The extra 0.1 s is three frames, enough for the buff to expire, and far less than the
        // three quiet seconds that would end the shortening.
        walker.world.battle.Seconds(lasted.back() + 0.1f, 1.0f / 30);
        EXPECT_FALSE(buffs.HasBuff(stun));
        EXPECT_FALSE(walker.Controller().IsStun());
    }
    EXPECT_THAT(lasted, testing::ElementsAre(2, 2, 1.5f));
    buffs.AttachBuff(slow, nullptr, 10);
    EXPECT_FLOAT_EQ(walker.Controller().MoveSpeed(), 2 * 0.7f);
}

TEST(MonsterControllerTest, HealListenersSeeTheHealthBeforeTheCap) {
    Walker walker;
    MonsterHealth& health = *walker.monster->m_health;
    health.SetHealth(Value(90.0));
    double seen = 0;
    // Listeners get the full 50 points, though only 10 of them fit below the maximum of 100. They
    // run between the addition, 90 + 50 = 140, and the cut to 100, so they can tell how much was
    // too much.
    health.OnHeal.Add([&](MonsterBehavior& monster, Value point) {
        EXPECT_EQ(&monster, walker.monster.get());
        EXPECT_EQ(point.ToDouble(), 50);
        seen = health.Health().ToDouble();
    });
    health.Heal(Value(50.0));
    EXPECT_EQ(seen, 140);
    EXPECT_EQ(health.Health().ToDouble(), 100);
}

TEST(MonsterBehaviorManagerTest, BatchesOfFifteenAreClearedOnceAndTheirIdsReused) {
    MonsterWorld world;
    BigValueCacheManager::s_monsterHealthCoefCache = Value(1.0);
    world.monsters->MonsterIdToMaxHealthMap()[1] = Value(1.0);
    std::vector<Ref<MonsterBehavior>> spawned;
    spawned.reserve(31);
    for (int count = 0; count < 31; ++count) {
        spawned.push_back(world.monsters->Spawn(1, world.map->paths, 0, MonsterManager::ESpawnMonsterType::Stage));
    }
    MonsterBehaviorManager batches;
    batches.Init();
    // The first 15 fill batch 0 and the 16th opens batch 1.
    for (int index = 0; index < 16; ++index)
        batches.Add(*spawned[static_cast<std::size_t>(index)]);
    EXPECT_EQ(batches.m_currentBatch, 1);
    int cleared = 0;
    const Delegate<void()> count = [&cleared] { ++cleared; };
    for (int index = 0; index < 14; ++index)
        batches.Remove(*spawned[static_cast<std::size_t>(index)]);
    // One monster of batch 0 is left, so it does not count as cleared yet.
    batches.Check(count);
    EXPECT_EQ(cleared, 0);
    batches.Remove(*spawned[14]);
    batches.Remove(*spawned[14]);  // Ignored.
    batches.Check(count);
    // A cleared batch is reported once; this second check must not call `count` again.
    batches.Check(count);
    EXPECT_EQ(cleared, 1);
    // Batch 1 holds one monster, so 14 of these 15 fill it and the last one needs another batch.
    // Id 0 is free by then and is taken again, so no batch 2 appears in the list.
    for (int index = 16; index < 31; ++index)
        batches.Add(*spawned[static_cast<std::size_t>(index)]);
    EXPECT_EQ(batches.m_currentBatch, 0);  // The 16th of batch 1 opens the cleared batch 0 again.
    EXPECT_THAT(batches.m_allBatchList, testing::ElementsAre(0, 1));
}

}  // namespace
}  // namespace OrvixLogic::test
