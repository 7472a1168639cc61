/*
 * Checks how effects turn into hits, both those computed by a tower's own attacker and those
 * computed from the battle towers' damage per second. The tests look effects up from JSON rows,
 * apply them through a unit's effector and read back what the doubles recorded: TestAttacker::hits
 * for the tower route, TestHealth::hits for the battle-tower route. Both routes keep a
 * damageComputations counter, which shows whether one computed value was shared among several
 * monsters. Range effects go through TryAttachEffectToTarget on the source's effector, which
 * spreads them around the target, while Attach acts on the unit whose effector is called.
 */
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "config/indexer_static.h"
#include "config/rows/effect_rows.h"
#include "config/rows/tower_rows.h"
#include "effects/effect_world.h"
#include "support/log_capture.h"

namespace OrvixLogic::testing_effects {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class DamageEffectsTest : public testing::Test {
protected:
    // The members below are built before this body runs, so the tower and the monsters exist
    // before these rows do. The rows have to be in place before a test looks up an effect or a
    // tower.
    DamageEffectsTest() {
        // 500 to 502 hit through the tower, 503 is a second sharp effect; 510 to 512 deal battle-tower damage.
        world.battle.tables.Set<EffectDataItem>(R"([
            {"id": 500, "effect_type": 0, "effect_params1": 10, "target_range": 1, "range_params": 20000},
            {"id": 501, "effect_type": 0, "effect_params1": 10, "effect_unit1": 1, "target_range": 1,
             "range_params": 20000},
            {"id": 502, "effect_type": 2, "effect_params1": 30},
            {"id": 503, "effect_type": 0, "effect_params1": 70},
            {"id": 510, "effect_type": 18, "effect_params1": 5000, "target_range": 1, "range_params": 20000},
            {"id": 511, "effect_type": 19, "effect_params1": 5000},
            {"id": 512, "effect_type": 20, "effect_params1": 10000},
            {"id": 513, "effect_type": 18, "effect_params1": 5000}
        ])");
        world.battle.tables.Set<TowerDataItem>(R"([
            {"id": 101, "tower_class": 1, "damage": 100, "cooldown": 2000},
            {"id": 201, "tower_class": 2, "damage": 60},
            {"id": 301, "tower_class": 3, "damage": 40, "cooldown": 1000}
        ])");
    }

    static Ref<EffectData> Effect(int id) { return IndexerStatic::GetEffect(id); }
    static UnitEffector& Effector(UnitEntity& unit) { return EffectWorld::Effector(unit); }
    // Keeps the order in which the hits were recorded, so a test can check how applications nest
    // as well as the amounts.
    static std::vector<double> Damages(const TestAttacker& attacker) {
        std::vector<double> damages;
        damages.reserve(attacker.hits.size());
        for (const auto& hit : attacker.hits)
            damages.push_back(hit.damage);
        return damages;
    }

    // Has to stay ahead of the tower and the monsters: they are made through it, and members are
    // initialised in declaration order.
    EffectWorld world;
    const Ref<TestTower> tower = world.Tower();
    // Spaced so that a range effect aimed at the first or the last monster reaches all three; the
    // tests count on three hits.
    const std::vector<Ref<TestMonster>> monsters{world.Monster({0, 0, 0}), world.Monster({1, 0, 0}),
                                                 world.Monster({2, 0, 0})};
};

TEST_F(DamageEffectsTest, RangeHitComputesItsDamageOnceUnlessTheUnitSaysEach) {
    TestAttacker& attacker = EffectWorld::Attacker(*tower);
    Effector(*tower).TryAttachEffectToTarget(monsters[0], Effect(500), EEffectSourceType::TowerHit);
    // Base 10 times the attacker's factor of 2 gives 20, computed once and dealt to all three
    // monsters.
    EXPECT_EQ(attacker.damageComputations, 1);
    EXPECT_THAT(Damages(attacker), ElementsAre(20, 20, 20));
    EXPECT_EQ(attacker.hits[0].by, EDamageBy::DamageEffector);
    EXPECT_EQ(attacker.hits[0].type, EDamageType::Sharp);
    EXPECT_FALSE(attacker.hits[0].attachEffect);
    EXPECT_EQ(attacker.hits[0].source, tower.get());

    Effector(*tower).TryAttachEffectToTarget(monsters[0], Effect(500), EEffectSourceType::TowerHit);
    EXPECT_EQ(attacker.damageComputations, 2) << "a new application computes afresh";
    Effector(*tower).TryAttachEffectToTarget(monsters[0], Effect(501), EEffectSourceType::TowerHit);
    // Row 501 differs from 500 by effect_unit1 = 1, which asks for one computation per monster: 2
    // so far + 3 = 5.
    EXPECT_EQ(attacker.damageComputations, 5);
}

