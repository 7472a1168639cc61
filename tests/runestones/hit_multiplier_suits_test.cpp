/*
 * Checks suits that scale an owner's hit by a factor or add an extra hit to it, first with single
 * hits on a monster and at the end in a running battle. A test puts its row in before adding an
 * owner, because the suit reads the row when first asked for, and then compares the damage
 * returned or the hits recorded. Several suits leave a timed mark on the monster, so earlier hits
 * and the seconds between them decide what a later hit takes. Shared tests check that rune-stone
 * hits pass some suits unchanged and that removing the last owner clears up everything.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "combat/towers/tower_attacker.h"
#include "config/rows/rune_stone_rows.h"
#include "effects/bonuses/unit_additive.h"
#include "effects/buffs/monster_buff_controller.h"
#include "runestones/monster_bound_suit.h"
#include "runestones/rune_battle.h"
#include "support/log_capture.h"

namespace OrvixLogic {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using T = ERuneStoneEffectType;

// With a hit of 100 an expected damage reads as a percentage: 160 means a factor of 1.6.
constexpr double HIT = 100;

/// Sharp tower 1 and blast tower 3 on the bench, and a monster; the suits' rows are the sample's unless a test puts
/// its own.
class HitMultiplierSuitTest : public RuneBattleTest {
protected:
    void SetUp() override {
        LogInWithItems();
        owner = BenchTower(1, 0);
        blast = BenchTower(3, 1);
        monster = SpawnMonster();
    }

    /// Makes every entry of the type's row `entry`, before the suit is first asked for.
    void PutEntries(T type, const std::string& entry) {
        // Nine equal entries, one for each pair of quality and level, so an owner gets the same
        // value whatever its level: "3" becomes "3|3|3|3|3|3|3|3|3".
        std::string param = entry;
        for (int level = 1; level < 9; ++level)
            param += "|" + entry;
        battle.tables.Put<RuneStoneSuitDataItem>(R"({"id": )" + std::to_string(static_cast<int>(type)) +
                                                 R"(, "effect_param": ")" + param + R"("})");
    }

    Ref<TowerBehavior> owner;
    Ref<TowerBehavior> blast;
    Ref<MonsterBehavior> monster;
};

// The factor is the rate times the number of damage types that have struck. The owner's first
// sharp hit gives 1.1 × 1 = 110; the other tower's magic hit is not raised but adds its type, so
// the next owner's hit takes 100 × 1.1 × 2 = 220. After 4.1 seconds the mark is gone and one type
// counts again.
TEST_F(HitMultiplierSuitTest, TrinityCountsTheTypesThatStruckWhileTheMarkLastsAndStartsAgainAfterIt) {
    AddOwner(T::TrinityForce, owner->m_id);  // Rate 1.1.
    EXPECT_NEAR(Hit(*owner, *monster, HIT), 110, 1e-3) << "one type: the first hit marks";
    EXPECT_NEAR(Hit(*blast, *monster, HIT, EDamageType::Magic), HIT, 1e-3) << "another tower's hit is its own";
    EXPECT_NEAR(Hit(*owner, *monster, HIT), 220, 1e-3) << "sharp and magic";
    battle.Seconds(4.1f, FRAME);
    EXPECT_NEAR(Hit(*owner, *monster, HIT), 110, 1e-3) << "the mark ran out: the count starts again";
}

struct SniperCase {
    float rangeBonus;  ///< Of the tower's base range of 4.
    float distance;
    double taken;
};

class SniperTest : public HitMultiplierSuitTest, public testing::WithParamInterface<SniperCase> {};

TEST_P(SniperTest, RewardsTheRangeBonusLessSoTheNearerTheMonster) {
    PutEntries(T::SniperForce, "3");
    AddOwner(T::SniperForce, owner->m_id);
    // A fraction of the base range, so 1 doubles it from 4 to 8.
    owner->m_multiAdditive->Get(ETowerAdditiveSourceType::Buff)->m_rangePercent = GetParam().rangeBonus;
    monster->position = owner->position + Vector3(GetParam().distance, 0, 0);
    EXPECT_NEAR(Hit(*owner, *monster, HIT), GetParam().taken, 1e-3);
}

// Range 8 of a base range of 4: a bonus of 1, times 3, times 0.5 within half the range and 0.8 within three quarters.
INSTANTIATE_TEST_SUITE_P(RangeAndDistance, SniperTest,
                         testing::Values(SniperCase{1, 3.2f, 150}, SniperCase{1, 5.6f, 240}, SniperCase{1, 7.6f, 300},
                                         SniperCase{0, 1, HIT}, SniperCase{0, 3.9f, HIT}));

struct ProgressCase {
    float distance;  ///< Along the path of 20.
    std::vector<int> ownerLevels;
    double taken;
};

class PathProgressTest : public HitMultiplierSuitTest, public testing::WithParamInterface<ProgressCase> {};

// The factor is the share of the path walked times the stored rate. At 16 of 20 that is 0.8 × 2 =
// 1.6, so 160; at 6 it is 0.3 × 2 = 0.6, which is held at 1. With owners at entries 0 and 5 the
// higher entry counts although its rate is lower: 0.8 × 1.5 = 1.2, so 120.
TEST_P(PathProgressTest, GrowsWithTheWalkAtTheStrongestOwnersRateAndNeverBelowOne) {
    battle.tables.Put<RuneStoneSuitDataItem>(R"({"id": 24, "effect_param": "3|1|1|1|1|2.5|1|1|1"})");
    const Ref<MonsterBehavior> walker = SpawnMonster(GetParam().distance);
    const Ref<TowerBehavior> second = BenchTower(2, 2);
    const std::vector<int> towers = {owner->m_id, second->m_id};
    for (std::size_t index = 0; index < GetParam().ownerLevels.size(); ++index) {
        const int level = GetParam().ownerLevels[index];
        // Splits a row index into the level within a quality and the quality itself, three levels
        // to each: 5 gives level 2 of quality 2.
        AddOwner(T::YiYiDaiLao, towers[index], level % 3, static_cast<EItemQuality>(level / 3 + 1));
    }
    EXPECT_NEAR(Hit(*owner, *walker, HIT), GetParam().taken, 1e-3);
}

// Entry 0 is 3 (stored 2), entry 5 is 2.5 (stored 1.5).
INSTANTIATE_TEST_SUITE_P(ProgressAndOwners, PathProgressTest,
                         testing::Values(ProgressCase{16, {0}, 160}, ProgressCase{6, {0}, HIT},
                                         ProgressCase{16, {0, 5}, 120}));

struct QuickCase {
    float wait;  ///< Seconds after the marking hit.
    double taken;
};

class QuickTest : public HitMultiplierSuitTest, public testing::WithParamInterface<QuickCase> {};

// The factor is the entry times the share of the mark's 10 seconds still left. After 2 seconds
// that is 2 × 0.8 = 1.6; after 9 it is 2 × 0.1 = 0.2, so a late hit takes less than an unraised
// one. One controller step is worth about 0.67 damage here, which is why the tolerance is 1.
TEST_P(QuickTest, MarksOnTheFirstHitAndFallsWithTheMarksTimeLeft) {
    PutEntries(T::QuickForce, "2");
    AddOwner(T::QuickForce, owner->m_id);
    EXPECT_NEAR(Hit(*owner, *monster, HIT), HIT, 1e-3) << "the marking hit is left as it is";
    battle.Seconds(GetParam().wait, FRAME);
    // A step of the buff controller is 1/30 s, a 300th of the mark.
    EXPECT_NEAR(Hit(*owner, *monster, HIT), GetParam().taken, 1.0);
}

INSTANTIATE_TEST_SUITE_P(TimeLeft, QuickTest, testing::Values(QuickCase{2, 160}, QuickCase{9, 20}));

TEST_F(HitMultiplierSuitTest, QuickCountsTheOwnersOwnRuneStoneHitsAndMarksAgainOnceTheMarkHasGone) {
    PutEntries(T::QuickForce, "2");
    AddOwner(T::QuickForce, owner->m_id);
    // A rune-stone hit is enough to set the mark, and the next one is raised by it while nearly
    // all of its time is left.
    EXPECT_NEAR(Hit(*owner, *monster, HIT, EDamageType::Sharp, EDamageBy::RuneStone_Attack), HIT, 1e-3);
    EXPECT_NEAR(Hit(*owner, *monster, HIT, EDamageType::Sharp, EDamageBy::RuneStone_Resonate), 200, 1.0);
    // Just past the 10 seconds of the mark, so the next hit has to set a new one and is not
    // raised.
    battle.Seconds(10.2f, FRAME);
    EXPECT_NEAR(Hit(*owner, *monster, HIT), HIT, 1e-3) << "a new mark";
    EXPECT_NEAR(Hit(*owner, *monster, HIT), 200, 1.0);
}

TEST_F(HitMultiplierSuitTest, AttackSuitDealsAnExtraHitOfItsOwnTypeAndLeavesTheHitAsItIs) {
    // The second value is the extra hit's share of the triggering damage: 0.5 of 100 is 50.
    PutEntries(T::MagicAttack, "1,0.5");
    AddOwner(T::MagicAttack, blast->m_id);
    // Recording has to start before the hit, and it notes hits in the order in which they land.
    const auto hits = Record(*monster);
    Hit(*blast, *monster, HIT, EDamageType::Blast);
    ASSERT_EQ(hits->size(), 2U);
    EXPECT_EQ((*hits)[0].by, EDamageBy::RuneStone_Attack) << "the extra hit lands first, inside the hit";
    EXPECT_EQ((*hits)[0].type, EDamageType::Magic);
    EXPECT_EQ((*hits)[0].attacker, blast->m_id);
    EXPECT_NEAR((*hits)[0].damage, 50, 1e-3);
    EXPECT_EQ((*hits)[1].by, EDamageBy::TowerProjectile);
    EXPECT_NEAR((*hits)[1].damage, HIT, 1e-3);
}

TEST_F(HitMultiplierSuitTest, AnExtraHitThatKillsLeavesTheTriggeringHitNothing) {
    PutEntries(T::SharpAttack, "1,2");
    AddOwner(T::SharpAttack, owner->m_id);
    // The extra hit is worth 2 × 100 = 200, more than this health, so it kills before the
    // triggering hit is applied and only one hit is recorded.
    monster->m_health->SetMaxHealth(Value(150.0));
    const auto hits = Record(*monster);
    Hit(*owner, *monster, HIT);
    ASSERT_EQ(hits->size(), 1U);
    EXPECT_EQ((*hits)[0].by, EDamageBy::RuneStone_Attack);
    EXPECT_EQ(monster->m_health->HealthStatus(), EHealthStatus::Dead);
    // The owner is still there, so an empty list means that the monster's death alone removed the
    // sub-effector.
    EXPECT_THAT(As<MonsterBoundSuit>(&Suit(T::SharpAttack))->SubEffectors(), IsEmpty()) << "its death took it";
}

TEST_F(HitMultiplierSuitTest, ExtraHitsThatAnswerEachOtherStopAtTheSuitThatRaisedThem) {
    PutEntries(T::SharpAttack, "1,0.5");
    AddOwner(T::SharpAttack, owner->m_id);
    // Stands in for a cycle skill that answers every rune-stone hit with a hit of its own, as its origins do.
    const Ref<TowerBehavior> tower = owner;
    monster->m_health->OnPreDamage.Add([tower](DamageDetail& detail) {
        // Answers only the suit's extra hit. The answer carries another origin, so it does not set
        // off this handler again.
        if (detail.m_damageBy != EDamageBy::RuneStone_Attack) return;
        MonsterBoundSuit::DealExtraHit(*As<MonsterBehavior>(detail.m_victim.get()), tower, Value(1.0),
                                       EDamageType::Sharp, EDamageBy::CycleChallengeSkill_Slow);
    });
    const auto hits = Record(*monster);
    Hit(*owner, *monster, HIT);
    std::vector<EDamageBy> origins;
    for (const TakenHit& hit : *hits)
        origins.push_back(hit.by);
    // The hits nest, so the innermost lands first: the shot raises the extra hit, that one raises
    // the cycle skill's hit, and the suit does not answer the latter. If it did, the two would go
    // on calling each other without end.
    EXPECT_THAT(origins, ElementsAre(EDamageBy::CycleChallengeSkill_Slow, EDamageBy::RuneStone_Attack,
                                     EDamageBy::TowerProjectile));
}

class RuneStoneHitTest : public HitMultiplierSuitTest, public testing::WithParamInterface<T> {};

// The quick suit is left out of the cases because it does count the owner's rune-stone hits.
TEST_P(RuneStoneHitTest, AnOwnersRuneStoneHitPassesUnchanged) {
    PutEntries(T::SharpAttack, "1,0.5");
    // The range bonus here and the walker at 16 of 20 give the sniper and path suits something to
    // raise, so an unchanged hit shows the filter at work and not a missing bonus.
    owner->m_multiAdditive->Get(ETowerAdditiveSourceType::Buff)->m_rangePercent = 1;
    AddOwner(GetParam(), owner->m_id);
    const Ref<MonsterBehavior> walker = SpawnMonster(16);
    const auto hits = Record(*walker);
    EXPECT_NEAR(Hit(*owner, *walker, HIT, EDamageType::Sharp, EDamageBy::RuneStone_Resonate), HIT, 1e-3);
    // A second record would be an extra hit set off by a rune-stone hit.
    EXPECT_EQ(hits->size(), 1U);
}

INSTANTIATE_TEST_SUITE_P(CommonFilter, RuneStoneHitTest,
                         testing::Values(T::TrinityForce, T::SniperForce, T::YiYiDaiLao, T::SharpAttack));

class RemovedSuitTest : public HitMultiplierSuitTest, public testing::WithParamInterface<T> {};

TEST_P(RemovedSuitTest, RemovingTheLastOwnerLeavesNothingOnTheMonstersOrTheManagers) {
    // These counts are taken before the suit exists, so the checks after removal compare against
    // whatever was already subscribed.
    const std::size_t preDamage = monster->m_health->OnPreDamage.Count();
    const std::size_t postDamage = monster->m_health->OnPostDamage.Count();
    const int registry = Monsters().Get<IMonsterManagerCallback>().Count();
    const std::size_t spawns = MonsterManager::OnSpawnMonster.Count();
    const std::size_t deaths = MonsterManager::OnMonsterDead.Count();
    AddOwner(GetParam(), owner->m_id);
    Hit(*owner, *monster, HIT);
    // For suits that mark, the first hit sets the mark and the second runs on a marked monster, so
    // removal has a used state to clear.
    Hit(*owner, *monster, HIT);
    // Held weakly so that the test does not prolong its life; at(0) throws if the suit attached
    // nothing, so the expiry check cannot pass for lack of a sub-effector.
    const Weak<MonsterSubEffector> sub = As<MonsterBoundSuit>(&Suit(GetParam()))->SubEffectors().at(0);

    RemoveOwner(GetParam(), owner->m_id);
    EXPECT_TRUE(sub.expired());
    EXPECT_EQ(monster->m_health->OnPreDamage.Count(), preDamage);
    EXPECT_EQ(monster->m_health->OnPostDamage.Count(), postDamage);
    EXPECT_THAT(monster->BuffController()->BuffList(), IsEmpty()) << "its mark went with it";
    EXPECT_EQ(Monsters().Get<IMonsterManagerCallback>().Count(), registry);
    EXPECT_EQ(MonsterManager::OnSpawnMonster.Count(), spawns);
    EXPECT_EQ(MonsterManager::OnMonsterDead.Count(), deaths);
    EXPECT_NEAR(Hit(*owner, *monster, HIT), HIT, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(EveryHitMultiplier, RemovedSuitTest,
                         testing::Values(T::TrinityForce, T::SniperForce, T::YiYiDaiLao, T::QuickForce, T::SharpAttack,
                                         T::BlastAttack, T::MagicAttack));

/// The stage's tower with the sharp attack suit of its stones, shooting the waves.
class AttackSuitBattleTest : public HitMultiplierSuitTest {
protected:
    // Left empty because each test must put its row in before logging in. The tower and monster
    // members of the base fixture therefore stay unset here and must not be used.
    void SetUp() override {}
};

TEST_F(AttackSuitBattleTest, AStoneSuitOnAStageTowerStrikesAgainOnItsShots) {
    PutEntries(T::SharpAttack, "1,0.5");
    LogInWithItems(EItemQuality::Epic, true);
    DeliverStones({Stone(1, 5, EItemQuality::Rare, 1, ERuneStoneDamageType::All, 1, 0),
                   Stone(2, 5, EItemQuality::Rare, 1, ERuneStoneDamageType::All, 1, 1),
                   Stone(3, 5, EItemQuality::Rare, 1, ERuneStoneDamageType::All, 1, 2)});
    // Stops the test early if the three stones do not make up the suit, since the battle below
    // would then prove nothing.
    ASSERT_EQ(Runes().GetActiveEffectType(1), T::SharpAttack);
    const Ref<TowerBehavior> tower = BenchTower(1, 0);
    tower->m_multiAdditive->Get(ETowerAdditiveSourceType::Buff)->m_rangePercent = 1;  // To reach the path.
    Towers().TryMoveTowerToStage(tower, 0);  // The first tower on the stage starts the waves.
    ASSERT_EQ(Towers().StageTowerCount(), 1);
    // Shared ownership, because the handlers below hold copies and may still be subscribed when
    // the test body ends.
    auto hits = std::make_shared<std::vector<TakenHit>>();
    MonsterManager::OnSpawnMonster.Add([hits](MonsterBehavior& monster, MonsterManager::ESpawnMonsterType /*type*/) {
        // Monsters appear during the battle, so each one is hooked as it spawns.
        monster.m_health->OnPostDamage.Add([hits](DamageDetail& detail, Value realDamage, Value /*overflow*/) {
            // A hit without an attacker is recorded with id 0, which fails the attacker check
            // below if it is an extra hit.
            hits->push_back({detail.m_attacker ? detail.m_attacker->m_id : 0, detail.m_damageBy, detail.m_damageType,
                             realDamage.ToDouble()});
        });
    });
    LogCapture log;
    const auto extraHits = [&hits] {
        return std::count_if(hits->begin(), hits->end(),
                             [](const TakenHit& hit) { return hit.by == EDamageBy::RuneStone_Attack; });
    };
    // Ends as soon as three extra hits have landed; the frame limit turns a tower that does not
    // strike into a failed check instead of an endless loop.
    for (int frame = 0; frame < 3600 && extraHits() < 3; ++frame)
        battle.Frame(FRAME);
    EXPECT_GE(extraHits(), 3);
    for (std::size_t index = 0; index < hits->size(); ++index) {
        if ((*hits)[index].by != EDamageBy::RuneStone_Attack) continue;
        EXPECT_EQ((*hits)[index].attacker, 1);
        EXPECT_EQ((*hits)[index].type, EDamageType::Sharp);
        // The shot that set it off follows it, unless the extra hit killed the monster.
        if (index + 1 < hits->size() && (*hits)[index + 1].by == EDamageBy::TowerProjectile) {
            // The extra hit is recorded just before its shot, so its damage is compared with the
            // next record: a shot of 40 goes with an extra hit of 20.
            EXPECT_NEAR((*hits)[index].damage, (*hits)[index + 1].damage * 0.5, 1e-3);
        }
    }
    EXPECT_THAT(log.Failures(), IsEmpty());
}

}  // namespace
}  // namespace OrvixLogic
