/*
 * Drives a cycle challenge from login through boss deaths, panels and upgrades to leaving, and
 * checks what the skill manager holds at each stage. A skill starts in the unselected pool, is
 * drawn into the offer by a panel, and ends in the selected list once it has reached its highest
 * level. Tests that need their own skill rows must set them before the login, which builds the
 * skills from the table. Effects are observed from outside: through listener counts, the additive
 * record of the tower class, tower damage, monster hits and buffs, and the log.
 */
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "battle/stage/phase_callbacks.h"
#include "config/records/tower_data.h"
#include "effects/bonuses/unit_additive.h"
#include "effects/cycle_skill_world.h"
#include "support/log_capture.h"

namespace OrvixLogic::cycle_test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

// Keeps the order of the list, so comparing two results also compares the order of the skills.
std::vector<std::uint32_t> Ids(const std::vector<Ref<UCycleChangeSkillDataStore>>& stores) {
    std::vector<std::uint32_t> ids;
    ids.reserve(stores.size());
    for (const Ref<UCycleChangeSkillDataStore>& store : stores)
        ids.push_back(store->Data()->ID());
    return ids;
}

/// Four tower-stat skills of one level each.
constexpr char FOUR_SKILLS[] = R"([
    {"id": 1, "skill_type": 0, "skill_level": 1, "skill_paramfor_level": "500"},
    {"id": 2, "skill_type": 1, "skill_level": 1, "skill_paramfor_level": "500"},
    {"id": 3, "skill_type": 2, "skill_level": 1, "skill_paramfor_level": "500"},
    {"id": 4, "skill_type": 3, "skill_level": 1, "skill_paramfor_level": "500"}])";

class CycleSkillManagerTest : public CycleSkillTest {
protected:
    // Hides the base method. The base call comes first because it logs in when needed, and the
    // manager that owns the event exists only after that. Each call adds a listener, so the tests
    // that read the panel count enter just once.
    void EnterChallenge(int towers = 1) {
        CycleSkillTest::EnterChallenge(towers);
        Skills().OnShowSkillPanel.Add([this] { ++panels; });
    }

    // Deaths add up across calls within a challenge: two and then one open a panel just as three
    // at once do.
    void KillBosses(int count) {
        for (int boss = 0; boss < count; ++boss)
            KillBoss();
    }

    int panels = 0;
};

TEST_F(CycleSkillManagerTest, ChallengeDrawsThreeSkillsAtTheThirdBossDeathAndOffersThemAgainAtEveryThird) {
    LogIn();
    EXPECT_THAT(Skills().AllSkillList(), SizeIs(15)) << "the sample's skills, one of each type";
    EXPECT_THAT(Skills().UnselectSkillList(), IsEmpty());
    EnterChallenge();
    EXPECT_THAT(Skills().UnselectSkillList(), SizeIs(15));

    KillBosses(2);
    EXPECT_EQ(panels, 0);
    EXPECT_THAT(Skills().ActivateSkillList(), IsEmpty());
    KillBoss();
    EXPECT_EQ(panels, 1);
    EXPECT_THAT(Skills().ActivateSkillList(), SizeIs(3));
    EXPECT_THAT(Skills().UnselectSkillList(), SizeIs(12));
    // The ids are copied because the manager's list may change at the next panel, and the
    // comparison below needs the first offer.
    const std::vector<std::uint32_t> offered = Ids(Skills().ActivateSkillList());
    for (const Ref<UCycleChangeSkillDataStore>& store : Skills().ActivateSkillList()) {
        // Index 0 means not upgraded yet, although the current level already reads 1 and the next
        // one 2.
        EXPECT_EQ(store->m_iLevelIndex, 0);
        EXPECT_FALSE(store->IsActive());
        EXPECT_EQ(store->CurrentLevel(), 1);
        EXPECT_EQ(store->NextLevel(), 2);
    }

    KillBosses(3);
    EXPECT_EQ(panels, 2);
    EXPECT_EQ(Ids(Skills().ActivateSkillList()), offered) << "nothing reached its highest level";
    EXPECT_THAT(Skills().UnselectSkillList(), SizeIs(12));
    // Opening a panel does not restart the count: 3 + 3 deaths give 6.
    EXPECT_EQ(Skills().MonsterBossCount(), 6u);
}

