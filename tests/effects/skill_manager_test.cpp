/*
 * Follows a cast through the skill manager, from the button's request to the server's answer and
 * the cooldown after it. TrySpell checks the index and the targets and sends a request, but starts
 * nothing; the cast begins when respUseSkill is delivered, and the controller may still refuse it
 * then. End times live on the server's clock and are matched to skills by id, and those from
 * answers outlast a change of pet, which builds the skill list anew. The parameterized tests at
 * the end cover the requests that TrySpell refuses and the table rows that the login reports.
 */
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "config/rows/pet_rows.h"
#include "config/rows/skill_rows.h"
#include "effects/skill_world.h"
#include "presentation/views/skill_view_manager.h"
#include "support/log_capture.h"

namespace OrvixLogic::testing_skills {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class SkillManagerTest : public SkillBattleTest {};

TEST_F(SkillManagerTest, TheBattlePetsSkillsComeInItsOrderWithTheEndTimesSentBeforeThePets) {
    const int now = Now();
    // The end times are listed in another order than the pet's skills, which shows that they are
    // matched by id and not by position.
    LogInWithPet(1, {{9, now + 50}, {1, now + 20}, {2, now + 70}});
    EXPECT_THAT(SkillIds(), ElementsAre(1, 9));
    EXPECT_EQ(Controller(1).CurrentCooldown(), 20);
    EXPECT_EQ(Controller(9).CurrentCooldown(), 50);

    // Starts after the login, so that it holds what the change of pet logs.
    LogCapture log;
    ChangePet(2);
    EXPECT_THAT(SkillIds(), ElementsAre(2, 8));
    EXPECT_LE(Controller(2).CurrentCooldown(), 0) << "skill 2 is pet 2's: its end time was dropped";
    EXPECT_TRUE(log.Has("获取不到技能CD: 2"));
    EXPECT_THAT(log.Failures(), IsEmpty()) << "only the battle pet's end times are ever sent";
}

TEST_F(SkillManagerTest, ACastHappensOnTheServersAnswerWhoseEndTimeItsCooldownFollowsOnTheServersClock) {
    LogInWithPet(1);
    const Ref<TowerBehavior> tower = BuildTower(1, 1);
    Listen(1);
    // Success means that the request was sent, not that the skill was cast.
    ASSERT_EQ(Skills().TrySpell(IndexOf(1)), ESkillSpellResult::Success);
    EXPECT_THAT(requests, ElementsAre("use 1 at 1"));
    Seconds(1);
    EXPECT_THAT(journal->Take(), IsEmpty()) << "nothing before the answer";
    EXPECT_FALSE(BuffOn(*tower, 10201));

    // Read again because a second has passed since the login, and the end time counts from the
    // present.
    const int now = Now();
    AnswerCast(1, now + 30);
    EXPECT_THAT(journal->Take(), ElementsAre("begin", "aim 0,0"));
    EXPECT_EQ(Controller(1).CurrentCooldown(), 30);
    // A frame of no length is enough to trigger a skill without a delay, and it takes nothing off
    // the buff, which still shows its full 8 s below.
    battle.Frame(0);
    EXPECT_THAT(journal->Take(), ElementsAre("spell 2", "after")) << "the pet and the tower, after no delay";
    ASSERT_TRUE(BuffOn(*tower, 10201));
    EXPECT_FLOAT_EQ(BuffOn(*tower, 10201)->m_fRemainTime, 8);
    EXPECT_TRUE(BuffOn(*PetUnit(), 10201));

    Seconds(10);
    EXPECT_NEAR(Controller(1).CurrentCooldown(), 20, 1) << "worked out again about once a second";
    // About 20 s of the first cooldown are left, so no second cast begins. The server's end time
    // still replaces the old one, as it is the one that counts.
    AnswerCast(1, now + 99);
    EXPECT_THAT(journal->Take(), IsEmpty()) << "the controller refuses while it cools down";
    EXPECT_EQ(Controller(1).CurrentCooldown(), now + 99 - Now()) << "and takes the end time all the same";

    LogCapture log;
    // With an error code the end time in the answer is ignored: the cooldown goes on towards now +
    // 99 and not now + 500.
    AnswerCast(1, now + 500, 5);
    EXPECT_TRUE(log.Has("使用技能回调：5"));
    EXPECT_EQ(Controller(1).CurrentCooldown(), now + 99 - Now());
    EXPECT_THAT(ui->Take(), IsEmpty()) << "an error is not shown";
}

TEST_F(SkillManagerTest, EndTimesOfSkillsTheListLacksAndClearedCooldownsAreKeptForTheNextChangeOfPet) {
    LogInWithPet(1);
    const int now = Now();
    // The battle pet is pet 1, so no controller takes this end time yet; it is kept by skill id
    // and applied when pet 3 comes in.
    AnswerCast(3, now + 40);  // Pet 3's Hunt.
    ChangePet(3);
    EXPECT_EQ(Controller(3).CurrentCooldown(), 40);

    // The arguments are the error code, 0 for success, and the skill id.
    BattleFixture::Deliver("respClearPetSkillCD", {std::uint32_t{0}, std::uint8_t{3}});
    EXPECT_LE(Controller(3).CurrentCooldown(), 0);
    // Changing away and back builds pet 3's skills again from the kept end times, which the
    // clearing did not touch.
    ChangePet(1);
    ChangePet(3);
    EXPECT_EQ(Controller(3).CurrentCooldown(), 40) << "clearing leaves the kept end time";

    LogCapture log;
    // Drops what the interface was asked for so far, so that the next Take holds the error alone.
    ui->Take();
    // A refused clearing leaves the cooldown as it is. Unlike an error on a cast, it is shown to
    // the player as well as logged.
    BattleFixture::Deliver("respClearPetSkillCD", {std::uint32_t{7}, std::uint8_t{3}});
    EXPECT_THAT(ui->Take(), ElementsAre("ShowErrorCode(7)"));
    EXPECT_TRUE(log.Has("清空技能cd回调: 7"));
    EXPECT_EQ(Controller(3).CurrentCooldown(), 40);
}

TEST_F(SkillManagerTest, AUnitCastWhoseUnitIsGoneByTheAnswerCastsNothingAndTakesTheEndTime) {
    LogInWithPet(4);
    const Ref<TowerBehavior> tower = BuildTower(1, 2);
    Listen(4);
    ASSERT_EQ(Skills().TrySpell(0, tower), ESkillSpellResult::Success);
    // The request has gone out by now, so the loss of the unit can be noticed only when the answer
    // arrives.
    tower->Destroy();
    AnswerCast(4, Now() + 40);
    EXPECT_EQ(Controller(4).CurrentCooldown(), 40);
    // Longer than Guard's 0.5 s before its first cast, so the empty journal is not just a matter
    // of waiting; even "begin" is missing.
    Seconds(1);
    EXPECT_THAT(journal->Take(), IsEmpty());
    EXPECT_FALSE(As<SkillController_Durative>(&Controller(4))->IsSpelling());
}

TEST_F(SkillManagerTest, ACastShowsTheSkillsEffectWhereItIsAimed) {
    // The effect's prefab has to be packed before the cast, or there would be nothing to show.
    battle.content.Write("builtin/@effect/Glow.prefab", "{}");
    battle.content.Pack();
    LogInWithPet(1);
    const SkillViewManager& views = *Game().Get<SkillViewManager>();
    const SkillData& rally = *Controller(1).Data();
    EXPECT_EQ(views.ShownFor(rally), nullptr);
    AnswerCast(1, Now() + 30);
    const SkillViewManager::USkillViewData* shown = views.ShownFor(rally);
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->m_obj);

