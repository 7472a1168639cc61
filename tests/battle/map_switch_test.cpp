/*
 * Plays the sample battle through rebirths, challenges and a lost level, and checks what each
 * leaves on the map, in the economy and in the save. The parameterized tests bring a battle into
 * full swing, set the role's state, then switch maps by a server message or a map manager call.
 * They capture the log only once the battle is in full swing, so its failures belong to the switch
 * and the play after it.
 */
#include <cstdint>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "battle/economy/resource_manager.h"
#include "battle/entity_manager.h"
#include "battle/map/game_map_manager.h"
#include "battle/sample_battle.h"
#include "battle/saves/game_save_manager.h"
#include "battle/stage/phase_manager.h"
#include "support/log_capture.h"

namespace OrvixLogic {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

/// Writes down the levels that fail and start: "fail 7 6", "start 6".
class LevelJournal : public Object, public IPhaseCallback {
public:
    void OnLevelPrepare(int /*newLevel*/, int /*monsterSeq*/) override {}
    void OnLevelStart(int newLevel, int /*monsterSeq*/) override { lines.push_back(fmt::format("start {}", newLevel)); }
    void OnLevelComplete(int /*oldLevel*/, int /*newLevel*/) override {}
    void OnLevelFail(int oldLevel, int newLevel) override {
        lines.push_back(fmt::format("fail {} {}", oldLevel, newLevel));
    }
    void OnLevelChanged(int /*oldLevel*/, int /*newLevel*/) override {}
    void RechallengeBoss(float /*difCoef*/) override {}

    std::vector<std::string> lines;
};

/// Every manager of the sample, with a battle on the map: the switches as the server and the module make them. The
/// role's mode flags change before the switch, as the module changes them.
class MapSwitchTest : public SampleBattleTest {
public:
    // Public and static, because the challenge cases call it from captureless lambdas outside the
    // class.
    static GameMapManager& Maps() { return *Game().Get<GameMapManager>(); }

protected:
    static constexpr int STAGE_SLOTS = 5;  ///< Those that the map's best level of 10 opens.

    MapSwitchTest() {
        // Set before LogIn, which turns the list into items: LoadItems gives tower 1 items 1 and
        // 2, tower 4 items 3 and 4, and tower 6 items 5 and 6.
        battleTowers = {1, 4, 6};
        battle.state->curMapStageMax = 10;
    }

    /// Logs in and plays until the battle is in full swing; the map manager's switch types are noted from then on.
    void StartBattle() {
        LogIn();
        // Added after the login, so that a switch announced during it would not be in the list,
        // which the tests compare exactly.
        Maps().OnMapChanging.Add([this](EMapChangedType type, Any /*payload*/) { switches.push_back(type); });
        FillStage(STAGE_SLOTS);
        PlayUntilInFullSwing();
    }

    static PhaseManager& Stage() { return *Game().Get<PhaseManager>(); }
    static ResourceManager& Economy() { return *Game().Get<ResourceManager>(); }
    static int Units() { return Game().Get<EntityManager>()->Count(); }

    /// Plays until a monster is on the path, for `seconds` at most.
    bool WaveWithin(float seconds) {
        // Stops at the first monster; the check after the loop also counts one that came in the
        // last frame. WaveWithin(2) plays about 120 frames at most.
        for (float played = 0; played < seconds && Monsters().GetAllMonster().empty(); played += FRAME)
            battle.Frame(FRAME);
        return !Monsters().GetAllMonster().empty();
    }

