/*
 * Fires attack modes by hand and checks which monsters their projectiles hit, how often and with
 * what damage. A tower's row supplies the mode, TryAttack launches the projectile, and its hits
 * come back through the tower's attacker to `journal`. FlyAll steps the projectiles directly,
 * while Seconds runs the whole battle for shots whose checks follow the frame clock. Tower()
 * replaces `mode`, so each attack goes to the tower made last.
 */
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "combat/attacks/attack_world.h"
#include "combat/attacks/tower_attack_mode_bounce.h"
#include "combat/attacks/tower_attack_mode_default.h"
#include "combat/towers/tower_controller.h"

namespace OrvixLogic::test {
namespace {

TEST_F(AttackTest, DefaultShotHitsItsMonsterOnceWithTheFiredDamage) {
    const Ref<MonsterBehavior> aimed = Monster(3);
    const Ref<MonsterBehavior> beside = Monster(3.5f);
    const Ref<TowerBehavior> tower = Tower(801);
    // Set before the attack, because the journal multiplies the damage at the moment of firing.
    // The hit must then carry twice SelfDamage.
    journal->fireFactor = 2;
    mode->TryAttack(41, aimed);
    ASSERT_EQ(Projectiles().AllProjectile().size(), 1u);
    // Keeps the projectile object alive, so that it can still be asked for its validity after the
    // flight.
    const Ref<ProjectileBehavior> shot = Projectiles().AllProjectile()[0];
    EXPECT_EQ(shot->Item(TOWER_BULLET_BATCH), 41);
    EXPECT_EQ(shot->FollowTarget(), aimed);
    EXPECT_EQ(shot->position, tower->m_attacker->WeaponPoint());

    FlyAll();
    ASSERT_EQ(journal->hits.size(), 1u);
    EXPECT_EQ(journal->hits[0].monster, aimed->InstanceId());
    EXPECT_EQ(journal->hits[0].batch, 41);
    EXPECT_DOUBLE_EQ(journal->hits[0].damage.ToDouble(), (tower->m_attacker->SelfDamage() * 2.0).ToDouble());
    EXPECT_GT(journal->hits[0].damage.ToDouble(), 0);
    EXPECT_FALSE(shot->IsValid());
    EXPECT_EQ(journal->HitsOn(beside), 0);
}

TEST_F(AttackTest, DelayedDefaultShotLandsWhereTheMonsterStood) {
    const Ref<MonsterBehavior> aimed = Monster(3);
    Tower(802);
    mode->TryAttack(0, aimed);
    const Ref<ProjectileBehavior> shot = Projectiles().AllProjectile()[0];
    // The shot is bound to a point and not to the monster. It hits here because the monster has
    // not moved by the time it lands.
    EXPECT_FALSE(shot->Follow());
    EXPECT_EQ(shot->TargetPoint(), aimed->position);
    FlyAll();
    EXPECT_EQ(journal->HitsOn(aimed), 1);
}

// The design's lifetime: the shots in flight hold their tower, and through it the attacker, and their mode.
TEST_F(AttackTest, ShotsOfASoldTowerAndOfAReplacedModeStillLand) {
    const Ref<MonsterBehavior> aimed = Monster(3);
    const Ref<TowerBehavior> tower = Tower(801);
    mode->TryAttack(0, aimed);
    // Drops the fixture's hold on the mode that fired, so the shot in flight has to keep that one
    // alive.
    mode = TowerAttackModeFactory::Spawn(*tower, ETowerAttackMode::Blast);
    tower->Destroy();
    FlyAll();
    EXPECT_EQ(journal->HitsOn(aimed), 1);
    EXPECT_TRUE(Projectiles().AllProjectile().empty());
}

TEST_F(AttackTest, BlastHitsWhatItSeesWithinItsRadiusAndAUnit) {
    for (const bool seeAll : {false, true}) {
        const Ref<MonsterBehavior> aimed = Monster(1);
        const Ref<MonsterBehavior> near = Monster(4);       // 3 from the impact: inside 2.5 + 1.
        const Ref<MonsterBehavior> hidden = Monster(1.5f);  // Inside, but invisible.
        const Ref<MonsterBehavior> far = Monster(5);        // 4 away.
        hidden->SetVisible(false, 1);
        const Ref<TowerBehavior> tower = Tower(803);
        // Decides the fate of `hidden`, which is half a unit from the impact: with false the blast
        // passes it over, with true it takes the hit.
        tower->m_controller->SetIgnoreInvisible(seeAll, 1);
        journal->hits.clear();
        mode->TryAttack(0, aimed);
        FlyAll();
        EXPECT_EQ(journal->HitsOn(aimed), 1);
        EXPECT_EQ(journal->HitsOn(near), 1);
        EXPECT_EQ(journal->HitsOn(hidden), seeAll ? 1 : 0);
        EXPECT_EQ(journal->HitsOn(far), 0);
        // Empties the path, so that the second round's blast meets its own four monsters and not
        // these.
        for (const Ref<MonsterBehavior>& monster : {aimed, near, hidden, far})
            monster->Destroy();
    }
}

TEST_F(AttackTest, PiercingShotHitsEachMonsterItPassesOnce) {
    const Ref<MonsterBehavior> first = Monster(2);
    const Ref<MonsterBehavior> second = Monster(4);
    const Ref<MonsterBehavior> third = Monster(6);
    const Ref<MonsterBehavior> beyond = Monster(9.8f);  // 3.8 past the end point.
    Tower(804);
    mode->TryAttack(0, first);
    const Ref<ProjectileBehavior> shot = Projectiles().AllProjectile()[0];
    // The end point is 4 past the aimed monster at 2. From the tower at x = -2 that is 8 units,
    // 0.4 s at 20 a second, so the second run below is long enough.
    EXPECT_EQ(shot->TargetPoint(), (Vector3{6, 0, 0}));
    world.battle.Seconds(1, 1.0f / 30);  // The checks run on the frame clock.
    EXPECT_FALSE(shot->IsValid());
    EXPECT_EQ(journal->HitsOn(first), 1);
    EXPECT_EQ(journal->HitsOn(second), 1);
    EXPECT_EQ(journal->HitsOn(third), 1);
    EXPECT_EQ(journal->HitsOn(beyond), 0);
}

// The beam flies 6.5 units at 5 a second, 1.3 s, and damages its box at once and then every 0.5 s of frame time: three
// times. The box runs 3 from the weapon point toward the monster, one unit wider each way as the queries reach.
TEST_F(AttackTest, BeamDamagesItsBoxEveryHalfSecondWhileItLives) {
    // Measured from the tower's x of -2, the box ends at 1 and its reach at 2. Monsters at 1.5 and
    // 0.5 are therefore inside, and the one at 4 is outside.
    const Ref<MonsterBehavior> aimed = Monster(1.5f);
    const Ref<MonsterBehavior> inside = Monster(0.5f);
    const Ref<MonsterBehavior> past = Monster(4);
    Tower(805);
    mode->TryAttack(0, aimed);
    EXPECT_TRUE(mode->m_bIsAttacking);
    // The boxes fall at about 0, 0.5 and 1 s. At 1.1 s they are done but the beam still flies; at
    // 1.5 s it is gone, since it ended at 1.3 s, before a fourth box was due.
    world.battle.Seconds(1.1f, 1.0f / 30);
    EXPECT_TRUE(mode->m_bIsAttacking);
    world.battle.Seconds(0.4f, 1.0f / 30);
    EXPECT_FALSE(mode->m_bIsAttacking);
    EXPECT_EQ(journal->HitsOn(aimed), 3);
    EXPECT_EQ(journal->HitsOn(inside), 3);
    EXPECT_EQ(journal->HitsOn(past), 0);
}

TEST_F(AttackTest, BeamDestroyedAtTheLevelsEndClosesTheAttack) {
    const Ref<MonsterBehavior> aimed = Monster(1.5f);
    Tower(805);
    mode->TryAttack(0, aimed);
    // No time has passed, so this attack comes while the first is still running. One level end
    // must clear the flag for both.
    mode->TryAttack(0, aimed);
    Projectiles().OnLevelComplete(1, 2);
    EXPECT_FALSE(mode->m_bIsAttacking);
}

/// Ends the level inside the first hit it hears of, as a kill that clears the cycle challenge's batch does: the
/// projectile manager destroys every projectile, the one that is dealing the hit too.
class LevelEndOnFirstHit : public Object, public ITowerAttackerCallback {
public:
    explicit LevelEndOnFirstHit(ProjectileManager& projectiles) : projectiles(&projectiles) {}