    // One frame past the 3 s that the effect lasts.
    Seconds(3.25f);
    EXPECT_EQ(views.ShownFor(rally), nullptr) << "gone after 3 s";
    ChangePet(3);
    ChangePet(1);
    // The first cast's end time is kept through both changes of pet and has some 27 s to go, so
    // without clearing it the controller would refuse the next cast.
    BattleFixture::Deliver("respClearPetSkillCD", {std::uint32_t{0}, std::uint8_t{1}});
    AnswerCast(1, Now() + 30);
    EXPECT_TRUE(views.ShownFor(rally)) << "the views hear the new pet's skills";
}

/// One request of the module's skill buttons, on a fresh login with the pet.
struct TrySpellCase {
    const char* what;
    int pet;
    // Prepares the battle and returns what TrySpell answered; it runs after the login.
    std::function<ESkillSpellResult(SkillBattleTest&)> act;
    ESkillSpellResult result;
    // The cast requests expected in order; empty when TrySpell must send nothing.
    std::vector<std::string> requests;
    bool tip = false;           ///< The tip of a cast without a target.
    const char* log = nullptr;  ///< A line that it logs.
};

// GoogleTest finds this through the type's namespace and prints the case by its description
// instead of its raw bytes.
void PrintTo(const TrySpellCase& c, std::ostream* os) {
    *os << c.what;
}

