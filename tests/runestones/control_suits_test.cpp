/*
 * Exercises the suits that steer towers and pets or mark monsters: bait, precise kill, bounce and
 * bond. An owner's hit leaves a buff on the monster, and that buff's source decides later whether
 * a hit is raised or popped, so a mark is worth nothing once its own tower has left. Bait and
 * precise kill also choose targets on a tick of their own, which the tests drive by hand with
 * `Tick`, while buffs and shots run on battle time. The bounce suit passes its numbers to the
 * attack mode through static tables that outlive a battle, so several tests check that these are
 * emptied.
 */
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "combat/attacks/tower_attack_mode_bounce.h"
#include "combat/towers/pet_behavior.h"
#include "combat/towers/tower_attacker.h"
#include "combat/towers/tower_controller.h"
#include "combat/towers/tower_manager.h"
#include "config/records/pet_data.h"
#include "effects/bonuses/unit_additive.h"
#include "runestones/suit_battle.h"
#include "support/log_capture.h"

namespace OrvixLogic {
namespace {

using testing::IsEmpty;
using T = ERuneStoneEffectType;
using Bounce = TowerAttackModeBounce;

// The four marks are buffs on the monster, looked up by these numbers with `BuffOn`.
constexpr int BAIT = 13601;
constexpr int PRECISE_MARK = 13801;
constexpr int BOUNCE_MARK = 12801;
constexpr int BOND_MARK = 12701;
constexpr float STEP = 0.1f;  ///< Of a suit's own tick: a pulled pet closes a tenth of the way.

/// Sharp tower 1 and blast tower 3 on the bench, the battle pet, and a monster.
class ControlSuitTest : public SuitBattleTest {
protected:
    // The login comes first, since the pet is spawned into the tower manager of the running
    // battle. If the pet is missing, the failed assertion keeps the test body from running on a
    // null pointer.
    void SetUp() override {
        LogInWithTowers();
        pet = Towers().SpawnPet(IndexerStatic::GetPet(1));
        ASSERT_TRUE(pet);
    }

    /// A hit by any unit, as `Hit` deals one.
    static double HitBy(const Ref<UnitEntity>& attacker, MonsterBehavior& target, double damage,
                        EDamageBy by = EDamageBy::TowerProjectile) {
        // The result is the health really lost, so it shows raises and is limited by the health
        // the monster had. Unlike `Hit`, this takes a null attacker or one that is no tower.
        const double before = target.m_health->Health().ToDouble();
        const Ref<DamageDetail> detail =
            Make<DamageDetail>(attacker, Share(&target), Value(damage), EDamageType::Sharp, by);
        target.m_health->ApplyDamage(*detail, false);
        return before - target.m_health->Health().ToDouble();
    }

    /// Whether the tower aims at the monster first; the probe leaves it so.
    static bool IsPriority(TowerBehavior& tower, const Ref<MonsterBehavior>& target) {
        // Removal is what answers the question. A miss returns before the add, so asking never
        // makes a monster a priority.
        if (!tower.m_controller->RemovePriorityMonster(target)) return false;
        tower.m_controller->AddPriorityMonster(target);
        return true;
    }

    /// The suit's own tick, as the manager gives it each frame, for the suits that have one.
    static void Tick(T type, float seconds = STEP) {
        // A suit without a tick hands out an empty action, which is skipped, so tests over several
        // suits can tick them alike.
        if (const IRuneStoneEffector::UpdateAction& update = Suit(type).OnUpdate()) update(seconds);
    }

