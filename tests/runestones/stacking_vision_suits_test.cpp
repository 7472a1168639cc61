/*
 * Checks the fury, quick-assault and hawk-eye suits by striking a still monster with an owner's
 * tower and with another tower, then reading damage, buffs, additive records and hook counts. A
 * suit hooks a part into towers; the two streak suits leave their parts on when the last owner
 * goes, while the hawk eye leaves nothing behind. Tests take the hook counts before a step and
 * compare them after it, so a part hooked twice or left over shows as a changed count. Rows must
 * be in place before a suit gets an owner, and Play moves the time on.
 */
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "combat/towers/pet_behavior.h"
#include "combat/towers/tower_controller.h"
#include "config/records/tower_data.h"
#include "config/rows/rune_stone_rows.h"
#include "platform/reflection/registry.h"
#include "runestones/suits/stacking_vision_suits.h"
#include "runestones/tower_suit_battle.h"
#include "support/log_capture.h"

namespace OrvixLogic {
namespace {

using testing::IsEmpty;
using T = ERuneStoneEffectType;
using Key = ETowerAdditiveSourceType;

// What a strike deals when no suit changes it. The expected values are read against it: 300 is a
// factor of 3, and 60 a factor of 0.6.
constexpr double PLAIN = 100;
// This buff and QUICK carry a streak: the streak ends when its buff runs out, so the tests read
// the buff to learn whether the stacks still live.
constexpr int FURY = 13101;
constexpr int QUICK = 12601;

/// Tower 1 on the stage, tower 3 beside it, and a monster that does not move.
class StackingSuitTest : public TowerSuitBattleTest {
protected:
    // All three rows are put before a suit exists, so each test only adds the owner it needs.
    // Tower 3 never owns a streak suit here and serves as the control.
    void SetUp() override {
        PutEntries(T::FuryForce, "5,3");       // 5 % cooldown bonus a stack; × 3 at full fury.
        PutEntries(T::QuickAssault, "0.3,5");  // 0.3 a stack, at most 5 stacks.
        PutEntries(T::HawkEye, "2");
        LogInWithItems();
        owner = StageTower(1, 0);
        other = StageTower(3, 1);
        monster = StandingMonster();
    }

    /// The fury record's cooldown bonus; 0 without one.
    float FuryBonus() const {
        // RecordOf gives null for a tower without such a record, which reads as 0 here. A 0
        // therefore does not prove that the record is gone; tests that need this check RecordOf
        // itself.
        const Ref<TowerAdditive> record = RecordOf(*owner, Key::RuneStone_FuryForce);
        return record ? record->m_cooldownPercent : 0;
    }