class TrySpellTest : public SkillBattleTest, public testing::WithParamInterface<TrySpellCase> {};

TEST_P(TrySpellTest, SendsTheRequestWhenTheSkillAndItsTargetsAreThere) {
    const TrySpellCase& c = GetParam();
    LogInWithPet(c.pet);
    // Drops the interface requests of the login, so that the comparison below sees only those of
    // the call.
    ui->Take();
    LogCapture log;
    EXPECT_EQ(c.act(*this), c.result);
    EXPECT_EQ(requests, c.requests);
    EXPECT_EQ(ui->Take(),
              c.tip ? std::vector<std::string>{"ShowMessageTipByLocalizeId(109020)"} : std::vector<std::string>{});
    if (c.log) {
        EXPECT_TRUE(log.Has(c.log));
    }
}

using R = ESkillSpellResult;
using Test = SkillBattleTest;

// A refused index gives no tip, a missing target does. Each pet's skill 0 stands for one kind of
// aim: pet 2 every monster, 7 nothing, 4 a unit, 5 a point.
INSTANTIATE_TEST_SUITE_P(
    Cases, TrySpellTest,
    testing::Values(
        TrySpellCase{"index past the list",
                     2,
                     [](Test& t) { return t.Skills().TrySpell(2); },
                     R::InvalidIndex,
                     {},
                     false,
                     "skill index 2 is outside the battle pet's 2 skills"},
        TrySpellCase{"index below",
                     2,
                     [](Test& t) { return t.Skills().TrySpell(-1); },
                     R::InvalidIndex,
                     {},
                     false,
                     "skill index -1"},
        TrySpellCase{
            "every monster, none there", 2, [](Test& t) { return t.Skills().TrySpell(0); }, R::InvalidTarget, {}, true},
        TrySpellCase{"every monster",
                     2,
                     [](Test& t) {
                         t.SpawnMonster(1, 5);
                         return t.Skills().TrySpell(0);
                     },
                     R::Success,
                     {"use 2 at 1"}},
        TrySpellCase{"still cooling down",
                     2,
                     [](Test& t) {
                         t.SpawnMonster(1, 5);
                         // The answer is delivered without a request, so the one expected comes
                         // from TrySpell. It is sent in spite of the 60 s left, because the
                         // controller checks the cooldown at the answer.
                         t.AnswerCast(2, t.Now() + 60);
                         return t.Skills().TrySpell(0);
                     },
                     R::Success,
                     {"use 2 at 1"}},
        TrySpellCase{"in the world boss",
                     2,
                     [](Test& t) {
                         t.SpawnMonster(1, 5);
                         // The same call with the same monster succeeds in the case "every
                         // monster", so the refusal comes from this flag alone.
                         t.battle.state->inWorldBoss = true;
                         return t.Skills().TrySpell(0);
                     },
                     R::InvalidIndex,
                     {}},
        TrySpellCase{"in the cycle challenge",
                     7,
                     [](Test& t) {
                         // Without the flag this very call succeeds, as the next case shows.
                         t.battle.state->inCycleChallenge = true;
                         return t.Skills().TrySpell(0);
                     },
                     R::InvalidIndex,
                     {}},
        TrySpellCase{
            "aiming at nothing", 7, [](Test& t) { return t.Skills().TrySpell(0); }, R::Success, {"use 7 at 1"}},
        TrySpellCase{
            "a unit, without one", 4, [](Test& t) { return t.Skills().TrySpell(0); }, R::InvalidTarget, {}, true},
        TrySpellCase{"a unit that is gone",
                     4,
                     [](Test& t) {
                         const Ref<TowerBehavior> tower = t.BuildTower(1, 0);
                         // The reference is still held and not null, yet a destroyed unit counts
                         // as no target.
                         tower->Destroy();
                         return t.Skills().TrySpell(0, Ref<UnitEntity>(tower));
                     },
                     R::InvalidTarget,
                     {},
                     true},
        TrySpellCase{"a unit",
                     4,
                     [](Test& t) { return t.Skills().TrySpell(0, Ref<UnitEntity>(t.BuildTower(1, 0))); },
                     R::Success,
                     {"use 4 at 1"}},
        // Quake reaches monsters within 3 + 1 of the point on the ground.
        TrySpellCase{"a point 4.5 from the monster",
                     5,
                     [](Test& t) {
                         t.SpawnMonster(1, 10);
                         return t.Skills().TrySpell(0, Vector3{10, 5, 4.5f});
                     },
                     R::InvalidTarget,
                     {},
                     true},
        TrySpellCase{"a point 3.5 from the monster",
                     5,
                     [](Test& t) {
                         t.SpawnMonster(1, 10);
                         // The height does not count: with the 5 units of y the distance would be
                         // about 6.1, past the reach of 4, but on the ground it is 3.5.
                         return t.Skills().TrySpell(0, Vector3{10, 5, 3.5f});
                     },
                     R::Success,
                     {"use 5 at 1"}}));