    Ref<PetBehavior> pet;
};

// Bait.

TEST_F(ControlSuitTest, AnOwnersShotBaitsAndAPetsShotPopsItIntoASplashAtTheBaitersRate) {
    // The splash is the pet's shot times the baiter's rate: 100 × 0.5 = 50.
    PutEntries(T::PowerfulBait, "0.5");
    AddOwner(T::PowerfulBait, owner->m_id);
    const Ref<MonsterBehavior> near = SpawnMonster(3);
    const Ref<MonsterBehavior> far = SpawnMonster(10);
    Hit(*owner, *monster, HIT);
    ASSERT_NE(BuffOn(*monster, BAIT), nullptr);
    EXPECT_EQ(BuffOn(*monster, BAIT)->m_source, owner);
    // Recording starts after the owner's shot, so the lists hold only what the pet's hits cause.
    const auto onMonster = Record(*monster);
    const auto onNear = Record(*near);
    const auto onFar = Record(*far);

    Hit(*pet, *monster, HIT, EDamageType::Magic, EDamageBy::DamageEffector);
    EXPECT_NE(BuffOn(*monster, BAIT), nullptr) << "only a pet's shot pops";
    Hit(*pet, *monster, HIT, EDamageType::Magic);
    EXPECT_EQ(BuffOn(*monster, BAIT), nullptr);
    // 100 × 0.5 on every monster within 4, the hit one as well, in the pet's name and the shot's type.
    const auto splashOf = [](const std::vector<TakenHit>& hits) {
        std::vector<TakenHit> splash;
        for (const TakenHit& hit : hits) {
            if (hit.by == EDamageBy::RuneStone_PowerfulBait) splash.push_back(hit);
        }
        return splash;
    };
    for (const auto& hits : {onMonster, onNear}) {
        const std::vector<TakenHit> splash = splashOf(*hits);
        ASSERT_EQ(splash.size(), 1U);
        EXPECT_EQ(splash[0].attacker, pet->m_id);
        EXPECT_EQ(splash[0].type, EDamageType::Magic);
        EXPECT_NEAR(splash[0].damage, 50, 1e-6);
    }
    EXPECT_THAT(*onFar, IsEmpty());
    Hit(*pet, *monster, HIT);
    EXPECT_EQ(splashOf(*onMonster).size(), 1U) << "the bait went with the first pop";
}

TEST_F(ControlSuitTest, OnlyAnOwnersShotOnALiveMonsterBaitsAndABaitWhoseOwnerLeftIsNotPopped) {
    AddOwner(T::PowerfulBait, owner->m_id);
    // The second owner keeps the suit in being after the first leaves. The bait below is then
    // refused because its own source has gone, not because there is no suit.
    AddOwner(T::PowerfulBait, other->m_id);
    const Ref<MonsterBehavior> dying = SpawnMonster(5);
    dying->m_health->SetMaxHealth(Value(HIT / 2));
    Hit(*owner, *monster, HIT, EDamageType::Sharp, EDamageBy::DamageEffector);
    Hit(*owner, *monster, HIT, EDamageType::Sharp, EDamageBy::RuneStone_Attack);
    // A hit of 100 on 50 of health: an owner's shot, but nothing is left to bait.
    Hit(*owner, *dying, HIT);
    EXPECT_EQ(BuffOn(*monster, BAIT), nullptr);
    EXPECT_EQ(BuffOn(*dying, BAIT), nullptr);

    Hit(*owner, *monster, HIT);
    RemoveOwner(T::PowerfulBait, owner->m_id);
    const auto hits = Record(*monster);
    Hit(*pet, *monster, HIT);
    // The bait is not taken off either; it stays without effect.
    EXPECT_NE(BuffOn(*monster, BAIT), nullptr);
    EXPECT_EQ(hits->size(), 1U) << "no splash";
}

struct BaitedAt {
    float reaches;  ///< Distance from the pet, in the pet's range + 1.
    bool baited;
};

struct BaitChoiceCase {
    const char* what;
    std::vector<BaitedAt> monsters;
    // Index into `monsters` of the one that has to become the pet's priority.
    int chosen;
};

void PrintTo(const BaitChoiceCase& c, std::ostream* os) {
    *os << c.what;
}

class BaitChoiceTest : public ControlSuitTest, public testing::WithParamInterface<BaitChoiceCase> {};

TEST_P(BaitChoiceTest, APetChasesABaitedMonsterBeyondItsReachBeforeOneWithinAndTheNearestOfThem) {
    AddOwner(T::PowerfulBait, owner->m_id);
    // The cases give distances in this unit, so they keep their meaning if the pet's range changes
    // in the tables.
    const float reach = pet->m_attacker->Range() + 1;
    std::vector<Ref<MonsterBehavior>> monsters;
    for (const BaitedAt& at : GetParam().monsters) {
        monsters.push_back(SpawnMonster());
        monsters.back()->position = pet->position + Vector3(at.reaches * reach, 0, 0);
        if (at.baited) AttachBuffTo(*monsters.back(), BAIT, owner, 5);
    }
    // The first tick only runs the timer out; the choice falls on the second.
    Tick(T::PowerfulBait);
    Tick(T::PowerfulBait);
    // Checks the other monsters too, since the pet may have just one priority from the suit.
    for (std::size_t index = 0; index < monsters.size(); ++index)
        EXPECT_EQ(IsPriority(*pet, monsters[index]), static_cast<int>(index) == GetParam().chosen) << index;
}

// Within reach the nearest baited monster wins, 0.3 over 0.6 and 0.9. One beyond reach comes
// before those within, so 1.5 beats 0.3, and of two beyond the nearer is taken, 1.5 over 2.5.
// Monsters without bait do not count at any distance.
INSTANTIATE_TEST_SUITE_P(
    Candidates, BaitChoiceTest,
    testing::Values(BaitChoiceCase{"all within reach", {{0.6f, true}, {0.3f, true}, {0.9f, true}}, 1},
                    BaitChoiceCase{"one beyond", {{0.3f, true}, {1.5f, true}, {0.6f, true}}, 1},
                    BaitChoiceCase{"two beyond", {{2.5f, true}, {0.3f, true}, {1.5f, true}}, 2},
                    BaitChoiceCase{"an unbaited one nearer", {{0.2f, false}, {0.7f, true}, {3, false}}, 1}));

TEST_F(ControlSuitTest, APetBeyondItsRangeIsPulledTowardsItsBaitUntilWithinItUnlessDragged) {
    AddOwner(T::PowerfulBait, owner->m_id);
    const float range = pet->m_attacker->Range();
    // Twice the range, so the pet has to be moved before it can shoot.
    monster->position = pet->position + Vector3(2 * range, 0, 0);
    AttachBuffTo(*monster, BAIT, owner, 5);
    const auto distance = [&] { return (pet->position - monster->position).Length(); };
    Tick(T::PowerfulBait);
    EXPECT_FLOAT_EQ(distance(), 2 * range) << "no target chosen yet";
    // This tick both chooses the target and makes the first pull.
    Tick(T::PowerfulBait);
    // Each tick of 0.1 s moves it half the way to a point a fifth of the way short: a tenth nearer.
    EXPECT_NEAR(distance(), 1.8f * range, 1e-4);
    pet->m_bIsDragging = true;
    Tick(T::PowerfulBait);
    EXPECT_NEAR(distance(), 1.8f * range, 1e-4) << "being dragged";
    pet->m_bIsDragging = false;
    // The tick missed while dragging is not made up for: the pet goes on from 1.8 to 1.62 of its
    // range, not to 1.46.
    Tick(T::PowerfulBait);
    EXPECT_NEAR(distance(), 1.62f * range, 1e-4);
    // Five of these ticks bring it from 1.62 to about 0.96 of its range, and there it has to stay.
    // Pulled on all twenty, it would end near 0.2.
    for (int tick = 0; tick < 20; ++tick)
        Tick(T::PowerfulBait);
    EXPECT_LE(distance(), range);
    EXPECT_GT(distance(), 0.9f * range) << "it stops once within its range";

    // The target is handed back on the next tick, as soon as the bait is off the monster.
    DetachBuffFrom(*monster, BAIT);
    Tick(T::PowerfulBait);
    EXPECT_FALSE(IsPriority(*pet, monster)) << "the bait has gone";
}

TEST_F(ControlSuitTest, WithoutPetsTheBaitsChoiceWaitsAndOwnersLeavingHandTheTargetsBack) {
    AddOwner(T::PowerfulBait, owner->m_id);
    AttachBuffTo(*monster, BAIT, owner, 5);
    pet->Destroy();
    ASSERT_THAT(Towers().GetOtherTowers(), IsEmpty());
    // A full second, twice what a choice needs. Had it counted, the new pet would get its target
    // on the first tick.
    for (int tick = 0; tick < 10; ++tick)
        Tick(T::PowerfulBait);
    pet = Towers().SpawnPet(IndexerStatic::GetPet(1));
    Tick(T::PowerfulBait);
    EXPECT_FALSE(IsPriority(*pet, monster)) << "the timer stood still";
    Tick(T::PowerfulBait);
    EXPECT_TRUE(IsPriority(*pet, monster));

    // No tick follows: removal itself takes the priority back.
    RemoveOwner(T::PowerfulBait, owner->m_id);
    EXPECT_FALSE(IsPriority(*pet, monster));
}

// Precise kill.

TEST_F(ControlSuitTest, AnOwnersShotMarksAndEveryHitOnTheMarkedMonsterIsRaisedByTheMarkersRate) {
    // At a rate of 1.5, a hit of 100 takes 150 from a marked monster.
    PutEntries(T::PreciseKill, "1.5");
    AddOwner(T::PreciseKill, owner->m_id);
    Hit(*owner, *monster, HIT, EDamageType::Sharp, EDamageBy::DamageEffector);
    EXPECT_EQ(BuffOn(*monster, PRECISE_MARK), nullptr) << "only a shot marks";
    // The mark goes on after the damage is dealt, so the first shot gains nothing from it.
    EXPECT_NEAR(Hit(*owner, *monster, HIT), HIT, 1e-6) << "the marking shot";
    EXPECT_NEAR(Hit(*other, *monster, HIT), 150, 1e-6);
    EXPECT_NEAR(Hit(*other, *monster, HIT, EDamageType::Blast, EDamageBy::RuneStone_Resonate), 150, 1e-6);
    EXPECT_NEAR(Hit(*pet, *monster, HIT), 150, 1e-6);
    // The raise belongs to the monster, so it has to work without looking at an attacker, which
    // may be null.
    EXPECT_NEAR(HitBy(nullptr, *monster, HIT, EDamageBy::DamageEffector), 150, 1e-6) << "no attacker at all";
    EXPECT_NEAR(Hit(*other, *SpawnMonster(), HIT), HIT, 1e-6) << "an unmarked one";
}

TEST_F(ControlSuitTest, EveryHalfSecondEachOwnerTowerAimsAtTheHealthiestMonster) {
    AddOwner(T::PreciseKill, owner->m_id);
    AddOwner(T::PreciseKill, other->m_id);
    const Ref<MonsterBehavior> healthiest = SpawnMonster(15);
    // Only the health sets this monster apart; at 15 it is not chosen for being near.
    healthiest->m_health->SetMaxHealth(Value(2 * BIG_HEALTH));
    Tick(T::PreciseKill);
    EXPECT_FALSE(IsPriority(*owner, healthiest));
    Tick(T::PreciseKill);
    EXPECT_TRUE(IsPriority(*owner, healthiest)) << "whatever its distance";
    EXPECT_TRUE(IsPriority(*other, healthiest));
    EXPECT_FALSE(IsPriority(*pet, healthiest)) << "pets are left out";

    // The test keeps its reference, so the destroyed monster can still be asked about.
    healthiest->Destroy();
    Tick(T::PreciseKill, 0.4f);
    EXPECT_TRUE(IsPriority(*owner, healthiest)) << "until the next choice";
    // 0.4 + 0.2 s is past the half second; the tick after it makes the new choice.
    Tick(T::PreciseKill, 0.2f);
    Tick(T::PreciseKill);
    EXPECT_FALSE(IsPriority(*owner, healthiest));
    EXPECT_TRUE(IsPriority(*owner, monster));

    // A tower that leaves keeps its aim for as long as another owner remains. Its targets are
    // handed back with the last owner.
    RemoveOwner(T::PreciseKill, other->m_id);
    EXPECT_TRUE(IsPriority(*other, monster)) << "kept while the suit has owners";
    monster->Destroy();
    Tick(T::PreciseKill, 0.6f);
    Tick(T::PreciseKill);
    EXPECT_FALSE(IsPriority(*owner, monster)) << "no monster left: none";
    RemoveOwner(T::PreciseKill, owner->m_id);
    EXPECT_FALSE(IsPriority(*other, monster));
}

TEST_F(ControlSuitTest, PreciseKillHandsEveryTargetBackWhenItsLastOwnerGoes) {
    AddOwner(T::PreciseKill, owner->m_id);
    AddOwner(T::PreciseKill, other->m_id);
    Tick(T::PreciseKill);
    Tick(T::PreciseKill);
    ASSERT_TRUE(IsPriority(*other, monster));
    // `other` is no longer an owner when the suit ends, so the clean-up has to reach towers beyond
    // the current owners.
    RemoveOwner(T::PreciseKill, other->m_id);
    RemoveOwner(T::PreciseKill, owner->m_id);
    EXPECT_FALSE(IsPriority(*owner, monster));
    EXPECT_FALSE(IsPriority(*other, monster));
}

// Bounce.

TEST_F(ControlSuitTest, TheBounceTablesHoldEachOwnerAtItsFirstLevelAndAnOwnersHitOfAnyOriginMarks) {
    // The pieces differ in both values, which shows from the table alone which level was used.
    battle.tables.Put<RuneStoneSuitDataItem>(
        R"({"id": 13, "effect_param": "1,1.1|3,1.8|1,1|1,1|1,1|1,1|1,1|1,1|1,1"})");
    // Levels count from 0 here, so 1 picks the second piece, `3,1.8`. The later add at level 0
    // changes nothing and makes no second entry.
    AddOwner(T::BounceForce, owner->m_id, 1);
    AddOwner(T::BounceForce, owner->m_id, 0);
    EXPECT_THAT(Bounce::s_validTowerIdSet, testing::ElementsAre(owner->m_id));
    ASSERT_EQ(Bounce::s_validTowerAdditiveDict.size(), 1U);
    EXPECT_EQ(Bounce::s_validTowerAdditiveDict.at(owner->m_id).m_bounceCount, 3);
    EXPECT_FLOAT_EQ(Bounce::s_validTowerAdditiveDict.at(owner->m_id).m_rateEach, 1.8f);

    Hit(*other, *monster, HIT);
    EXPECT_EQ(BuffOn(*monster, BOUNCE_MARK), nullptr);
    Hit(*owner, *monster, HIT, EDamageType::Sharp, EDamageBy::RuneStone_Resonate);
    ASSERT_NE(BuffOn(*monster, BOUNCE_MARK), nullptr);
    // A little over the mark's two seconds, played as battle time since the buff runs on that and
    // not on the suit's tick.
    battle.Seconds(2.1f, FRAME);
    EXPECT_EQ(BuffOn(*monster, BOUNCE_MARK), nullptr) << "two seconds";

    // One removal undoes both adds of the tower.
    RemoveOwner(T::BounceForce, owner->m_id);
    EXPECT_THAT(Bounce::s_validTowerIdSet, IsEmpty());
    EXPECT_THAT(Bounce::s_validTowerAdditiveDict, IsEmpty());
}

/// The bounce tower 5 on the stage, its stones' suit coming from the tables' recipe.
class BounceBattleTest : public SuitBattleTest {
protected:
    // The choice of towers has to stand before `SetUp` logs in.
    BounceBattleTest() { battleTowers = {1, 5}; }