TEST_F(CycleSkillManagerTest, PanelGivesOneUpgradeAndASkillDoneMakesRoomForANewOne) {
    // With one level each, a single upgrade finishes a skill; with four rows, three are on offer
    // and one stays in the pool.
    SkillRows(FOUR_SKILLS);
    EnterChallenge();
    KillBosses(3);
    ASSERT_THAT(Skills().ActivateSkillList(), SizeIs(3));
    const Ref<UCycleChangeSkillDataStore> chosen = Skills().ActivateSkillList()[0];
    const Ref<UCycleChangeSkillDataStore> other = Skills().ActivateSkillList()[1];

    Skills().TryUpgradeSkillLevel(chosen);
    Skills().TryUpgradeSkillLevel(other);
    EXPECT_EQ(chosen->m_iLevelIndex, 1);
    EXPECT_TRUE(chosen->IsActive());
    EXPECT_EQ(other->m_iLevelIndex, 0) << "one upgrade a panel";

    KillBosses(3);
    EXPECT_EQ(panels, 2);
    // The four skills are now split as one done, three on offer and none in the pool: the two left
    // over from the first panel plus the last one drawn.
    EXPECT_THAT(Skills().SelectedSkillList(), ElementsAre(chosen));
    EXPECT_THAT(Skills().ActivateSkillList(), SizeIs(3)) << "a new skill for the one done";
    EXPECT_THAT(Skills().UnselectSkillList(), IsEmpty());
    EXPECT_TRUE(chosen->IsActive()) << "and it goes on working";
    Skills().TryUpgradeSkillLevel(chosen);
    EXPECT_EQ(chosen->m_iLevelIndex, 1) << "a skill done is not on offer";
}

TEST_F(CycleSkillManagerTest, UpgradeWithoutAPanelOrOfASkillNotOnOfferChangesNothing) {
    SkillRows(FOUR_SKILLS);
    EnterChallenge();
    const Ref<UCycleChangeSkillDataStore> skill = Store(1);
    Skills().TryUpgradeSkillLevel(skill);
    EXPECT_EQ(skill->m_iLevelIndex, 0);

    KillBosses(3);
    const auto& offer = Skills().ActivateSkillList();
    // Three of the four skills are on offer, so exactly one is outside; the search finds it and
    // the dereference is valid.
    const Ref<UCycleChangeSkillDataStore> outside =
        *std::ranges::find_if(Skills().AllSkillList(),
                              [&offer](const auto& store) { return std::ranges::find(offer, store) == offer.end(); });
    Skills().TryUpgradeSkillLevel(outside);
    Skills().TryUpgradeSkillLevel(offer[0]);
    EXPECT_EQ(outside->m_iLevelIndex, 0);
    EXPECT_EQ(offer[0]->m_iLevelIndex, 0) << "the panel's upgrade went on the skill not offered";
}

/// Counts the listeners that the skills add to the login.
struct Hooks {
    int phase;
    int monsters;
    std::size_t spawn;
    std::size_t death;

    // Compares all four counts, so one check catches a listener left on any of the events.
    bool operator==(const Hooks&) const = default;
};

// Needs a login, since the first two counts are read from managers that the game holds.
Hooks HooksNow() {
    return {GameManager::Instance().Get<PhaseManager>()->Get<IPhaseCallback>().Count(),
            GameManager::Instance().Get<MonsterManager>()->Get<IMonsterManagerCallback>().Count(),
            MonsterManager::OnSpawnMonster.Count(), MonsterManager::OnMonsterDead.Count()};
}

