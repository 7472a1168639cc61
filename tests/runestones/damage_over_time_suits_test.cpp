/*
 * Checks the suits that live on damage over time: critical assault, which turns critical hits into
 * ticks; curse, which stacks on renewed buffs; curse bloom, which sums ticks and releases them;
 * and detonation, which cashes the ticks a buff has left. The fixture puts its own buffs into the
 * tables before the login, with round numbers that make the ticks countable. Tests either let
 * battle time run for real ticks or deal a hit of origin `DamageEffector_Buff`, which the suits
 * treat as one. `Record`, `Of` and `Damages` then narrow the hits down to one origin and its
 * amounts.
 */
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "combat/summons/summon_behavior.h"
#include "combat/summons/summon_manager.h"
#include "combat/towers/tower_attacker.h"
#include "config/rows/effect_rows.h"
#include "effects/bonuses/unit_additive.h"
#include "runestones/suit_battle.h"
#include "support/log_capture.h"

namespace OrvixLogic {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using T = ERuneStoneEffectType;

// The buff that critical assault keeps on the monster while it ticks; it runs out after ten
// seconds.
constexpr int CARRIER = 12201;
constexpr int SLOW = 10102;       ///< The sample's slow, which deals no damage.
constexpr int MARK = 13801;       ///< A plain buff of the sample.
constexpr int SHARP_DOT = 89001;  ///< Damage over time of base damage 5, one tick a second.
constexpr int BLAST_DOT = 89101;
constexpr int MAGIC_DOT = 89201;
// Has to match `effect_params1` of the effects put in `SetUp`, since the expected tick damage is
// worked out from it.
constexpr float DOT_BASE = 5;

/// The hits of one origin among those recorded.
std::vector<TakenHit> Of(const std::vector<TakenHit>& hits, EDamageBy by) {
    // A copy in the order of the hits: positions can be relied on, but hits that land later are
    // missing, so tests call this again after more time has passed.
    std::vector<TakenHit> found;
    for (const TakenHit& hit : hits) {
        if (hit.by == by) found.push_back(hit);
    }
    return found;
}

// The order is kept, as the expectations compare element by element.
std::vector<double> Damages(const std::vector<TakenHit>& hits) {
    std::vector<double> damages;
    damages.reserve(hits.size());
    for (const TakenHit& hit : hits)
        damages.push_back(hit.damage);
    return damages;
}

/// Sharp tower 1 and blast tower 3 on the bench, a monster, and damage-over-time buffs of each type.
class DamageOverTimeSuitTest : public SuitBattleTest {
protected:
    void SetUp() override {
        // One effect for each damage type, and below a buff for each effect. They differ only in
        // type, so a change in the outcome comes from the suit and not from the buff.
        battle.tables.Put<EffectDataItem>(R"([{"id": 8901, "effect_type": 0, "effect_params1": 5},
                                              {"id": 8902, "effect_type": 1, "effect_params1": 5},
                                              {"id": 8903, "effect_type": 2, "effect_params1": 5}])");
        battle.tables.Put<BuffDataItem>(R"([{"id": 89001, "buff_type": 2, "tick_time": 1000, "effect": 8901},
                                            {"id": 89101, "buff_type": 2, "tick_time": 1000, "effect": 8902},
                                            {"id": 89201, "buff_type": 2, "tick_time": 1000, "effect": 8903}])");
        LogInWithTowers();
    }

    /// The tower's damage on the buffs' base damage, which one of their ticks deals before the monster's factors.
    static double TickDamage(TowerBehavior& tower) { return tower.m_attacker->GetDamage(DOT_BASE).ToDouble(); }
    /// So that a tick's damage does not depend on the critical roll.
    static void NoCriticalHits(TowerBehavior& tower) {
        // Works on the tower's buff bonus, so it has to be called after the login, before the
        // ticks that are to be compared.
        tower.m_multiAdditive->Get(ETowerAdditiveSourceType::Buff)->m_critChance = -1;
    }
};

// Critical assault.

