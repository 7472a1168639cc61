/*
 * Checks which monsters the overlap queries of GameUtil report, in what order, and how they fill
 * the caller's buffer. MonsterAt puts monsters into a MonsterWorld, a query writes its hits from
 * slot 0 on, and its return value says how many slots count.
 */
#include <gmock/gmock.h>

#include "battle/map/game_util.h"
#include "combat/monsters/monster_world.h"

namespace OrvixLogic {
namespace {

using test::MonsterWorld;

/// A live monster of the world standing at `position`.
Ref<MonsterBehavior> MonsterAt(MonsterWorld& world, Vector3 position) {
    // Health for id 1 is entered before Spawn. The position is set last, replacing whatever Spawn
    // gave.
    world.monsters->MonsterIdToMaxHealthMap()[1] = Value(100.0);
    const Ref<MonsterBehavior> monster =
        world.monsters->Spawn(1, world.map->paths, 0, MonsterManager::ESpawnMonsterType::Stage);
    world.Live().push_back(monster);
    monster->position = position;
    return monster;
}

TEST(GameUtilOverlapTest, SphereReachesOneFurtherAndIgnoresHeight) {
    MonsterWorld world;
    // On the ground the distance is √(3² + 4²) = 5, exactly radius 4 plus 1; at z = 4.01 it is
    // just over.
    const Ref<MonsterBehavior> rim = MonsterAt(world, {3, 9, 4});
    MonsterAt(world, {3, 0, 4.01f});
    MonsterAt(world, {0, 0, 1})->Destroy();

    RangeQueryBuffer results;
    EXPECT_EQ(GameUtil::OverlapSphere_Monster({0, 0, 0}, 4, results), 1);
    EXPECT_EQ(results[0], rim);
    EXPECT_EQ(GameUtil::OverlapSphere_Tower({0, 0, 0}, 4, results), 0);  // This battle has no tower manager.
}

TEST(GameUtilOverlapTest, TurnedBoxIsEnlargedAndLeavesOutItsEdge) {
    MonsterWorld world;
    MonsterAt(world, {0, 0, 4});  // x' = −4.
    // Here z' = 4 would lie on the unenlarged edge, so only the enlargement to 5 lets it in.
    const Ref<MonsterBehavior> inside = MonsterAt(world, {4, 0, 0});
    MonsterAt(world, {5, 0, 0});  // z' = 5, on the enlarged edge.
    MonsterAt(world, {1, 0, 0})->Destroy();

    RangeQueryBuffer results;
    const Ref<UnitEntity> kept = Make<UnitEntity>();
    // Slots past the returned count keep their old content.
    results[1] = kept;
    EXPECT_EQ(GameUtil::OverlapBox_Monster({0, 0, 0}, {1, 0, 4}, results, Rotation::FromEuler(0, 90, 0)), 1);
    EXPECT_EQ(results[0], inside);
    EXPECT_EQ(results[1], kept);
}

TEST(GameUtilOverlapTest, FullResultsStopTheWalkInTheManagersOrder) {
    MonsterWorld world;
    std::vector<Ref<MonsterBehavior>> crowd;
    crowd.reserve(RANGE_QUERY_SIZE + 2);
    // Two more than fit, all on one spot, so only list order decides who is reported.
    for (std::size_t index = 0; index < RANGE_QUERY_SIZE + 2; ++index) {
        crowd.push_back(MonsterAt(world, {0, 0, 0}));
    }
    RangeQueryBuffer results;
    EXPECT_EQ(GameUtil::OverlapBox_Monster({0, 0, 0}, {1, 0, 1}, results, Rotation::IDENTITY),
              static_cast<int>(RANGE_QUERY_SIZE));
    EXPECT_EQ(results.back(), crowd[RANGE_QUERY_SIZE - 1]);
    EXPECT_EQ(GameUtil::OverlapSphere_Monster({0, 0, 0}, 1, results), static_cast<int>(RANGE_QUERY_SIZE));
}

}  // namespace
}  // namespace OrvixLogic
