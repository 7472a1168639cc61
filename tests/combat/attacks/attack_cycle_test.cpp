/*
 * Lets towers attack by themselves and checks the cycle around the modes: finding targets,
 * turning, firing and numbering the batch. Monsters are placed first where a test needs them, then
 * the tower is put on the stage and battle frames drive it. Its attacker reports to two listeners,
 * the base fixture's journal for hits and `volleys` for attacks and shots.
 */
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "combat/attacks/attack_world.h"
#include "combat/towers/tower_controller.h"
#include "config/indexer_static.h"

namespace OrvixLogic::test {
namespace {

using ::testing::Each;
using ::testing::ElementsAre;

/// Counts a tower's attacks and notes the batch of each projectile it fires.
class VolleyJournal : public Object, public ITowerAttackerCallback {
public:
    void OnBeginAttack(TowerAttacker& /*attacker*/) override { ++begun; }
    void OnFire(TowerAttacker& /*attacker*/, UnitEntity& projectile, ValueWarpper& /*value*/) override {
        batches.push_back(As<ProjectileBehavior>(&projectile)->Item(TOWER_BULLET_BATCH));
    }
    void OnEndAttack(TowerAttacker& /*attacker*/) override { ++ended; }

    int begun = 0;
    int ended = 0;
    std::vector<int> batches;
};

/// Tower 810 strikes three targets within 4 each second, and 811 is a beam of the same range and cooldown; they stand
/// on a stage slot and attack by themselves.
class AttackCycleTest : public AttackTest {
protected:
    AttackCycleTest()
        : AttackTest(R"([{"id": 810, "tower_class": 1, "damage": 10, "attack_mode": 0, "range": 40000,
            "cooldown": 1000, "damage_count": 3, "bullet_motion_mode": 0, "bullet_params": 200000},
            {"id": 811, "tower_class": 1, "damage": 10, "attack_mode": 3, "range": 40000, "cooldown": 1000,
            "damage_count": 1, "bullet_motion_mode": 0, "bullet_params": 50000}])",
                     [] {}) {}

    // Tower() leaves the tower off the stage, where it would not attack by itself. No frame runs
    // in here, so `volleys` hears the first attack too.
    Ref<TowerBehavior> StageTower(int id = 810) {
        const Ref<TowerBehavior> tower = Tower(id);
        tower->m_bInStage = true;
        tower->m_attacker->Regist(volleys.get());
        return tower;
    }

    const Ref<VolleyJournal> volleys = Make<VolleyJournal>();
};

TEST_F(AttackCycleTest, OneAttackFiresAtEveryTargetWithOneBatch) {
    const std::vector<Ref<MonsterBehavior>> monsters = {Monster(0.5f), Monster(1), Monster(1.5f)};
    const Ref<TowerBehavior> tower = StageTower();
    // Read before the frame: the attack marks its shots with this number and moves the counter on
    // by one.
    const int batch = TowerAttacker::Batch();
    world.battle.Frames(1, 1.0f / 30);
    EXPECT_EQ(tower->m_controller->ValidTargetCount(), 3);
    EXPECT_EQ(volleys->begun, 1);
    EXPECT_EQ(volleys->ended, 1);
    EXPECT_THAT(volleys->batches, ElementsAre(batch, batch, batch));
    EXPECT_EQ(TowerAttacker::Batch(), batch + 1);

    FlyAll();
    for (const Ref<MonsterBehavior>& monster : monsters)
        EXPECT_EQ(journal->HitsOn(monster), 1);
    EXPECT_THAT(journal->hits, Each(::testing::Field(&SeenHit::batch, batch)));
}

TEST_F(AttackCycleTest, EveryDataUpdateMakesANewModeOfTheRow) {
    const Ref<TowerBehavior> tower = StageTower();
    // Holding the first mode keeps its address from being reused, so the comparison below cannot
    // take a new object for the old one.
    const Ref<ATowerAttackMode> first = tower->m_attacker->AttackMode();
    ASSERT_TRUE(first);
    tower->SetData(IndexerStatic::GetTower(803));
    EXPECT_NE(tower->m_attacker->AttackMode(), first);
    EXPECT_TRUE(tower->m_attacker->AttackMode());
}

TEST_F(AttackCycleTest, BeamTowerAttacksOnceItsTurnOfASecondPerQuarterTurnEnds) {
    Monster(0.5f);  // To the tower's right: a quarter turn, 1 s, from the step that starts it.
    const Ref<TowerBehavior> tower = StageTower(811);
    // 29 frames are 0.97 s and the 32 in total are 1.07 s, on either side of the 1 s turn. The
    // cooldown of 1 s leaves no time for a second attack.
    world.battle.Frames(29, 1.0f / 30);
    EXPECT_EQ(volleys->begun, 0) << "still turning";
    EXPECT_TRUE(tower->m_controller->IsRotating());
    world.battle.Frames(3, 1.0f / 30);
    EXPECT_EQ(volleys->begun, 1);
    EXPECT_TRUE(NearlyEqual(tower->forward(), Vector3::RIGHT));
}

}  // namespace
}  // namespace OrvixLogic::test
