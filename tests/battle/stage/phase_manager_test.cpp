/*
 * Runs PhaseManager through logins, waves and map changes and checks what it announces, saves and
 * reports. StageTest installs the save store, a map manager and the stage flow; StageJournal turns
 * each announcement into a line, so that their order can be compared. A test sets the server's
 * values in battle.state before the login that reads them, then calls the stage flow or raises map
 * events and lets the timers run frame by frame. Saved levels outlive a logout, so loops that need
 * a player without saves change the uid.
 */
#include <cstdint>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "battle/game_manager.h"
#include "battle/map/game_map_manager.h"
#include "battle/map/map_switch_data.h"
#include "battle/saves/game_save_manager.h"
#include "battle/saves/save_keys.h"
#include "battle/stage/phase_manager.h"
#include "battle/test_managers.h"
#include "combat/towers/tower_behavior.h"
#include "config/constants/common_config.h"
#include "config/indexer_static.h"
#include "server_client/server_records.h"
#include "support/battle_fixture.h"
#include "support/log_capture.h"
#include "support/ui_requests.h"

namespace OrvixLogic {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

/// Writes down what the stage flow announces: "prepare 1 1", "start 1 1", "complete 9 10", "records", …
class StageJournal : public Object, public IPhaseCallback, public IPhaseOtherCallback {
public:
    void OnLevelPrepare(int newLevel, int monsterSeq) override { Note("prepare", newLevel, monsterSeq); }
    void OnLevelStart(int newLevel, int monsterSeq) override { Note("start", newLevel, monsterSeq); }
    void OnLevelComplete(int oldLevel, int newLevel) override { Note("complete", oldLevel, newLevel); }
    void OnLevelFail(int oldLevel, int newLevel) override { Note("fail", oldLevel, newLevel); }
    void OnLevelChanged(int oldLevel, int newLevel) override { Note("changed", oldLevel, newLevel); }
    void RechallengeBoss(float difCoef) override { lines.push_back(fmt::format("rechallenge {}", difCoef)); }
    void OnNtfMaxLevelChange() override { lines.push_back("records"); }

    // Hands over the lines and empties the journal, so each expectation sees only what was
    // announced since the last Take.
    std::vector<std::string> Take() { return std::exchange(lines, {}); }

    std::vector<std::string> lines;

private:
    void Note(const char* what, int a, int b) { lines.push_back(fmt::format("{} {} {}", what, a, b)); }
};

/// The map manager without its scenes: the current map and the maps open to a challenge are set by the test.
class FakeGameMap : public GameMapManager {
public:
    int CurrentMap() const override { return current; }
    Ref<MapData> CurrentMapData() const override { return IndexerStatic::GetMapInfo(current); }
    bool CanChallengeByMap(int mapId) const override { return open.contains(mapId); }

    void Login_Sycn_Phase(RoleData& /*role*/) override {}
    void Login_Apply_Phase() override {}
    void LoginEnd() override {}
    void Logout() override {}
    void OnGameSpeedChanged(float /*speed*/) override {}
    void Awake(GameManager& /*manager*/) override {}
    void Start() override {}
    void OnDestroy() override {}

    int current = 1;
    std::set<int> open;
};

/// A login whose only managers are the save store, a map manager's events and the stage flow, in the game's order.
/// The journal listens from the start; the map is id 0 unless a test gives a map manager that answers for it.
class StageTest : public ::testing::Test {
protected:
    static constexpr float FRAME = 0.1f;  ///< 100 ms of the battle timers at every frame.

    StageTest() {
        battle.tables.LoadSample();
        battle.tables.FillLookupMaps();
        RoleData& role = *battle.role;
        role.join_season = [] { return false; };
        role.season_max_stage = [] { return 0; };
        role.ntfPassStage = [this](std::uint32_t level) { passed.push_back(level); };
        // A new player: nothing on the server either.
        battle.state->curMapStage = 0;
        battle.state->curMapStageMax = 0;
        battle.state->maxStage = 0;
        // The hook runs during the login and reads `mapManager` then, so a test may replace the
        // map manager until it logs in. The list is emptied first to leave only the three managers
        // added below.
        GameManager::OnBeforeInitManager = [this] {
            GameManager& game = GameManager::Instance();
            while (game.ManagerCount() > 0)
                game.RemoveAtManager(0);
            game.AddManager(Make<GameSaveManager>());
            game.AddManager(mapManager);
            game.AddManager(phase);
        };
        // Registered before the login, so that the announcements made during it are recorded too.
        phase->Regist<IPhaseCallback>(journal.get());
        phase->Regist<IPhaseOtherCallback>(journal.get());
    }

