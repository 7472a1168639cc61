/*
 * Plays out three kinds of suit effect in a running battle: hits raised by the state of the
 * monster, hits banked until another tower releases them, and the overflow of a kill spilled on
 * neighbours. A test puts the suit's entries into the tables where it needs known numbers, makes a
 * tower an owner, and strikes with `Hit`, whose result is the health the monster lost. Where one
 * hit causes others, `Record` gives a list that keeps growing, and the order in it shows which
 * came first. The entries have to go in before the owner is added, since a suit takes its numbers
 * from its row.
 */
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/ordered_map.h"
#include "platform/frame/random.h"
#include "runestones/suit_battle.h"
#include "support/log_capture.h"

namespace OrvixLogic {
namespace {

using testing::IsEmpty;
using T = ERuneStoneEffectType;

// The buff looked for on the monster after a hit, and taken off by hand where hits are counted.
constexpr int FREEZE = 12401;
constexpr int SLOW = 10102;
constexpr int DOUBLING_AFFIX = 20028;

/// Counts the buffs that attach to one monster.
class AttachCounter : public Object, public IUnitBuffCallback {
public:
    // Any buff counts, not just the freeze, so an expected count of 0 also rules out other buffs.
    void OnBuffAttached(const Ref<UnitEntity>& /*source*/, UBuffDataStore& /*data*/, UnitEntity& /*target*/) override {
        ++attached;
    }
    // A renewal is no new attachment, so it leaves the count alone.
    void OnBuffRefresh(const Ref<UnitEntity>& /*source*/, UBuffDataStore& /*data*/, UnitEntity& /*target*/) override {}
    void OnBuffTrigger(const Ref<UnitEntity>& /*source*/, UBuffDataStore& /*data*/, UnitEntity& /*target*/) override {}
    void OnBuffDetached(UBuffDataStore& /*data*/, UnitEntity& /*target*/, EBuffDetachType /*type*/) override {}