    std::vector<EMapChangedType> switches;
};

struct RebirthCase {
    std::uint8_t map;
    EMapChangedType type;
};

class RebirthTest : public MapSwitchTest, public testing::WithParamInterface<RebirthCase> {};

TEST_P(RebirthTest, RebirthInMidBattleStartsTheNewMapEmptyAndWaitsForItsFirstTower) {
    const RebirthCase& c = GetParam();
    StartBattle();
    LogCapture log;
    battle.state->curMap = c.map;
    // Level 21 goes out in this answer and is read back below as the current level, with 20, one
    // less, as the map's highest.
    battle.Deliver("respReborn", {std::uint32_t{0}, c.map, std::uint32_t{21}, std::uint32_t{4}, std::uint64_t{7}});

    EXPECT_THAT(switches, ElementsAre(c.type));
    EXPECT_EQ(Units(), 0) << "the old map's towers, monsters and shots are gone";
    EXPECT_EQ(Towers().StageTowerCount() + Towers().FactoryTowerCount(), 0);
    EXPECT_THAT(Game().Get<GameSaveManager>()->GetStageTower(), IsEmpty());
    EXPECT_EQ(Maps().CurrentMap(), c.map);
    EXPECT_EQ(Stage().CurrentMapLevel(), 21);
    EXPECT_EQ(Stage().CurrentMapMaxLevel(), 20);
    const float slots = static_cast<float>(Towers().GetStageUnlockCountByLevel(21));
    // The new map's coins pay for five towers on each slot that level 21 opens, at the price after
    // the switch: with three slots that would be fifteen prices.
    EXPECT_DOUBLE_EQ(Economy().Coin().ToDouble(), (Economy().BuildPrice() * slots * 5.0f).ToDouble());
    EXPECT_FALSE(WaveWithin(8)) << "the new map waits for a tower on a stage slot, past the switch's end";
    // One tower on a stage slot is enough to end the wait: no wave came in the eight seconds
    // before it, and one must come within two after it.
    FillStage(1);
    EXPECT_TRUE(WaveWithin(2));
    EXPECT_THAT(log.Failures(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(OntoANewOrASeasonMap, RebirthTest,
                         testing::Values(RebirthCase{2, EMapChangedType::Reborn},
                                         RebirthCase{3, EMapChangedType::SeasonReborn}));

// One kind of challenge: the role's flag for it, the calls that enter and leave it, the switch
// types these announce and the coins it starts with. The flag is a pointer to member, so one test
// body can set either mode on its own battle.
struct ChallengeCase {
    bool BattleFixture::RoleState::*flag;
    void (*enter)();
    void (*leave)();
    EMapChangedType in;
    EMapChangedType out;
    int startCoins;
};

class ChallengeTest : public MapSwitchTest, public testing::WithParamInterface<ChallengeCase> {};

TEST_P(ChallengeTest, ChallengeInMidBattleStartsEmptyAndLeavingItResumesTheBattleLeft) {
    const ChallengeCase& c = GetParam();
    StartBattle();
    LogCapture log;
    const int level = Stage().CurrentMapLevel();
    const int builderLevel = Economy().BuilderLevel();
    // Taken from the save and not from the economy, since it is the saved amount that has to
    // survive the challenge and come back afterwards.
    const Value savedCoins = Game().Get<GameSaveManager>()->GetCoin();

    (*battle.state).*c.flag = true;
    c.enter();
    EXPECT_EQ(Units(), 0);
    EXPECT_EQ(Towers().StageTowerCount() + Towers().FactoryTowerCount(), 0);
    EXPECT_EQ(Maps().CurrentMap(), 2);
    EXPECT_EQ(Stage().CurrentMapLevel(), 1);
    EXPECT_EQ(Economy().BuilderLevel(), 1);
    EXPECT_DOUBLE_EQ(Economy().Coin().ToDouble(), c.startCoins);
    Stage().SetCurrentLevelAndStartSpawn(1, 1000);  // As the module starts the challenge's waves.
    FillStage(1);
    EXPECT_TRUE(WaveWithin(3));
    EXPECT_DOUBLE_EQ(Game().Get<GameSaveManager>()->GetCoin().ToDouble(), savedCoins.ToDouble())
        << "nothing of the challenge is saved";

    (*battle.state).*c.flag = false;
    c.leave();
    EXPECT_THAT(switches, ElementsAre(c.in, c.out));
    EXPECT_EQ(Maps().CurrentMap(), 1);
    EXPECT_EQ(Towers().StageTowerCount(), STAGE_SLOTS) << "the saved layout comes back";
    // Counts towers, monsters and shots alike, so a count equal to the slots leaves room for the
    // five towers alone.
    EXPECT_EQ(Units(), STAGE_SLOTS) << "and nothing of the challenge";
    EXPECT_EQ(Stage().CurrentMapLevel(), level);
    EXPECT_EQ(Economy().BuilderLevel(), builderLevel);
    EXPECT_DOUBLE_EQ(Economy().Coin().ToDouble(), savedCoins.ToDouble());
    EXPECT_TRUE(WaveWithin(3)) << "the level left starts again";
    EXPECT_THAT(log.Failures(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    WorldBossOrCycleChallenge, ChallengeTest,
    testing::Values(ChallengeCase{&BattleFixture::RoleState::inWorldBoss,
                                  [] { MapSwitchTest::Maps().StartChallengeWorldBoss(2, 5, Value(1000.0)); },
                                  [] { MapSwitchTest::Maps().EndChallengeWorldBoss(); }, EMapChangedType::InWorldBoss,
                                  EMapChangedType::OutWorldBoss, 500},
                    ChallengeCase{&BattleFixture::RoleState::inCycleChallenge,
                                  [] { MapSwitchTest::Maps().StartCycleChallenge(2, 1); },
                                  [] { MapSwitchTest::Maps().EndCycleChallenge(); }, EMapChangedType::InCycleChallenge,
                                  EMapChangedType::OutCycleChallenge, 200}));

TEST_F(MapSwitchTest, MonsterThatGetsThroughLosesTheLevelAndTheNextWaveComesAfterThePreparation) {
    battle.state->curMapStage = 7;
    battle.state->curMapStageMax = 6;
    LogIn();
    const auto journal = Make<LevelJournal>();
    // Listens before the first tower goes up, so that the start of level 7 is the journal's first
    // line.
    Stage().Regist<IPhaseCallback>(journal.get());
    FillStage(1);  // At x = 0 beside the path, too far from it to reach a monster.
    ASSERT_TRUE(WaveWithin(2));

    // Ends at the second line, the failure, or after 3600 frames, a minute of game time.
    for (int frame = 0; frame < 60 * 60 && journal->lines.size() < 2; ++frame)
        battle.Frame(FRAME);
    ASSERT_THAT(journal->lines, ElementsAre("start 7", "fail 7 6"));
    EXPECT_EQ(Stage().CurrentMapLevel(), 6);
    EXPECT_THAT(Monsters().GetAllMonster(), IsEmpty()) << "the wave is cleared";
    EXPECT_THAT(Projectiles().AllProjectile(), IsEmpty());
    battle.Frame(FRAME);  // Which drops the destroyed units from the list.
    EXPECT_EQ(Units(), 1) << "the tower stays";
    // Still within the preparation: together with the wait below, the next wave must come between
    // about 4.8 and 6.8 seconds after the loss.
    battle.Seconds(4.8f, FRAME);
    EXPECT_THAT(journal->lines, Contains("fail 7 6"));
    EXPECT_EQ(journal->lines.size(), 2u);
    EXPECT_TRUE(WaveWithin(2));
    EXPECT_EQ(journal->lines.back(), "start 6");
    Stage().Deregist<IPhaseCallback>(journal.get());
}

}  // namespace
}  // namespace OrvixLogic