TEST_F(DamageOverTimeSuitTest, CriticalAssaultTicksSharpFromOneIntervalOnAndEachCountedHitAddsItsShare) {
    // A critical hit of 100 at a rate of 0.5 gives a share of 50, spread over ten ticks.
    PutEntries(T::CriticalAssault, "0.5");
    AddOwner(T::CriticalAssault, other->m_id);
    const auto hits = Record(*monster);
    EXPECT_NEAR(CriticalHit(*other, *monster, HIT, EDamageType::Blast), HIT, 1e-6) << "the hit itself is its own";
    // With the 0.2 s below it makes 1.1 s, so the first tick at one second falls between the two
    // checks.
    battle.Seconds(0.9f, FRAME);
    EXPECT_THAT(Of(*hits, EDamageBy::RuneStone_CriticalAssault), IsEmpty()) << "nothing at the moment of the hit";
    battle.Seconds(0.2f, FRAME);
    // 100 × 0.5 over ten ticks of a second: 5 a tick, and sharp though the hit was blast.
    const std::vector<TakenHit> ticks = Of(*hits, EDamageBy::RuneStone_CriticalAssault);
    ASSERT_EQ(ticks.size(), 1U);
    EXPECT_EQ(ticks[0].attacker, other->m_id);
    EXPECT_EQ(ticks[0].type, EDamageType::Sharp);
    EXPECT_NEAR(ticks[0].damage, 5, 1e-4);

    // A share of 200 × 0.5 adds 10 a tick to the 5 already running, so the next tick deals 15. The
    // hit joins the running carrier and does not start a second row of ticks.
    CriticalHit(*other, *monster, 2 * HIT, EDamageType::Blast);
    battle.Seconds(1, FRAME);
    EXPECT_THAT(Damages(Of(*hits, EDamageBy::RuneStone_CriticalAssault)),
                ElementsAre(testing::DoubleNear(5, 1e-4), testing::DoubleNear(15, 1e-4)));
}

TEST_F(DamageOverTimeSuitTest, CriticalAssaultRestartsAfterTheCarrierRanOutAtTheSumOfTheShares) {
    PutEntries(T::CriticalAssault, "0.5");
    AddOwner(T::CriticalAssault, owner->m_id);
    CriticalHit(*owner, *monster, HIT);
    // Past the ten seconds, so the carrier is gone and the next critical hit has to attach a new
    // one.
    battle.Seconds(10.5f, FRAME);
    ASSERT_EQ(BuffOn(*monster, CARRIER), nullptr) << "ten seconds";
    const auto hits = Record(*monster);
    CriticalHit(*owner, *monster, HIT);
    battle.Seconds(1.1f, FRAME);
    // 10 and not 5: the share of the first hit is still in the sum, although its ten ticks have
    // been dealt.
    EXPECT_THAT(Damages(Of(*hits, EDamageBy::RuneStone_CriticalAssault)), ElementsAre(testing::DoubleNear(10, 1e-4)));
}

// Each case fails in just one of the conditions: an owner, a critical hit, an origin that counts,
// a monster that survives.
struct UncountedCase {
    const char* what;
    bool byOwner;
    bool critical;
    EDamageBy by;
    bool kills;
};

void PrintTo(const UncountedCase& c, std::ostream* os) {
    *os << c.what;
}

class UncountedCriticalTest : public DamageOverTimeSuitTest, public testing::WithParamInterface<UncountedCase> {};

