/*
 * Checks how a battle pet's unit turns its tower row, its level and the role's challenge flags
 * into critical rules and damage. A test logs in with a battle pet id, delivers the pet list and
 * reads the figures from the unit's attacker. Level-ups, pet changes and challenges then arrive as
 * server answers or map calls through the shared fixture, and the unit has to follow them.
 * Expected damages are factors of the plain tower damage, so they don't depend on the unit's merge
 * level.
 */
#include <ostream>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "battle/entity_manager.h"
#include "combat/towers/tower_attacker.h"
#include "config/records/tower_data.h"
#include "config/rows/pet_rows.h"
#include "effects/pet_world.h"
#include "effects/pets/pet_attacker.h"
#include "presentation/views/tower_view_manager.h"
#include "support/log_capture.h"

namespace OrvixLogic::testing_pets {
namespace {

using testing::IsEmpty;
using testing::SizeIs;

/// The battle pet 1 (tower row 101: damage 12, critical chance 0.05 and damage 0.5), of race 1, on the map.
class PetAttackerTest : public PetBattleTest {
protected:
    // The battle pet must be among the entries: a pet that the list shows as unowned gets no unit,
    // and the size check fails.
    void LogInWithPet(const std::vector<PetEntry>& entries) {
        battle.state->battlePetId = 1;
        LogIn();
        NotifyPets(entries);
        ASSERT_THAT(PetUnits(), SizeIs(1));
    }

