/*
 * Drives skill controllers frame by frame and checks what they announce, whom they hit and how
 * long buffs and cooldowns last. A test logs in with a pet, attaches the journal with Listen,
 * starts a cast by delivering the server's answer, then steps the clock and takes the journal's
 * lines. Listen and Controller look the skill up in the battle pet's list, so the login has to
 * come first. Skills aimed at a point or a unit also need TrySpell before the answer, because the
 * answer carries just an error code, the skill id and the end time.
 */
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "config/rows/skill_rows.h"
#include "effects/skill_world.h"

namespace OrvixLogic::testing_skills {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class SkillControllerTest : public SkillBattleTest {
public:
    // The id has to be that of a channel of the current battle pet; Controller throws when the pet
    // lacks the skill.
    SkillController_Durative& Channel(int skillId) { return *As<SkillController_Durative>(&Controller(skillId)); }
    // Leaves the lines in the journal, unlike Take, so that several different lines can be counted
    // one after the other.
    int Count(const std::string& line) const { return static_cast<int>(std::ranges::count(journal->lines, line)); }
};

TEST_F(SkillControllerTest, TheFirstMonsterIsChosenWhenTheDelayIsOver) {
    LogInWithPet(3);  // Hunt: 0.3 s.
    const Ref<MonsterBehavior> behind = SpawnMonster(1, 2);
    const Ref<MonsterBehavior> ahead = SpawnMonster(1, 10);
    Listen(3);
    // The first monster is the one farthest along the path, so the aim is at x = 10 and not at 2.
    AnswerCast(3, Now() + 20);
    EXPECT_THAT(journal->Take(), ElementsAre("begin", "aim 10,0 unit"));
    ahead->Destroy();
    battle.Frame(0.25f);
    EXPECT_THAT(journal->Take(), IsEmpty());
    // Two frames make 0.5 s, past the 0.3 s delay. The targets are looked up now, so the monster
    // behind takes the place of the destroyed one.
    battle.Frame(0.25f);
    EXPECT_THAT(journal->Take(), ElementsAre("spell 1", "after"));
    EXPECT_THAT(journal->lastTargets, ElementsAre(behind));

    // Without this the 20 s cooldown of the first cast would refuse the second.
    Controller(3).SetEndTime(0);
    AnswerCast(3, Now());
    behind->Destroy();
    battle.Frame(0.5f);
    EXPECT_THAT(journal->Take(), ElementsAre("begin", "aim 2,0 unit", "spell 0", "after"))
        << "aimed where the first monster was; with none left it still tells";
}

TEST_F(SkillControllerTest, APointSkillReachesTheMonstersWithinItsRangeAndOneMoreAtItsTrigger) {
    LogInWithPet(5);  // Quake: range 3, 0.8 s, stuns with buff 72101.
    // Ground distances from the point (6, 0, 0): 3.5, 3.5 and 4.5; the range reaches 4.
    const std::vector<Ref<MonsterBehavior>> monsters = {SpawnMonster(1, 2.5f), SpawnMonster(4, 9.5f),
                                                        SpawnMonster(1, 10.5f)};
    Listen(5);
    ASSERT_EQ(Skills().TrySpell(0, Vector3{6, 0, 0}), ESkillSpellResult::Success);
    AnswerCast(5, Now() + 45);
    battle.Frame(0.5f);
    EXPECT_FALSE(BuffOn(*monsters[0], 72101)) << "not before the delay";
    // Stands on the point itself, 0.5 s into the 0.8 s delay; it is hit because the targets are
    // gathered at the trigger and not at the request.
    const Ref<MonsterBehavior> late = SpawnMonster(1, 6);
    battle.Frame(0.5f);
    EXPECT_THAT(journal->Take(), ElementsAre("begin", "aim 6,0", "spell 3", "after"));
    EXPECT_THAT(journal->lastTargets, ElementsAre(monsters[0], monsters[1], late));
    EXPECT_TRUE(BuffOn(*monsters[0], 72101));
    EXPECT_TRUE(BuffOn(*monsters[1], 72101));
    EXPECT_TRUE(BuffOn(*late, 72101));
    EXPECT_FALSE(BuffOn(*monsters[2], 72101));
}

TEST_F(SkillControllerTest, DelaysRunOnTheFramesTimeWhateverTheGameSpeed) {
    LogInWithPet(1);  // Forge: 2 s.
    Game().SetGameSpeed(3);
    Listen(9);
    AnswerCast(9, Now() + 90);
    // Seven quarter-second frames, one short of the 2 s. If the threefold speed counted, 5.25 s
    // would have passed and the cast would have triggered.
    Seconds(1.75f);
    EXPECT_THAT(journal->Take(), ElementsAre("begin", "aim 0,0"));
    battle.Frame(0.25f);
    EXPECT_THAT(journal->Take(), ElementsAre("spell 0", "after"));

    Listen(1);
    AnswerCast(1, Now() + 30);  // Rally: no delay, so the next frame even when it is paused.
    battle.Frame(0);
    // The one target is the pet, since no tower is built.
    EXPECT_THAT(journal->Take(), ElementsAre("begin", "aim 0,0", "spell 1", "after"));
}

TEST_F(SkillControllerTest, CastsThatWaitTogetherEachTriggerAndTheCooldownIsShortened) {
    LogInWithPet(1);
    Listen(9);
    AnswerCast(9, Now());  // Ends now, so the second is not refused.
    Seconds(1);
    AnswerCast(9, Now());
    // Now 2 s after the first cast and 1 s after the second. Each cast runs its own delay, so one
    // trigger comes here and the other a second later.
    Seconds(1);
    EXPECT_THAT(journal->Take(), ElementsAre("begin", "aim 0,0", "begin", "aim 0,0", "spell 0", "after"));
    Seconds(1);
    EXPECT_THAT(journal->Take(), ElementsAre("spell 0", "after"));

    struct Case {
        float shorten;
        float cooldown;
    };
    // The 90 s cooldown is scaled by one minus the shortening: 90 × 0.75 = 67.5, while 1.5 stops
    // at 0 instead of giving -45.
    for (const Case& c : {Case{0, 90}, Case{0.25f, 67.5f}, Case{1.5f, 0}}) {
        Skills().SetSkillShortenCooldown(c.shorten);
        EXPECT_FLOAT_EQ(Controller(9).Cooldown(), c.cooldown) << c.shorten;
    }
    // A cast that the module makes itself starts the shortened cooldown on the local clock.
    Skills().SetSkillShortenCooldown(0.25f);
    ASSERT_EQ(Controller(9).Spell(), ESkillSpellResult::Success);
    Seconds(2);
    // 67.5 s less the 2 s that have passed is 65.5, within the tolerance.
    EXPECT_NEAR(Controller(9).CurrentCooldown(), 65, 1);
    EXPECT_EQ(Controller(9).Spell(), ESkillSpellResult::Cooldown);
}

TEST_F(SkillControllerTest, AChannelCastsAtItsIntervalAndGivesItsEffectsToTheMonstersThatAppear) {
    LogInWithPet(2);  // Blizzard: 4 s, every 1 s, no delay, slow buff 72301.
    const Ref<MonsterBehavior> first = SpawnMonster(1, 5);
    Listen(8);
    AnswerCast(8, Now() + 60);
    EXPECT_TRUE(Channel(8).IsSpelling());
    // The cooldown is checked before the running channel, so the end time has to be cleared below
    // to get the answer Spelling.
    EXPECT_EQ(Channel(8).Spell(), ESkillSpellResult::Cooldown);
    Controller(8).SetEndTime(0);
    EXPECT_EQ(Channel(8).Spell(), ESkillSpellResult::Spelling);
    Seconds(1.5f);
    ASSERT_TRUE(BuffOn(*first, 72301));

    // Appears at 1.5 s, between the casts at 1 and 2 s, so its buff comes from the spawn itself.
    // It gets the channel's 4 - 1.5 = 2.5 s, to end together with the others.
    const Ref<MonsterBehavior> late = SpawnMonster(4, 8);
    const Ref<UBuffDataStore> slow = BuffOn(*late, 72301);
    ASSERT_TRUE(slow) << "at once";
    EXPECT_FLOAT_EQ(slow->m_fRemainTime, 2.5f) << "the channel's time left";
    EXPECT_FLOAT_EQ(Skills().SkillList().at(1)->m_fOnSkillTime(), 1.5f);
    EXPECT_TRUE(Skills().SkillList().at(1)->m_bOnSkill());

    Seconds(2.5f);
    EXPECT_FALSE(Channel(8).IsSpelling());
    EXPECT_EQ(Channel(8).RemainTime(), 0);
    // Casts at 0.25 s and at 1, 2, 3 and 4 s, the channel ending at the last.
    EXPECT_EQ(Count("begin"), 1);
    EXPECT_EQ(Count("aim 0,0"), 5);
    EXPECT_EQ(Count("after"), 1);
    battle.Frame(0.25f);
    battle.Frame(0.25f);
    EXPECT_FALSE(BuffOn(*first, 72301)) << "the slow ends with the channel";
    EXPECT_FALSE(BuffOn(*late, 72301));
}

TEST_F(SkillControllerTest, AChannelOnEveryTowerGivesItsEffectsToTheTowersBuiltMeanwhile) {
    // Has to be put in before the login. The row names just the fields that change, so Blizzard
    // keeps its 4 s channel but aims at towers.
    battle.tables.Put<SkillDataItem>(R"({"id": 8, "spell_target": 1, "effect_list": "4"})");  // Buff 10201.
    LogInWithPet(2);
    AnswerCast(8, Now() + 60);
    Seconds(1);
    EXPECT_TRUE(BuffOn(*PetUnit(), 10201));
    // Built 1 s into the 4 s channel, hence the 3 s left on its buff.
    const Ref<TowerBehavior> tower = BuildTower(3, 4);
    ASSERT_TRUE(BuffOn(*tower, 10201));
    EXPECT_FLOAT_EQ(BuffOn(*tower, 10201)->m_fRemainTime, 3);
    Seconds(3);
    const Ref<TowerBehavior> after = BuildTower(3, 3);
    EXPECT_FALSE(BuffOn(*after, 10201)) << "once the channel is over";
}

TEST_F(SkillControllerTest, AChannelWithoutAnIntervalCastsOnce) {
    battle.tables.Put<SkillDataItem>(R"({"id": 8, "skill_params2": 0})");
    LogInWithPet(2);
    Listen(8);
    AnswerCast(8, Now() + 60);
    // An interval of 0 in the table reads as -1, which means no repeated casts.
    EXPECT_EQ(Channel(8).Interval(), -1);
    Seconds(5);
    EXPECT_THAT(journal->Take(), ElementsAre("begin", "aim 0,0", "spell 0", "after"));
}

TEST_F(SkillControllerTest, AUnitChannelWhoseUnitIsGoneEndsAtItsNextCast) {
    LogInWithPet(4);  // Guard: 6 s, every 2 s, first after 0.5 s, buff 72001.
    const Ref<TowerBehavior> tower = BuildTower(1, 2);
    Listen(4);
    ASSERT_EQ(Skills().TrySpell(0, Ref<UnitEntity>(tower)), ESkillSpellResult::Success);
    AnswerCast(4, Now() + 40);
    // A channel announces its aim with each cast and not at the start, so 0.25 s into the 0.5 s
    // delay there is only "begin".
    battle.Frame(0.25f);
    EXPECT_THAT(journal->Take(), ElementsAre("begin"));
    battle.Frame(0.25f);
    battle.Frame(0.25f);
    EXPECT_THAT(journal->Take(), ElementsAre("aim 8,6 unit", "spell 1"));
    EXPECT_TRUE(BuffOn(*tower, 72001));
    tower->Destroy();
    // Brings the channel to 0.75 + 1.5 = 2.25 s. The second cast is due at 0.5 + 2 = 2.5 s, and
    // only there is the missing unit noticed.
    Seconds(1.5f);
    EXPECT_TRUE(Channel(4).IsSpelling()) << "not before the cast";
    battle.Frame(0.25f);
    EXPECT_FALSE(Channel(4).IsSpelling());
    EXPECT_THAT(journal->Take(), ElementsAre("after"));
}

TEST_F(SkillControllerTest, APointChannelReachesTheTowersAndThePetWithinItsRange) {
    LogInWithPet(6);  // Haste Field: range 5, 5 s, every 1 s, buff 72201.
    std::vector<Ref<TowerBehavior>> towers;
    towers.reserve(5);
    for (int slot = 0; slot < 5; ++slot)
        towers.push_back(BuildTower(1, slot));
    Listen(6);
    // Ground distances from (4, 0, 6): the slots 4, 0, 4, 8 and 12, the pet 1.4; the range reaches 6.
    ASSERT_EQ(Skills().TrySpell(0, Vector3{4, 0, 6}), ESkillSpellResult::Success);
    AnswerCast(6, Now() + 50);
    battle.Frame(0.25f);
    battle.Frame(0.25f);
    EXPECT_THAT(journal->Take(), ElementsAre("begin", "aim 4,6", "spell 4"));
    // The towers come in slot order with the pet after them; slot 3, 8 away, is out of reach.
    EXPECT_THAT(journal->lastTargets, ElementsAre(towers[0], towers[1], towers[2], PetUnit()));
    EXPECT_FLOAT_EQ(BuffOn(*towers[1], 72201)->m_fRemainTime, 4.75f) << "the channel's time left";
    EXPECT_FALSE(BuffOn(*towers[3], 72201));
}

}  // namespace
}  // namespace OrvixLogic::testing_skills