    Ref<TowerBehavior> owner;
    Ref<TowerBehavior> other;
    Ref<MonsterBehavior> monster;
};

// Fury.

TEST_F(StackingSuitTest, FuryStacksUpToTwentyUnderItsBuffThenStrikesHardUntilTheBuffRunsOut) {
    // The first hit already makes two stacks: after hit k the bonus is 5 % × (k + 1), so hit 1
    // gives 0.1 and hit 19 gives 1.0, the full twenty. Hit 19 itself still deals 100, because the
    // factor starts with the hit after the streak is full.
    Own(T::FuryForce, 1);
    for (int hit = 1; hit <= 19; ++hit) {
        EXPECT_NEAR(Strike(*owner, *monster), PLAIN, 1e-3) << hit;
        EXPECT_NEAR(FuryBonus(), 0.05f * static_cast<float>(hit + 1), 1e-5) << hit;
        Play(0.5f);
    }
    // A bonus of 1.0 divides the cooldown by 1 + 1, so 0.8 s becomes 0.4 s.
    EXPECT_NEAR(owner->m_attacker->Cooldown(), 0.8f / 2, 1e-5) << "twenty stacks of 5 %";
    // Hit 19 renewed the buff for the last time, 0.5 s ago.
    for (int hit = 20; hit <= 22; ++hit) {
        // Hits at full fury do not renew the buff. They fall 0.5, 0.95 and 1.4 s after hit 19,
        // within the buff's two seconds; the loop ends at 1.85 s, and the 0.3 s played after it
        // makes 2.15 s, when the buff is gone.
        EXPECT_NEAR(Strike(*owner, *monster), PLAIN * 3, 1e-3) << hit;
        Play(0.45f);
    }
    Play(0.3f);
    EXPECT_FALSE(HasBuff(*owner, FURY));
    EXPECT_EQ(FuryBonus(), 0) << "the bonus went with the buff";
    EXPECT_NEAR(Strike(*owner, *monster), PLAIN, 1e-3) << "a new streak";
    EXPECT_NEAR(FuryBonus(), 0.1f, 1e-6);
}

TEST_F(StackingSuitTest, APauseOfMoreThanTwoSecondsEndsAFuryStreakButAnotherBuffLeavingDoesNot) {
    Own(T::FuryForce, 1);
    Strike(*owner, *monster);
    Strike(*owner, *monster);
    EXPECT_NEAR(FuryBonus(), 0.15f, 1e-6);
    // A buff with another id comes and goes. Only the loss of the fury buff may clear the stacks,
    // so the bonus stays at 0.15, the three stacks of two hits. This local hides the fixture's
    // tower of the same name until the end of the test.
    const Ref<BuffData> other = IndexerStatic::GetBuff(13801);
    owner->m_buffController->AttachBuff(other, owner, 1);
    owner->m_buffController->DetachBuff(other);
    EXPECT_NEAR(FuryBonus(), 0.15f, 1e-6);
    // After 2.1 s without a hit the next one starts over at two stacks, 0.1; a streak that went on
    // would give four, 0.2.
    Play(2.1f);
    EXPECT_EQ(FuryBonus(), 0);
    Strike(*owner, *monster);
    EXPECT_NEAR(FuryBonus(), 0.1f, 1e-6);
}

// Quick assault.

TEST_F(StackingSuitTest, QuickAssaultHitsDealRateTimesStacksUpToTheCapAndAPauseStartsAgain) {
    // The streak's hits 2, 3 and 4 deal 60, 90 and 120, hit 5 deals 150, and hit 6 stays there
    // because of the cap. The first hit keeps its full 100, so the second is weaker than the
    // first. A pause of 9.5 s keeps the streak and one of 10.5 s ends it.
    Own(T::QuickAssault, 1);
    // Seconds since the hit before, and what a hit of 100 deals: rate 0.3 × min(k, 5) from the second hit on.
    const std::vector<std::pair<float, double>> hits = {{0, 100},    {1, 60},  {1, 90},      {1, 120},
                                                        {9.5f, 150}, {1, 150}, {10.5f, 100}, {1, 60}};
    for (std::size_t index = 0; index < hits.size(); ++index) {
        Play(hits[index].first);
        EXPECT_NEAR(Strike(*owner, *monster), hits[index].second, 1e-3) << index;
    }
}

// Runs each test once for fury and once for quick assault, whose parts come and go by the same
// rules. In the quick-assault run there is no fury record, so the checks of FuryBonus compare 0
// with 0 and only tell something in the fury run.
class PerTowerSuitTest : public StackingSuitTest, public testing::WithParamInterface<T> {
protected:
    // A suit added to the parameter list needs its own case here, or it would be watched through
    // QUICK.
    static int StreakBuff() { return GetParam() == T::FuryForce ? FURY : QUICK; }
};

TEST_P(PerTowerSuitTest, ATowerThatIsNoOwnerHasItsPartButNeverGains) {
    Own(GetParam(), 1);
    // 25 hits exceed both fury's 20 stacks and quick assault's 5, so a tower that wrongly gained
    // stacks would deal something other than 100 within the loop.
    for (int hit = 0; hit < 25; ++hit)
        EXPECT_NEAR(Strike(*other, *monster), PLAIN, 1e-3);
    EXPECT_TRUE(other->m_buffController->BuffList().empty());
    EXPECT_EQ(RecordOf(*other, Key::RuneStone_FuryForce), nullptr);
}

TEST_P(PerTowerSuitTest, ThePetsPartComesOnlyWithItsSpawn) {
    const Ref<PetBehavior> early = Towers().SpawnPet(IndexerStatic::GetPet(1));
    const TowerHooks plain = Hooks(*early);
    Own(GetParam(), 1);
    // The suit's arrival hooks the towers on the stage, tower 3 included, but passes over a pet
    // that is already there. A pet gets its part only at its own spawn, as the second one does.
    EXPECT_EQ(Hooks(*early), plain) << "the pet on the map when the suit arrived";
    EXPECT_GT(Hooks(*other).attacker, plain.attacker);
    const Ref<PetBehavior> spawned = Towers().SpawnPet(IndexerStatic::GetPet(1));
    EXPECT_GT(Hooks(*spawned).attacker, plain.attacker);
}

TEST_P(PerTowerSuitTest, RemovingTheLastOwnerLeavesEveryPartAndLetsItsStreakRunOut) {
    // Counted before the suit has an owner, so that the same count after the removal shows that
    // the suit no longer listens to the tower manager.
    const std::size_t listeners = TowerManagerListeners();
    LogCapture log;
    Own(GetParam(), 1);
    const Ref<TowerBehavior> bench = BenchTower(1, 0);
    const Ref<PetBehavior> pet = Towers().SpawnPet(IndexerStatic::GetPet(1));
    // The first two stood there when the suit came, while the bench tower and the pet spawned
    // later, so both ways of getting a part are covered.
    const std::vector<Ref<TowerBehavior>> towers = {owner, other, bench, pet};
    std::vector<TowerHooks> withParts;
    for (const Ref<TowerBehavior>& tower : towers)
        withParts.push_back(Hooks(*tower));
    Strike(*owner, *monster);
    Strike(*owner, *monster);
    const float bonus = FuryBonus();

    RemoveOwner(GetParam(), 1);
    EXPECT_EQ(TowerManagerListeners(), listeners);
    for (std::size_t index = 0; index < towers.size(); ++index)
        EXPECT_EQ(Hooks(*towers[index]), withParts[index]) << index;
    Play(0.5f);
    ASSERT_TRUE(HasBuff(*owner, StreakBuff()));
    // Read just before the strike and compared exactly after it, since a renewal would raise it.
    // With an owner, this third hit of a quick-assault streak would deal 90 instead of 100.
    const float remaining = BuffOn(*owner, StreakBuff())->m_fRemainTime;
    EXPECT_NEAR(Strike(*owner, *monster), PLAIN, 1e-3) << "no owner, no factor";
    EXPECT_EQ(FuryBonus(), bonus) << "and no stack";
    EXPECT_EQ(BuffOn(*owner, StreakBuff())->m_fRemainTime, remaining) << "nor a renewal";

    // The buff needs no owner to end: it runs out by itself, and the surviving part then clears
    // the bonus.
    Play(remaining + 0.1f);
    EXPECT_FALSE(HasBuff(*owner, StreakBuff()));
    EXPECT_EQ(FuryBonus(), 0) << "the bonus went with the buff";
    EXPECT_THAT(log.Failures(), IsEmpty());
}

TEST_P(PerTowerSuitTest, AFirstOwnerAgainKeepsTheSurvivingPartsWithTheirStreaksAndGivesTheOtherTowersTheirs) {
    Own(GetParam(), 1);
    Strike(*owner, *monster);
    Strike(*owner, *monster);  // Three stacks.
    const TowerHooks withPart = Hooks(*owner);
    RemoveOwner(GetParam(), 1);
    // Spawned while the suit has no owner, so it gets no part and its counts are the plain ones.
    const Ref<TowerBehavior> later = BenchTower(1, 0);
    const TowerHooks plain = Hooks(*later);

    // The suit must find the surviving part and use it again, since a second one would raise the
    // counts. No time has passed, so the streak goes on from the two hits: quick assault's third
    // hit deals 90, and fury rises from three stacks to four, 0.2.
    Own(GetParam(), 1);
    EXPECT_EQ(Hooks(*owner), withPart) << "one part, not two";
    EXPECT_EQ(Hooks(*later).attacker, plain.attacker + 1) << "the tower that came while the suit had no owner";
    EXPECT_NEAR(Strike(*owner, *monster), GetParam() == T::QuickAssault ? 90 : PLAIN, 1e-3) << "the streak goes on";
    if (GetParam() == T::FuryForce) {
        EXPECT_NEAR(FuryBonus(), 0.2f, 1e-6);
    }
}

TEST_P(PerTowerSuitTest, ARebirthTakesEveryPartOffAndLeavesOnlyTheFuryBuffToRunOut) {
    const TowerHooks plain = Hooks(*owner);
    Own(GetParam(), 1);
    Strike(*owner, *monster);
    Strike(*owner, *monster);
    // OnReborn returns something to call, and the second pair of parentheses runs it at once.
    Suit(GetParam()).OnReborn()();  // With the towers still there.
    EXPECT_EQ(Hooks(*owner), plain);
    EXPECT_EQ(Hooks(*other), plain);
    EXPECT_EQ(RecordOf(*owner, Key::RuneStone_FuryForce), nullptr);
    // Quick assault takes its buff off together with its part. The fury buff stays on the tower
    // although the record behind the bonus is already gone.
    EXPECT_EQ(HasBuff(*owner, StreakBuff()), GetParam() == T::FuryForce);
}

TEST_P(PerTowerSuitTest, PartsLeftWithoutOwnersOutliveAMapChangeAndGoWithTheSuitAtLogout) {
    const TowerHooks plain = Hooks(*owner);
    AddOwner(GetParam(), 1);
    Strike(*owner, *monster);
    RemoveOwner(GetParam(), 1);
    Rebirth();  // The suit has no owner: the rune-stone manager hands it no map change.
    const Ref<TowerBehavior> spawned = StageTower(1, 0);
    const Ref<MonsterBehavior> target = StandingMonster();
    // The new tower gets a part without stacks, so quick assault deals 100 and then 60. Had the
    // old tower's one hit been carried over, the two would deal 60 and 90.
    AddOwner(GetParam(), 1);
    EXPECT_NEAR(Strike(*spawned, *target), PLAIN, 1e-3);
    EXPECT_NEAR(Strike(*spawned, *target), GetParam() == T::QuickAssault ? 60 : PLAIN, 1e-3) << "its own streak";
    RemoveOwner(GetParam(), 1);

    // Held weakly so that the test does not keep the suit alive. Its expiry shows that the logout
    // destroys it, and the hook counts below show that both towers, the old map's too, lost their
    // parts.
    const Weak<IRuneStoneEffector> suit = Runes().GetRuneStoneEffector(GetParam());
    LogCapture log;
    battle.Logout();
    EXPECT_TRUE(suit.expired());
    EXPECT_EQ(Hooks(*owner), plain);
    EXPECT_EQ(Hooks(*spawned), plain);
    EXPECT_EQ(RecordOf(*spawned, Key::RuneStone_FuryForce), nullptr);
    EXPECT_THAT(log.Failures(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Suits, PerTowerSuitTest, testing::Values(T::FuryForce, T::QuickAssault),
                         [](const testing::TestParamInfo<T>& info) {
                             // GoogleTest wants unique names of letters, digits and underscores
                             // here, which the effects' names are.
                             return std::string(RuneStoneEffectName(info.param));
                         });

TEST_F(StackingSuitTest, AMapChangeDestroysTheOldTowersPartsAndTheNewTowersGetTheirOwn) {
    Own(T::FuryForce, 1);
    Strike(*owner, *monster);
    const TowerHooks withPart = Hooks(*owner);
    LogCapture log;
    Rebirth({T::FuryForce});
    // The fixture still holds the old tower, so its counts can be read after the map change: the
    // suit's attacker hook is gone, and the record with it.
    EXPECT_EQ(Hooks(*owner).attacker, withPart.attacker - 1);
    EXPECT_EQ(RecordOf(*owner, Key::RuneStone_FuryForce), nullptr);
    const Ref<TowerBehavior> spawned = StageTower(1, 0);
    EXPECT_EQ(Hooks(*spawned), withPart);
    EXPECT_THAT(log.Failures(), IsEmpty());
}

// Hawk eye.

TEST_F(StackingSuitTest, HawkEyeOwnersSeeInvisibleMonstersAndHitThemHarder) {
    Own(T::HawkEye, 1);
    EXPECT_TRUE(owner->m_controller->IgnoreInvisible());
    EXPECT_FALSE(other->m_controller->IgnoreInvisible());
    EXPECT_NEAR(Strike(*owner, *monster), PLAIN, 1e-3) << "a visible monster";
    // The entry 2 doubles the damage against a monster that is not visible, 100 to 200. Tower 3,
    // which is no owner, deals its plain 100 to the same monster.
    monster->SetVisible(false, 1);
    EXPECT_NEAR(Strike(*owner, *monster), PLAIN * 2, 1e-3);
    EXPECT_NEAR(Strike(*other, *monster), PLAIN, 1e-3);
    const Ref<TowerBehavior> spawned = BenchTower(1, 0);
    EXPECT_TRUE(spawned->m_controller->IgnoreInvisible()) << "an owner's tower that spawns later";
}

TEST_F(StackingSuitTest, RemovingTheHawkEyeLeavesOtherSourcesCountsOfSeeingInvisibleMonsters) {
    const TowerHooks plain = Hooks(*owner);
    // Sources are counted: this one remains after the suit has taken back its own, so tower 3 goes
    // on seeing while tower 1, which has no other source, stops.
    other->m_controller->SetIgnoreInvisible(true, 1);  // As an effect does.
    Own(T::HawkEye, 1);
    Own(T::HawkEye, 3);
    RemoveOwner(T::HawkEye, 1);
    RemoveOwner(T::HawkEye, 3);
    EXPECT_FALSE(owner->m_controller->IgnoreInvisible());
    EXPECT_TRUE(other->m_controller->IgnoreInvisible());
    EXPECT_EQ(Hooks(*owner), plain);
    EXPECT_EQ(Hooks(*other), plain);
}

TEST_F(StackingSuitTest, AHawkEyeTowerThatTakesAnotherRowOfItsClassStopsSeeing) {
    Own(T::HawkEye, 1);
    owner->SetData(IndexerStatic::GetTower(2));
    // The test tells the suit of the new row itself. Row 2 is not the owner's row, so the tower
    // loses its sight, and the return to row 1 gives it back.
    TowerSuit(T::HawkEye).OnTowerDataChanged(*IndexerStatic::GetTower(2));
    EXPECT_FALSE(owner->m_controller->IgnoreInvisible());
    owner->SetData(IndexerStatic::GetTower(1));
    TowerSuit(T::HawkEye).OnTowerDataChanged(*IndexerStatic::GetTower(1));
    EXPECT_TRUE(owner->m_controller->IgnoreInvisible());
}

TEST_F(StackingSuitTest, AHawkEyeOwnersRecordHoldsItsTowerClassAndNeitherItsRowNorABonusRecord) {
    Own(T::HawkEye, 1);
    Own(T::HawkEye, 3);
    // As the module reads it.
    const auto field = [](TowerBoundSuit::OwnerData& data, const char* name) -> void* {
        const reflection::Instance record = reflection::InstanceOf(data);
        // FindField also reports the type that declares the field, which can be a base of the
        // record's own type. The address is therefore upcast to that type before the field is
        // located in it; an unknown name gives null.
        const auto [owner, found] = record.type->FindField(name);
        return found ? found->Address(record.type->Upcast(record.address, *owner)) : nullptr;
    };
    const std::vector<Ref<TowerBoundSuit::OwnerData>>& owners = TowerSuit(T::HawkEye).OwnerDataList();
    ASSERT_EQ(owners.size(), 2u);
    // Owners are listed in the order in which they were added, tower 1 and then tower 3. The size
    // check above keeps the loop inside this array.
    const int towerIds[] = {1, 3};
    for (std::size_t index = 0; index < owners.size(); ++index) {
        TowerBoundSuit::OwnerData& data = *owners[index];
        const void* ownerType = field(data, "m_ownerType");
        ASSERT_NE(ownerType, nullptr) << index;
        EXPECT_EQ(*static_cast<const int*>(ownerType), IndexerStatic::GetTower(towerIds[index])->m_iClass) << index;
        EXPECT_EQ(data.m_towerData, nullptr) << index;
        EXPECT_EQ(data.m_additive, nullptr) << index;
    }
}

// In an entry, "|" parts the pieces and "," the values of a piece, both counted from 1: "0.3" is a
// piece 1 without a value 2. The flag is true for the case whose message blames the buff table.
class StackingRowTest : public StackingSuitTest, public testing::WithParamInterface<UnusableRow> {};

TEST_P(StackingRowTest, ARowThatCannotBeUsedGivesNoSuitAndSaysWhy) {
    ExpectRefused(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Rows, StackingRowTest,
    testing::Values(UnusableRow{T::FuryForce, "5,2.5", false, "\"2.5\" in its effect_param is no whole number"},
                    UnusableRow{T::QuickAssault, "0.3", false, "piece 1 of its effect_param has no value 2"},
                    UnusableRow{T::FuryForce, "", true, "the buff table has no row 13101"},
                    UnusableRow{T::HawkEye, "2|two", false, "\"two\" in its effect_param is no number"}));

/// Tower 3 with three stones of the fury suit, whose row is put by each test.
class FuryStonesTest : public TowerSuitBattleTest {
protected:
    // Three stones of type 6 in holes 0 to 2 of tower 3 match recipe 66600, whose effect 22 is the
    // fury. Both rows are put before the delivery, which activates the suit.
    void Socket(const std::string& entry) {
        battle.tables.Put<RuneStoneRecipeDataItem>(R"({"id": 66600, "suit_effect": 22, "suit_level": 1})");
        PutEntries(T::FuryForce, entry);
        LogInWithItems(EItemQuality::Epic);  // The suit is of the first three holes.
        std::vector<Ref<Drovik::RuneStoneInfo>> stones;
        stones.reserve(3);
        for (int hole = 0; hole < 3; ++hole)
            stones.push_back(Stone(20 + hole, 6, EItemQuality::Rare, 1, ERuneStoneDamageType::All, 3, hole));
        DeliverStones(stones);
    }
};

TEST_F(FuryStonesTest, StonesOfASuitWhoseRowCannotBeUsedActivateNothingAndSayWhy) {
    // Must start before Socket, because the refusal is logged while Socket runs.
    LogCapture log;
    Socket("5,2.5");
    EXPECT_TRUE(log.Has("rune-stone suit FuryForce cannot be used"));
    EXPECT_EQ(Runes().GetActiveEffectType(3), T::Invalid);
    const Ref<TowerBehavior> tower = StageTower(3, 0);
    // Without a suit tower 3 has no hooks at all, whereas the sound row in the next test gives it
    // one of each kind.
    EXPECT_EQ(Hooks(*tower), TowerHooks{});
}

TEST_F(FuryStonesTest, StonesOfASoundRowGiveTheirTowerItsPart) {
    Socket("5,3");
    EXPECT_EQ(Runes().GetActiveEffectType(3), T::FuryForce);
    const Ref<TowerBehavior> tower = StageTower(3, 0);
    EXPECT_EQ(Hooks(*tower), (TowerHooks{1, 1}));
}

}  // namespace
}  // namespace OrvixLogic