    // Summed over every monster the counter is registered with; the freeze test shares one counter
    // among thirty.
    int attached = 0;
};

/// Sharp tower 1 and blast tower 3 on the bench, and a monster.
class ConditionalSuitTest : public SuitBattleTest {
protected:
    // `owner`, `other` and `monster` are there only once this has run, so a fixture that adds an
    // owner in its own `SetUp` calls this one first.
    void SetUp() override { LogInWithTowers(); }
};

// Frozen cemetery.

struct FrozenCase {
    const char* what;
    bool slowed;
    bool affix;
    // Chooses who strikes: `owner`, which has the suit, or `other`, which has not.
    bool byOwner;
    EDamageBy by;
    // Health lost to a hit of 100.
    double taken;
};

// GoogleTest finds this by the type of its argument, so it has to stay in the namespace of the
// struct; otherwise a failing case is printed as raw bytes.
void PrintTo(const FrozenCase& c, std::ostream* os) {
    *os << c.what;
}

class FrozenCemeteryTest : public ConditionalSuitTest, public testing::WithParamInterface<FrozenCase> {};

TEST_P(FrozenCemeteryTest, AnOwnersHitOnASlowedMonsterIsRaisedAndTwiceOnOneWithTheDoublingAffix) {
    const FrozenCase& c = GetParam();
    // A rate of 1.5 makes 150 of a hit of 100; with the affix the rate is doubled to 3, which
    // makes 300.
    PutEntries(T::FrozenCemetery, "1.5");
    AddOwner(T::FrozenCemetery, owner->m_id);
    // The slow comes from the tower that is no owner: what counts is that the monster is slowed,
    // not who slowed it.
    if (c.slowed) AttachBuffTo(*monster, SLOW, other, 5);
    if (c.affix) {
        // As the stage's draw of affixes leaves it.
        auto& affixes = const_cast<OrderedMap<int, std::vector<int>>&>(Monsters().CurrentMonsterToEffectListMap());
        // The doubling affix stands second, so a search that stopped at the first entry would miss
        // it.
        affixes[MONSTER] = {20023, DOUBLING_AFFIX};
    }
    battle.Seconds(0.1f, FRAME);  // The buffs' step that works the debuff mask out.
    EXPECT_NEAR(Hit(c.byOwner ? *owner : *other, *monster, HIT, EDamageType::Sharp, c.by), c.taken, 1e-4);
}

// The first two cases are raised; the others each lack something. The third has the affix without
// the slow, which shows that the affix alone raises nothing, and the last has everything but the
// right origin.
INSTANTIATE_TEST_SUITE_P(
    Hits, FrozenCemeteryTest,
    testing::Values(FrozenCase{"slowed", true, false, true, EDamageBy::TowerProjectile, 150},
                    FrozenCase{"slowed with the affix: twice the rate", true, true, true, EDamageBy::DamageEffector,
                               300},
                    FrozenCase{"not slowed", false, true, true, EDamageBy::TowerProjectile, 100},
                    FrozenCase{"another tower", true, false, false, EDamageBy::TowerProjectile, 100},
                    FrozenCase{"a rune-stone hit", true, false, true, EDamageBy::RuneStone_Attack, 100}));

TEST_F(ConditionalSuitTest, AMonsterThatSurvivesAnOwnersHitOfAnyOriginFreezesAtOneInFiveForHalfASecond) {
    AddOwner(T::FrozenCemetery, owner->m_id);
    // Fixes the rolls, so that the count below is the same in every run.
    Random::Seed(11);
    const auto frozen = [&](TowerBehavior& tower, EDamageBy by, int hits) {
        int count = 0;
        for (int hit = 0; hit < hits; ++hit) {
            Hit(tower, *monster, HIT, EDamageType::Sharp, by);
            if (BuffOn(*monster, FREEZE)) ++count;
            // Each hit has to start on an unfrozen monster. A freeze left on would be counted
            // again after the next hit, whether or not that one froze.
            DetachBuffFrom(*monster, FREEZE);
        }
        return count;
    };
    EXPECT_EQ(frozen(*other, EDamageBy::TowerProjectile, 100), 0);
    // One in five of 500 is 100, with a standard deviation of about 9, so the bounds of 60 and 140
    // lie more than four deviations away. The origin is a rune-stone one, which the raise of this
    // suit leaves out but the freeze does not.
    const int freezes = frozen(*owner, EDamageBy::RuneStone_Resonate, 500);
    EXPECT_GT(freezes, 60);
    EXPECT_LT(freezes, 140);

    // Strikes until a roll succeeds, so the wait that follows starts from a fresh freeze.
    while (!BuffOn(*monster, FREEZE))
        Hit(*owner, *monster, HIT);
    battle.Seconds(0.6f, FRAME);
    EXPECT_EQ(BuffOn(*monster, FREEZE), nullptr);

    // Each would freeze at one in five, were the kill not final.
    const Ref<AttachCounter> attaches = Make<AttachCounter>();
    // Thirty kills, because a single one would pass four times in five even if kills could freeze;
    // thirty in a row would do so about once in 800.
    for (int kill = 0; kill < 30; ++kill) {
        const Ref<MonsterBehavior> dying = SpawnMonster(2);
        dying->m_health->SetMaxHealth(Value(HIT / 2));
        // Watches attachments as they happen, since a look at the dead monster afterwards could
        // miss a buff that came and went.
        dying->m_buffController->Regist(attaches.get());
        Hit(*owner, *dying, HIT);
    }
    EXPECT_EQ(attaches->attached, 0);
}

// Resonance.

/// The blast resonance on tower 1, whose hits it banks; tower 3's blast hits release the bank.
class ResonanceTest : public ConditionalSuitTest {
protected:
    void SetUp() override {
        ConditionalSuitTest::SetUp();
        // With a rate of 2, a bank of 150 is released as 300.
        PutEntries(T::Resonate_Blast, "2");
        AddOwner(T::Resonate_Blast, owner->m_id);
    }
};

// Follows one bank from filling to release. Hits of 100 and 50 cost the monster nothing and leave
// 150 banked; a sharp hit of the other tower passes through without touching it; the blast hit
// then sets it free.
TEST_F(ResonanceTest, TheOwnersHitsAreBankedAndAnotherTowersHitOfItsTypeReleasesThemAroundBeforeItLands) {
    const Ref<MonsterBehavior> near = SpawnMonster(3);
    const Ref<MonsterBehavior> far = SpawnMonster(10);
    EXPECT_EQ(Hit(*owner, *monster, HIT), 0) << "banked";
    EXPECT_EQ(Hit(*owner, *monster, HIT / 2, EDamageType::Magic), 0) << "whatever its type";
    // Recording starts after the banked hits, so index 0 is the sharp hit, 1 the release and 2 the
    // blast hit that caused it.
    const auto hits = Record(*monster);
    EXPECT_NEAR(Hit(*other, *monster, HIT, EDamageType::Sharp), HIT, 1e-6) << "not the suit's type";
    ASSERT_EQ(hits->size(), 1U);
    const auto onNear = Record(*near);
    const auto onFar = Record(*far);

    Hit(*other, *monster, HIT, EDamageType::Blast);
    // 2 × 150 on the monster and its neighbour, in the name of the tower that released it, and then that hit.
    ASSERT_EQ(hits->size(), 3U);
    for (const TakenHit& release : {(*hits)[1], (*onNear)[0]}) {
        EXPECT_EQ(release.by, EDamageBy::RuneStone_Resonate);
        EXPECT_EQ(release.type, EDamageType::Blast);
        // The release counts as the hit of the tower that set it off, not of the one that filled
        // the bank.
        EXPECT_EQ(release.attacker, other->m_id);
        EXPECT_NEAR(release.damage, 300, 1e-6);
    }
    EXPECT_EQ((*hits)[2].by, EDamageBy::TowerProjectile);
    EXPECT_NEAR((*hits)[2].damage, HIT, 1e-6) << "the hit keeps its own damage";
    EXPECT_THAT(*onFar, IsEmpty());
}

TEST_F(ResonanceTest, AfterAReleaseTheMonsterNeitherBanksNorReleasesForHalfASecond) {
    Hit(*owner, *monster, HIT);
    Hit(*other, *monster, HIT, EDamageType::Blast);
    // During the pause an owner's hit lands in full instead of going into the bank.
    EXPECT_NEAR(Hit(*owner, *monster, HIT), HIT, 1e-6);
    const auto hits = Record(*monster);
    Hit(*other, *monster, HIT, EDamageType::Blast);
    // The one hit is the blast hit itself; a release would have come before it as a second entry.
    EXPECT_EQ(hits->size(), 1U) << "no release";
    SecondsTicking(T::Resonate_Blast, 0.6f);
    EXPECT_EQ(Hit(*owner, *monster, HIT), 0);
}

// Both towers bank 100, `owner` last. Once it has left, the blast hit throws the whole bank away,
// the share of `second` included, although `second` is still an owner.
TEST_F(ResonanceTest, WhenTheOwnerThatBankedLastHasLeftTheBankIsEmptiedWithoutARelease) {
    const Ref<TowerBehavior> second = BenchTower(2, 2);
    AddOwner(T::Resonate_Blast, second->m_id);
    Hit(*second, *monster, HIT);
    Hit(*owner, *monster, HIT);
    RemoveOwner(T::Resonate_Blast, owner->m_id);
    const auto hits = Record(*monster);
    EXPECT_NEAR(Hit(*other, *monster, HIT, EDamageType::Blast), HIT, 1e-6);
    EXPECT_EQ(hits->size(), 1U) << "no release";
    // A release would have started the half-second pause and let this hit land. That it is banked
    // at once shows that emptying the bank starts none.
    EXPECT_EQ(Hit(*second, *monster, HIT), 0) << "and no pause";
    Hit(*other, *monster, HIT, EDamageType::Blast);
    ASSERT_EQ(hits->size(), 3U);
    // 2 × 100. Had the two earlier hits been kept, it would be 2 × 300.
    EXPECT_NEAR((*hits)[1].damage, 2 * HIT, 1e-6) << "only what was banked since";
}

TEST_F(ResonanceTest, AReleaseThatKillsTheMonsterLeavesTheTriggeringHitNothing) {
    // The bank of 150 is released as 300, more than the 200 of health, so the monster is dead
    // before the blast hit could land.
    monster->m_health->SetMaxHealth(Value(2 * HIT));
    Hit(*owner, *monster, 1.5 * HIT);
    const auto hits = Record(*monster);
    Hit(*other, *monster, HIT, EDamageType::Blast);
    ASSERT_EQ(hits->size(), 1U);
    EXPECT_EQ((*hits)[0].by, EDamageBy::RuneStone_Resonate);
    EXPECT_EQ(monster->m_health->HealthStatus(), EHealthStatus::Dead);
    // The monster's part of the suit goes with its death, not only when the last owner leaves.
    EXPECT_THAT(MonsterSuit(T::Resonate_Blast).SubEffectors(), IsEmpty());
}

// Execution.

struct ExecutionCase {
    const char* what;
    double health;  ///< Of 1000.
    bool byOwner;
    EDamageBy by;
    double taken;
};

void PrintTo(const ExecutionCase& c, std::ostream* os) {
    *os << c.what;
}

class ExecutionRaiseTest : public ConditionalSuitTest, public testing::WithParamInterface<ExecutionCase> {};

TEST_P(ExecutionRaiseTest, AnOwnersHitOnAMonsterBelowHalfItsHealthIsRaised) {
    const ExecutionCase& c = GetParam();
    // The 2 is the raise and the 0.5 the rate of the overflow. The bound at half the health is not
    // among these values, though it looks the same.
    PutEntries(T::ExecuteForce, "2,0.5");
    AddOwner(T::ExecuteForce, owner->m_id);
    monster->m_health->SetMaxHealth(Value(1000.0));
    monster->m_health->SetHealth(Value(c.health));
    EXPECT_NEAR(Hit(c.byOwner ? *owner : *other, *monster, HIT, EDamageType::Sharp, c.by), c.taken, 1e-6);
}

// 499 and 500 of 1000 pin the bound: exactly half is not below it. Damage of a buff is raised like
// a shot, a rune-stone hit is not.
INSTANTIATE_TEST_SUITE_P(
    Hits, ExecutionRaiseTest,
    testing::Values(ExecutionCase{"below half", 499, true, EDamageBy::TowerProjectile, 200},
                    ExecutionCase{"at half", 500, true, EDamageBy::TowerProjectile, 100},
                    ExecutionCase{"an effect's damage", 300, true, EDamageBy::DamageEffector_Buff, 200},
                    ExecutionCase{"another tower", 300, false, EDamageBy::TowerProjectile, 100},
                    ExecutionCase{"a rune-stone hit", 300, true, EDamageBy::RuneStone_Attack, 100}));

TEST_F(ConditionalSuitTest, AKillingOwnerHitSpillsItsOverflowOnTheMonstersAroundAndTheSpillSpillsNoFurther) {
    PutEntries(T::ExecuteForce, "2,0.5");
    AddOwner(T::ExecuteForce, owner->m_id);
    // The kills happen at 5, with `neighbour` 3 away at 8 and `beyond` at 11, which is 6 from the
    // kill but only 3 from `neighbour`. A spill that spilled again would therefore reach it.
    const Ref<MonsterBehavior> victim = SpawnMonster(5);
    const Ref<MonsterBehavior> neighbour = SpawnMonster(8);
    const Ref<MonsterBehavior> beyond = SpawnMonster(11);
    victim->m_health->SetMaxHealth(Value(1000.0));
    victim->m_health->SetHealth(Value(50.0));
    neighbour->m_health->SetMaxHealth(Value(10.0));
    const auto onNeighbour = Record(*neighbour);
    const auto onBeyond = Record(*beyond);

    // This kill also overflows, 200 on 50 of health, so only the missing suit keeps the neighbour
    // untouched.
    Hit(*other, *victim, 2 * HIT);
    EXPECT_THAT(*onNeighbour, IsEmpty()) << "another tower's kill";
    const Ref<MonsterBehavior> second = SpawnMonster(5);
    second->m_health->SetMaxHealth(Value(1000.0));
    second->m_health->SetHealth(Value(50.0));
    Hit(*owner, *second, HIT);
    // Raised to 200 below half its health: 150 beyond the 50 it had, × 0.5.
    ASSERT_EQ(onNeighbour->size(), 1U);
    EXPECT_EQ((*onNeighbour)[0].by, EDamageBy::RuneStone_ExecuteForce);
    EXPECT_EQ((*onNeighbour)[0].attacker, owner->m_id);
    // The spill is 75, but a hit is recorded at no more than the health it took, here 10.
    EXPECT_NEAR((*onNeighbour)[0].damage, 10, 1e-6) << "all the health it had";
    EXPECT_EQ(neighbour->m_health->HealthStatus(), EHealthStatus::Dead);
    EXPECT_THAT(*onBeyond, IsEmpty()) << "6 away from the kill, and the spill's kill spills nothing";
}

// All three.

class RemovedConditionalSuitTest : public ConditionalSuitTest, public testing::WithParamInterface<T> {};

TEST_P(RemovedConditionalSuitTest, RemovingTheLastOwnerLeavesNothingOnTheMonstersOrTheManagers) {
    // Taken before the suit exists, as the state that removal has to restore.
    const MonsterHooks before = Hooks(*monster);
    AddOwner(GetParam(), owner->m_id);
    // Twenty hits make it near certain that the freeze has been rolled at least once, and they
    // fill the bank of a resonance suit.
    for (int hit = 0; hit < 20; ++hit)
        Hit(*owner, *monster, HIT);
    // A weak reference, so that the test itself does not keep the part alive; it expires only if
    // the suit and its hooks have let go as well.
    const Weak<MonsterSubEffector> sub = Share(MonsterSuit(GetParam()).SubEffectorOf(*monster));

    RemoveOwner(GetParam(), owner->m_id);
    EXPECT_TRUE(sub.expired());
    EXPECT_EQ(Hooks(*monster), before);
    EXPECT_EQ(BuffOn(*monster, FREEZE), nullptr);
    EXPECT_NEAR(Hit(*owner, *monster, HIT), HIT, 1e-6);
    EXPECT_NEAR(Hit(*other, *monster, HIT, EDamageType::Blast), HIT, 1e-6) << "no bank left to release";
}

INSTANTIATE_TEST_SUITE_P(Suits, RemovedConditionalSuitTest,
                         testing::Values(T::FrozenCemetery, T::Resonate_Sharp, T::Resonate_Blast, T::Resonate_Magic,
                                         T::ExecuteForce));

TEST_F(ConditionalSuitTest, AnExecutionRowWithoutItsOverflowRateGivesNoSuit) {
    // The first piece is complete and only the second lacks its overflow rate, yet the suit is
    // refused as a whole.
    battle.tables.Put<RuneStoneSuitDataItem>(R"({"id": 11, "effect_param": "2,0.5|2"})");
    LogCapture log;
    EXPECT_EQ(Runes().GetRuneStoneEffector(T::ExecuteForce), nullptr);
    EXPECT_TRUE(log.Has("piece 2 of its effect_param has no value 2"));
}

}  // namespace
}  // namespace OrvixLogic
