#include <gmock/gmock.h>

#include "battle/economy/big_value_cache_manager.h"
#include "combat/damage_detail.h"
#include "combat/monsters/monster_health.h"
#include "combat/monsters/monster_world.h"
#include "framework/timers/timer_manager.h"
#include "presentation/views/monster_view_manager.h"

namespace OrvixLogic::test {
namespace {

class MonsterViewManagerTest : public testing::Test {
protected:
    MonsterViewManagerTest() : world(false) {
        BigValueCacheManager::s_monsterHealthCoefCache = Value(1.0);
        const Action previous = GameManager::OnBeforeInitManager;
        GameManager::OnBeforeInitManager = [this, previous] {
            previous();
            GameManager::Instance().AddManager(views);
        };
        world.battle.Login();
        world.StartWave("1,0|1,0");
        world.monsters->Update(0.1f, 1);
        world.monsters->Update(0.6f, 1);
        world.monsters->Update(0, 1);
    }

    static void Kill(const Ref<MonsterBehavior>& monster) {
        const auto detail =
            Make<DamageDetail>(nullptr, monster, Value(1e9), EDamageType::Sharp, EDamageBy::TowerProjectile);
        ASSERT_TRUE(monster->m_health->ApplyDamage(*detail, false));
    }

    static void PassFrameTime(int milliseconds) {
        InnerTimerHelper::Update(TimerManager::Instance(), milliseconds / 1000.0f);
    }

    MonsterWorld world;
    const Ref<MonsterViewManager> views = Make<MonsterViewManager>();
};

TEST_F(MonsterViewManagerTest, HitPointsFollowTheMonsterOrItsReplacementAndNoOtherUnit) {
    ASSERT_EQ(world.Live().size(), 2u);
    const Ref<MonsterBehavior> monster = world.Live().front();
    EXPECT_TRUE(NearlyEqual(views->GetHitPointPosition(*monster), monster->position));
    EXPECT_NE(monster->position, Vector3::ZERO);
    views->SetHitPoint(*monster, Vector3{1, 2, 3});
    EXPECT_EQ(views->GetHitPointPosition(*monster), (Vector3{1, 2, 3}));
    views->SetHitPoint(*monster, std::nullopt);
    EXPECT_TRUE(NearlyEqual(views->GetHitPointPosition(*monster), monster->position));
    const Ref<UnitEntity> tower = Make<UnitEntity>();
    EXPECT_EQ(views->GetHitPointPosition(*tower), Vector3::ZERO);
}

TEST_F(MonsterViewManagerTest, AKilledMonstersViewStaysForItsDeathAndAClearedOneGoesAtOnce) {
    const Ref<MonsterBehavior> killed = world.Live().front();
    const Ref<MonsterBehavior> cleared = world.Live().back();
    TimerManager::Instance();
    PassFrameTime(0);
    Kill(killed);
    EXPECT_FALSE(killed->IsValid());
    EXPECT_TRUE(views->IsShown(*killed));
    world.monsters->ClearAndStopSpawn();
    EXPECT_FALSE(views->IsShown(*cleared));
    PassFrameTime(1799);
    PassFrameTime(0);
    EXPECT_TRUE(views->IsShown(*killed));
    PassFrameTime(1);
    PassFrameTime(0);
    EXPECT_FALSE(views->IsShown(*killed));
}

TEST_F(MonsterViewManagerTest, AMapLoadTakesTheWaitingViewsAwayAtOnce) {
    Kill(world.Live().front());
    Kill(world.Live().front());
    EXPECT_EQ(views->ShownCount(), 2);
    world.map->onPreLoadMap.Raise(EMapChangedType::Init, 1);
    EXPECT_EQ(views->ShownCount(), 0);
}

}  // namespace
}  // namespace OrvixLogic::test