TEST_F(CycleSkillManagerTest, LeavingTakesEverySkillBackToLevel0WithNothingLeftBehind) {
    SkillRows(R"([
        {"id": 1, "skill_type": 0, "skill_level": 3, "skill_paramfor_level": "500;1000;1500"},
        {"id": 2, "skill_type": 8, "skill_level": 3, "skill_paramfor_level": "5000;5000;5000"},
        {"id": 3, "skill_type": 10, "skill_level": 3, "skill_paramfor_level": "10000,2000;10000,2000;10000,2000"}])");
    // Three rows fill the three places of the offer, so each skill can be raised in any order.
    EnterChallenge();
    LogCapture log;
    // Taken after entering and before the first upgrade, so listeners that belong to the challenge
    // itself do not count as the skills' own.
    const Hooks before = HooksNow();
    const double base = Tower().m_attacker->SelfDamage().ToDouble();
    Raise(1);
    Raise(2);
    Raise(3);
    Spawn(NORMAL, 5);
    Stage().SetCurrentLevel(Stage().CurrentMapLevel() + 1);  // Buffs the tower.
    EXPECT_NE(HooksNow(), before);
    EXPECT_EQ(HooksNow().monsters, before.monsters + 1) << "the slow skill hears of arrivals and clearings";

    LeaveChallenge();
    for (const Ref<UCycleChangeSkillDataStore>& store : Skills().AllSkillList()) {
        EXPECT_EQ(store->m_iLevelIndex, 0) << store->Data()->ID();
        EXPECT_FALSE(store->IsActive());
    }
    EXPECT_THAT(Skills().ActivateSkillList(), IsEmpty());
    EXPECT_THAT(Skills().SelectedSkillList(), IsEmpty());
    EXPECT_THAT(Skills().UnselectSkillList(), IsEmpty());
    EXPECT_EQ(HooksNow(), before);
    const Ref<TowerAdditive> record = Skills().GetTowerAdditive(*IndexerStatic::GetTower(1));
    EXPECT_FLOAT_EQ(record->m_damagePercent, 0);
    for (const Ref<TowerBehavior>& tower : Towers().GetAllTowers(false)) {
        EXPECT_FALSE(tower->MultiAdditive().m_map.contains(ETowerAdditiveSourceType::CycleChallengeSkill_BloodThirsty));
    }

    EnterChallenge();
    EXPECT_THAT(Skills().UnselectSkillList(), SizeIs(3));
    EXPECT_EQ(Skills().MonsterBossCount(), 0u);
    Raise(1);
    // The entry 500 gives 0.05. Six bosses died after the first upgrade, which had brought that
    // total to 0.05 + 6 * 0.05 = 0.35, so anything carried over would push the ratio above 1.05.
    EXPECT_NEAR(Tower().m_attacker->SelfDamage().ToDouble() / base, 1.05, 1e-5)
        << "the skill's total of the last challenge is gone";
    EXPECT_THAT(log.Failures(), IsEmpty());
}

TEST_F(CycleSkillManagerTest, StormAndSandStormGoOnWithTheirTimeInTheNextChallengeOfTheLogin) {
    SkillRows(R"([
        {"id": 1, "skill_type": 11, "skill_level": 3, "skill_paramfor_level": "10000,1000;10000,1000;10000,1000"},
        {"id": 2, "skill_type": 13, "skill_level": 3, "skill_paramfor_level": "2;2;2"}])");
    EnterChallenge();
    Raise(2);
    const Ref<MonsterBehavior> struck = Spawn(NORMAL, 2);
    battle.Frame(FRAME);  // The sand storm's first pass; the next is due 8 s later.
    // With the half second below, about 4.5 s of the 8 s wait pass before the challenge is left.
    battle.Seconds(4, FRAME);
    Raise(1);
    Stage().SetCurrentLevel(Stage().CurrentMapLevel() + 1);  // A storm rises.
    battle.Seconds(0.5f, FRAME);
    ASSERT_THAT(Hits(*struck, EDamageBy::CycleChallengeSkill_Strom), IsEmpty()) << "its first strike is still due";

    LeaveChallenge();
    EnterChallenge();
    const std::vector<Ref<MonsterBehavior>> second = {Spawn(NORMAL, 2), Spawn(NORMAL, 6), Spawn(NORMAL, 10)};
    // Leaving took both skills back to level 0, so they must be raised again before their kept
    // time can show.
    Raise(1);
    Raise(2);
    const auto sandy = [&second] {
        return std::ranges::count_if(second, [](const auto& monster) {
            return monster->m_buffController->HasBuff(IndexerStatic::GetBuff(14301));
        });
    };
    battle.Frame(FRAME);
    EXPECT_EQ(sandy(), 0) << "the pass due 8 s after the last challenge's, not at once";
    battle.Seconds(1, FRAME);
    EXPECT_THAT(Hits(*second.front(), EDamageBy::CycleChallengeSkill_Strom), SizeIs(1))
        << "the storm raging when the last challenge ended strikes without a new level change";
    // About 4.5 s run in this challenge, enough for the 3.5 s still to wait but not for a fresh 8
    // s. The entry of 2 lets the pass reach two of the three monsters.
    battle.Seconds(3.5f, FRAME);
    EXPECT_EQ(sandy(), 2);
}

TEST_F(CycleSkillManagerTest, ChallengeStartedOverARunningOneStartsAfresh) {
    SkillRows(FOUR_SKILLS);
    EnterChallenge();
    Raise(1);
    const Ref<TowerAdditive> record = Skills().GetTowerAdditive(*IndexerStatic::GetTower(1));
    ASSERT_FLOAT_EQ(record->m_damagePercent, 0.05f);

    // Starts the second challenge directly, without ending the first, so the start itself has to
    // reset the skills.
    Maps().StartCycleChallenge(2, 1);
    EXPECT_THAT(Ids(Skills().UnselectSkillList()), ElementsAre(1, 2, 3, 4)) << "each skill once, in the pool only";
    EXPECT_THAT(Skills().ActivateSkillList(), IsEmpty());
    EXPECT_THAT(Skills().SelectedSkillList(), IsEmpty());
    for (const Ref<UCycleChangeSkillDataStore>& store : Skills().AllSkillList()) {
        EXPECT_EQ(store->m_iLevelIndex, 0) << store->Data()->ID();
        EXPECT_FALSE(store->IsActive());
    }
    // The reference was taken before the restart, so this shows that the record is cleared in
    // place.
    EXPECT_FLOAT_EQ(record->m_damagePercent, 0);

    Raise(1);
    EXPECT_FLOAT_EQ(record->m_damagePercent, 0.05f) << "the skill counts once";
}