    void OnBeginAttack(TowerAttacker& /*attacker*/) override {}
    void OnEndAttack(TowerAttacker& /*attacker*/) override {}
    void OnPostDamage(TowerAttacker& /*attacker*/, UnitEntity& /*source*/, MonsterBehavior& /*target*/,
                      DamageDetail& /*detail*/) override {
        // The flag is set before the manager is called, so the hits that follow the first one, in
        // the same sweep or later, do not end the level again.
        if (std::exchange(ended, true)) return;
        projectiles->OnLevelComplete(1, 2);
    }

    // Not owned: the manager has to live as long as hits can reach this listener.
    ProjectileManager* projectiles;
    bool ended = false;
};

// The blast lands on the monster at 1; the piercing shot's first check and the beam's first box find all three.
TEST_F(AttackTest, EveryMonsterAShotFindsTakesItsHitWhenTheFirstHitDestroysTheProjectile) {
    struct Case {
        const char* name;
        int tower;
        std::vector<float> at;  ///< The first is aimed at.
    };
    const Case cases[] = {
        {"blast", 803, {1, 1.5f, 2}},
        {"piercing", 804, {0.5f, 1, 1.5f}},
        {"beam", 805, {1.5f, 0.5f, 1}},
    };
    for (const Case& test : cases) {
        std::vector<Ref<MonsterBehavior>> found;
        for (const float at : test.at)
            found.push_back(Monster(at));
        const Ref<TowerBehavior> tower = Tower(test.tower);
        const Ref<LevelEndOnFirstHit> levelEnd = Make<LevelEndOnFirstHit>(Projectiles());
        tower->m_attacker->Regist(levelEnd.get());
        journal->hits.clear();
        mode->TryAttack(0, found[0]);
        // Long enough for the beam's full 1.3 s. If the beam lived on after the first hit, its
        // later boxes would hit again, so exactly one hit per monster also shows that it stopped.
        world.battle.Seconds(1.5f, 1.0f / 30);
        EXPECT_TRUE(levelEnd->ended) << test.name;
        // The first hit destroys the projectile while two found monsters still wait for theirs. A
        // sweep that stopped at that point would leave them with 0 hits.
        for (std::size_t index = 0; index < found.size(); ++index)
            EXPECT_EQ(journal->HitsOn(found[index]), 1) << test.name << ", monster " << index;
        EXPECT_TRUE(Projectiles().AllProjectile().empty()) << test.name;
        EXPECT_FALSE(mode->m_bIsAttacking) << test.name;
        for (const Ref<MonsterBehavior>& monster : found)
            monster->Destroy();
    }
}

TEST_F(AttackTest, BounceJumpsToTheNearestMonsterItHasNotHit) {
    struct Case {
        const char* name;
        bool bonus;
        int hits;
    };
    for (const Case& test : {Case{"plain", false, 3}, Case{"bonus", true, 5}}) {
        std::vector<Ref<MonsterBehavior>> line;
        // The spacing makes the rule visible. From 3 the monsters at 1 and 5 are equally near, and
        // from 5 the one at 3 is nearer than the one at 7.5; the jump goes onward both times
        // because the nearer or equal one has been hit already.
        for (const float at : {1.0f, 3.0f, 5.0f, 7.5f, 9.5f})
            line.push_back(Monster(at));
        const Ref<TowerBehavior> tower = Tower(806);
        // The bonus is stored in static tables under the tower's id, 806 in both cases, so the
        // plain case has to run first. Two jumps from the row and two from the bonus give 1 + 2 +
        // 2 = 5 hits.
        if (test.bonus) {
            TowerAttackModeBounce::s_validTowerIdSet.insert(tower->m_id);
            TowerAttackModeBounce::s_validTowerAdditiveDict[tower->m_id] = {0.8f, 2};
        }
        journal->hits.clear();
        mode->TryAttack(0, line[0]);
        FlyAll();
        ASSERT_EQ(static_cast<int>(journal->hits.size()), test.hits) << test.name;
        for (int index = 0; index < test.hits; ++index) {
            EXPECT_EQ(journal->hits[static_cast<std::size_t>(index)].monster,
                      line[static_cast<std::size_t>(index)]->InstanceId())
                << test.name << " hit " << index;
        }
        if (test.bonus) {
            for (int index = 1; index < test.hits; ++index) {
                // Each jump multiplies the damage of the hit before it, not that of the first: 1,
                // 0.8, 0.64 and so on. The factor is a float, about 0.80000001 as a double, hence
                // the tolerance.
                const double ratio = journal->hits[static_cast<std::size_t>(index)].damage.ToDouble() /
                                     journal->hits[static_cast<std::size_t>(index - 1)].damage.ToDouble();
                EXPECT_NEAR(ratio, 0.8, 1e-6) << "jump " << index;
            }
        }
        EXPECT_TRUE(Projectiles().AllProjectile().empty()) << test.name;
        for (const Ref<MonsterBehavior>& monster : line)
            monster->Destroy();
    }
}

// None gives the default mode and not an empty Ref. The rows of these tests use modes 0 to 5, and
// 6, which lies past them, gives an empty Ref.
TEST_F(AttackTest, FactoryMakesTheModeOfEachValue) {
    const Ref<TowerBehavior> tower = Tower(801);
    EXPECT_TRUE(As<TowerAttackModeDefault>(TowerAttackModeFactory::Spawn(*tower, ETowerAttackMode::None)));
    EXPECT_TRUE(As<TowerAttackModeBounce>(TowerAttackModeFactory::Spawn(*tower, ETowerAttackMode::Bounce)));
    EXPECT_FALSE(TowerAttackModeFactory::Spawn(*tower, static_cast<ETowerAttackMode>(6)));
}

}  // namespace
}  // namespace OrvixLogic::test