    void SetUp() override {
        // Two more hits for a shot, each 1.5 times as hard as the one before.
        PutEntries(T::BounceForce, "2,1.5");
        battle.tables.Put<RuneStoneRecipeDataItem>(R"({"id": 55500, "suit_effect": 13, "suit_level": 1})");
        LogInWithItems(EItemQuality::Epic);
    }

    // Needs a login first. The three stones complete the recipe put in `SetUp`, so the suit comes
    // through the stones and not through `AddOwner`.
    void GiveSuit() {
        DeliverStones({Stone(1, 5, EItemQuality::Rare, 1, ERuneStoneDamageType::All, BOUNCER, 0),
                       Stone(2, 5, EItemQuality::Rare, 1, ERuneStoneDamageType::All, BOUNCER, 1),
                       Stone(3, 5, EItemQuality::Rare, 1, ERuneStoneDamageType::All, BOUNCER, 2)});
        ASSERT_EQ(Runes().GetActiveEffectType(BOUNCER), T::BounceForce);
    }

    static constexpr int BOUNCER = 5;  ///< Shots of three hits.
};

TEST_F(BounceBattleTest, ALoneMonsterTakesAnOwnersShotFiveTimesEachBounceOneAndAHalfTimesHarder) {
    GiveSuit();
    const Ref<TowerBehavior> tower = BenchTower(BOUNCER, 0);
    TowerAdditive& bonus = *tower->m_multiAdditive->Get(ETowerAdditiveSourceType::Buff);
    bonus.m_rangePercent = 1;  // To reach the path.
    // A critical hit would multiply one of the damages and break the ratios checked below.
    bonus.m_critChance = -1;
    Towers().TryMoveTowerToStage(tower, 0);
    // With the path cleared and nothing more spawning, a bounce can only come back to the same
    // monster.
    Monsters().ClearAndStopSpawn();
    const Ref<MonsterBehavior> lone = SpawnMonster(1);
    const auto hits = Record(*lone);
    // Stops at six hits, the five of one shot and the first of the next, or after 600 frames, so a
    // tower that never fires fails the test instead of hanging it.
    for (int frame = 0; frame < 600 && hits->size() < 6; ++frame)
        battle.Frame(FRAME);
    ASSERT_GE(hits->size(), 6U);
    // Three hits of its own and two more, coming back to the marked monster; then the next shot.
    const double first = (*hits)[0].damage;
    // Powers of 1.5 up to 1.5⁴ = 5.0625; the final 1 shows that the raise starts afresh with every
    // shot.
    const std::vector<double> factors = {1, 1.5, 2.25, 3.375, 5.0625, 1};
    for (std::size_t index = 0; index < factors.size(); ++index) {
        EXPECT_EQ((*hits)[index].attacker, BOUNCER);
        // The tolerance is relative to the first hit, whose size depends on the tower's own
        // damage.
        EXPECT_NEAR((*hits)[index].damage, first * factors[index], first * 1e-5) << index;
    }
}

TEST_F(BounceBattleTest, TheBounceTablesAreEmptyAfterALogout) {
    GiveSuit();
    // Makes sure there was something to clear, without which the checks after the logout would
    // prove nothing.
    ASSERT_TRUE(Bounce::s_validTowerIdSet.contains(BOUNCER));
    battle.Logout();
    EXPECT_THAT(Bounce::s_validTowerIdSet, IsEmpty());
    EXPECT_THAT(Bounce::s_validTowerAdditiveDict, IsEmpty());
    LogInWithItems(EItemQuality::Epic);
    EXPECT_THAT(Bounce::s_validTowerIdSet, IsEmpty()) << "nothing of the last login";
}

// Bond.

TEST_F(ControlSuitTest, AnOwnersHitMarksAndThePetsAndSkillsHitsOnTheMarkedMonsterAreRaisedByTheMarkersRate) {
    PutEntries(T::KizunaForce, "2");
    AddOwner(T::KizunaForce, owner->m_id);
    AddOwner(T::KizunaForce, other->m_id);
    EXPECT_NEAR(Hit(*pet, *monster, HIT), HIT, 1e-6) << "not marked yet";
    Hit(*owner, *monster, HIT, EDamageType::Sharp, EDamageBy::RuneStone_Attack);
    ASSERT_NE(BuffOn(*monster, BOND_MARK), nullptr);
    EXPECT_NEAR(Hit(*pet, *monster, HIT), 2 * HIT, 1e-6);
    EXPECT_NEAR(Hit(*pet, *monster, HIT, EDamageType::Sharp, EDamageBy::RuneStone_PowerfulBait), 2 * HIT, 1e-6);
    // The doll stands in as the attacker of skills, so their hits are raised like the pet's.
    EXPECT_NEAR(HitBy(Share(&UnitEntity::SkillDoll()), *monster, HIT, EDamageBy::DamageEffector), 2 * HIT, 1e-6);
    EXPECT_NEAR(Hit(*owner, *monster, HIT), HIT, 1e-6) << "towers' hits are their own";
    // This hit renews the mark in the name of `other`, which is what the last check depends on.
    EXPECT_NEAR(Hit(*other, *monster, HIT, EDamageType::Sharp, EDamageBy::RuneStone_Attack), HIT, 1e-6);

    // `owner` still has the suit, yet the raise is gone, since the mark's source decides and no
    // longer owns it.
    RemoveOwner(T::KizunaForce, other->m_id);
    EXPECT_NEAR(Hit(*pet, *monster, HIT), HIT, 1e-6) << "the last mark was the other tower's, which left";
}

// All four.

class RemovedControlSuitTest : public ControlSuitTest, public testing::WithParamInterface<T> {};

TEST_P(RemovedControlSuitTest, RemovingTheLastOwnerLeavesNothingOnTheMonstersOrTheManagers) {
    const MonsterHooks before = Hooks(*monster);
    AddOwner(GetParam(), owner->m_id);
    Hit(*owner, *monster, HIT);
    // Two ticks, so that bait and precise kill have chosen a target and there is something to hand
    // back.
    Tick(GetParam());
    Tick(GetParam());
    const Weak<MonsterSubEffector> sub = Share(MonsterSuit(GetParam()).SubEffectorOf(*monster));

    RemoveOwner(GetParam(), owner->m_id);
    EXPECT_TRUE(sub.expired());
    EXPECT_EQ(Hooks(*monster), before);
    // Marks go at once with the suit; they are not left to run out.
    EXPECT_THAT(monster->m_buffController->BuffList(), IsEmpty());
    EXPECT_FALSE(IsPriority(*owner, monster));
    EXPECT_FALSE(IsPriority(*pet, monster));
    EXPECT_THAT(Bounce::s_validTowerIdSet, IsEmpty());
    EXPECT_NEAR(Hit(*pet, *monster, HIT), HIT, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Suits, RemovedControlSuitTest,
                         testing::Values(T::PowerfulBait, T::PreciseKill, T::BounceForce, T::KizunaForce));

// The unnamed namespace keeps this struct apart from the one of the same name in the
// damage-over-time tests.
struct UnusableCase {
    T type;
    std::string suitRow;
    // Part of the expected log line, so the wording around it may change.
    std::string logged;
};

class UnusableControlRowTest : public ControlSuitTest, public testing::WithParamInterface<UnusableCase> {};

TEST_P(UnusableControlRowTest, GivesNoSuitAndSaysWhy) {
    battle.tables.Put<RuneStoneSuitDataItem>(GetParam().suitRow);
    LogCapture log;
    EXPECT_EQ(Runes().GetRuneStoneEffector(GetParam().type), nullptr);
    EXPECT_TRUE(log.Has(GetParam().logged)) << testing::PrintToString(log.Lines());
}

// The first value, a count of bounces, has to be whole, so `1.5` is refused; the second row has a
// count but no rate.
INSTANTIATE_TEST_SUITE_P(Rows, UnusableControlRowTest,
                         testing::Values(UnusableCase{T::BounceForce, R"({"id": 13, "effect_param": "1.5,1.1"})",
                                                      "\"1.5\" in its effect_param is no whole number"},
                                         UnusableCase{T::BounceForce, R"({"id": 13, "effect_param": "2"})",
                                                      "piece 1 of its effect_param has no value 2"}));

}  // namespace
}  // namespace OrvixLogic
