/*
 * Checks that a skill's side effect on the kill coins or the build-better level lasts exactly as
 * long as the skill is active. A passive skill holds it while its pet fights, an instant one from
 * the cast to the trigger, a channel until it ends or is stopped; a change of pet and a logout
 * take it back too. Each case logs in once and runs its steps in order on the same battle, reading
 * the number after every step, so a step builds on the state that the earlier ones left.
 */
#include <functional>
#include <ostream>
#include <vector>

#include <gtest/gtest.h>

#include "battle/economy/resource_manager.h"
#include "config/rows/skill_rows.h"
#include "effects/skill_world.h"
#include "effects/skills/skill_effectors.h"

namespace OrvixLogic::testing_skills {
namespace {

/// What a side effect changes: the kill-coin coefficient of the skills for every monster, or the build-better level
/// above the one that the login started with.
enum class Number { KillCoins, BuildBetter };

/// A step of the battle, and the number after it.
struct Step {
    const char* what;
    std::function<void(SkillBattleTest&)> act;
    // The number itself and not its change: a step that alters nothing repeats the value before
    // it.
    double value;
};

struct SideEffectCase {
    const char* what;
    const char* skillRow;  ///< Put into the skill table before the login; null for none.
    int pet;
    Number number;
    // May be read only in sequence; times in the steps add up from the cast on.
    std::vector<Step> steps;
};

void PrintTo(const SideEffectCase& c, std::ostream* os) {
    *os << c.what;
}

class SkillSideEffectTest : public SkillBattleTest, public testing::WithParamInterface<SideEffectCase> {
public:
    // The coefficient starts at 0 and is read as it is. The level is read against the one at the
    // login, since the towers may bring a level of their own.
    double Read(Number number) const {
        if (number == Number::KillCoins) {
            return Game().Get<ResourceManager>()->GetDropCoinCoef(EDropCoinIncomeCoefSource::Skill, EMonsterType::All);
        }
        return Towers().BuildBetterLevel() - m_startLevel;
    }