TEST_P(UncountedCriticalTest, CriticalAssaultCountsOnlyAnOwnersCriticalHitThatTheMonsterSurvives) {
    const UncountedCase& c = GetParam();
    AddOwner(T::CriticalAssault, owner->m_id);
    // Half of the hit's damage, so the critical hit is at the same time the kill.
    if (c.kills) monster->m_health->SetMaxHealth(Value(HIT / 2));
    const auto hits = Record(*monster);
    TowerBehavior& tower = c.byOwner ? *owner : *other;
    if (c.critical) {
        CriticalHit(tower, *monster, HIT, EDamageType::Sharp, c.by);
    } else {
        Hit(tower, *monster, HIT, EDamageType::Sharp, c.by);
    }
    // Longer than the one second to the first tick, so a counted hit would have shown itself.
    battle.Seconds(1.5f, FRAME);
    EXPECT_THAT(Of(*hits, EDamageBy::RuneStone_CriticalAssault), IsEmpty());
    EXPECT_EQ(BuffOn(*monster, CARRIER), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Hits, UncountedCriticalTest,
    testing::Values(UncountedCase{"another tower's", false, true, EDamageBy::TowerProjectile, false},
                    UncountedCase{"not critical", true, false, EDamageBy::TowerProjectile, false},
                    UncountedCase{"a rune-stone hit", true, true, EDamageBy::RuneStone_Resonate, false},
                    UncountedCase{"a kill", true, true, EDamageBy::TowerProjectile, true}));

// Curse.

TEST_F(DamageOverTimeSuitTest, CurseStacksOnRenewalsHalfASecondApartUpToTheLimitAndRaisesOnlyTheOwnersTicks) {
    // The 2 is the factor for each stack after the first and the 3 the limit: one stack leaves 100
    // at 100, two make 200, three 400.
    PutEntries(T::CurseForce, "2,3");
    AddOwner(T::CurseForce, owner->m_id);
    // Deals a tick by hand, so the stacks can be read at once without waiting for the buff's own
    // second.
    const auto tick = [&] { return Hit(*owner, *monster, HIT, EDamageType::Sharp, EDamageBy::DamageEffector_Buff); };
    // Attaching the same buff again from the same tower is what counts as a renewal.
    const auto renew = [&] { AttachBuffTo(*monster, SHARP_DOT, owner, 2); };

    renew();
    EXPECT_NEAR(tick(), HIT, 1e-6) << "one stack raises nothing";
    // 0.6 s is just over the half second that has to lie between two stacks.
    SecondsTicking(T::CurseForce, 0.6f);
    renew();
    EXPECT_NEAR(tick(), 2 * HIT, 1e-6);
    renew();
    EXPECT_NEAR(tick(), 2 * HIT, 1e-6) << "within half a second: no stack";
    // A duration above 0 means the buff runs out again. A renewal that comes too early gives the
    // time back, where a stack takes it away.
    EXPECT_GT(BuffOn(*monster, SHARP_DOT)->m_fDurationTime, 0) << "and timed again by the renewal";
    SecondsTicking(T::CurseForce, 0.6f);
    renew();
    EXPECT_NEAR(tick(), 4 * HIT, 1e-6);
    SecondsTicking(T::CurseForce, 0.6f);
    renew();
    EXPECT_NEAR(tick(), 4 * HIT, 1e-6) << "three stacks at most";

    EXPECT_NEAR(Hit(*owner, *monster, HIT), HIT, 1e-6) << "a shot";
    EXPECT_NEAR(Hit(*owner, *monster, HIT, EDamageType::Sharp, EDamageBy::RuneStone_Attack), HIT, 1e-6);
    // An owner's curse does not raise the same kind of damage from a tower without the suit.
    EXPECT_NEAR(Hit(*other, *monster, HIT, EDamageType::Sharp, EDamageBy::DamageEffector_Buff), HIT, 1e-6);
}

TEST_F(DamageOverTimeSuitTest, ACursedBuffStopsExpiringAndTicksOnRaised) {
    PutEntries(T::CurseForce, "2,3");
    AddOwner(T::CurseForce, owner->m_id);
    // The ticks are compared with the first one, so a single critical tick would spoil the ratio.
    NoCriticalHits(*owner);
    const auto hits = Record(*monster);
    AttachBuffTo(*monster, SHARP_DOT, owner, 2);
    SecondsTicking(T::CurseForce, 0.6f);
    AttachBuffTo(*monster, SHARP_DOT, owner, 2);
    // 4.7 s after the first attachment, far beyond the two seconds that either attachment would
    // have given.
    SecondsTicking(T::CurseForce, 4.1f);
    ASSERT_NE(BuffOn(*monster, SHARP_DOT), nullptr) << "past its two seconds";
    const std::vector<double> ticks = Damages(Of(*hits, EDamageBy::DamageEffector_Buff));
    ASSERT_EQ(ticks.size(), 5U) << "at once, then one a second";
    // The first tick came at one stack and is not raised; the later ones have two stacks and deal
    // twice as much.
    for (std::size_t index = 1; index < ticks.size(); ++index)
        EXPECT_NEAR(ticks[index], 2 * ticks[0], 1e-6 * ticks[0]);
}

TEST_F(DamageOverTimeSuitTest, CurseLeavesOtherTowersBuffsAndBuffsWithoutDamageAsTheyAre) {
    PutEntries(T::CurseForce, "2,3");
    AddOwner(T::CurseForce, owner->m_id);
    // One buff has the wrong source and one deals no damage; both keep their duration, so neither
    // was taken up by the curse.
    AttachBuffTo(*monster, BLAST_DOT, other, 2);
    AttachBuffTo(*monster, SLOW, owner, 2);
    EXPECT_GT(BuffOn(*monster, BLAST_DOT)->m_fDurationTime, 0);
    EXPECT_GT(BuffOn(*monster, SLOW)->m_fDurationTime, 0);
    SecondsTicking(T::CurseForce, 0.6f);
    // Enough time has passed for another stack, so a raise here would mean that one of the earlier
    // buffs had been counted.
    AttachBuffTo(*monster, SHARP_DOT, owner, 2);
    EXPECT_NEAR(Hit(*owner, *monster, HIT, EDamageType::Sharp, EDamageBy::DamageEffector_Buff), HIT, 1e-6)
        << "its first stack";
}

// Curse bloom.

/// The bloom's owner, a monster that was alive before it and three that spawned after: two near one another, one far.
class CurseBloomTest : public DamageOverTimeSuitTest {
protected:
    void SetUp() override {
        DamageOverTimeSuitTest::SetUp();
        PutEntries(T::CurseBloom, "2");
        // The owner comes before the three spawns on purpose: monsters that appear later are
        // covered, while `monster`, already alive, gets no part of this suit.
        AddOwner(T::CurseBloom, owner->m_id);
        covered = SpawnMonster(1);
        near = SpawnMonster(3);
        far = SpawnMonster(10);
    }

    double OwnersTick(MonsterBehavior& onto, double damage) {
        return Hit(*owner, onto, damage, EDamageType::Sharp, EDamageBy::DamageEffector_Buff);
    }
    /// An owner's plain buff comes and goes.
    void OwnersBuffLeaves(MonsterBehavior& from) {
        // The buff deals no damage, so whatever the monster takes comes from the bloom and not
        // from the buff.
        AttachBuffTo(from, MARK, owner, 1);
        DetachBuffFrom(from, MARK);
    }

    Ref<MonsterBehavior> covered;
    Ref<MonsterBehavior> near;
    Ref<MonsterBehavior> far;
};

TEST_F(CurseBloomTest, TheOwnersRaisedTicksAreSummedAndReleasedAsMagicOnEveryMonsterNearWhenAnOwnersBuffLeaves) {
    // The sum takes the raised amounts, 200 and 100, which makes 300.
    EXPECT_NEAR(OwnersTick(*covered, HIT), 2 * HIT, 1e-6);
    EXPECT_NEAR(OwnersTick(*covered, HIT / 2), HIT, 1e-6);
    EXPECT_NEAR(Hit(*owner, *covered, HIT), HIT, 1e-6) << "a shot is neither raised nor summed";
    EXPECT_NEAR(Hit(*other, *covered, HIT, EDamageType::Sharp, EDamageBy::DamageEffector_Buff), HIT, 1e-6);
    // Recording starts after the ticks, so the release is the first entry in each list.
    const auto onCovered = Record(*covered);
    const auto onNear = Record(*near);
    const auto onFirst = Record(*monster);
    const auto onFar = Record(*far);

    OwnersBuffLeaves(*covered);
    // 2 × 100 + 2 × 50 on each monster within 4, the one that held the sum included.
    for (const auto& hits : {onCovered, onNear, onFirst}) {
        ASSERT_EQ(hits->size(), 1U);
        EXPECT_EQ((*hits)[0].by, EDamageBy::RuneStone_CurseBloom);
        EXPECT_EQ((*hits)[0].type, EDamageType::Magic);
        EXPECT_EQ((*hits)[0].attacker, owner->m_id);
        EXPECT_NEAR((*hits)[0].damage, 300, 1e-6);
    }
    EXPECT_THAT(*onFar, IsEmpty());
    OwnersBuffLeaves(*covered);
    EXPECT_EQ(onCovered->size(), 1U) << "the sum started again from nothing";
}

TEST_F(CurseBloomTest, AMonsterAliveBeforeTheFirstOwnerAndAnotherTowersBuffChangeNothing) {
    EXPECT_NEAR(OwnersTick(*monster, HIT), HIT, 1e-6);
    // Without a part there is nothing to raise its ticks or to sum them.
    EXPECT_EQ(MonsterSuit(T::CurseBloom).SubEffectorOf(*monster), nullptr);
    // Fills the sum, so that a release by the other tower's buff would be seen.
    OwnersTick(*covered, HIT);
    const auto hits = Record(*covered);
    AttachBuffTo(*covered, MARK, other, 1);
    DetachBuffFrom(*covered, MARK);
    EXPECT_THAT(*hits, IsEmpty());
}

TEST_F(CurseBloomTest, WithoutOwnersItsMonstersKeepTheirSumUnusedUntilAnOwnerComesOrTheyGo) {
    // Held weakly while the suit still has an owner, to see later that the part dies with its
    // monster.
    const Weak<MonsterSubEffector> nearPart = Share(MonsterSuit(T::CurseBloom).SubEffectorOf(*near));
    OwnersTick(*covered, HIT);
    RemoveOwner(T::CurseBloom, owner->m_id);
    // Without an owner the tick is neither raised nor added; the 200 of the tick before stays as
    // it is.
    EXPECT_NEAR(OwnersTick(*covered, HIT), HIT, 1e-6);
    const auto hits = Record(*covered);
    OwnersBuffLeaves(*covered);
    EXPECT_THAT(*hits, IsEmpty());

    near->Destroy();
    EXPECT_EQ(MonsterSuit(T::CurseBloom).SubEffectorOf(*near), nullptr);
    EXPECT_TRUE(nearPart.expired()) << "a monster that goes takes its part along";

    AddOwner(T::CurseBloom, owner->m_id);
    OwnersBuffLeaves(*covered);
    ASSERT_EQ(hits->size(), 1U);
    // 200 shows two things: the sum outlived the time without owners, and the tick dealt in that
    // time did not enter it.
    EXPECT_NEAR((*hits)[0].damage, 2 * HIT, 1e-6) << "the sum of before";
}

// Detonation.

TEST_F(DamageOverTimeSuitTest, AnOwnersShotCashesEachTimedDamageOverTimeBuffAsOneBlastHitAndTakesItOff) {
    PutEntries(T::DetonatePain, "2");
    AddOwner(T::DetonatePain, owner->m_id);
    // The ticks left are the duration in seconds rounded up: 2.5 gives 3 and 0.2 gives 1.
    AttachBuffTo(*monster, SHARP_DOT, owner, 2.5f);
    AttachBuffTo(*monster, SLOW, owner, 3);
    AttachBuffTo(*monster, BLAST_DOT, other, 0.2f);
    AttachBuffTo(*monster, MAGIC_DOT, owner, 3);
    // Recording starts after the attachments, as a buff of this kind ticks once when it is
    // attached.
    const auto hits = Record(*monster);
    Hit(*owner, *monster, HIT);

    // Three ticks left at 2.5 s, one at 0.2 s, three at 3 s; each at its own tower's damage, by the shooting owner.
    const std::vector<TakenHit> cashed = Of(*hits, EDamageBy::RuneStone_DetonatePain);
    // One hit for each buff, in the order they were attached: tick damage × rate 2 × ticks left.
    // The amount follows the tower that put the buff on, though the attacker is the one that shot.
    EXPECT_THAT(Damages(cashed), ElementsAre(testing::DoubleNear(TickDamage(*owner) * 2 * 3, 1e-3),
                                             testing::DoubleNear(TickDamage(*other) * 2 * 1, 1e-3),
                                             testing::DoubleNear(TickDamage(*owner) * 2 * 3, 1e-3)));
    for (const TakenHit& hit : cashed) {
        EXPECT_EQ(hit.type, EDamageType::Blast);
        EXPECT_EQ(hit.attacker, owner->m_id);
    }
    // Only the slow is left. It is timed too, but deals no damage that could be cashed.
    ASSERT_EQ(monster->m_buffController->BuffList().size(), 1U);
    EXPECT_EQ(monster->m_buffController->BuffList()[0], BuffOn(*monster, SLOW));
}

TEST_F(DamageOverTimeSuitTest, DetonationNeedsAnOwnersShotAndCashesASummonsBuffAtItsTowersDamage) {
    PutEntries(T::DetonatePain, "2");
    AddOwner(T::DetonatePain, owner->m_id);
    // The buff's source is the summon and not a tower, so its damage has to be looked up through
    // the tower it was spawned for.
    const Ref<SummonBehavior> summon = Game().Get<SummonManager>()->Spawn<SummonBehavior>(1, other);
    ASSERT_TRUE(summon);
    AttachBuffTo(*monster, SHARP_DOT, summon, 1);
    const auto hits = Record(*monster);
    // A shot of a tower without the suit, then an owner's hit that is no shot: neither sets off
    // the buff.
    Hit(*other, *monster, HIT);
    Hit(*owner, *monster, HIT, EDamageType::Sharp, EDamageBy::DamageEffector);
    EXPECT_THAT(Of(*hits, EDamageBy::RuneStone_DetonatePain), IsEmpty());
    ASSERT_NE(BuffOn(*monster, SHARP_DOT), nullptr);

    Hit(*owner, *monster, HIT);
    // One second left is one tick, times the rate of 2.
    EXPECT_THAT(Damages(Of(*hits, EDamageBy::RuneStone_DetonatePain)),
                ElementsAre(testing::DoubleNear(TickDamage(*other) * 2, 1e-3)));
}

TEST_F(DamageOverTimeSuitTest, ACashThatKillsTheMonsterEndsTheDetonation) {
    PutEntries(T::DetonatePain, "2");
    AddOwner(T::DetonatePain, owner->m_id);
    monster->m_health->SetMaxHealth(Value(HIT + 1));
    AttachBuffTo(*monster, SHARP_DOT, owner, 3);
    AttachBuffTo(*monster, MAGIC_DOT, owner, 3);
    // Set again because both buffs ticked on attaching. With 101 of health the shot leaves 1, and
    // the first cash kills.
    monster->m_health->SetHealth(Value(HIT + 1));
    const auto hits = Record(*monster);
    Hit(*owner, *monster, HIT);
    EXPECT_EQ(monster->m_health->HealthStatus(), EHealthStatus::Dead);
    // The second buff is never cashed, so the walk over the buffs has to stop when the monster
    // dies under it.
    EXPECT_EQ(Of(*hits, EDamageBy::RuneStone_DetonatePain).size(), 1U);
    EXPECT_THAT(MonsterSuit(T::DetonatePain).SubEffectors(), IsEmpty()) << "its death took it";
}

TEST_F(DamageOverTimeSuitTest, DetonationLeavesTheBuffsThatTheCurseMadeUntimed) {
    PutEntries(T::DetonatePain, "2");
    // The curse already makes the buff untimed at its first stack, and without a time there is no
    // number of ticks to cash.
    AddOwner(T::CurseForce, owner->m_id);
    AddOwner(T::DetonatePain, owner->m_id);
    AttachBuffTo(*monster, SHARP_DOT, owner, 2);
    const auto hits = Record(*monster);
    Hit(*owner, *monster, HIT);
    EXPECT_THAT(Of(*hits, EDamageBy::RuneStone_DetonatePain), IsEmpty());
    EXPECT_NE(BuffOn(*monster, SHARP_DOT), nullptr);
}

// All four.

class RemovedDamageOverTimeSuitTest : public DamageOverTimeSuitTest, public testing::WithParamInterface<T> {};

TEST_P(RemovedDamageOverTimeSuitTest, RemovingTheLastOwnerLeavesNothingOnTheMonstersOrTheManagers) {
    const MonsterHooks before = Hooks(*monster);
    AddOwner(GetParam(), owner->m_id);
    CriticalHit(*owner, *monster, HIT);
    // Together with the critical hit above, this gives each of the suits something to leave
    // behind.
    AttachBuffTo(*monster, SHARP_DOT, owner, 2);
    // The fixture's monster is the only one, so its part is the first; `at` throws if the suit has
    // made none.
    const Weak<MonsterSubEffector> sub = MonsterSuit(GetParam()).SubEffectors().at(0);

    RemoveOwner(GetParam(), owner->m_id);
    EXPECT_TRUE(sub.expired());
    EXPECT_EQ(Hooks(*monster), before);
    EXPECT_EQ(BuffOn(*monster, CARRIER), nullptr);
    EXPECT_NEAR(Hit(*owner, *monster, HIT, EDamageType::Sharp, EDamageBy::DamageEffector_Buff), HIT, 1e-6);
}

// Curse bloom is left out because it behaves otherwise: its parts stay on the monsters when the
// last owner leaves, and the monster here, alive before the owner, would have none.
INSTANTIATE_TEST_SUITE_P(Suits, RemovedDamageOverTimeSuitTest,
                         testing::Values(T::CriticalAssault, T::CurseForce, T::DetonatePain));

struct UnusableCase {
    T type;
    std::string suitRow;  ///< Empty for the sample's.
    bool dropCarrier;     ///< The buff table loses the critical assault's carrier.
    std::string logged;
};

// Derives from the base fixture and not from the one above, since the tables have to be spoiled
// before the login, which the test therefore makes itself.
class UnusableDamageOverTimeRowTest : public SuitBattleTest, public testing::WithParamInterface<UnusableCase> {};

TEST_P(UnusableDamageOverTimeRowTest, AStoneSuitWhoseRowCannotBeReadActivatesNothing) {
    const UnusableCase& c = GetParam();
    if (!c.suitRow.empty()) battle.tables.Put<RuneStoneSuitDataItem>(c.suitRow);
    // `Set` leaves this row as the whole table, so the carrier is missing, while `Put` adds rows
    // to those present.
    if (c.dropCarrier) battle.tables.Set<BuffDataItem>(R"({"id": 13701, "buff_type": 1})");
    battle.tables.Put<RuneStoneRecipeDataItem>(R"({"id": 55500, "suit_effect": )" +
                                               std::to_string(static_cast<int>(c.type)) + R"(, "suit_level": 1})");
    // Opened before the login, so the message is caught whether the suit is read then or when the
    // stones arrive.
    LogCapture log;
    LogInWithItems(EItemQuality::Epic);
    DeliverStones({Stone(1, 5, EItemQuality::Rare, 1, ERuneStoneDamageType::All, 1, 0),
                   Stone(2, 5, EItemQuality::Rare, 1, ERuneStoneDamageType::All, 1, 1),
                   Stone(3, 5, EItemQuality::Rare, 1, ERuneStoneDamageType::All, 1, 2)});
    // The stones fulfil the recipe, yet the tower is left without an active suit rather than with
    // half of one.
    EXPECT_EQ(Runes().GetActiveEffectType(1), T::Invalid);
    EXPECT_TRUE(log.Has(c.logged)) << testing::PrintToString(log.Lines());
}

// In the rows given here the first piece is complete and the second is broken, so one bad piece is
// enough to refuse the suit. The last case keeps the suit's row and takes away the buff it depends
// on.
INSTANTIATE_TEST_SUITE_P(Rows, UnusableDamageOverTimeRowTest,
                         testing::Values(UnusableCase{T::CurseForce, R"({"id": 25, "effect_param": "1.1,3|1.2"})",
                                                      false, "piece 2 of its effect_param has no value 2"},
                                         UnusableCase{T::CurseForce, R"({"id": 25, "effect_param": "1.1,3|1.2,x"})",
                                                      false, "\"x\" in its effect_param is no whole number"},
                                         UnusableCase{T::DetonatePain, R"({"id": 20, "effect_param": "0.5|half"})",
                                                      false, "\"half\" in its effect_param is no number"},
                                         UnusableCase{T::CriticalAssault, "", true,
                                                      "the buff table has no row 12201"}));

}  // namespace
}  // namespace OrvixLogic
