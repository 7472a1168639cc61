/*
 * Fires single hits at a monster and checks the damage it takes while suits of the alternation,
 * elite killer and broken force types are active. The tests share one path: put a suit row in the
 * table where the sample row won't do, add owner towers, hit, then compare the returned damage and
 * the buffs left on the monster. The row has to go in before the suit is first asked for. Since a
 * hit can itself mark, stack or expose, the order of hits within a test is part of what it checks.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/frame/random.h"
#include "runestones/suit_battle.h"
#include "support/log_capture.h"

namespace OrvixLogic {
namespace {

using T = ERuneStoneEffectType;

constexpr int ALTERNATION_MARK = 13001;
constexpr int BOSS_BUFF = 11205;
constexpr int EXPOSURE = 13201;
constexpr EDamageType SHARP = EDamageType::Sharp;
constexpr EDamageType BLAST = EDamageType::Blast;
constexpr EDamageType MAGIC = EDamageType::Magic;

/// Sharp tower 1 and blast tower 3 on the bench, and a monster.
class DamageTypeSuitTest : public SuitBattleTest {
protected:
    void SetUp() override { LogInWithTowers(); }

    /// The damage types whose hit by `tower` the monster takes doubled.
    std::vector<EDamageType> Doubled(TowerBehavior& tower, EDamageBy by = EDamageBy::TowerProjectile) {
        std::vector<EDamageType> doubled;
        for (const EDamageType type : {SHARP, BLAST, MAGIC}) {
            // Every probe is a real hit on the monster, so probing with an owner can itself set
            // off the suit under test.
            if (std::abs(Hit(tower, *monster, HIT, type, by) - 2 * HIT) < 1e-3) doubled.push_back(type);
        }
        return doubled;
    }
};

// Alternation.

struct AlternationStep {
    // True fires from the tower that owns the suit, false from one that does not.
    bool byOwner;
    EDamageType type;
    // Damage of this one hit, not a running total.
    double taken;
};

struct AlternationCase {
    const char* what;
    std::vector<AlternationStep> steps;
};

// GoogleTest finds this by argument-dependent lookup and names a failing case by its text instead
// of dumping its bytes.
void PrintTo(const AlternationCase& c, std::ostream* os) {
    *os << c.what;
}

class AlternationTest : public DamageTypeSuitTest, public testing::WithParamInterface<AlternationCase> {};

TEST_P(AlternationTest, EachSwitchOfDamageTypeOnAMarkedMonsterRaisesTheHitsAfterIt) {
    PutEntries(T::AlternateForce, "10");  // × 1.1 a switch.
    AddOwner(T::AlternateForce, owner->m_id);
    for (std::size_t index = 0; index < GetParam().steps.size(); ++index) {
        const AlternationStep& step = GetParam().steps[index];
        EXPECT_NEAR(Hit(step.byOwner ? *owner : *other, *monster, HIT, step.type), step.taken, 1e-4) << "hit " << index;
    }
}

// In the first run the opening sharp hit marks. Blast is a switch, so it still takes 100 but lifts
// the factor to 1.1; sharp takes 110 and lifts it to 1.21; the next sharp is no switch and takes
// 121; magic takes 121 and lifts the factor to 1.331, which the last hit shows as 133.1. In the
// second run the three hits before the owner's count for nothing, and the owner's sharp hit only
// marks.
INSTANTIATE_TEST_SUITE_P(Runs, AlternationTest,
                         testing::Values(AlternationCase{"a switch raises the next hits, not itself",
                                                         {{true, SHARP, 100},
                                                          {false, BLAST, 100},
                                                          {false, SHARP, 110},
                                                          {true, SHARP, 121},
                                                          {true, MAGIC, 121},
                                                          {false, MAGIC, 133.1}}},
                                         AlternationCase{"another tower starts no stack on an unmarked monster",
                                                         {{false, SHARP, 100},
                                                          {false, BLAST, 100},
                                                          {false, SHARP, 100},
                                                          {true, SHARP, 100},
                                                          {false, BLAST, 100},
                                                          {false, BLAST, 110}}}));

TEST_F(DamageTypeSuitTest, AlternationSwitchesAtTheStrongestOwnersRateAndKeepsWhatItBuiltWhenThatOwnerGoes) {
    // Only entries 1 and 4 matter; the zeros would show at once if a wrong index were read,
    // because a switch would then raise nothing.
    battle.tables.Put<RuneStoneSuitDataItem>(R"({"id": 18, "effect_param": "0|10|0|0|50|0|0|0|0"})");
    AddOwner(T::AlternateForce, owner->m_id, 1, EItemQuality::Rare);  // Level index 1: × 1.1.
    AddOwner(T::AlternateForce, other->m_id, 1, EItemQuality::Epic);  // Level index 4: × 1.5.
    // Sharp marks, the first blast switches at the stronger 1.5, and the second blast takes 100 ×
    // 1.5.
    Hit(*owner, *monster, HIT, SHARP);
    Hit(*owner, *monster, HIT, BLAST);
    EXPECT_NEAR(Hit(*owner, *monster, HIT, BLAST), 150, 1e-4);
    // The factor already built is kept, not worked out again: the switch to magic multiplies 1.5
    // by the remaining owner's 1.1 and gives 1.65. Recomputing both switches at 1.1 would give 121
    // instead of 165.
    RemoveOwner(T::AlternateForce, other->m_id);
    Hit(*owner, *monster, HIT, MAGIC);
    EXPECT_NEAR(Hit(*owner, *monster, HIT, MAGIC), 165, 1e-4);
}

TEST_F(DamageTypeSuitTest, AlternationCountsAHundredSwitchesAndNoRuneStoneHit) {
    PutEntries(T::AlternateForce, "1");
    AddOwner(T::AlternateForce, owner->m_id);
    Hit(*owner, *monster, HIT, SHARP);
    EXPECT_NEAR(Hit(*owner, *monster, HIT, BLAST, EDamageBy::RuneStone_Attack), HIT, 1e-6) << "neither raised";
    // Had the rune-stone blast hit counted as a switch, this one would take 101.
    EXPECT_NEAR(Hit(*owner, *monster, HIT, SHARP), HIT, 1e-6) << "nor counted";
    // The last counted hit was sharp, so starting with blast makes each of the 101 hits a switch,
    // one more than the suit counts.
    for (int switches = 0; switches < 101; ++switches)
        Hit(*owner, *monster, HIT, switches % 2 == 0 ? BLAST : SHARP);
    // The rate is widened from float on purpose: 1.01f is off by about 1e-8, and over 100 factors
    // that grows to nearly the 1e-6 tolerance below.
    const double hundredSwitches = HIT * std::pow(static_cast<double>(1.01f), 100);
    // The loop ended on blast, so this hit reads the stack without switching again.
    EXPECT_NEAR(Hit(*owner, *monster, HIT, BLAST), hundredSwitches, hundredSwitches * 1e-6);
}

// Elite killer.

TEST_F(DamageTypeSuitTest, EliteKillerRaisesEveryHitOfAnOwnerOnABossOnly) {
    // Here the entry is the factor itself, so 2 doubles the hit, whereas an alternation entry is a
    // percentage added to one.
    PutEntries(T::EliteKiller, "2");
    AddOwner(T::EliteKiller, owner->m_id);
    const Ref<MonsterBehavior> boss = SpawnMonsterOf(BOSS);
    // The restriction to bosses shows in the attachment: an ordinary monster gets no sub-effector
    // at all.
    EXPECT_EQ(MonsterSuit(T::EliteKiller).SubEffectorOf(*monster), nullptr);
    EXPECT_NE(MonsterSuit(T::EliteKiller).SubEffectorOf(*boss), nullptr);
    EXPECT_NEAR(Hit(*owner, *monster, HIT), HIT, 1e-6);
    for (const EDamageBy by : {EDamageBy::TowerProjectile, EDamageBy::DamageEffector, EDamageBy::DamageEffector_Buff}) {
        EXPECT_NEAR(Hit(*owner, *boss, HIT, SHARP, by), 2 * HIT, 1e-6) << static_cast<int>(by);
    }
    EXPECT_NEAR(Hit(*owner, *boss, HIT, SHARP, EDamageBy::RuneStone_Attack), HIT, 1e-6);
    EXPECT_NEAR(Hit(*other, *boss, HIT), HIT, 1e-6);
}

TEST_F(DamageTypeSuitTest, EliteKillerPutsTheBossBuffOnAtThreeInTenOfAnOwnersShotsAndOnNoOtherHit) {
    AddOwner(T::EliteKiller, owner->m_id);
    const Ref<MonsterBehavior> boss = SpawnMonsterOf(BOSS);
    // A fixed seed makes the count of buffed shots the same on every run.
    Random::Seed(7);
    const auto buffed = [&](EDamageBy by, int hits) {
        int count = 0;
        for (int hit = 0; hit < hits; ++hit) {
            Hit(*owner, *boss, HIT, SHARP, by);
            if (BuffOn(*boss, BOSS_BUFF)) ++count;
            // Taking the buff off after each hit makes every hit a trial of its own; a buff left
            // on would be counted again for the hits after it.
            DetachBuffFrom(*boss, BOSS_BUFF);
        }
        return count;
    };
    EXPECT_EQ(buffed(EDamageBy::DamageEffector_Buff, 100), 0);
    EXPECT_EQ(buffed(EDamageBy::DamageEffector, 100), 0);
    const int shots = buffed(EDamageBy::TowerProjectile, 400);
    // At three in ten, 400 shots should give about 120 buffs with a standard deviation near 9, so
    // both bounds lie more than four deviations away.
    EXPECT_GT(shots, 80);
    EXPECT_LT(shots, 160);
}

// Broken force.

TEST_F(DamageTypeSuitTest, AnOwnersHitExposesToOneDrawnTypeThatEveryTowersHitsTakeAtTheExposersRate) {
    // The first value is the chance in percent, the second the factor on hits of the exposed type.
    PutEntries(T::BrokenForce, "100,2");  // Every hit exposes the monster that it finds unexposed.
    AddOwner(T::BrokenForce, owner->m_id);
    EXPECT_NEAR(Hit(*owner, *monster, HIT), HIT, 1e-6) << "the hit that exposes";
    ASSERT_NE(BuffOn(*monster, EXPOSURE), nullptr);
    // The type is drawn at random, so the test finds it by trying all three. The probing tower is
    // no owner and so cannot expose the monster itself.
    const std::vector<EDamageType> exposed = Doubled(*other);
    ASSERT_EQ(exposed.size(), 1U);
    EXPECT_EQ(Doubled(*owner), exposed) << "the owner's further hits draw nothing";
    EXPECT_THAT(Doubled(*owner, EDamageBy::RuneStone_Attack), testing::IsEmpty()) << "rune-stone hits are not raised";

    battle.Seconds(1.1f, FRAME);
    EXPECT_EQ(BuffOn(*monster, EXPOSURE), nullptr) << "a second";
    // Probed with the other tower again, because an owner's hit would expose the monster anew.
    EXPECT_THAT(Doubled(*other), testing::IsEmpty());
}

TEST_F(DamageTypeSuitTest, ARuneStoneHitOfAnOwnerExposesAndAnExposureWhoseOwnerLeftRaisesNothing) {
    PutEntries(T::BrokenForce, "100,2");
    AddOwner(T::BrokenForce, owner->m_id);
    // A second owner keeps the suit alive when the first one leaves, so the exposure can outlast
    // the tower that caused it.
    AddOwner(T::BrokenForce, other->m_id);
    Hit(*owner, *monster, HIT, SHARP, EDamageBy::RuneStone_Resonate);
    ASSERT_NE(BuffOn(*monster, EXPOSURE), nullptr);
    RemoveOwner(T::BrokenForce, owner->m_id);
    ASSERT_NE(BuffOn(*monster, EXPOSURE), nullptr) << "it stays until its time is up";
    // The monster still counts as exposed, so these hits by the remaining owner draw no exposure
    // of their own either.
    EXPECT_THAT(Doubled(*other), testing::IsEmpty());
}

TEST_F(DamageTypeSuitTest, BrokenForceExposesOnlyAtItsChance) {
    PutEntries(T::BrokenForce, "0,2");
    AddOwner(T::BrokenForce, owner->m_id);
    Random::Seed(3);
    for (int hit = 0; hit < 50; ++hit)
        Hit(*owner, *monster, HIT);
    EXPECT_EQ(BuffOn(*monster, EXPOSURE), nullptr);
}

// All three.

class RemovedDamageTypeSuitTest : public DamageTypeSuitTest, public testing::WithParamInterface<T> {};

TEST_P(RemovedDamageTypeSuitTest, RemovingTheLastOwnerLeavesNothingOnTheMonstersOrTheManagers) {
    PutEntries(T::EliteKiller, "2");
    PutEntries(T::BrokenForce, "100,2");
    // A boss, because the elite killer attaches to nothing else and the later check on its
    // sub-effector would fail.
    const Ref<MonsterBehavior> boss = SpawnMonsterOf(BOSS);
    // Taken before the owner is added, so that it can be compared with the state after removal.
    const MonsterHooks before = Hooks(*boss);
    AddOwner(GetParam(), owner->m_id);
    Random::Seed(1);
    // Neighbouring types always differ, so for alternation each hit after the first is a switch
    // and a stack is there to be cleared.
    for (const EDamageType type : {SHARP, BLAST, SHARP, MAGIC, SHARP, BLAST, SHARP, MAGIC})
        Hit(*owner, *boss, HIT, type);
    // A weak reference, so the test does not keep the sub-effector alive. The assertion below it
    // proves that there was one, without which the later expiry check would pass on nothing.
    const Weak<MonsterSubEffector> sub = Share(MonsterSuit(GetParam()).SubEffectorOf(*boss));
    ASSERT_FALSE(sub.expired());

    RemoveOwner(GetParam(), owner->m_id);
    EXPECT_TRUE(sub.expired());
    EXPECT_EQ(Hooks(*boss), before);
    for (const int buff : {ALTERNATION_MARK, BOSS_BUFF, EXPOSURE})
        EXPECT_EQ(BuffOn(*boss, buff), nullptr) << buff;
    EXPECT_NEAR(Hit(*owner, *boss, HIT, BLAST), HIT, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Suits, RemovedDamageTypeSuitTest,
                         testing::Values(T::AlternateForce, T::EliteKiller, T::BrokenForce));

struct UnusableCase {
    T type;
    std::string suitRow;
    // A fragment that the captured log has to contain, not the whole line.
    std::string logged;
};

class UnusableDamageTypeRowTest : public DamageTypeSuitTest, public testing::WithParamInterface<UnusableCase> {};

TEST_P(UnusableDamageTypeRowTest, GivesNoSuitAndSaysWhy) {
    battle.tables.Put<RuneStoneSuitDataItem>(GetParam().suitRow);
    // Capturing starts before the suit is asked for, since that request is what reads the row and
    // logs the reason.
    LogCapture log;
    EXPECT_EQ(Runes().GetRuneStoneEffector(GetParam().type), nullptr);
    EXPECT_TRUE(log.Has(GetParam().logged)) << testing::PrintToString(log.Lines());
}

// Pieces are counted from 1: in the first row "12" has a chance but no factor. In the second the
// entry "2" is well formed, yet one bad entry is enough to refuse the suit.
INSTANTIATE_TEST_SUITE_P(Rows, UnusableDamageTypeRowTest,
                         testing::Values(UnusableCase{T::BrokenForce, R"({"id": 26, "effect_param": "10,1.3|12"})",
                                                      "piece 2 of its effect_param has no value 2"},
                                         UnusableCase{T::AlternateForce, R"({"id": 18, "effect_param": "2|3%"})",
                                                      "\"3%\" in its effect_param is no number"}));

}  // namespace
}  // namespace OrvixLogic
