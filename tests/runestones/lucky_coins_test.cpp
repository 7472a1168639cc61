/*
 * Checks what the LuckyCoins suit does to damage and to the listeners it hangs on the battle. The
 * fixture stages two towers and a monster; the damage tests make tower 1 an owner by hand and
 * compare a strike with a figure worked out from the critical chance and the rate. A second test
 * counts hooks while the owner comes, goes and returns. The last feeds in unusable parameter rows
 * and expects a refusal that names its reason.
 */
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "combat/towers/pet_behavior.h"
#include "runestones/suits/lucky_coins.h"
#include "runestones/tower_suit_battle.h"
#include "support/log_capture.h"

namespace OrvixLogic {
namespace {

using testing::IsEmpty;
using T = ERuneStoneEffectType;

constexpr double PLAIN = 100;
constexpr double CRITICAL = 1.5;  ///< The sample towers' critical factor: 1 + 5000 / 10000.

/// Tower 1 on the stage, tower 3 beside it, and a monster.
class LuckyCoinsTest : public TowerSuitBattleTest {
protected:
    void SetUp() override {
        PutEntries(T::LuckyCoins, "0.05");
        LogInWithItems();
        owner = StageTower(1, 0);
        other = StageTower(3, 1);
        monster = StandingMonster();
    }

    Ref<TowerBehavior> owner;
    Ref<TowerBehavior> other;
    Ref<MonsterBehavior> monster;
};

struct ChanceCase {
    float chance;  ///< The tower's own critical chance.
    bool isOwner;
    double taken;  ///< Of a hit of 100.
};

class LuckyChanceTest : public LuckyCoinsTest, public testing::WithParamInterface<ChanceCase> {};

TEST_P(LuckyChanceTest, AnOwnersHitsAreAllCriticalAndGainTheRateForEachPointOfItsChance) {
    // The chance is set after the tower becomes an owner, so the gain has to follow the chance at
    // the time of the hit, not the one at joining.
    Own(T::LuckyCoins, owner->m_id);
    TowerBehavior& tower = GetParam().isOwner ? *owner : *other;
    SetCriticalChance(tower, GetParam().chance);
    // A single critical hit at a chance of 0.3 could be luck; three in a row make a suit that does
    // not force them likely to show.
    for (int hit = 0; hit < 3; ++hit)
        EXPECT_NEAR(Strike(tower, *monster), GetParam().taken, 1e-3) << hit;
}

// A rate of 0.05 per point: 30 points give × 1.5, 10 points × 0.5, which is raised to 1.
INSTANTIATE_TEST_SUITE_P(Chances, LuckyChanceTest,
                         testing::Values(ChanceCase{0.3f, true, PLAIN* CRITICAL * 1.5},
                                         ChanceCase{0.1f, true, PLAIN* CRITICAL}, ChanceCase{0, true, PLAIN* CRITICAL},
                                         ChanceCase{0, false, PLAIN}, ChanceCase{1, false, PLAIN* CRITICAL}));

TEST_F(LuckyCoinsTest, TheLastOwnerToGoLeavesNoListenerAndTheSuitWorksAgainWhenOneComesBack) {
    const Ref<PetBehavior> earlyPet = Towers().SpawnPet(IndexerStatic::GetPet(1));
    const TowerHooks plain = Hooks(*owner);
    const TowerHooks petPlain = Hooks(*earlyPet);
    const std::size_t listeners = TowerManagerListeners();
    LogCapture log;
    Own(T::LuckyCoins, owner->m_id);
    EXPECT_EQ(Hooks(*owner).attacker, plain.attacker + 1);
    EXPECT_EQ(Hooks(*other).attacker, plain.attacker + 1) << "every tower on a slot is heard";
    EXPECT_EQ(Hooks(*earlyPet), petPlain) << "not the pet that was there before";
    const Ref<PetBehavior> pet = Towers().SpawnPet(IndexerStatic::GetPet(1));
    EXPECT_EQ(Hooks(*pet).attacker, petPlain.attacker + 1) << "but one that spawns later";

    SetCriticalChance(*owner, 0.3f);
    Strike(*owner, *monster);
    RemoveOwner(T::LuckyCoins, owner->m_id);
    // The late pet is measured against the tower's counts too, so a hook added at its spawn must
    // also be gone.
    for (const Ref<TowerBehavior>& tower : std::vector<Ref<TowerBehavior>>{owner, other, pet})
        EXPECT_EQ(Hooks(*tower), plain);
    EXPECT_EQ(TowerManagerListeners(), listeners);
    // With a chance of 0, a critical hit could only come from a leftover of the suit: it would
    // take 150 here, not 100.
    SetCriticalChance(*owner, 0);
    EXPECT_NEAR(Strike(*owner, *monster), PLAIN, 1e-3);

    // The return must hook up once, not twice: 30 points × 0.05 is 1.5, so the hit takes 100 × 1.5
    // × 1.5 = 225.
    Own(T::LuckyCoins, owner->m_id);
    SetCriticalChance(*owner, 0.3f);
    EXPECT_NEAR(Strike(*owner, *monster), PLAIN * CRITICAL * 1.5, 1e-3);
    EXPECT_THAT(log.Failures(), IsEmpty());
}

class LuckyCoinsRowTest : public LuckyCoinsTest, public testing::WithParamInterface<UnusableRow> {};

TEST_P(LuckyCoinsRowTest, ARowThatCannotBeUsedGivesNoSuitAndSaysWhy) {
    ExpectRefused(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Rows, LuckyCoinsRowTest,
                         testing::Values(UnusableRow{T::LuckyCoins, "0.05|", false, "\"\" in its effect_param"},
                                         UnusableRow{T::LuckyCoins, " ", false, "its effect_param is empty"}));

}  // namespace
}  // namespace OrvixLogic