TEST_F(DamageEffectsTest, OriginFollowsWhatAppliedTheEffect) {
    TestAttacker& attacker = EffectWorld::Attacker(*tower);
    const Ref<TestSummon> summon = world.Summon(tower);
    // The summon carries no attacker, so the damage is computed by its owner tower, 30 × 2 = 60,
    // while the summon itself is recorded as the source.
    EffectWorld::Effector(*monsters[0]).Attach(Effect(502), summon, EEffectSourceType::SummonHit);
    EffectWorld::Effector(*monsters[0]).Attach(Effect(502), tower, EEffectSourceType::Buff);
    EffectWorld::Effector(*monsters[0]).Attach(Effect(502), tower, EEffectSourceType::Skill);
    ASSERT_EQ(attacker.hits.size(), 3u);
    EXPECT_EQ(attacker.hits[0].by, EDamageBy::TowerProjectile);
    EXPECT_EQ(attacker.hits[0].source, summon.get());
    EXPECT_EQ(attacker.hits[0].damage, 60) << "the owner tower's damage";
    EXPECT_EQ(attacker.hits[0].type, EDamageType::Magic);
    EXPECT_EQ(attacker.hits[1].by, EDamageBy::DamageEffector_Buff);
    EXPECT_EQ(attacker.hits[2].by, EDamageBy::DamageEffector);

    // A doll, a monster and a null source lead to no tower that could compute damage, so these
    // applications must leave the count at three.
    const Ref<UnitEntity> doll = Share(&UnitEntity::SkillDoll());
    EffectWorld::Effector(*monsters[0]).Attach(Effect(502), doll, EEffectSourceType::Skill);
    EffectWorld::Effector(*monsters[0]).Attach(Effect(502), monsters[1], EEffectSourceType::Init);
    EffectWorld::Effector(*monsters[0]).Attach(Effect(502), nullptr, EEffectSourceType::Init);
    EffectWorld::Effector(*tower).Attach(Effect(502), tower, EEffectSourceType::Init);  // No monster to hit.
    EXPECT_EQ(attacker.hits.size(), 3u);
}

TEST_F(DamageEffectsTest, NestedApplicationComputesItsOwnDamage) {
    const Ref<TestTower> other = world.Tower({50, 0, 0});
    // A factor other than the default 2 tells the towers apart: 10 × 5 = 50 against 10 × 2 = 20.
    EffectWorld::Attacker(*other).factor = 5;
    TestAttacker& attacker = EffectWorld::Attacker(*tower);
    bool nested = false;
    // Runs in the middle of the outer range hit, when two monsters are still to come, so a damage
    // value kept for the outer application has to survive both nested ones.
    attacker.onHit = [&](UnitEntity& /*monster*/) {
        // The nested hit of this same tower calls the handler again. The flag lets the first call
        // through and stops the later ones, which would otherwise nest further.
        if (std::exchange(nested, true)) return;
        Effector(*other).TryAttachEffectToTarget(monsters[2], Effect(500), EEffectSourceType::TowerHit);
        Effector(*tower).TryAttachEffectToTarget(monsters[2], Effect(503), EEffectSourceType::TowerHit);
    };
    Effector(*tower).TryAttachEffectToTarget(monsters[0], Effect(500), EEffectSourceType::TowerHit);
    EXPECT_THAT(Damages(EffectWorld::Attacker(*other)), ElementsAre(50, 50, 50)) << "the other tower's own damage";
    // 70 × 2 = 140 comes second because the attacker records a hit before it calls onHit. The last
    // two hits must be 20 again, not a leftover 140 or 50.
    EXPECT_THAT(Damages(attacker), ElementsAre(20, 140, 20, 20)) << "the other effect's own, then the first again";
}