    // Drops what the login itself announces; a test that wants those lines calls battle.Login()
    // directly.
    void LogIn() {
        battle.Login();
        journal->Take();
    }

    GameSaveManager& Saves() const { return *battle.Game().Get<GameSaveManager>(); }
    std::string SavedLevels() const {
        int level = 0, maxLevel = 0, seasonMaxLevel = 0;
        Saves().GetCurrentLevelInfo(level, maxLevel, seasonMaxLevel);
        return fmt::format("{},{},{}", level, maxLevel, seasonMaxLevel);
    }
    /// Puts a tower from the bench onto a stage slot, as the tower manager reports it.
    void PutTowerOnStage() const {
        const Ref<TowerBehavior> tower = Make<TowerBehavior>();
        phase->OnDragTower(*tower, EMoveTowerResult::Move | EMoveTowerResult::F2S);
    }
    static void DeliverHistory(const std::vector<std::pair<std::uint32_t, std::uint32_t>>& levels) {
        std::vector<Ref<Drovik::KeyValue>> history;
        for (const auto& [mapId, level] : levels) {
            history.push_back(Make<Drovik::KeyValue>());
            history.back()->Key = mapId;
            history.back()->Value = level;
        }
        BattleFixture::Deliver("ntfMapHistoryStage", {history});
    }
    static void DeliverBossReward() {
        BattleFixture::Deliver("ntfBossReward", {std::uint32_t{0}, std::vector<Ref<Drovik::RewardValue>>{}});
    }