    // Set by the test after the login; until then Read would give the whole level.
    int m_startLevel = 0;
};

TEST_P(SkillSideEffectTest, RaisesItsNumberWhileTheSkillIsActiveAndTakesItBack) {
    const SideEffectCase& c = GetParam();
    if (c.skillRow) battle.tables.Put<SkillDataItem>(c.skillRow);
    LogInWithPet(c.pet);
    // Has to come before the first step, or a raise by the skill would be counted as part of the
    // start.
    m_startLevel = Towers().BuildBetterLevel();
    for (const Step& step : c.steps) {
        step.act(*this);
        // The tolerance is for values such as 0.1, which have no exact binary form.
        EXPECT_NEAR(Read(c.number), step.value, 1e-6) << step.what;
    }
}

// Delivers the server's answer with an end time of now, so the cast begins without a request and
// leaves no cooldown.
void Cast(SkillBattleTest& t, int skillId) {
    t.AnswerCast(skillId, t.Now());
}

// Casting the passive skill must not add its share twice, so the coefficient stays at 0.25 and
// does not reach 0.5. Forge gives its level at the cast and takes it back at the trigger: still 1
// after 1.75 s, 0 after 2 s. When the pet changes first, the level goes back at once, and the step
// past the delay would read -1 if it were taken back again. The altered Blizzard gives 1000 /
// 10000 = 0.1 until its 4 s are over.
INSTANTIATE_TEST_SUITE_P(
    Signs, SkillSideEffectTest,
    testing::Values(
        // Greed: passive, kill coins + 2500 / 10000.
        SideEffectCase{"passive kill coins",
                       nullptr,
                       3,
                       Number::KillCoins,
                       {{"from the login on", [](SkillBattleTest&) {}, 0.25},
                        {"cast", [](SkillBattleTest& t) { Cast(t, 7); }, 0.25},
                        {"after the cast's trigger", [](SkillBattleTest& t) { t.Seconds(0.5f); }, 0.25},
                        {"another pet", [](SkillBattleTest&) { SkillBattleTest::ChangePet(1); }, 0},
                        {"back", [](SkillBattleTest&) { SkillBattleTest::ChangePet(3); }, 0.25}}},
        // Forge: instant, 2 s, build-better level + 1.
        SideEffectCase{"instant build-better level",
                       nullptr,
                       1,
                       Number::BuildBetter,
                       {{"before", [](SkillBattleTest&) {}, 0},
                        {"cast", [](SkillBattleTest& t) { Cast(t, 9); }, 1},
                        {"during the delay", [](SkillBattleTest& t) { t.Seconds(1.75f); }, 1},
                        {"trigger", [](SkillBattleTest& t) { t.Seconds(0.25f); }, 0}}},
        SideEffectCase{"instant build-better level, pet changed before the trigger",
                       nullptr,
                       1,
                       Number::BuildBetter,
                       {{"cast", [](SkillBattleTest& t) { Cast(t, 9); }, 1},
                        {"another pet", [](SkillBattleTest&) { SkillBattleTest::ChangePet(2); }, 0},
                        {"past the delay", [](SkillBattleTest& t) { t.Seconds(3); }, 0}}},
        // Blizzard made to raise the kill coins by 0.1 for its 4 s channel.
        SideEffectCase{"channelled kill coins",
                       R"({"id": 8, "skill_sign": 3, "skill_params3": 1000})",
                       2,
                       Number::KillCoins,
                       {{"cast", [](SkillBattleTest& t) { Cast(t, 8); }, 0.1},
                        {"during the channel", [](SkillBattleTest& t) { t.Seconds(3.75f); }, 0.1},
                        {"end of the channel", [](SkillBattleTest& t) { t.Seconds(0.25f); }, 0}}},
        SideEffectCase{
            "channel stopped by the module",
            R"({"id": 8, "skill_sign": 4, "skill_params3": 2})",
            2,
            Number::BuildBetter,
            {{"cast", [](SkillBattleTest& t) { Cast(t, 8); }, 2},
             {"stopped",
              [](SkillBattleTest&) { As<SkillController_Durative>(&SkillBattleTest::Controller(8))->StopSkill(); },
              0}}},
        // Forge with the signs that change nothing outside the skill's effects.
        SideEffectCase{"builder experience",
                       R"({"id": 9, "skill_sign": 1, "skill_params3": 5})",
                       1,
                       Number::BuildBetter,
                       {{"cast", [](SkillBattleTest& t) { Cast(t, 9); }, 0}}},
        SideEffectCase{"found item",
                       R"({"id": 9, "skill_sign": 2, "skill_params3": 5000})",
                       1,
                       Number::KillCoins,
                       {{"cast", [](SkillBattleTest& t) { Cast(t, 9); }, 0}}}));

class SkillLogoutTest : public SkillBattleTest {};

TEST_F(SkillLogoutTest, TheSkillsTakeTheirSideEffectsBackAtTheLogout) {
    LogInWithPet(3);
    ResourceManager& economy = *Game().Get<ResourceManager>();
    // Index 1 is Greed, after Hunt. Holding the reference keeps the controller alive, so its
    // effector can be read after the logout.
    const Ref<SkillController> greed = Skills().SkillList().at(1)->m_skillController;
    EXPECT_FLOAT_EQ(economy.GetDropCoinCoef(EDropCoinIncomeCoefSource::Skill, EMonsterType::All), 0.25f);
    battle.Logout();
    // Looks at what the effector itself still has applied: 0 means that it gave back the 0.25 it
    // held during the battle.
    EXPECT_FLOAT_EQ(As<SkillEffector_DropCoin>(greed->Effector().get())->Delta(), 0);
}

}  // namespace
}  // namespace OrvixLogic::testing_skills