TEST_F(DamageEffectsTest, BattleTowerDamageIsPerSecondWithTheTowersBonuses) {
    TestBattleManager& sources = *world.manager;
    sources.battleTowers[0] = IndexerStatic::GetTower(101);
    sources.item->m_damagePercent = 0.5f;
    sources.relic->m_damagePercent = 1;
    sources.item->m_cooldownPercent = 0.5f;
    sources.science->m_cooldownPercent = 0.5f;
    sources.cycle->m_cooldownPercent = 7;  // Not part of the attack interval.
    sources.item->m_sharpPenetration = 100;
    sources.relic->m_sharpPenetration = 200;
    sources.science->m_sharpPenetration = 300;
    sources.cycle->m_sharpPenetration = 4000;
    sources.item->m_magicPenetration = 50;
    sources.petLevelCache = Value(2);
    const Ref<TestSummon> summon = world.Summon(tower);
    Effector(*monsters[0]).TryAttachEffect(Effect(513), summon, EEffectSourceType::Init);

    // 100 × (1.5 × 2) × 0.5 = 150, over an interval of 2 s / (1 + 0.5 + 0.5) = 1 s, × 2 for the pets' levels.
    const auto& hits = EffectWorld::Health(*monsters[0]).hits;
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_DOUBLE_EQ(hits[0].damage, 300);
    EXPECT_EQ(hits[0].by, EDamageBy::TowerDamageEffector);
    EXPECT_EQ(hits[0].type, EDamageType::Sharp);
    EXPECT_EQ(hits[0].attacker, summon);
    EXPECT_TRUE(hits[0].hasAdditive);
    // Item, relic and science add up to 100 + 200 + 300 = 600. The cycle skill's 4000 is left out,
    // and the item's magic penetration of 50 stays out because the hit is sharp.
    EXPECT_EQ(std::tuple(hits[0].sharp, hits[0].blast, hits[0].magic), std::tuple(600, 0, 0));
    EXPECT_THAT(EffectWorld::Attacker(*tower).hits, IsEmpty()) << "no tower pipeline";

    const Ref<TowerAdditive> amplify = Make<TowerAdditive>();
    amplify->m_damagePercent = 0.5f;
    sources.amplify = {amplify};
    // A null source is enough, since this damage comes from the manager's sources and not from
    // whoever applied the effect.
    Effector(*monsters[1]).TryAttachEffect(Effect(513), nullptr, EEffectSourceType::Init);
    // The amplifier is a factor of its own: 300 × 1.5 = 450. Added to the relic's bonus instead,
    // it would give 1.5 × 2.5 = 3.75 and a hit of 375.
    EXPECT_DOUBLE_EQ(EffectWorld::Health(*monsters[1]).hits.at(0).damage, 450);
}

TEST_F(DamageEffectsTest, BattleTowerDamageOfAnEmptyClassDoesNothing) {
    world.manager->battleTowers[0] = IndexerStatic::GetTower(101);
    // Type 19 reads class 2, whose slot is still null although class 1 has a tower.
    EffectWorld::Effector(*monsters[0]).Attach(Effect(511), tower, EEffectSourceType::Init);
    EXPECT_THAT(EffectWorld::Health(*monsters[0]).hits, IsEmpty());
    EffectWorld::Effector(*tower).Attach(Effect(510), tower, EEffectSourceType::Init);  // Not a monster.
    // Zero covers both calls: the empty class and the tower as target are turned away before any
    // damage is computed.
    EXPECT_EQ(world.manager->damageComputations, 0);
}

TEST_F(DamageEffectsTest, BattleTowerWithoutAnAttackIntervalIsLoggedAndDealsNothing) {
    world.manager->battleTowers[1] = IndexerStatic::GetTower(201);
    LogCapture log;
    EffectWorld::Effector(*monsters[0]).Attach(Effect(511), tower, EEffectSourceType::Init);
    EXPECT_THAT(EffectWorld::Health(*monsters[0]).hits, IsEmpty());
    EXPECT_EQ(log.Count("Tower 201 attacks every 0 s, which gives no damage per second"), 1);

    // BattleTower() picks by slot and ignores the row's tower_class, so row 101 can serve as the
    // class 2 tower here.
    world.manager->battleTowers[1] = IndexerStatic::GetTower(101);
    // The interval becomes 2 s / (1 − 1), which is infinite: the opposite extreme from the zero
    // interval above, with the same outcome.
    world.manager->item->m_cooldownPercent = -1;
    EffectWorld::Effector(*monsters[0]).Attach(Effect(511), tower, EEffectSourceType::Init);
    EXPECT_THAT(EffectWorld::Health(*monsters[0]).hits, IsEmpty()) << "bonuses that leave no interval";
    EXPECT_EQ(log.Count("Tower 101 attacks every inf s"), 1);
}

TEST_F(DamageEffectsTest, BattleTowerDamageIsSharedWithinOneApplicationOfOneKind) {
    world.manager->battleTowers[0] = IndexerStatic::GetTower(101);
    world.manager->battleTowers[2] = IndexerStatic::GetTower(301);
    // 100 × 0.5 over 2 s gives 25 for each monster, from a single computation.
    Effector(*tower).TryAttachEffectToTarget(monsters[0], Effect(510), EEffectSourceType::TowerHit);
    EXPECT_EQ(world.manager->damageComputations, 1);
    for (const auto& monster : monsters)
        EXPECT_DOUBLE_EQ(EffectWorld::Health(*monster).hits.at(0).damage, 25);

    // Type 20 reads the third slot: 40 × 1 over 1 s gives 40. It is this monster's second hit,
    // hence index 1 below.
    EffectWorld::Effector(*monsters[0]).Attach(Effect(512), tower, EEffectSourceType::Init);
    EXPECT_EQ(world.manager->damageComputations, 2) << "the magic kind keeps its own";
    EXPECT_DOUBLE_EQ(EffectWorld::Health(*monsters[0]).hits.at(1).damage, 40);
    EXPECT_EQ(EffectWorld::Health(*monsters[0]).hits.at(1).magic, 0);
    EXPECT_EQ(EffectWorld::Health(*monsters[0]).hits.at(1).type, EDamageType::Magic);
}

}  // namespace
}  // namespace OrvixLogic::testing_effects
