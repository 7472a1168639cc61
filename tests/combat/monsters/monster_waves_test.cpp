/*
 * Checks the rules laid over plain waves: affixes with their saving and placement, the split on
 * death, the world boss and the cycle challenge. Affixes are evaluated when a level starts its
 * wave, from the level, the best level reached and a count of skipped changes, and GameSaveManager
 * carries them over a login. The two special modes are entered by setting the battle state,
 * raising onMapChanging with a payload and then calling OnLevelStart. Time moves only through
 * Update, and the timings sit close to the limits being tested, so a changed step can move a spawn
 * or a countdown.
 */
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <vector>

#include <gmock/gmock.h>

#include "battle/economy/big_value_cache_manager.h"
#include "battle/map/map_switch_data.h"
#include "battle/saves/game_save_manager.h"
#include "combat/damage_detail.h"
#include "combat/monsters/monster_effector_flocks.h"
#include "combat/monsters/monster_health.h"
#include "config/constants/common_config.h"
#include "monster_world.h"
#include "platform/frame/random.h"
#include "support/log_capture.h"

namespace OrvixLogic::test {
namespace {

/// Monster 1's wave health at one open stage slot, the growth cache being 1.
const double MONSTER_1_HEALTH = (CommonConfig::MonsterInfo::s_monsterHealthCoef2 + 0.75) * 100;

class MonsterWavesTest : public testing::Test {
protected:
    // Replaces whatever growth value the static cache held, so monster 1 has 192.5 health in
    // ordinary waves.
    MonsterWavesTest() { BigValueCacheManager::s_monsterHealthCoefCache = Value(1.0); }

    void Tick(float seconds, float gameSpeed = 1) { world.monsters->Update(seconds, gameSpeed); }

    // The damage is far beyond the grown healths of the challenge modes, such as about 3.5 million
    // for monster 1 at level 10, so one hit still kills.
    static void Kill(const Ref<MonsterBehavior>& monster) {
        const auto detail =
            Make<DamageDetail>(nullptr, monster, Value(1e300), EDamageType::Sharp, EDamageBy::TowerProjectile);
        ASSERT_TRUE(monster->m_health->ApplyDamage(*detail, false));
    }

    /// The level prepared and started, with a wave of two ids.
    void PrepareLevel(int level) {
        world.stage->level = level;
        // With two ids in the wave, a level with two affixes has two monsters to place them on.
        world.StartWave("1,0|2,0");
    }

    const std::vector<int>& Affixes() const { return world.monsters->CurrentEffectList(); }

    MonsterWorld world;
};

TEST_F(MonsterWavesTest, AffixesComeAtFiftyOneAndChangeEveryFifteenLevels) {
    PrepareLevel(50);
    EXPECT_TRUE(Affixes().empty());
    EXPECT_EQ(world.monsters->LastMonsterEffectChangeLevel(), -1);
    std::vector<std::vector<int>> lists;
    for (int level = 51; level <= 66; ++level) {
        // Raising the best level along with the current one keeps the replay rule out of this
        // part.
        world.stage->maxLevelReal = level;
        PrepareLevel(level);
        lists.push_back(Affixes());
    }
    ASSERT_EQ(lists.front().size(), 1u);
    // The sixteen lists hold one drawing for 51 to 65 and another from 66, where the next block of
    // fifteen begins.
    EXPECT_EQ(std::ranges::count(lists, lists.front()), 15);  // 51 to 65.
    ASSERT_EQ(lists.back().size(), 1u);
    EXPECT_NE(lists.back(), lists.front());
    EXPECT_EQ(world.monsters->LastMonsterEffectChangeLevel(), 66);
    // Replaying below the best level changes only at every second evaluation.
    world.stage->maxLevelReal = 300;
    const std::vector<int> at66 = Affixes();
    // Level 81 starts a new block but lies below the best level, so the change is skipped and
    // counted. At 96 the second evaluation makes the change and sets the count back to 0.
    PrepareLevel(81);
    EXPECT_EQ(Affixes(), at66);
    EXPECT_EQ(world.monsters->EffectSkipCount(), 1);
    PrepareLevel(96);
    EXPECT_NE(Affixes(), at66);
    EXPECT_EQ(world.monsters->EffectSkipCount(), 0);
    // From 201 two differing affixes, and below 51 none again.
    world.stage->maxLevelReal = 201;
    // Level 201 begins a block too, as 51 + 10 × 15, and being the best level it changes without a
    // skip.
    PrepareLevel(201);
    ASSERT_EQ(Affixes().size(), 2u);
    EXPECT_NE(Affixes()[0], Affixes()[1]);
    PrepareLevel(10);
    EXPECT_TRUE(Affixes().empty());
    EXPECT_EQ(world.monsters->LastMonsterEffectChangeLevel(), -1);
}

/// Hears the affix events.
class AffixJournal : public Object, public IMonsterEffectCallback {
public:
    void OnMonsterEffectChanged(const std::vector<int>& effectIdList) override { changed.push_back(effectIdList); }
    void OnMonsterEffectSpawn(const OrderedMap<int, std::vector<int>>& /*monsterIdToEffectMap*/) override { ++placed; }