TEST_F(CycleSkillManagerTest, ClassRecordIsEmptyBeforeAChallengeAndTheSameObjectThroughout) {
    SkillRows(FOUR_SKILLS);
    LogIn();
    const Ref<TowerAdditive> record = Skills().GetTowerAdditive(*IndexerStatic::GetTower(1));
    ASSERT_TRUE(record);
    EXPECT_FLOAT_EQ(record->m_damagePercent, 0);

    EnterChallenge();
    Raise(1);
    EXPECT_EQ(Skills().GetTowerAdditive(*IndexerStatic::GetTower(1)), record);
    EXPECT_FLOAT_EQ(record->m_damagePercent, 0.05f);
    // The tower's map holds the manager's own record, not a copy, so a change to the record
    // reaches the tower directly.
    EXPECT_EQ(Tower().MultiAdditive().m_map.at(ETowerAdditiveSourceType::CycleChallengeSkill_Tower), record);
}

TEST_F(CycleSkillManagerTest, RowsThatCannotWorkAreLoggedAndOfferedWithNothingAttached) {
    // The third row has a readable entry for its only level, yet the malformed second entry leaves
    // the whole skill without effect.
    SkillRows(R"([
        {"id": 1, "skill_type": 15, "skill_level": 1, "skill_paramfor_level": "500"},
        {"id": 2, "skill_type": 9, "skill_level": 1, "skill_paramfor_level": "5000"},
        {"id": 3, "skill_type": 1, "skill_level": 1, "skill_paramfor_level": "500;x"}])");
    // Must exist before the login, which is when the rows are checked and logged.
    LogCapture log;
    LogIn();
    ASSERT_EQ(Ids(Skills().AllSkillList()), (std::vector<std::uint32_t>{1, 2, 3})) << "a skill for every row";
    EXPECT_TRUE(log.Has("cycle skill 1 has the type 15"));
    EXPECT_TRUE(log.Has("cycle skill 2 has no effect"));
    EXPECT_TRUE(log.Has("cycle skill 3 has no effect"));

    EnterChallenge();
    EXPECT_THAT(Skills().UnselectSkillList(), SizeIs(3));
    const float cooldown = Tower().m_attacker->Cooldown();
    const Hooks before = HooksNow();
    Raise(3);
    const Ref<UCycleChangeSkillDataStore> raised = Store(3);
    EXPECT_EQ(raised->m_iLevelIndex, 1);
    EXPECT_FALSE(raised->IsActive()) << "nothing is attached";
    EXPECT_EQ(HooksNow(), before);
    EXPECT_FLOAT_EQ(Tower().m_attacker->Cooldown(), cooldown) << "nothing is counted";

    KillBosses(3);
    // Raising the skill opened the first panel; these three deaths open the second.
    EXPECT_EQ(panels, 2);
    EXPECT_THAT(Skills().SelectedSkillList(), ElementsAre(raised)) << "done at its highest level like any other";
    battle.Seconds(1, FRAME);
    LeaveChallenge();
    EXPECT_EQ(raised->m_iLevelIndex, 0);
}

TEST_F(CycleSkillManagerTest, LevelWithoutAnEntryIsLoggedAndLeavesTheSkillOff) {
    SkillRows(R"([{"id": 1, "skill_type": 0, "skill_level": 2, "skill_paramfor_level": "500"}])");
    LogCapture log;
    EnterChallenge();
    const double base = Tower().m_attacker->SelfDamage().ToDouble();
    // The three bosses of this call die before the upgrade and add nothing; the upgrade itself
    // adds 0.05. With the 0.15 below the total is 0.20, which stays when level 2 turns out to have
    // no entry.
    Raise(1);
    Raise(1);  // Three bosses at level 1 add 0.15; level 2 has no entry.
    EXPECT_TRUE(log.Has("cycle skill 1 has no entry for level 2"));
    EXPECT_NEAR(Tower().m_attacker->SelfDamage().ToDouble() / base, 1.20, 1e-5);
}

}  // namespace
}  // namespace OrvixLogic::cycle_test