    // Looked up anew on each call, so it follows a pet that was replaced or spawned again. With no
    // pet on the map, at(0) throws.
    static PetBehavior& Unit() { return *PetUnits().at(0); }
    static PetAttacker& Attacker() { return dynamic_cast<PetAttacker&>(*Unit().m_attacker); }
    /// The row's damage at the attacker's merge level.
    static double PlainTowerDamage() {
        return (Value(12.0) * TowerAttacker::CalculateCoef(Attacker().Level())).ToDouble();
    }
    /// The factors are made of floats: a relative margin.
    static void ExpectNear(double actual, double expected) { EXPECT_NEAR(actual, expected, expected * 1e-5); }
    static Ref<TowerAdditive> Record(float critChance, float critDamage) {
        const Ref<TowerAdditive> record = Make<TowerAdditive>();
        record->m_critChance = critChance;
        record->m_critDamage = critDamage;
        return record;
    }
};

// Chances add up, 0.05 of the row + 0.03 + 0.2 + 0.05 + 0.01 = 0.34, while critical damages
// multiply as 1 + value. Item, Science and Relictor_Tower carry 0.1 and 1, so counting one of them
// would lift the chance to 0.44 and double the critical damage.
TEST_F(PetAttackerTest, CriticalRulesCountTheRelicsPetRecordBuffsRuneStonesAndCycleSkillsButNotItemsOrScience) {
    LogInWithPet({{1, 1, 0}});
    TowerAdditiveTable& table = Unit().MultiAdditive();
    table.Set(ETowerAdditiveSourceType::Item, Record(0.1f, 1));
    table.Set(ETowerAdditiveSourceType::Science, Record(0.1f, 1));
    table.Set(ETowerAdditiveSourceType::Relictor_Tower, Record(0.1f, 1));
    table.Set(ETowerAdditiveSourceType::Buff, Record(0.2f, 0.5f));
    table.Set(ETowerAdditiveSourceType::RuneStone_TidalHand, Record(0.05f, 0));
    table.Set(ETowerAdditiveSourceType::CycleChallengeSkill_Tower, Record(0.01f, 0.2f));
    Relics().GetPetAdditive()->m_critChance = 0.03f;
    Relics().GetPetAdditive()->m_critDamage = 0.1f;
    EXPECT_FLOAT_EQ(Attacker().CritChance(), 0.05f + 0.03f + 0.2f + 0.05f + 0.01f);
    EXPECT_FLOAT_EQ(Attacker().CritDamage(), 1.1f * 1.5f * 1.2f * 1.5f);
}

struct BaseDamageCase {
    const char* what;
    int level;
    bool raceBonus;  ///< Pet 7 at level 3 raises race 1 by 0.30.
    bool inWorldBoss;
    bool inCycleChallenge;
    double factor;  ///< Of the plain tower damage.
};

// GoogleTest finds this by argument-dependent lookup and prints the name in failures instead of
// the struct's bytes.
void PrintTo(const BaseDamageCase& c, std::ostream* os) {
    *os << c.what;
}

// The fixture already derives from testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would bring in a second Test base.
class PetBaseDamageTest : public PetAttackerTest, public testing::WithParamInterface<BaseDamageCase> {};

TEST_P(PetBaseDamageTest, BaseDamageGrowsWithTheLevelAndRaceIsAShareInTheWorldBossAndPlainInTheCycleChallenge) {
    const BaseDamageCase& c = GetParam();
    std::vector<PetEntry> pets = {{1, c.level, 0}};
    if (c.raceBonus) pets.push_back({7, 3, 0});
    LogInWithPet(pets);
    // The flags are set without entering a challenge on the map, so the test recomputes the cached
    // damage itself before reading it.
    battle.state->inWorldBoss = c.inWorldBoss;
    battle.state->inCycleChallenge = c.inCycleChallenge;
    Attacker().UpdateCacheDamage();
    ExpectNear(Attacker().CacheDamage().ToDouble(), PlainTowerDamage() * c.factor);
}

// At level 3 the race bonus gives 1.44 × 1.3 = 1.872. The world boss leaves out that 0.30 and
// takes 0.08 × 1.44 = 0.1152; the cycle challenge drops the level factor as well.
INSTANTIATE_TEST_SUITE_P(ByLevelRaceAndChallenge, PetBaseDamageTest,
                         testing::Values(BaseDamageCase{"level 1", 1, false, false, false, 1},
                                         BaseDamageCase{"level 3", 3, false, false, false, 1.2 * 1.2},
                                         BaseDamageCase{"level 3 and race", 3, true, false, false, 1.2 * 1.2 * 1.3},
                                         BaseDamageCase{"world boss", 3, true, true, false, 0.08 * 1.2 * 1.2},
                                         BaseDamageCase{"cycle challenge", 3, true, false, true, 1}));

TEST_F(PetAttackerTest, TheWorldBossSpawnsThePetAtItsShareAndALevelUpCountsAtOnce) {
    LogInWithPet({{1, 1, 0}});
    ExpectNear(Attacker().CacheDamage().ToDouble(), PlainTowerDamage());
    AnswerLevelUp(0, {{1, 2, 0}});
    ExpectNear(Attacker().CacheDamage().ToDouble(), PlainTowerDamage() * 1.2);  // Not only at the next builder level.

    EnterWorldBoss();
    ASSERT_THAT(PetUnits(), SizeIs(1));
    ExpectNear(Attacker().CacheDamage().ToDouble(), PlainTowerDamage() * 0.08 * 1.2);
    LeaveWorldBoss();
    ASSERT_THAT(PetUnits(), SizeIs(1));
    ExpectNear(Attacker().CacheDamage().ToDouble(), PlainTowerDamage() * 1.2);
}

TEST_F(PetAttackerTest, AConfiguredEffectsDamageTakesThePetLevelButNeitherTheRaceNorTheWorldBossShare) {
    battle.tables.Put<PetDataItem>(R"({"id": 1, "passive_effect": 0})");  // No tower bonus that grows with it.
    LogInWithPet({{1, 1, 0}, {7, 3, 0}});
    const double atLevel1 = Attacker().GetDamage(100).ToDouble();
    AnswerLevelUp(0, {{1, 3, 0}});
    // The flag changes between the two readings, so a world boss share would pull the ratio from
    // 1.44 down to 0.1152.
    battle.state->inWorldBoss = true;
    ExpectNear(Attacker().GetDamage(100).ToDouble() / atLevel1, 1.2 * 1.2);
}

TEST_F(PetAttackerTest, AChangeOfPetLeavesOneUnitAndOneViewAndTheBonusesAsTheyWere) {
    LogInWithPet({{1, 1, 0}, {4, 2, 0}});
    LogCapture log;
    // This reference lets the test ask the old unit whether it is still valid after the change.
    const Ref<PetBehavior> first = PetUnits().at(0);
    const int units = Game().Get<EntityManager>()->Count();
    const TowerViewManager* views = Game().Get<TowerViewManager>();
    ASSERT_TRUE(views);
    const int shown = views->ShownCount();

    AnswerChange(0, 4);
    battle.Seconds(0.1f, 1.0f / 60);  // Destroyed units are counted until the next step.
    EXPECT_FALSE(first->IsValid());
    ASSERT_THAT(PetUnits(), SizeIs(1));
    EXPECT_EQ(Unit().GetPetData()->ID, 4u);
    EXPECT_EQ(Game().Get<EntityManager>()->Count(), units);
    EXPECT_EQ(views->ShownCount(), shown);
    EXPECT_NEAR(HitOf100(*SpawnMonster(3), EDamageType::Sharp), 115, 1e-4) << "pet 4's passive, once";
    // Pet 4 is owned but no longer fights, and its passive still counts: 1500 / 10000 at level 2
    // makes 115 of 100. Attached twice, it would give 130.
    AnswerChange(0, 1);
    EXPECT_NEAR(HitOf100(*SpawnMonster(3), EDamageType::Sharp), 115, 1e-4);
    EXPECT_THAT(log.Failures(), IsEmpty());
}

}  // namespace
}  // namespace OrvixLogic::testing_pets