/// A table row that the skills cannot use, put in before the login with pet 1 (skills 1 and 9).
struct BadRowCase {
    const char* what;
    const char* skillRow;   ///< Put into the skill table; null for none.
    const char* petSkills;  ///< Pet 1's skill ids.
    const char* log;
    // The ids that remain in the list, in the pet's order.
    std::vector<int> skills;
};

void PrintTo(const BadRowCase& c, std::ostream* os) {
    *os << c.what;
}

class BadSkillRowTest : public SkillBattleTest, public testing::WithParamInterface<BadRowCase> {};

TEST_P(BadSkillRowTest, IsLoggedAndLeftOut) {
    const BadRowCase& c = GetParam();
    // Both rows have to be in the tables before the login, which builds the skill list from them.
    if (c.skillRow) battle.tables.Put<SkillDataItem>(c.skillRow);
    // The doubled braces come out as single ones, so "1,99,9" gives the row {"id": 1, "skill_id":
    // "1,99,9"}.
    battle.tables.Put<PetDataItem>(fmt::format(R"({{"id": 1, "skill_id": "{}"}})", c.petSkills));
    // Starts before the login, because that is when the bad rows are reported.
    LogCapture log;
    LogInWithPet(1);
    EXPECT_TRUE(log.Has(c.log)) << testing::PrintToString(log.Failures());
    EXPECT_EQ(SkillIds(), c.skills);
    // The list closes up without a gap: "1,99,9" leaves two skills, so index 2 is already outside.
    EXPECT_EQ(Skills().TrySpell(static_cast<int>(c.skills.size())), ESkillSpellResult::InvalidIndex);
}

// An unknown skill, an unknown type or an id past 255 takes the skill out of the list, while an
// unknown effect or sign leaves it in. The limit is that of the request, which carries the id in
// one byte: 300 would arrive as 44.
INSTANTIATE_TEST_SUITE_P(
    Rows, BadSkillRowTest,
    testing::Values(BadRowCase{"unknown skill", nullptr, "1,99,9", "pet 1 names skill 99", {1, 9}},
                    BadRowCase{"unknown type", R"({"id": 9, "skill_type": 5})", "1,9", "skill 9 has type 5", {1}},
                    BadRowCase{
                        "unknown effect", R"({"id": 9, "effect_list": "777"})", "9", "skill 9 names effect 777", {9}},
                    BadRowCase{"unknown sign", R"({"id": 9, "skill_sign": 8})", "9", "skill 9 has sign 8", {9}},
                    BadRowCase{"id past a byte",
                               R"({"id": 300, "skill_type": 0})",
                               "300,1",
                               "skill 300 has an id that a cast request cannot carry",
                               {1}}));

}  // namespace
}  // namespace OrvixLogic::testing_skills
