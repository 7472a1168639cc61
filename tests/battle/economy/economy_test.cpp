/*
 * Drives the battle's ResourceManager through logins and checks its coins, builder, player
 * experience, prices and server currencies. A test first sets what the login will read, namely the
 * Preferences texts and the values in `neighbours`, `battle.state` and `adsBuildExp`, then calls
 * LogIn and works on Economy(). Results show in three places: the getters, the texts saved under
 * the player's prefix, and the announcements in `journal->lines`. The login itself writes to the
 * journal, so a test that compares the whole list clears it first.
 */
#include <cstdint>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "battle/economy/big_value_cache_manager.h"
#include "battle/map/map_switch_data.h"
#include "battle/saves/save_keys.h"
#include "config/constants/common_config.h"
#include "economy_fixture.h"
#include "platform/storage/preferences.h"
#include "support/log_capture.h"

namespace OrvixLogic {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;

using Result = ResourceManager::EUpgradeBuilderResult;

/// The saved text of a key of the default player.
std::string Saved(std::string_view key) {
    return Preferences::GetText("10001" + std::string(key));
}

// A login reads these texts, so they have to be written before LogIn or LogInAgain.
void Save(std::string_view key, std::string_view text) {
    Preferences::SetText("10001" + std::string(key), text);
}

TEST_F(EconomyTest, LoginCoinsAreTheSavedOnesUnlessNoTowerStandsAndTheyAreBelowTheStart) {
    // The build price is 10 at builder level 1, and three open slots make 10 × 3 × 5 = 150 start coins.
    struct Case {
        const char* saved;
        int stageTowers;
        double coins;
    };
    // The text is a mantissa and a power of 1000: "1.5_1" is 1.5 × 1000 = 1500. A saved 100 lies
    // below the start's 150, so it becomes 150 with no tower and stays 100 with one; 200 lies
    // above the start and stays.
    for (const Case& c : {Case{nullptr, 0, 150}, Case{"100_0", 0, 150}, Case{"100_0", 1, 100}, Case{"200_0", 0, 200},
                          Case{"1.5_1", 0, 1500}}) {
        SCOPED_TRACE(c.saved ? c.saved : "nothing saved");
        // The case with nothing saved needs the key gone, whatever stood there before.
        Preferences::Remove("10001" + std::string(SaveKeys::COIN));
        if (c.saved) Save(SaveKeys::COIN, c.saved);
        neighbours->stageTowers = c.stageTowers;
        LogIn();
        EXPECT_DOUBLE_EQ(Economy().Coin().ToDouble(), c.coins);
        // The line holds the balance, the change and a number for the source, which is 7 for Goods
        // in the next test. A login announces the whole balance as its change.
        EXPECT_THAT(journal->lines, Contains("coin " + Value(c.coins).normalized().ToIntString() + " " +
                                             Value(c.coins).normalized().ToIntString() + " 6"));
        battle.Logout();
        // The first two cases expect the same line for 150, so a line left from the first would
        // satisfy the second.
        journal->lines.clear();
    }
}

TEST_F(EconomyTest, ChallengeModeCoinsAreAnnouncedButNotSavedAndLeavingReadsTheSavedOnesBack) {
    LogIn();
    EXPECT_EQ(Saved(SaveKeys::COIN), "150_0");
    // The flag changes before the event is raised, here and on leaving, so that the event's
    // handlers already see the new mode.
    battle.state->inWorldBoss = true;
    neighbours->mapChanging.Raise(EMapChangedType::InWorldBoss, Any());
    // The 500 replace the 150 and are not added to them.
    EXPECT_DOUBLE_EQ(Economy().Coin().ToDouble(), 500);
    Economy().AddCoin(Value(25.0), GetCoinType::Goods);
    EXPECT_THAT(journal->lines, Contains("coin 525 25 7"));
    EXPECT_EQ(Saved(SaveKeys::COIN), "150_0");

    battle.state->inWorldBoss = false;
    neighbours->mapChanging.Raise(EMapChangedType::OutWorldBoss, Any());
    // The 525 of the challenge are dropped, and the saved 150 count again.
    EXPECT_DOUBLE_EQ(Economy().Coin().ToDouble(), 150);
    EXPECT_EQ(Economy().BuilderLevel(), 1);
}

TEST_F(EconomyTest, RebirthAndCycleChallengeSetTheBuilderAndTheStartCoins) {
    LogIn();
    const auto world = Make<UNewWorldData>();
    world->m_iNewBuilderLevel = 4;
    world->m_iNewBuilderExp = 2;
    world->m_iNewLevel = 20;
    journal->lines.clear();
    // The experience goes out first, still with the old level 1. The coin line's change is 1200 −
    // 150 = 1050.
    neighbours->mapChanging.Raise(EMapChangedType::Reborn, Any(world));
    // Builder level 4 builds for 2³ × 10 = 80, and three open slots start with 80 × 3 × 5.
    EXPECT_THAT(journal->lines,
                ElementsAre("builder exp 1 2", "builder level 4", "builder price 80", "coin 1.20K 1.05K 4"));
    EXPECT_EQ(Saved(SaveKeys::BUILDER_INFO), "4,2");
    EXPECT_EQ(Saved(SaveKeys::COIN), "1.2_1");

    // The challenge plays with a level 1 builder and 200 coins in memory only. The saved "4,2" and
    // the 1200 coins stay untouched, and leaving restores them.
    battle.state->inCycleChallenge = true;
    neighbours->mapChanging.Raise(EMapChangedType::InCycleChallenge, Any());
    EXPECT_DOUBLE_EQ(Economy().Coin().ToDouble(), 200);
    EXPECT_EQ(Economy().BuilderLevel(), 1);
    EXPECT_EQ(Saved(SaveKeys::BUILDER_INFO), "4,2");
    battle.state->inCycleChallenge = false;
    neighbours->mapChanging.Raise(EMapChangedType::OutCycleChallenge, Any());
    EXPECT_DOUBLE_EQ(Economy().Coin().ToDouble(), 1200);
    EXPECT_EQ(Economy().BuilderLevel(), 4);
    EXPECT_EQ(Economy().BuilderExp(), 2);
}

TEST_F(EconomyTest, KillPaysTheGrowthTimesEveryBonusAndNonBossKillsGiveExperience) {
    LogIn();
    BigValueCacheManager::OnCurrentMapLevelChanged(1, 1, true);  // A gain of exactly 1.
    ResourceManager& economy = Economy();
    // Rows are kept by source and monster type. The Boss row counts for the first kill, the Normal
    // row for the second although that monster is Strong, and the All row for both.
    economy.SetDropCoinCoef(EDropCoinIncomeCoefSource::Relictor, EMonsterType::Boss, 0.5f);
    economy.SetDropCoinCoef(EDropCoinIncomeCoefSource::Relictor, EMonsterType::Normal, 0.25f);
    economy.SetDropCoinCoef(EDropCoinIncomeCoefSource::Skill, EMonsterType::All, 0.1f);

    // 10 × 1.2 × (1.5 × 1.1 for the tower's items and own bonus) × 1.5 × 1.1 for the rows.
    const MonsterKill boss{EMonsterType::Boss, 10, 0.2f, true, 0.5f, 0.1f};
    // That is 12 × 1.65 × 1.65 = 32.67. The sources multiply each other, and the tolerance covers
    // the float coefficients.
    EXPECT_NEAR(economy.MonsterDead(boss).ToDouble(), 32.67, 1e-4);
    EXPECT_EQ(economy.PlayerExp(), 0);
    // A summon's kill: no tower bonuses, and the normal column: 10 × 1.2 × 1.25 × 1.1.
    const MonsterKill bySummon{EMonsterType::Strong, 10, 0.2f, false, 0.5f, 0.1f};
    EXPECT_NEAR(economy.MonsterDead(bySummon).ToDouble(), 16.5, 1e-4);
    EXPECT_EQ(economy.PlayerExp(), 1);
    EXPECT_NEAR(economy.Coin().ToDouble(), 150 + 32.67 + 16.5, 1e-3);
}

TEST_F(EconomyTest, SaleAndBuildPricesFollowTheBuilderAndTheirCoefficients) {
    LogIn();
    ResourceManager& economy = Economy();
    economy.SetSellTowerPriceIncomeCoef(0.5f);
    EXPECT_DOUBLE_EQ(economy.SellTower(3).ToDouble(), 30) << "0.5 × 2² × 1.5 build prices of 10";
    EXPECT_DOUBLE_EQ(economy.BuildTower().ToDouble(), 10);
    // 150 at the start, 30 from the sale, less 10 for the build.
    EXPECT_DOUBLE_EQ(economy.Coin().ToDouble(), 170);

    // The coefficient is added to 1, so a negative one is a discount: 10 × (1 − 0.5) = 5. The new
    // price is announced at once.
    economy.SetBuildPriceIncomeCoef(-0.5f);
    EXPECT_DOUBLE_EQ(economy.BuildPrice().ToDouble(), 5);
    EXPECT_EQ(journal->lines.back(), "builder price 5");
}

TEST_F(EconomyTest, KillCoinRowsAreAddedUpToTheSourceAndAnUnknownTypeStoresNothing) {
    LogIn();
    ResourceManager& economy = Economy();
    // The cast makes a type that has no row. The call must not spill into another type or source,
    // so one of each is read back as 0.
    economy.SetDropCoinCoef(EDropCoinIncomeCoefSource::SeasonBuff, static_cast<EMonsterType>(5), 0.7f);
    EXPECT_EQ(economy.GetDropCoinCoef(EDropCoinIncomeCoefSource::SeasonBuff, EMonsterType::Normal), 0);
    EXPECT_EQ(economy.GetDropCoinCoef(EDropCoinIncomeCoefSource::Vip, EMonsterType::All), 0);
    EXPECT_FLOAT_EQ(economy.CoinIncomeCoef(), 1);
    economy.SetDropCoinCoef(EDropCoinIncomeCoefSource::Skill, EMonsterType::All, 0.5f);
    economy.SetDropCoinCoef(EDropCoinIncomeCoefSource::Vip, EMonsterType::All, 1);
    // The sources multiply: (1 + 0.5) × (1 + 1) = 3, where a plain sum would give 2.5.
    EXPECT_FLOAT_EQ(economy.CoinIncomeCoef(), 3);
}

TEST_F(EconomyTest, OfflineTimePaysTwoMinutesAWaveUpToAnHour) {
    // A wave of level 1 is three monsters of 2 coins at a gain of 1: 6 coins.
    battle.state->rebornCount = 1;
    struct Case {
        int seconds;
        double coins;
    };
    // 600 s are 5 waves of 120 s. 7200 s are cut to 3600 s, which makes 30 waves, and a time of
    // zero or less pays nothing.
    for (const Case& c : {Case{600, 150 + 5 * 6}, Case{7200, 150 + 30 * 6}, Case{0, 150}, Case{-5, 150}}) {
        SCOPED_TRACE(c.seconds);
        // The case before has saved its larger balance, and this login would start from it instead
        // of from 150.
        Preferences::Remove("10001" + std::string(SaveKeys::COIN));
        battle.Login();
        EXPECT_DOUBLE_EQ(Economy().CalculateEachWaveIncome(-1, -1).ToDouble(), 6);
        // The message carries a moment in server seconds, so the case of −5 lies in the future. It
        // comes before OnFinishInitTower because the pay depends on it.
        BattleFixture::Deliver("ntfOfflineTime", {battle.ServerSeconds() - c.seconds});
        Economy().OnFinishInitTower();
        EXPECT_DOUBLE_EQ(Economy().Coin().ToDouble(), c.coins);
        battle.Logout();
    }
}

TEST_F(EconomyTest, BuilderExperienceCountsTheBossLevelsUpToTheBest) {
    // Levels 5 and 10 count 1 each, and from 15 on every fifth level counts 2: 14 gives 2, 15
    // gives 4 and 20 gives 6. For 100 that is 2 + 18 × 2 = 38, and the second argument adds 5.
    EXPECT_EQ(ResourceManager::CalculateBuilderExp(14, 0), 2);
    EXPECT_EQ(ResourceManager::CalculateBuilderExp(15, 0), 4);
    EXPECT_EQ(ResourceManager::CalculateBuilderExp(20, 0), 6);
    EXPECT_EQ(ResourceManager::CalculateBuilderExp(100, 5), 43);
    int level = 0;
    int exp = 0;
    // A level costs 3 experience. 43 is 14 × 3 + 1, so the builder rises 14 levels from level 1
    // and keeps 1.
    ResourceManager::CalculateBuilder(100, 5, level, exp);
    EXPECT_EQ(level, 15);
    EXPECT_EQ(exp, 1);

    // A step of zero or less can buy no level. The call then sets the level to 1, over the 15 from
    // above, and leaves the experience as it was.
    for (const int step : {0, -3}) {
        CommonConfig::BuilderInfo::s_builderLevelUpExp = step;
        exp = 7;
        ResourceManager::CalculateBuilderLevel(level, exp);
        EXPECT_EQ(level, 1) << "no experience makes a level with a step of " << step;
        EXPECT_EQ(exp, 7);
    }
    // The step was last set to −3, and a login has to come out at level 1 as well.
    LogIn();
    EXPECT_EQ(Economy().BuilderLevel(), 1);
}

TEST_F(EconomyTest, SavedBuilderStandsOnlyWhileItMatchesTheServersExperience) {
    struct Case {
        const char* saved;
        int adsExp;
        int level;
        int exp;
        const char* savedAfter;
    };
    // The server's total is 3 for each level gained plus the rest, so "3,1" stands for 2 × 3 + 1 =
    // 7 and is kept. Where the text does not match, cannot be read or is absent, the builder is
    // worked out from the total: 8 gives "3,2" and 4 gives "2,1".
    for (const Case& c : {Case{"3,1", 7, 3, 1, "3,1"}, Case{"3,1", 8, 3, 2, "3,2"}, Case{"x,1", 7, 3, 1, "3,1"},
                          Case{nullptr, 4, 2, 1, "2,1"}}) {
        SCOPED_TRACE(c.saved ? c.saved : "nothing saved");
        Preferences::Remove("10001" + std::string(SaveKeys::BUILDER_INFO));
        if (c.saved) Save(SaveKeys::BUILDER_INFO, c.saved);
        adsBuildExp = c.adsExp;
        // With no stage reached the boss levels add nothing, which leaves adsBuildExp as the whole
        // total.
        battle.state->curMapStageMax = 0;
        LogIn();
        EXPECT_EQ(Economy().BuilderLevel(), c.level);
        EXPECT_EQ(Economy().BuilderExp(), c.exp);
        EXPECT_EQ(Saved(SaveKeys::BUILDER_INFO), c.savedAfter);
        battle.Logout();
    }
}

TEST_F(EconomyTest, BuilderUpgradesOneLevelPerCallWithinTheMapsBest) {
    // The builder's cap is the map's best level divided by 5 and rounded down: 4 gives 0, and 20
    // gives 4. The 9 experience would pay for three levels, so it is the cap alone that refuses
    // here.
    neighbours->currentMaxLevel = 4;
    LogIn();
    ResourceManager& economy = Economy();
    economy.AddBuilderExp(9);
    EXPECT_EQ(economy.CanUpgradeBuilder(), Result::MaxLevel) << "4 / 5 allows no level";

    neighbours->currentMaxLevel = 20;
    journal->lines.clear();
    // One level costs 3, and the other 6 stay for later calls.
    EXPECT_EQ(economy.TryUpgradeBuilder(), Result::Success);
    EXPECT_EQ(economy.BuilderLevel(), 2);
    EXPECT_EQ(economy.BuilderExp(), 6);
    EXPECT_THAT(journal->lines, ElementsAre("builder exp 2 6", "builder level 2 up", "builder price 20"));
    EXPECT_EQ(Saved(SaveKeys::BUILDER_INFO), "2,6");
    // The tower damage factor is 1.5 to the power of level − 1, and the upgrade has to refresh
    // this cache as well.
    EXPECT_DOUBLE_EQ(BigValueCacheManager::s_towerDamageCoefCache.ToDouble(), 1.5);

    // These two spend the last 6 experience, so the next call lacks both experience and room. It
    // answers MaxLevel, which shows that the cap is judged before the experience.
    economy.TryUpgradeBuilder();
    economy.TryUpgradeBuilder();
    EXPECT_EQ(economy.TryUpgradeBuilder(), Result::MaxLevel);
    EXPECT_EQ(economy.BuilderLevel(), 4);
    // The world boss is judged earlier still, as the builder is at its cap here too.
    battle.state->inWorldBoss = true;
    EXPECT_EQ(economy.CanUpgradeBuilder(), Result::InWorldBoss);
    economy.AddBuilderExp(5);
    EXPECT_EQ(economy.BuilderExp(), 0) << "lost in a world boss";
}

TEST_F(EconomyTest, AutomaticUpgradeTakesOneLevelPerTickOfTheSharedClock) {
    neighbours->currentMaxLevel = 100;
    LogIn();
    ResourceManager& economy = Economy();
    // 30 experience pay for ten levels and the cap is 100 / 5 = 20, so only the clock limits the
    // rise. They are added before the switch goes on, because new experience would then upgrade at
    // once.
    economy.AddBuilderExp(30);
    economy.SetAutoUpgradeBuilder(true);
    EXPECT_EQ(Preferences::GetInt("10001" + std::string(SaveKeys::BUILDER_AUTO_UPGRADE)), 1);
    battle.Seconds(5, 1.0f / 30);
    EXPECT_EQ(economy.BuilderLevel(), 3) << "the clock of rate 1 fires at 2 s and 4 s";
    economy.AddBuilderExp(1);
    EXPECT_EQ(economy.BuilderLevel(), 4) << "new experience upgrades at once, one level";
    EXPECT_EQ(economy.BuilderExp(), 30 + 1 - 3 * 3);
    economy.SetAutoUpgradeBuilder(false);
    // The default of −1 tells a saved 0 from a missing key.
    EXPECT_EQ(Preferences::GetInt("10001" + std::string(SaveKeys::BUILDER_AUTO_UPGRADE), -1), 0);
}

TEST_F(EconomyTest, BossLevelsGiveBuilderAndPlayerExperience) {
    neighbours->maxLevel = 20;
    neighbours->currentMaxLevel = 20;
    LogIn();
    ResourceManager& economy = Economy();
    // Only every fifth level is a boss level, so 7 gives no builder experience.
    economy.OnLevelComplete(7, 8);
    EXPECT_EQ(economy.BuilderExp(), 0);
    economy.OnLevelComplete(10, 11);
    EXPECT_EQ(economy.BuilderExp(), 1);
    EXPECT_EQ(economy.PlayerExp(), 15) << "a repeated boss level";
    economy.OnLevelComplete(15, 16);
    EXPECT_EQ(economy.BuilderExp(), 3);
    // With the best at 10, winning level 10 counts as a first win and pays 150, not the 15 of a
    // repeat.
    neighbours->maxLevel = 10;
    economy.OnLevelComplete(10, 11);
    EXPECT_EQ(economy.PlayerLevel(), 2) << "150 for a first win pass the 100 of level 1";
    EXPECT_EQ(economy.PlayerExp(), 15 + 15 + 150 - 100);
}

TEST_F(EconomyTest, PlayerGainsAtMostOneLevelACallAndReportsIt) {
    Save(SaveKeys::PLAYER_INFO, "1,95");
    LogIn();
    journal->lines.clear();
    // 95 + 250 = 345, less the 100 of level 1, leaves 245. The rest is kept whole at level 2.
    Economy().AddPlayerExp(250);
    EXPECT_EQ(Economy().PlayerLevel(), 2);
    EXPECT_EQ(Economy().PlayerExp(), 245);
    EXPECT_THAT(journal->lines, ElementsAre("player level 1 2 up", "player exp 245"));
    EXPECT_THAT(reports, ElementsAre(ElementsAre(1, 2, 245)));
    EXPECT_EQ(Saved(SaveKeys::PLAYER_INFO), "2,245");

    Save(SaveKeys::PLAYER_INFO, "10,5");  // The last row of the table.
    LogInAgain();
    // Level 10 has no next level to work towards, so the gain is dropped and the saved 5 stays.
    Economy().AddPlayerExp(100000);
    EXPECT_EQ(Economy().PlayerExp(), 5);
}

TEST_F(EconomyTest, CycleChallengeExperienceIsNotSaved) {
    neighbours->currentMaxLevel = 20;
    LogIn();
    // The flag alone, without the event, is enough to stop the saving. The "1,0" texts checked at
    // the end are those of the login.
    battle.state->inCycleChallenge = true;
    journal->lines.clear();
    Economy().AddBuilderExp(1);
    EXPECT_EQ(Economy().BuilderExp(), 1);
    EXPECT_TRUE(journal->lines.empty()) << "a failed upgrade announces nothing";
    Economy().AddPlayerExp(5);
    EXPECT_THAT(journal->lines, ElementsAre("player exp 5"));
    EXPECT_EQ(Saved(SaveKeys::BUILDER_INFO), "1,0");
    EXPECT_EQ(Saved(SaveKeys::PLAYER_INFO), "1,0");
}

TEST_F(EconomyTest, StageReportGoesOutAfterEverySixtySecondsOfBattle) {
    LogIn();
    battle.Seconds(59, 1.0f / 30);
    EXPECT_TRUE(reports.empty());
    battle.Seconds(2, 1.0f / 30);
    EXPECT_THAT(reports, ElementsAre(ElementsAre(1, 1, 0)));
    // The report came out within the last two seconds, so 70 s more would bring another if the
    // count went on.
    battle.Game().StopGame();
    battle.Seconds(70, 1.0f / 30);
    EXPECT_EQ(reports.size(), 1u) << "no battle time passes in a pause";
}

TEST_F(EconomyTest, ServerCurrenciesFollowTheServersNews) {
    LogIn();
    ResourceManager& economy = Economy();
    EXPECT_EQ(economy.Diamond(), 7u);
    EXPECT_EQ(economy.Relic(), 8u);
    EXPECT_EQ(economy.ReforgeCoin(), 3u);
    LogCapture log;
    journal->lines.clear();
    // Reforge coins are only logged, so the journal gets lines for the other three currencies
    // alone.
    BattleFixture::Deliver("ntfReforgeLoad", {std::uint32_t{5}});
    BattleFixture::Deliver("ntfEnchantStoneLoad", {std::uint32_t{4}});
    BattleFixture::Deliver("ntfEnchantEssenceLoad", {std::uint64_t{6}});
    BattleFixture::Deliver("ntfDiamondLoad", {std::uint32_t{70}});
    EXPECT_EQ(economy.ReforgeCoin(), 5u);
    EXPECT_TRUE(log.Has("重铸币变化: 5"));
    EXPECT_THAT(journal->lines, ElementsAre("enchant stone 4", "enchant essence 6", "diamond 70"));

    // Each source has its own coefficient, and the total adds to 1: 1 + 0.5 = 1.5.
    economy.SetRelicIncomeCoef(ERelicIncomeCoefSource::ScienceEffector, 0.5f);
    EXPECT_EQ(economy.GetRelicIncomeCoef(ERelicIncomeCoefSource::RelictorEffector), 0);
    EXPECT_FLOAT_EQ(economy.RelicIncomeCoef(), 1.5f);
}

TEST_F(EconomyTest, CoinsLevelsAndTheUpgradeSwitchSurviveANewLogin) {
    LogIn();
    ResourceManager& economy = Economy();
    economy.AddCoin(Value(1000.0), GetCoinType::Goods);
    economy.AddPlayerExp(30);
    BattleFixture::Deliver("ntfAdsBuilderExp", {0, 2});
    // The server has to agree with the saved builder, or the next login would work it out from a
    // total without these 2.
    adsBuildExp = 2;
    economy.SetAutoUpgradeBuilder(true);

    // Economy() is asked anew from here on, because `economy` refers to the manager of the first
    // login.
    LogInAgain();
    EXPECT_DOUBLE_EQ(Economy().Coin().ToDouble(), 1150);
    EXPECT_EQ(Economy().PlayerExp(), 30);
    EXPECT_EQ(Economy().BuilderExp(), 2);
    EXPECT_TRUE(Economy().AutoUpgradeBuilder());
}

}  // namespace
}  // namespace OrvixLogic