    std::vector<std::vector<int>> changed;
    int placed = 0;
};

TEST(MonsterAffixSaveTest, TheSavedAffixesComeBackAtTheNextLoginCutToTheLevel) {
    // Not logged in yet: the save manager must be inserted by the hook before the first login
    // reads any affixes.
    MonsterWorld world(false);
    BigValueCacheManager::s_monsterHealthCoefCache = Value(1.0);
    const Action previous = GameManager::OnBeforeInitManager;
    GameManager::OnBeforeInitManager = [previous] {
        previous();
        GameManager::Instance().InsertManager(0, Make<GameSaveManager>());
    };
    world.battle.Login();
    world.stage->maxLevelReal = 201;
    world.stage->level = 51;
    world.StartWave("1,0");
    world.stage->level = 201;
    world.StartWave("1,0");
    const std::vector<int> saved = world.monsters->CurrentEffectList();
    // The cut below shows only if two affixes were saved.
    ASSERT_EQ(saved.size(), 2u);
    world.battle.Logout();
    // Level 150 allows one affix, so the restored pair has to shrink.
    world.stage->level = 150;
    const auto journal = Make<AffixJournal>();
    // Registered while logged out, so the journal hears the list that the login itself restores.
    world.monsters->Regist<IMonsterEffectCallback>(journal.get());
    world.battle.Login();
    // The cut drops the front of the list and keeps the later affix. The saved change level stays
    // 201 although the stage is at 150.
    EXPECT_THAT(world.monsters->CurrentEffectList(), testing::ElementsAre(saved[1]));
    EXPECT_EQ(world.monsters->LastMonsterEffectChangeLevel(), 201);
    EXPECT_THAT(journal->changed, testing::ElementsAre(testing::ElementsAre(saved[1])));
    world.StartWave("1,0");
    EXPECT_EQ(journal->placed, 1);
}

TEST(MonsterAffixSaveTest, ADamagedSaveLosesOnlyWhatCannotBeUsed) {
    MonsterWorld world(false);
    BigValueCacheManager::s_monsterHealthCoefCache = Value(1.0);
    Ref<GameSaveManager> saves;
    const Action previous = GameManager::OnBeforeInitManager;
    GameManager::OnBeforeInitManager = [previous, &saves] {
        previous();
        // The hook runs at each login and makes a new save manager; the captured reference gives
        // the test the current one to write to.
        saves = Make<GameSaveManager>();
        GameManager::Instance().InsertManager(0, saves);
    };
    world.battle.Login();
    const int affix = CommonConfig::MonsterEffect::s_monsterValidEffectArray.front();
    saves->SaveMonsterValidEffectList({affix, 77777});
    // Adding one to this count would overflow an int. The load brings it down to 2, which is as
    // many skips as a change needs.
    saves->SaveMonsterEffectSkipCount(INT_MAX);
    // A negative level is no usable change level and is read back as −1, the value that stands for
    // no change so far.
    saves->SaveMonsterEffectChangeLevel(INT_MIN);
    world.battle.Logout();
    world.stage->level = 201;
    LogCapture log;
    world.battle.Login();
    EXPECT_THAT(world.monsters->CurrentEffectList(), testing::ElementsAre(affix));
    EXPECT_EQ(log.Count("77777"), 1);
    EXPECT_EQ(world.monsters->EffectSkipCount(), 2);
    EXPECT_EQ(world.monsters->LastMonsterEffectChangeLevel(), -1);
    // Below the best level a change needs two skips: the saved count already has them.
    world.stage->maxLevelReal = 300;
    world.stage->level = 210;
    // Level 210 lies in the block 201 to 215, so the change level becomes 201, not 210. The two
    // loaded skips are used up by the change.
    world.StartWave("1,0");
    EXPECT_EQ(world.monsters->CurrentEffectList().size(), 2u);
    EXPECT_EQ(world.monsters->EffectSkipCount(), 0);
    EXPECT_EQ(world.monsters->LastMonsterEffectChangeLevel(), 201);
}

TEST_F(MonsterWavesTest, ThePlacementFollowsThePlayerAndTheLevelAndTheMonstersCarryIt) {
    world.stage->maxLevelReal = 201;
    PrepareLevel(51);
    PrepareLevel(201);
    ASSERT_EQ(Affixes().size(), 2u);
    // Copied by value, so the next PrepareLevel cannot alter what it is compared with.
    const OrderedMap<int, std::vector<int>> placed = world.monsters->CurrentMonsterToEffectListMap();
    int placedCount = 0;
    for (const auto& [id, affixes] : placed)
        placedCount += static_cast<int>(affixes.size());
    EXPECT_EQ(placedCount, 2);
    // Preparing the same level again must place the affixes as before: the placement is
    // repeatable, not drawn anew each time.
    PrepareLevel(201);
    EXPECT_EQ(world.monsters->CurrentMonsterToEffectListMap().begin()->second, placed.begin()->second);
    // One id takes both affixes.
    world.StartWave("1,0|1,0");
    EXPECT_THAT(world.monsters->CurrentMonsterToEffectListMap().at(1), testing::UnorderedElementsAreArray(Affixes()));
    Tick(0.1f);
    ASSERT_EQ(world.Live().size(), 1u);
    // Affix 20023 adjusts the speed: whichever is drawn, the monster carries something from its affixes.
    EXPECT_NE(world.Live().front()->m_effector, nullptr);
}

TEST_F(MonsterWavesTest, ASplitLeavesTwoQuarterChildrenNearItsPlaceThatNeverSplitAgain) {
    world.StartWave("1,0|1,0");
    Tick(0.1f);
    const Ref<MonsterBehavior> early = world.Live().front();  // Spawned before the split was attached.
    const Ref<IMonsterEffector> split = MonsterEffectorFactory::Spawn(EMonsterEffectType::Flocks);
    ASSERT_NE(split, nullptr);
    // Attach returns an action, and the second pair of brackets runs it. From then on the split
    // listens to OnMonsterDead.
    split->Attach()();
    // This monster spawned before the attachment, so it dies without children and leaves the list
    // empty.
    Kill(early);
    EXPECT_TRUE(world.Live().empty());
    world.StartWave("1,0|5,0");
    Tick(0.1f);
    Tick(0.6f);
    Tick(0);
    ASSERT_EQ(world.Live().size(), 2u);
    const Ref<MonsterBehavior> parent = world.Live().front();
    const Ref<MonsterBehavior> boss = world.Live().back();
    Tick(1);  // The parent is 2.6 along, the boss 0.
    // Read before the kill, which destroys the parent; the children are measured against this
    // distance.
    const float at = parent->m_controller->MovedDistance();
    Kill(parent);
    // Collected apart, because the live list changes with each kill that follows.
    std::vector<Ref<MonsterBehavior>> children;
    for (const Ref<MonsterBehavior>& monster : world.Live()) {
        if (monster != boss) children.push_back(monster);
    }
    ASSERT_EQ(children.size(), 2u);
    for (const Ref<MonsterBehavior>& child : children) {
        EXPECT_EQ(child->m_id, 1);
        EXPECT_NEAR(child->m_controller->MovedDistance(), at, 1.5f);
        // A quarter of the parent's 192.5, which is 48.125.
        EXPECT_NEAR(child->m_health->MaxHealth().ToDouble(), MONSTER_1_HEALTH / 4, 1e-6);
    }
    // The boss leaves no children. The wave has fully spawned, yet the two living children still
    // hold back the completion.
    Kill(boss);
    Kill(children[0]);
    EXPECT_EQ(world.stage->completed, 0);
    Kill(children[1]);
    EXPECT_TRUE(world.Live().empty());
    EXPECT_EQ(world.stage->completed, 1);
    split->Detach()();
    // Detaching must take the handler off the static event, or the split would act on later
    // worlds.
    EXPECT_EQ(MonsterManager::OnMonsterDead.Count(), 0u);
}

// A child is placed up to 1.5 from its parent, so one born near the end could land past it. It
// must be held just short of the end and then arrive like any other monster.
TEST_F(MonsterWavesTest, AChildSplitAtThePathsEndStillWalksOffIt) {
    const Ref<IMonsterEffector> split = MonsterEffectorFactory::Spawn(EMonsterEffectType::Flocks);
    split->Attach()();
    const auto journal = Make<WaveJournal>();
    world.monsters->Regist<IMonsterManagerCallback>(journal.get());
    // On two segments, a distance one rounding step below the sum of their lengths still reaches past the second.
    const std::vector<std::vector<Ref<PathSimulation>>> cases = {
        {StraightPath({{0, 0, 0}, {10, 0, 0}})},
        {StraightPath({{0, 0, 0}, {0.9f, 0, 0}}), StraightPath({{0.9f, 0, 0}, {3.5f, 0, 0}})},
    };
    for (const std::vector<Ref<PathSimulation>>& paths : cases) {
        SCOPED_TRACE(paths.size());
        // Without this, the "arrive" of the first path would satisfy the check for the second.
        journal->calls.clear();
        world.map->paths = paths;
        world.StartWave("1,0");
        Tick(0.1f);
        // The speed is 2, so on the path of length 10 this is 9.98 / 2 = 4.99 s.
        Tick((world.Live().front()->m_controller->TotalDistance() - 0.02f) / 2);  // 0.02 short of the end.
        ASSERT_EQ(world.Live().size(), 1u);
        // A seed whose two draws both put a child past the end.
        std::int64_t seed = 0;
        // Each draw passes 0.02 with a chance of 1.48 in 3, so about one seed in four will do and
        // the search is short.
        for (;; ++seed) {
            Random::Seed(seed);
            // Two draws, one per child: the same call on both sides is deliberate.
            // NOLINTNEXTLINE(misc-redundant-expression)
            if (Random::Range(-1.5f, 1.5f) > 0.02f && Random::Range(-1.5f, 1.5f) > 0.02f) break;
        }
        // Seeded again so that the split repeats the two draws just tried. This relies on nothing
        // else drawing a random number between here and the children.
        Random::Seed(seed);
        Kill(world.Live().front());
        ASSERT_EQ(world.Live().size(), 2u);
        for (const Ref<MonsterBehavior>& child : world.Live()) {
            // Strictly below the total: a child placed on the end itself would have no step left
            // to walk off with.
            EXPECT_LT(child->m_controller->MovedDistance(), child->m_controller->TotalDistance());
        }
        Tick(0.01f);
        EXPECT_TRUE(world.Live().empty());
        EXPECT_THAT(journal->calls, testing::Contains("arrive"));
    }
    world.monsters->Deregist<IMonsterManagerCallback>(journal.get());
    split->Detach()();
}

TEST_F(MonsterWavesTest, AWorldBossBringsTheBossFirstAndEscortsAgainOnceTheyAreDead) {
    // Set before the event is raised, so the handler finds the battle already in the mode that its
    // payload belongs to.
    world.battle.state->inWorldBoss = true;
    CommonDicConfig::Instance().m_monsterSequenceMap[1001] = Make<SpawnSequence>("1,0|5,0");
    const auto payload = Make<UWorldBossData>();
    payload->m_iBossStage = 10;
    payload->m_maxHealth = Value(7.0, 4);
    world.map->onMapChanging.Raise(EMapChangedType::InWorldBoss, Any(payload));
    // The boss's health comes from the payload, not from the wave formula, and the total counts it
    // alone.
    EXPECT_TRUE(world.monsters->TotalMonsterHealth().Equals(Value(7.0, 4)));
    EXPECT_TRUE(world.monsters->MonsterIdToMaxHealthMap().at(5).Equals(Value(7.0, 4)));
    world.monsters->OnLevelStart(10, 1001);
    Tick(0.1f);
    ASSERT_EQ(world.Live().size(), 1u);
    const Ref<MonsterBehavior> first = world.Live().front();
    EXPECT_EQ(first->m_id, 1);
    Kill(first);  // Before the boss is out: the boss wave goes on.
    // The map was empty after that kill, but the boss is still to spawn, so the wave carries on
    // instead of finishing.
    Tick(0.6f);
    Tick(0);
    ASSERT_EQ(world.Live().size(), 1u);
    const Ref<MonsterBehavior> boss = world.Live().front();
    EXPECT_EQ(boss->MonsterType(), EMonsterType::Boss);
    EXPECT_TRUE(boss->m_controller->IsLoop());
    for (int tick = 0; tick < 6; ++tick)
        Tick(0.6f);
    ASSERT_EQ(world.Live().size(), 4u);  // The boss and the escort of three.
    EXPECT_FALSE(world.monsters->IsSpawning());
    for (int index = 1; index < 4; ++index)
        Kill(world.Live()[1]);
    EXPECT_TRUE(world.monsters->IsSpawning());
    // The escort returns after a pause of about 5 s: 4.9 s are not enough, and 0.2 s more run past
    // it.
    Tick(4.9f);
    EXPECT_EQ(world.Live().size(), 1u);
    Tick(0.2f);
    Tick(0);
    EXPECT_EQ(world.Live().size(), 2u);
    EXPECT_EQ(world.stage->completed, 0);
    EXPECT_TRUE(boss->IsValid());  // It loops.
}

TEST_F(MonsterWavesTest, ACycleChallengeCountsDownWhileTooManyLiveAndNeverBelowZero) {
    world.battle.state->inCycleChallenge = true;
    const auto payload = Make<UCycleChallengeData>();
    payload->m_buffId = 1;
    // Raised first, because it fills the health map, without which Spawn throws.
    world.map->onMapChanging.Raise(EMapChangedType::InCycleChallenge, Any(payload));
    EXPECT_EQ(world.monsters->CycleChallengeFinishTime(), 5);
    for (int count = 0; count < 35; ++count) {
        world.Live().push_back(world.monsters->Spawn(1, world.map->paths, 0, MonsterManager::ESpawnMonsterType::Stage));
    }
    EXPECT_TRUE(world.Live().front()->m_controller->IsLoop());
    // 65 frames are a little over one second and the countdown still shows 5; the 66th frame
    // brings the first fall.
    for (int frame = 0; frame < 65; ++frame)
        Tick(1.0f / 64);
    EXPECT_EQ(world.monsters->CycleChallengeFinishTime(), 5);
    Tick(1.0f / 64);
    EXPECT_EQ(world.monsters->CycleChallengeFinishTime(), 4);
    // Ten more seconds are more than the four steps left, so the value has to stop at 0.
    for (int frame = 0; frame < 64 * 10; ++frame)
        Tick(1.0f / 64);
    EXPECT_EQ(world.monsters->CycleChallengeFinishTime(), 0);
    // With 34 left there are no longer too many, and the countdown goes back to its full 5.
    world.Live().back()->Destroy();
    Tick(1.0f / 64);
    EXPECT_EQ(world.monsters->CycleChallengeFinishTime(), 5);
}

TEST_F(MonsterWavesTest, ACycleChallengeLevelIsANormalWaveABossWaveAndAPauseAtTheSquareOfTheSpeed) {
    world.battle.state->inCycleChallenge = true;
    world.stage->level = 10;
    const auto payload = Make<UCycleChallengeData>();
    payload->m_buffId = 2;
    world.map->onMapChanging.Raise(EMapChangedType::InCycleChallenge, Any(payload));
    // The level adds 1.3 to the power of level − 1, here 9. The expected value is about 3.53
    // million, so the tolerance scales with it and allows one part in 10^8.
    EXPECT_NEAR(world.monsters->MonsterIdToMaxHealthMap().at(1).ToDouble(), std::pow(1.5, 20) * 100 * std::pow(1.3, 9),
                1e-6 * std::pow(1.5, 20) * std::pow(1.3, 9));
    world.monsters->OnLevelStart(10, 1);
    // Three of the normal wave and one boss, a second of game time apart: at speed 2, half a second.
    for (int tick = 0; tick < 7; ++tick)
        Tick(0.5f, 2);
    EXPECT_EQ(world.Live().size(), 4u);
    EXPECT_FALSE(world.monsters->IsSpawning());
    // The pause begins with the last spawn of the level, and its countdown starts at 5.
    EXPECT_EQ(world.monsters->CycleChallengeSpawnTime(), 5);
    // The pause of 5 s passes in 1.25 s (80 frames) at speed 2; the countdown falls every 17 frames meanwhile.
    for (int frame = 0; frame < 80; ++frame)
        Tick(1.0f / 64, 2);
    EXPECT_FALSE(world.monsters->IsSpawning());
    // Four falls by frame 68 leave 1. The fifth would come at frame 85, so the 0 seen after frame
    // 82 is due to the end of the pause.
    EXPECT_EQ(world.monsters->CycleChallengeSpawnTime(), 1);
    for (int frame = 0; frame < 2; ++frame)
        Tick(1.0f / 64, 2);
    EXPECT_TRUE(world.monsters->IsSpawning());
    EXPECT_EQ(world.monsters->CycleChallengeSpawnTime(), 0);
    // Every spawned monster died: one batch of fifteen is not full, so no level is won.
    while (!world.Live().empty())
        Kill(world.Live().front());
    EXPECT_EQ(world.stage->completed, 0);
}

TEST_F(MonsterWavesTest, EachClearedBatchOfFifteenWinsOneCycleChallengeLevel) {
    world.battle.state->inCycleChallenge = true;
    const auto payload = Make<UCycleChallengeData>();
    payload->m_buffId = 3;
    world.map->onMapChanging.Raise(EMapChangedType::InCycleChallenge, Any(payload));
    // Switches off the pause between levels, so the second batch follows without waiting.
    world.monsters->CycleChallengeSkipLevelInterval(true);
    world.monsters->OnLevelStart(1, 1);
    // The limit of 400 ticks ends the loop even if spawning stalls; the ASSERT after it then
    // reports the shortfall.
    for (int tick = 0; tick < 400 && world.Live().size() < 16; ++tick)
        Tick(0.25f);
    ASSERT_EQ(world.Live().size(), 16u);
    // The first monster of the second batch. Its death must not win a level, because that batch is
    // far from full.
    const Ref<MonsterBehavior> sixteenth = world.Live().back();
    for (int count = 0; count < 14; ++count)
        Kill(world.Live().front());
    EXPECT_EQ(world.stage->completed, 0);
    Kill(world.Live().front());
    EXPECT_EQ(world.stage->completed, 1);
    Kill(sixteenth);
    EXPECT_EQ(world.stage->completed, 1);
}

TEST_F(MonsterWavesTest, ACycleChallengeDrawThatFindsNoWaveBringsTheLastWavesAgain) {
    world.battle.state->inCycleChallenge = true;
    const auto payload = Make<UCycleChallengeData>();
    payload->m_buffId = 1;
    world.map->onMapChanging.Raise(EMapChangedType::InCycleChallenge, Any(payload));
    world.monsters->OnLevelStart(1, 1);
    for (int tick = 0; tick < 100 && world.monsters->IsSpawning(); ++tick)
        Tick(0.25f);
    // The number of monsters in one whole level, used to check that the repeated waves are
    // complete.
    const std::size_t level = world.Live().size();
    ASSERT_GT(level, 0u);
    CommonDicConfig& config = CommonDicConfig::Instance();
    // Copies, not references: the originals are cleared next and put back at the end, because the
    // config is a singleton that later tests read too.
    const auto normal = config.m_cycleChallengeMonsterSequenceMap;
    const auto bosses = config.m_cycleChallengeMonsterBossSequencMap;
    config.m_cycleChallengeMonsterSequenceMap.clear();
    config.m_cycleChallengeMonsterBossSequencMap.clear();
    LogCapture log;
    for (int tick = 0; tick < 100 && !world.monsters->IsSpawning(); ++tick)
        ASSERT_NO_THROW(Tick(0.25f));
    for (int tick = 0; tick < 100 && world.monsters->IsSpawning(); ++tick)
        Tick(0.25f);
    // Both waves were brought again in full, so the living monsters have doubled.
    EXPECT_EQ(world.Live().size(), 2 * level);
    EXPECT_EQ(log.Count("keeps its last waves"), 1);
    config.m_cycleChallengeMonsterSequenceMap = normal;
    config.m_cycleChallengeMonsterBossSequencMap = bosses;
}

// Three bad payloads in turn: a buff id without a record, an empty one, and cycle challenge data
// sent to the world boss mode. Each is logged as one failure, and the health map stays empty.
TEST_F(MonsterWavesTest, ABadChallengeRecordIsLoggedAndChangesNothing) {
    world.battle.state->inCycleChallenge = true;
    LogCapture log;
    const auto payload = Make<UCycleChallengeData>();
    payload->m_buffId = 7;
    world.map->onMapChanging.Raise(EMapChangedType::InCycleChallenge, Any(payload));
    world.map->onMapChanging.Raise(EMapChangedType::InCycleChallenge, Any());
    world.battle.state->inCycleChallenge = false;
    world.battle.state->inWorldBoss = true;
    world.map->onMapChanging.Raise(EMapChangedType::InWorldBoss, Any(payload));
    EXPECT_EQ(log.Failures().size(), 3u);
    EXPECT_TRUE(world.monsters->MonsterIdToMaxHealthMap().empty());
}

}  // namespace
}  // namespace OrvixLogic::test