    BattleFixture battle;
    const Ref<PhaseManager> phase = Make<PhaseManager>();
    const Ref<FakeMapManager> map = Make<FakeMapManager>();
    Ref<IManager> mapManager = map;  ///< The one that the login has.
    const Ref<StageJournal> journal = Make<StageJournal>();
    std::vector<std::uint32_t> passed;  ///< The levels reported with `ntfPassStage`.
};

TEST_F(StageTest, ANewPlayerWaitsForTheFirstStageTowerAndStartsASecondLater) {
    battle.Login();
    // With nothing saved and zeros from the server, play begins at level 1 with a best level of 0.
    // The login announces this as a change from 1 to 1 but prepares no wave.
    EXPECT_EQ(phase->CurrentMapLevel(), 1);
    EXPECT_EQ(phase->CurrentMapMaxLevel(), 0);
    EXPECT_THAT(journal->Take(), ElementsAre("changed 1 1"));
    EXPECT_EQ(SavedLevels(), "1,0,0");

    phase->OnFinishInitTower();  // The restored layout has no stage tower.
    battle.Frames(20, FRAME);
    EXPECT_THAT(journal->Take(), IsEmpty());

    PutTowerOnStage();
    EXPECT_THAT(journal->Take(), ElementsAre("changed 1 1", "prepare 1 1"));
    EXPECT_EQ(Saves().GetInt(SaveKeys::SPAWN_ALREADY), 1);
    // The timer is due 1000 ms on; the 11th frame's update is the first that sees that time.
    battle.Frames(10, FRAME);
    EXPECT_THAT(journal->Take(), IsEmpty());
    battle.Frame(FRAME);
    EXPECT_THAT(journal->Take(), ElementsAre("start 1 1"));

    PutTowerOnStage();  // Only the first tower starts a wave.
    EXPECT_THAT(journal->Take(), IsEmpty());
}

TEST_F(StageTest, ALoginAfterTheFirstWaveStartsTheSavedLevelOnceTheLayoutIsBack) {
    LogIn();
    // The tower sets SPAWN_ALREADY and SetCurrentLevel saves level 8; both outlive the logout.
    // After the second login no tower is moved: the saved flag lets OnFinishInitTower prepare
    // level 8 by itself.
    PutTowerOnStage();
    phase->SetCurrentLevel(8);
    battle.Logout();
    LogIn();
    EXPECT_EQ(phase->CurrentMapLevel(), 8);
    phase->OnFinishInitTower();
    EXPECT_THAT(journal->Take(), ElementsAre("changed 8 8", "prepare 8 1"));
}

TEST_F(StageTest, ALostLevelDropsBackOneButNeverOntoABossLevel) {
    struct Case {
        int from, to;
    };
    LogIn();
    // Every fifth level is a boss level. A loss at 7 leads to 6, but below 6 and 11 lie the bosses
    // 5 and 10, so those levels repeat. The boss level 5 itself drops to 4, and 1 has nothing
    // below it.
    for (const Case c : {Case{7, 6}, Case{6, 6}, Case{5, 4}, Case{1, 1}, Case{11, 11}, Case{12, 11}}) {
        SCOPED_TRACE(c.from);
        phase->SetCurrentLevel(c.from);
        journal->Take();
        phase->OnMonsterArrive();
        EXPECT_THAT(journal->Take(),
                    ElementsAre(fmt::format("fail {} {}", c.from, c.to), fmt::format("changed {} {}", c.from, c.to),
                                fmt::format("prepare {} {}", c.to, phase->GetSequenceByLevel(c.to))));
        EXPECT_EQ(phase->LastMapLevel(), c.from);
        EXPECT_EQ(phase->CurrentMapLevel(), c.to);
    }
    battle.Frames(51, FRAME);  // Each preparation replaced the last: one start, 5000 ms after the last.
    EXPECT_THAT(journal->Take(), ElementsAre("start 11 2"));
}

TEST_F(StageTest, APlayerHeldBeforeAnUnbeatenBossReplaysTheLevelBeforeItUntilTheyChallengeIt) {
    // A best level of 9 with boss 10 unbeaten brings the player back in the held state, in which
    // completing 9 leads to 9 again.
    battle.state->curMapStage = 9;
    battle.state->curMapStageMax = 9;
    LogIn();
    EXPECT_TRUE(phase->ChallengeBossFail());
    EXPECT_TRUE(phase->CanRechallengeBoss());
    EXPECT_EQ(phase->ChallengeBossLevel(), 10);

    phase->CompleteLevel();
    EXPECT_THAT(journal->Take(), ElementsAre("records", "complete 9 9", "changed 9 9", "prepare 9 1"));

    phase->TryRechallengeBoss(0);
    EXPECT_THAT(journal->Take(), ElementsAre("rechallenge 0.1", "changed 9 10", "prepare 10 1001"));
    EXPECT_TRUE(phase->IsBossLevel());

    phase->OnMonsterArrive();  // Lost to the boss: back before it, and still held.
    EXPECT_THAT(journal->Take(), ElementsAre("fail 10 9", "changed 10 9", "prepare 9 1"));
    EXPECT_TRUE(phase->ChallengeBossFail());
}

TEST_F(StageTest, TheFirstClearOfABossWaitsForTheServersAnswer) {
    // The server's best level 9 is below the boss level 10 being played, which makes this a first
    // clear.
    battle.state->curMapStage = 10;
    battle.state->curMapStageMax = 9;
    battle.state->maxStage = 9;
    const Ref<UiRequests> ui = UiRequests::Connect();
    LogIn();

    // The level is sent and the screen masked, but nothing is announced and the level stays 10
    // until ntfBossReward arrives.
    phase->CompleteLevel();
    EXPECT_THAT(passed, ElementsAre(10u));
    EXPECT_THAT(ui->Take(), ElementsAre("ShowBreakMask(1002)"));
    EXPECT_THAT(journal->Take(), IsEmpty());
    EXPECT_EQ(phase->CurrentMapLevel(), 10);

    // The answer lifts the mask and finishes the held completion: the best level becomes 10, then
    // the level moves from 10 to 11, and both are saved.
    DeliverBossReward();
    EXPECT_THAT(ui->Take(), ElementsAre("HideMask(1002)"));
    EXPECT_THAT(journal->Take(), ElementsAre("records", "complete 10 11", "changed 10 11", "prepare 11 2"));
    EXPECT_EQ(phase->CurrentMapMaxLevel(), 10);
    EXPECT_EQ(phase->MaxLevel_Real(), 10);
    EXPECT_EQ(SavedLevels(), "11,10,0");

    DeliverBossReward();  // Nothing waits any more.
    EXPECT_THAT(journal->Take(), IsEmpty());
}

TEST_F(StageTest, ABossBeatenBeforeAndLevel12AreReportedWithoutWaiting) {
    struct Case {
        int level, maxStage;
        std::vector<std::uint32_t> passed;
    };
    std::uint64_t uid = 20001;  // A player of their own for each case, with nothing saved.
    // With a server best of 10 or 25 boss 10 is already beaten, so nothing is sent. Level 12 is
    // sent although the server's best is 12 already. Level 13 is new, but it is neither a boss
    // level nor 12, so it goes unreported.
    for (const Case& c : {Case{10, 10, {}}, Case{10, 25, {}}, Case{12, 12, {12}}, Case{13, 12, {}}}) {
        SCOPED_TRACE(c.level);
        battle.state->uid = uid++;
        battle.state->curMapStage = c.level;
        battle.state->curMapStageMax = c.level - 1;
        battle.state->maxStage = c.maxStage;
        passed.clear();
        LogIn();
        phase->CompleteLevel();
        EXPECT_EQ(passed, c.passed);
        EXPECT_EQ(phase->CurrentMapLevel(), c.level + 1);
        EXPECT_THAT(journal->Take(), ::testing::Contains(fmt::format("complete {} {}", c.level, c.level + 1)));
        battle.Logout();
    }
}

TEST_F(StageTest, APreparationLastsItsTimeOverTheGameSpeedAndCancelsTheStartStillPending) {
    LogIn();
    battle.Game().SetGameSpeed(2);
    // At speed 2 the 5000 ms become 2500 ms. Level 3 would start 1500 ms after level 4 takes over,
    // well within the 25 frames below, so the missing line shows that its timer was cancelled.
    phase->SetCurrentLevelAndStartSpawn(3, 5000);
    battle.Frames(10, FRAME);
    phase->SetCurrentLevelAndStartSpawn(4, 5000);  // 2500 ms from here; the start of level 3 never comes.
    battle.Frames(25, FRAME);
    EXPECT_THAT(journal->Take(), ElementsAre("changed 1 3", "prepare 3 1", "changed 3 4", "prepare 4 1"));
    battle.Frame(FRAME);
    EXPECT_THAT(journal->Take(), ElementsAre("start 4 1"));

    // 500 ms at speed 2, on battle timers that stand still while the game is paused.
    phase->SetCurrentLevelAndStartSpawn(5, 1000);
    journal->Take();
    // The 20 paused frames last 2 s, longer than the 500 ms to wait, yet count for nothing: after
    // the resume 5 frames bring the timer to 500 ms and the sixth sees it due.
    battle.Game().StopGame();
    battle.Frames(20, FRAME);
    battle.Game().ResumeGame();
    battle.Frames(5, FRAME);
    EXPECT_THAT(journal->Take(), IsEmpty());
    battle.Frame(FRAME);
    EXPECT_THAT(journal->Take(), ElementsAre("start 5 1001"));
}

TEST_F(StageTest, ALoginTakesTheServersBestLevelOfTheMapOverAnOlderSave) {
    struct Case {
        int serverMax, level, maxLevel;
    };
    std::uint64_t uid = 20001;
    // The save has level 13 and best level 12. A server best of 20 puts the player on 21; with 22
    // the best is taken over but the level stays 13; 11 is behind the save and changes neither.
    for (const Case c : {Case{20, 21, 20}, Case{22, 13, 22}, Case{11, 13, 12}}) {
        SCOPED_TRACE(c.serverMax);
        battle.state->uid = uid++;
        battle.state->curMapStageMax = 0;
        LogIn();
        // Saved under a login with a server best of 0, so that the next login finds something to
        // compare. The current map's id is 0, hence the lookup under 0 below.
        phase->RefreshRecord(12);
        phase->SetCurrentLevel(13);
        battle.Logout();

        battle.state->curMapStageMax = c.serverMax;
        LogIn();
        EXPECT_EQ(phase->CurrentMapLevel(), c.level);
        EXPECT_EQ(phase->CurrentMapMaxLevel(), c.maxLevel);
        // A server ahead of the save empties the records, which then wait for the server's history.
        const bool emptied = c.serverMax > 12;
        EXPECT_EQ(phase->GetMaxLevelByMap(0), emptied ? 0 : 12);
        // Map 1 is named twice and ends at 31. Where the records were not emptied, the history is
        // ignored and map 1 stays at 0.
        DeliverHistory({{1, 30}, {2, 7}, {1, 31}});
        EXPECT_EQ(phase->GetMaxLevelByMap(1), emptied ? 31 : 0);
        DeliverHistory({{1, 50}});  // Only the first history counts.
        EXPECT_EQ(phase->GetMaxLevelByMap(1), emptied ? 31 : 0);
        EXPECT_THAT(journal->Take(), IsEmpty());
        battle.Logout();
    }
}

TEST_F(StageTest, AWorldBossNeitherCompletesNorSavesAndLeavingItResumesTheSavedLevel) {
    LogIn();
    PutTowerOnStage();
    phase->SetCurrentLevel(7);
    journal->Take();

    battle.state->inWorldBoss = true;
    map->preLoad.Raise(EMapChangedType::InWorldBoss, 2);
    map->changing.Raise(EMapChangedType::InWorldBoss, Any());
    EXPECT_EQ(phase->CurrentMapLevel(), 1);
    // None of these three calls leaves a trace during the world boss: the one line is the change
    // from 7 to 1, and the saved level stays 7 for the return.
    phase->CompleteLevel();
    phase->RefreshRecord(30);
    phase->OnFinishInitTower();
    EXPECT_THAT(journal->Take(), ElementsAre("changed 7 1"));
    EXPECT_EQ(SavedLevels(), "7,0,0");
    EXPECT_EQ(phase->GetMaxLevelByMap(0), 0);

    battle.state->inWorldBoss = false;
    map->preLoad.Raise(EMapChangedType::OutWorldBoss, 1);
    map->changing.Raise(EMapChangedType::OutWorldBoss, Any());
    EXPECT_THAT(journal->Take(), ElementsAre("changed 7 7", "prepare 7 1"));  // The saved level was read first.
    EXPECT_EQ(Saves().GetInt(SaveKeys::SPAWN_ALREADY), 1);
    battle.Frames(10, FRAME);
    EXPECT_THAT(journal->Take(), IsEmpty());
    battle.Frame(FRAME);
    EXPECT_THAT(journal->Take(), ElementsAre("start 7 1"));
}

TEST_F(StageTest, ARebirthBeginsTheNewMapAtTheServersLevelAndWaitsForItsFirstTower) {
    battle.state->maxStage = 35;
    LogIn();
    PutTowerOnStage();
    // Gives the old map a best level of 40, which MaxLevel still reports after the rebirth. The
    // new map's own best is 30, one below its starting level 31.
    phase->RefreshRecord(40);
    phase->SetCurrentLevel(41);
    journal->Take();

    const Ref<UNewWorldData> world = Make<UNewWorldData>();
    world->m_iOldMap = 0;
    world->m_iNewMap = 2;
    world->m_iNewLevel = 31;
    map->preLoad.Raise(EMapChangedType::Reborn, 2);
    battle.Frames(60, FRAME);  // The start of level 41 went with the old map.
    map->changing.Raise(EMapChangedType::Reborn, Any(world));
    EXPECT_EQ(phase->MaxLevel(), 40);
    EXPECT_EQ(phase->CurrentMapMaxLevel(), 30);
    EXPECT_EQ(phase->CurrentMapLevel(), 31);
    // With the flag back at 0 the restored layout starts nothing, and the new map waits for a
    // tower as it does for a new player.
    EXPECT_EQ(Saves().GetInt(SaveKeys::SPAWN_ALREADY), 0);
    phase->OnFinishInitTower();
    EXPECT_THAT(journal->Take(), ElementsAre("changed 41 31"));
    PutTowerOnStage();
    EXPECT_THAT(journal->Take(), ElementsAre("changed 31 31", "prepare 31 4"));
}

TEST_F(StageTest, ALogoutDropsTheStartStillPending) {
    LogIn();
    // The tower leaves a start due in 1000 ms. The second login does not report its layout as
    // restored, so a start within the 2 s below could come only from the first.
    PutTowerOnStage();
    battle.Logout();
    LogIn();
    battle.Frames(20, FRAME);
    EXPECT_THAT(journal->Take(), IsEmpty());
}

TEST_F(StageTest, ARebirthGoesToTheLargestOpenMapWithoutARecordThatIsNeitherTheCurrentNorASeasonMap) {
    const Ref<FakeGameMap> maps = Make<FakeGameMap>();
    mapManager = maps;
    maps->open = {1, 2, 3};
    LogIn();
    // Of the open maps, 1 is current and 3 is a season map, which leaves 2. Once 2 has a record,
    // going back to map 1 leaves no candidate, and GetNewMap gives -1.
    EXPECT_THAT(phase->GetNewMapList(), ElementsAre(2));
    EXPECT_EQ(phase->GetNewMap(), 2);

    maps->current = 2;
    phase->RefreshRecord(5);
    EXPECT_THAT(phase->GetNewMapList(), ElementsAre(1));
    maps->current = 1;
    EXPECT_THAT(phase->GetNewMapList(), IsEmpty());
    EXPECT_EQ(phase->GetNewMap(), -1);
    EXPECT_EQ(phase->MaxLevel_Real(), 0);  // Map 1 has no record yet.
}

TEST_F(StageTest, OnASeasonMapEveryNewBestLevelIsReportedAndKeptAsTheSeasonsBest) {
    const Ref<FakeGameMap> maps = Make<FakeGameMap>();
    mapManager = maps;
    maps->current = 3;
    battle.role->join_season = [] { return true; };
    battle.role->season_max_stage = [] { return 6; };
    // The login resumes at 6, one above the best level of this map. Completing 6 does not exceed
    // the season's best of 6 and goes unreported; completing 7 does and is sent, which leaves
    // level 8 with both bests at 7.
    battle.state->curMapStageMax = 5;
    LogIn();
    EXPECT_EQ(phase->CurrentMapLevel(), 6);
    EXPECT_EQ(phase->SeasonMaxLevel(), 6);

    phase->CompleteLevel();
    phase->CompleteLevel();
    EXPECT_THAT(passed, ElementsAre(7u));
    EXPECT_EQ(phase->SeasonMaxLevel(), 7);
    EXPECT_EQ(SavedLevels(), "8,7,7");
}

TEST_F(StageTest, AHistoryEntryOfAnUnknownMapIsLoggedAndSkipped) {
    LogIn();
    const LogCapture log;
    // The unknown map comes first, so the 8 read for map 2 shows that the rest of the history is
    // still taken.
    DeliverHistory({{99, 4}, {2, 8}});
    EXPECT_EQ(phase->GetMaxLevelByMap(99), 0);
    EXPECT_EQ(phase->GetMaxLevelByMap(2), 8);
    EXPECT_EQ(log.Count("names no map 99"), 1);
}

TEST(StageRules, BossLevelsAndSpawnSequences) {
    const Ref<PhaseManager> phase = Make<PhaseManager>();
    struct Case {
        int level, sequence;
        bool boss;
    };
    // Ordinary levels change sequence every ten levels: (9 - 1) / 10 + 1 is 1, 11 gives 2, 449
    // gives 45, and 451 starts over at 1. The bosses at 5, 10 and 15 share 1001, 20 has 1002, and
    // after 1006 at 90 the count starts over at 95. Level 0 is no boss level, although 0 is a
    // multiple of 5.
    for (const Case c : {Case{0, 0, false}, Case{1, 1, false}, Case{9, 1, false}, Case{11, 2, false},
                         Case{449, 45, false}, Case{451, 1, false}, Case{5, 1001, true}, Case{10, 1001, true},
                         Case{15, 1001, true}, Case{20, 1002, true}, Case{90, 1006, true}, Case{95, 1001, true}}) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(phase->GetSequenceByLevel(c.level), c.sequence);
        EXPECT_EQ(phase->CheckBossLevel(c.level), c.boss);
    }
    CommonConfig::MonsterSpawn::s_bossSpawnFrequency = 0;  // As the module might set it: an error, not a crash.
    EXPECT_THROW(phase->CheckBossLevel(5), std::logic_error);
}

}  // namespace
}  // namespace OrvixLogic
