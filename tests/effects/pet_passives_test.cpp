/*
 * Checks the passive bonuses of pets by their effect: damage percentages, amplifiers and the
 * damage a hit deals to a monster. One parameterized test takes each passive kind through its
 * life, from the pet list through a challenge that detaches it to its return at a new level. The
 * other tests cover pets that share a target, map environments, table rows that name no valid
 * target, and the release of the spawn event at logout. Rows are changed before the login, because
 * the bonuses are built from them while it runs.
 */
#include <ostream>
#include <string>
#include <tuple>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "config/rows/pet_rows.h"
#include "effects/pet_world.h"
#include "effects/pets/pet_effectors.h"
#include "progression/inventory/inventory_manager.h"
#include "support/log_capture.h"

namespace OrvixLogic::testing_pets {
namespace {

using testing::IsEmpty;

// The readers are public because the lambdas in the case table, which are not members, call them.
class PetPassivesTest : public PetBattleTest {
public:
    // What the cases read.

    /// A hit of 100 of the type on a monster of the row spawned now.
    double HitOnNew(int monsterId, EDamageType type) { return HitOf100(*SpawnMonster(monsterId), type); }
    static double DamagePercent(int towerClass) { return Pets().GetDamagePercent(towerClass); }
    static double RaceDamagePercent(int race) { return Pets().GetRaceDamagePercent(race); }
    static double RelicAmplifier() { return Relics().GetDamageAmplify(ERelictorAmplifySource::PetEffector, 0); }
    static double ItemAmplifier() {
        return Game().Get<InventoryManager>()->GetDamageAmplify(EItemDamageAmplifySource::PetEffector, 0);
    }
};

/// One passive of the sample's pets, and what shows it: a figure at levels 3 and 4, and with the bonus detached.
struct PassiveCase {
    const char* name;
    int pet;
    // A plain function pointer that gets the running test, since HitOnNew() needs its battle; the
    // other readers are static.
    double (*figure)(PetPassivesTest& test);
    double detached;
    double atLevel3;
    double atLevel4;
};

// Holds the two steps as member pointers, so one test body can run both challenges with
// (this->*mode.enter)().
struct ChallengeMode {
    const char* name;
    void (PetBattleTest::*enter)();
    void (PetBattleTest::*leave)();
};

void PrintTo(const PassiveCase& c, std::ostream* os) {
    *os << c.name;
}

void PrintTo(const ChallengeMode& mode, std::ostream* os) {
    *os << mode.name;
}

// Each test gets one passive paired with one challenge: 7 passives × 2 challenges make 14 tests.
class PetPassiveCaseTest : public PetPassivesTest,
                           public testing::WithParamInterface<std::tuple<PassiveCase, ChallengeMode>> {};

// Each passive is attached at level 3 for every monster there is and that spawns, taken off while the player is in a
// challenge, where a new level is stored but not attached, and attached at that level on the way back.
TEST_P(PetPassiveCaseTest, PassiveGivesItsFigureTakesItOffInAChallengeAndComesBackAtTheNewLevel) {
    const auto& [c, mode] = GetParam();
    LogIn();
    LogCapture log;
    // Spawned before the pet list, so the bonus has to reach a monster that missed its own spawn
    // event. Only pet 4's case reads it, as this monster flies.
    const Ref<MonsterBehavior> earlier = SpawnMonster(3);
    NotifyPets({{c.pet, 3, 0}});
    EXPECT_NEAR(c.figure(*this), c.atLevel3, 1e-4);
    if (c.pet == 4) {
        EXPECT_NEAR(HitOf100(*earlier, EDamageType::Sharp), c.atLevel3, 1e-4) << "a monster already there";
    }

    (this->*mode.enter)();
    EXPECT_FALSE(Pet(c.pet).IsActive());
    EXPECT_NEAR(c.figure(*this), c.detached, 1e-4);
    // The level arrives during the challenge and must change nothing yet. The figure at level 4
    // after leaving shows that it was stored.
    NotifyPets({{c.pet, 4, 0}});
    EXPECT_FALSE(Pet(c.pet).IsActive());
    EXPECT_NEAR(c.figure(*this), c.detached, 1e-4);

    (this->*mode.leave)();
    EXPECT_TRUE(Pet(c.pet).IsActive());
    EXPECT_NEAR(c.figure(*this), c.atLevel4, 1e-4);
    EXPECT_THAT(log.Failures(), IsEmpty());
}

// The values at levels 3 and 4 are the pet's third and fourth per-level values over 10000.
INSTANTIATE_TEST_SUITE_P(
    EveryPassiveKind, PetPassiveCaseTest,
    testing::Combine(
        testing::Values(
            PassiveCase{"TowerDamageOfEveryClass", 1,
                        [](PetPassivesTest&) { return PetPassivesTest::DamagePercent(3); }, 0, 0.15, 0.20},
            PassiveCase{"MagicDamageTaken", 2,
                        [](PetPassivesTest& t) {
                            // The sharp hit is the yardstick: whatever changes both hits alike
                            // cancels out, and the magic part remains. At level 3 that is 3 × 800
                            // / 10000 = 0.24, so 124.
                            return t.HitOnNew(1, EDamageType::Magic) - t.HitOnNew(1, EDamageType::Sharp) + 100;
                        },
                        100, 124, 132},
            PassiveCase{"DamageTakenInTheForest", 3,
                        [](PetPassivesTest& t) { return t.HitOnNew(1, EDamageType::Blast); }, 100, 109, 112},
            PassiveCase{"DamageTakenByAirMonsters", 4,
                        [](PetPassivesTest& t) {
                            // Compares the flying monster with the walking one under the same
                            // damage type, so just the air bonus is left: 0.10 + 2 × 0.05 = 0.20
                            // at level 3, so 120.
                            return t.HitOnNew(3, EDamageType::Sharp) - t.HitOnNew(1, EDamageType::Sharp) + 100;
                        },
                        100, 120, 125},
            PassiveCase{"RelicAmplifier", 5, [](PetPassivesTest& t) { return t.RelicAmplifier(); }, 0, 0.15, 0.20},
            PassiveCase{"ItemAmplifier", 6, [](PetPassivesTest&) { return PetPassivesTest::ItemAmplifier(); }, 0, 0.12,
                        0.16},
            PassiveCase{"RaceDamage", 7, [](PetPassivesTest&) { return PetPassivesTest::RaceDamagePercent(1); }, 0,
                        0.30, 0.40}),
        testing::Values(ChallengeMode{"WorldBoss", &PetBattleTest::EnterWorldBoss, &PetBattleTest::LeaveWorldBoss},
                        ChallengeMode{"CycleChallenge", &PetBattleTest::EnterCycleChallenge,
                                      &PetBattleTest::LeaveCycleChallenge})),
    [](const auto& info) { return std::string(std::get<0>(info.param).name) + "In" + std::get<1>(info.param).name; });

TEST_F(PetPassivesTest, PetsOfOneTargetAddUpAndEachTakesAwayOnlyItsOwn) {
    // Pet 5 raises race 2 too, by 0.10 at level 1; pet 7 by 0.15 at level 1.
    battle.tables.Put<PetDataItem>(
        R"([{"id": 5, "passive_effect": 7, "passive_param_1": 2, "passive_params": "1000,1500"},
        {"id": 7, "passive_param_1": 2, "passive_params": "1500,2000"}])");
    LogIn();
    NotifyPets({{5, 1, 0}, {7, 1, 0}});
    EXPECT_FLOAT_EQ(Pets().GetRaceDamagePercent(2), 0.25f);
    // Takes pet 5's 0.10 out of the shared 0.25. Clearing the race's entry instead of subtracting
    // would lose pet 7's 0.15 too.
    Pet(5).SetActive(false);
    EXPECT_FLOAT_EQ(Pets().GetRaceDamagePercent(2), 0.15f);
    // The old 0.15 has to come off before the new 0.20 goes on; otherwise the race would stand at
    // 0.35.
    Pet(7).SetLevel(2, true);
    EXPECT_FLOAT_EQ(Pets().GetRaceDamagePercent(2), 0.20f) << "a new level takes the old one's place";
}

TEST_F(PetPassivesTest, AnEnvironmentBonusCountsOnlyOnItsMapsAndALevelPastTheValuesGivesTheLastValue) {
    LogIn();
    // Level 12 is past the five values, so the last one counts: 5 × 300 / 10000 = 0.15, and a hit
    // of 100 deals 115.
    NotifyPets({{3, 12, 0}});
    EXPECT_NEAR(HitOnNew(1, EDamageType::Sharp), 115, 1e-4) << "the fifth value";
    const auto& bonus = dynamic_cast<const PetEffector_Vulnerable&>(*Pet(3).PetEffector());
    // The role's map changes before the message is delivered, as the challenge helpers do with
    // their flags. The monster hit afterwards is spawned on the new map.
    battle.state->curMap = 2;
    battle.Deliver("respReborn",
                   {std::uint32_t{0}, std::uint8_t{2}, std::uint32_t{1}, std::uint32_t{0}, std::uint64_t{0}});
    EXPECT_NEAR(HitOnNew(1, EDamageType::Sharp), 100, 1e-4) << "map 2 is snowland";
    EXPECT_FLOAT_EQ(bonus.Additive(), 0.15f) << "the bonus holds its amount for the next forest";
    // The lower end of the range: level 0 gives 0, not the first value.
    EXPECT_FLOAT_EQ(bonus.GetValue(0), 0);
}

TEST_F(PetPassivesTest, APetNamingNoTargetOfItsKindHasNoBonusAndALineSaysSo) {
    battle.tables.Put<PetDataItem>(R"([{"id": 2, "passive_param_1": 7}, {"id": 3, "passive_param_1": 9},
        {"id": 4, "passive_param_2": 5}, {"id": 1, "passive_effect": 8}, {"id": 5, "passive_params": ""}])");
    LogCapture log;
    // The capture must already run here, since the lines about bad targets are written during the
    // login, before a pet list arrives.
    LogIn();
    for (const int pet : {1, 2, 3, 4}) {
        EXPECT_EQ(Pet(pet).PetEffector(), nullptr) << pet;
    }
    EXPECT_TRUE(log.Has("damage type 7"));
    EXPECT_TRUE(log.Has("map environment 9"));
    EXPECT_TRUE(log.Has("motion mode 5"));
    EXPECT_TRUE(log.Has("passive kind 8"));
    // Pet 5 is not in the loop above: its kind is valid and just its value list is empty, so the
    // amplifier is read at a level instead.
    NotifyPets({{5, 2, 0}});
    EXPECT_FLOAT_EQ(RelicAmplifier(), 0) << "a pet without values gives nothing at any level";
}

// The spawn event outlives the login: bonuses still attached at a logout must let go of it, or every login leaves
// another handler behind.
TEST_F(PetPassivesTest, BonusesAttachedAtALogoutLeaveNoHandlerOnTheSpawnEvent) {
    // Compared with the count before the first login rather than with 0, so handlers that were
    // there already don't matter.
    const std::size_t before = MonsterManager::OnSpawnMonster.Count();
    for (int login = 0; login < 3; ++login) {
        LogIn();
        NotifyPets({{2, 1, 0}, {3, 1, 0}, {4, 1, 0}});
        // Shows that the bonuses did attach; without this, the equal count after the logout would
        // prove nothing.
        EXPECT_GT(MonsterManager::OnSpawnMonster.Count(), before);
        battle.Logout();
        EXPECT_EQ(MonsterManager::OnSpawnMonster.Count(), before) << "after login " << login;
    }
}

}  // namespace
}  // namespace OrvixLogic::testing_pets
